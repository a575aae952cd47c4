// Stand-in for the platform's ibtool, for .xib files:
//   ibtool --generate-stringsfile OUT SOURCE
//   ibtool SOURCE --strings-file STRINGS --write TARGET
#include "platform/files.h"
#include "tools/interfacefile.h"
#include "tools/stringspairs.h"
#include "tools/toolcommandline.h"
#include "tools/toolstext.h"
#include "tools/xibwriter.h"

#include <QStringEncoder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "ibtool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

const qm::ToolCommandLine commandLine{"ibtool",
                                      "usage: ibtool --generate-stringsfile OUT.strings FILE.xib\n"
                                      "       ibtool FILE.xib --strings-file STRINGS --write TARGET.xib\n"
                                      "       ibtool --help | --version\n",
                                      QM_VERSION};

} // namespace

int main(int argc, char **argv)
{
    QString generate, stringsFile, write, source;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (const std::optional<int> answered = commandLine.answerHelpOrVersion(argument))
            return *answered;
        QString *value = nullptr;
        if (argument == u"--generate-stringsfile" || argument == u"--generate-strings-file")
            value = &generate;
        else if (argument == u"--strings-file")
            value = &stringsFile;
        else if (argument == u"--write")
            value = &write;
        else if (argument.startsWith(u"--"))
            return commandLine.usageError(u"unknown option "_s + argument);
        else if (!source.isEmpty())
            return commandLine.usageError(u"more than one document: "_s + source + u", "_s + argument);
        else
            source = argument;
        if (value) {
            if (++i >= argc)
                return commandLine.usageError(argument + u" needs a value"_s);
            *value = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (source.isEmpty())
        return commandLine.usageError(u"no document given"_s);
    if (generate.isEmpty() == write.isEmpty() || write.isEmpty() != stringsFile.isEmpty())
        return commandLine.usageError(u"give either --generate-stringsfile, or --strings-file with --write"_s);

    qm::Result<qm::XibDocument> document = qm::readInterfaceFile(source);
    if (!document)
        return fail(document.failure().describe());
    if (const QString warning = qm::leftOutWarning(*document); !warning.isEmpty())
        std::fprintf(stderr, "ibtool: %s\n", warning.toLocal8Bit().constData());

    if (!generate.isEmpty()) {
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = utf16.encode(qm::ibtoolStringsText(document->texts));
        if (qm::Status written = qm::writeFileAtomically(generate, bytes); !written)
            return fail(written.failure().describe());
        return 0;
    }

    qm::Result<qm::StringsPairs> pairs = qm::readStringsPairs(stringsFile);
    if (!pairs)
        return fail(pairs.failure().describe());
    if (pairs->problem)
        std::fprintf(stderr, "ibtool: %s (the pairs before it are applied)\n",
                     pairs->problem->describe().toLocal8Bit().constData());
    if (qm::Status written = qm::writeInterfaceFile(source, write, *document, qm::xibValuesByKey(*document, pairs->pairs));
        !written)
        return fail(written.failure().describe());
    return 0;
}
