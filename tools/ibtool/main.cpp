// Stand-in for the platform's ibtool, for .xib files:
//   ibtool --generate-stringsfile OUT [--object-ids-from BASE.nib] SOURCE
//   ibtool SOURCE --strings-file STRINGS [--incremental-file PREVIOUS] --write TARGET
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

// Gives exit status 1, for work that failed; a wrong command line ends with 2 through
// usageError(), so a calling script can tell the two apart.
int fail(const QString &message)
{
    std::fprintf(stderr, "ibtool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

const qm::ToolCommandLine commandLine{"ibtool",
                                      "usage: ibtool --generate-stringsfile OUT.strings [--object-ids-from BASE.nib] FILE.xib\n"
                                      "       ibtool FILE.xib --strings-file STRINGS [--incremental-file PREVIOUS.xib]\n"
                                      "              --write TARGET.xib\n"
                                      "       ibtool --help | --version\n",
                                      QM_VERSION};

} // namespace

// Works in stages: the loop sorts the arguments, the checks after it settle which of the two modes
// is meant, and that mode runs to its own return. Generating returns early on both of its paths,
// so the code after them can count on `write` and `stringsFile` being set. Warnings go to standard
// error and leave the status at 0.
int main(int argc, char **argv)
{
    QString generate, stringsFile, write, source, incremental, namingNib;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Asked before the argument is matched, so `ibtool --write X --help` prints the help
        // although it would not pass the checks after the loop.
        if (const std::optional<int> answered = commandLine.answerHelpOrVersion(argument))
            return *answered;
        // Points at the string an option fills, and stays null for the document, which is stored
        // directly. A repeated option overwrites its earlier value, while a second document is an
        // error.
        QString *value = nullptr;
        if (argument == u"--generate-stringsfile" || argument == u"--generate-strings-file")
            value = &generate;
        else if (argument == u"--strings-file")
            value = &stringsFile;
        else if (argument == u"--write")
            value = &write;
        else if (argument == u"--incremental-file")
            value = &incremental;
        else if (argument == u"--object-ids-from")
            value = &namingNib;
        else if (argument.startsWith(u"--"))
            return commandLine.usageError(u"unknown option "_s + argument);
        else if (!source.isEmpty())
            return commandLine.usageError(u"more than one document: "_s + source + u", "_s + argument);
        else
            source = argument;
        if (value) {
            // Steps over the value so that the loop does not take it for the document on its next
            // turn. An option in last place has no value left.
            if (++i >= argc)
                return commandLine.usageError(argument + u" needs a value"_s);
            *value = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (source.isEmpty())
        return commandLine.usageError(u"no document given"_s);
    // Equal emptiness means both modes or neither. The second half ties --strings-file to --write:
    // with --generate-stringsfile and --strings-file the first comparison passes, but `write` is
    // empty and `stringsFile` is not, so the line is refused.
    if (generate.isEmpty() == write.isEmpty() || write.isEmpty() != stringsFile.isEmpty())
        return commandLine.usageError(u"give either --generate-stringsfile, or --strings-file with --write"_s);
    if (!incremental.isEmpty() && write.isEmpty())
        return commandLine.usageError(u"--incremental-file goes with --write"_s);

    // A nib that exists only in compiled form is named by the base's interface file, when given.
    if (!generate.isEmpty() && !namingNib.isEmpty() && qm::isCompiledOnlyNib(source)) {
        // Without --object-ids-from such a folder goes on to readInterfaceFile(), which refuses
        // it. A source with a non-empty designable.nib is read from that, and the naming nib is
        // not used.
        const qm::Result<qm::CompiledOnlyTexts> texts = qm::readCompiledOnlyTexts(source, namingNib);
        if (!texts)
            return fail(texts.failure().describe());
        if (texts->unmatched > 0)
            std::fprintf(stderr, "ibtool: warning: %d texts of %s have no object in its compiled form and are left out\n",
                         texts->unmatched, source.toLocal8Bit().constData());
        // The encoder puts the byte-order mark in front of its first output only, so each file
        // needs a fresh one.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        if (qm::Status written = qm::writeFileAtomically(generate, utf16.encode(qm::ibtoolStringsText(texts->texts)));
            !written)
            return fail(written.failure().describe());
        return 0;
    }

    qm::Result<qm::XibDocument> document = qm::readInterfaceFile(source);
    if (!document)
        return fail(document.failure().describe());
    if (const QString warning = qm::leftOutWarning(*document); !warning.isEmpty())
        std::fprintf(stderr, "ibtool: %s\n", warning.toLocal8Bit().constData());
    // Said only when writing, since generating takes no text from the compiled form here.
    if (const QString warning = qm::uncompiledWarning(source); !warning.isEmpty() && !write.isEmpty())
        std::fprintf(stderr, "ibtool: %s\n", warning.toLocal8Bit().constData());

    if (!generate.isEmpty()) {
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        if (qm::Status written = qm::writeFileAtomically(generate, utf16.encode(qm::ibtoolStringsText(document->texts)));
            !written)
            return fail(written.failure().describe());
        return 0;
    }

    qm::Result<qm::StringsPairs> pairs = qm::readStringsPairs(stringsFile);
    if (!pairs)
        return fail(pairs.failure().describe());
    // A syntax error arrives inside a successful result, together with the pairs read before it;
    // only a failed result ends the run.
    if (pairs->problem)
        std::fprintf(stderr, "ibtool: %s (the pairs before it are applied)\n",
                     pairs->problem->describe().toLocal8Bit().constData());
    // An incremental localization starts from the translator's layout of the previous version.
    qm::PreviousLayout layout;
    // Without a previous version, or with one that cannot be read, `layout` holds no changes and
    // the base's geometry stands.
    if (!incremental.isEmpty()) {
        const qm::Result<qm::XibDocument> previous = qm::readInterfaceFile(incremental);
        // The base goes first: the changes carry element indices of its tree, not of the previous
        // version's.
        if (previous)
            layout = qm::previousLayout(*document, *previous);
        else
            std::fprintf(stderr, "ibtool: warning: the layout of the previous version cannot be used (%s); the base's is\n",
                         previous.failure().describe().toLocal8Bit().constData());
    }
    // xibValuesByKey() turns "ObjectID.property" keys into indices into `texts`. These and the
    // layout's element indices hold only for this very document, so all three must be passed on
    // together.
    if (qm::Status written =
            qm::writeInterfaceFile(source, write, *document, qm::xibValuesByKey(*document, pairs->pairs), layout);
        !written)
        return fail(written.failure().describe());
    return 0;
}
