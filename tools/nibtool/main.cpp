// Stand-in for the platform's nibtool, for .xib files:
//   nibtool -L [-8] [-I PREVIOUS] [-d DICTIONARY] SOURCE     prints the localizable texts
//   nibtool [-8] -d DICTIONARY -w TARGET SOURCE              writes the localized file
#include "tools/interfacefile.h"
#include "tools/stringspairs.h"
#include "tools/toolcommandline.h"
#include "tools/toolstext.h"
#include "tools/xibwriter.h"

#include <QStringEncoder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Gives status 1 for work that failed, as opposed to the 2 that usageError() gives for wrong
// arguments.
int fail(const QString &message)
{
    std::fprintf(stderr, "nibtool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

const qm::ToolCommandLine commandLine{"nibtool",
                                      "usage: nibtool -L [-8] [-I PREVIOUS] [-d DICTIONARY] FILE.xib\n"
                                      "       nibtool [-8] -d DICTIONARY -w TARGET FILE.xib\n"
                                      "       nibtool --help | --version\n",
                                      QM_VERSION};

// A syntax error does not make this fail as long as the pairs before it could be read: the problem
// is printed and the shortened set is used. Only a failed Result stops the tool.
qm::Result<QHash<QString, QString>> dictionaryPairs(const QString &path)
{
    qm::Result<qm::StringsPairs> pairs = qm::readStringsPairs(path);
    if (!pairs)
        return pairs.failure();
    if (pairs->problem)
        std::fprintf(stderr, "nibtool: %s (the pairs before it are used)\n",
                     pairs->problem->describe().toLocal8Bit().constData());
    return std::move(pairs->pairs);
}

// The previous localized file's texts by object and property.
qm::Result<QHash<QString, QString>> previousTexts(const QString &path)
{
    // The previous file passes through the same reader as the source, so a compiled nib, or a file
    // whose texts all lack object IDs, is refused here too.
    qm::Result<qm::XibDocument> previous = qm::readInterfaceFile(path);
    if (!previous)
        return previous.failure();
    QHash<QString, QString> texts;
    // The key is built by the function nibtoolListing() uses for its lookup, so both sides must
    // keep using it. If two texts share an object and property, the later one replaces the
    // earlier.
    for (const qm::XibText &t : previous->texts)
        texts.insert(qm::nibtoolPreviousKey(t.nibObjectId, t.nibProperty), t.value);
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    bool list = false, utf8 = false;
    QString previous, dictionary, write, source;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Answered as soon as it is met, so arguments after it are not checked. An option's value
        // does not come through here: in "-d --help" the second word is taken as the dictionary
        // path.
        if (const std::optional<int> answered = commandLine.answerHelpOrVersion(argument))
            return *answered;
        // An option that takes a value only points this at its variable; the block at the end of
        // the loop then fetches the next argument for all of them.
        QString *value = nullptr;
        // A lone "-" fails the length test for unknown options and is taken as the document.
        if (argument == u"-L" || argument == u"--localizable-strings")
            list = true;
        else if (argument == u"-8" || argument == u"--utf8")
            utf8 = true;
        else if (argument == u"-I" || argument == u"--previous")
            value = &previous;
        else if (argument == u"-d" || argument == u"--dictionary")
            value = &dictionary;
        else if (argument == u"-w" || argument == u"--write")
            value = &write;
        else if (argument.startsWith(u'-') && argument.size() > 1)
            return commandLine.usageError(u"unknown option "_s + argument);
        else if (!source.isEmpty())
            return commandLine.usageError(u"more than one document: "_s + source + u", "_s + argument);
        else
            source = argument;
        if (value) {
            // The index moves on before the test, so an option in last place is caught: with
            // "nibtool -d", argc is 2 and i goes from 1 to 2.
            if (++i >= argc)
                return commandLine.usageError(argument + u" needs a value"_s);
            *value = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (source.isEmpty())
        return commandLine.usageError(u"no document given"_s);
    // Exactly one of -L and -w must be given. With neither, both sides of the comparison are
    // false; with both, they are true; either way they are equal and the usage is shown. An empty
    // value for -w counts as not given, and -w needs a dictionary as well.
    if (list == !write.isEmpty() || (!write.isEmpty() && dictionary.isEmpty()))
        return commandLine.usageError(u"give either -L, or -d with -w"_s);

    qm::Result<qm::XibDocument> document = qm::readInterfaceFile(source);
    if (!document)
        return fail(document.failure().describe());
    // Warnings go to standard error so that they do not mix with the listing on standard output.
    if (const QString warning = qm::leftOutWarning(*document); !warning.isEmpty())
        std::fprintf(stderr, "nibtool: %s\n", warning.toLocal8Bit().constData());
    // Said only when writing, because a listing makes no copy of the compiled form.
    if (const QString warning = qm::uncompiledWarning(source); !warning.isEmpty() && !write.isEmpty())
        std::fprintf(stderr, "nibtool: %s\n", warning.toLocal8Bit().constData());
    qm::NibtoolSources sources;
    if (!dictionary.isEmpty()) {
        qm::Result<QHash<QString, QString>> pairs = dictionaryPairs(dictionary);
        if (!pairs)
            return fail(pairs.failure().describe());
        // Stays empty without -d, which is possible only with -L; the listing then falls back to
        // the previous or the base text.
        sources.dictionary = std::move(pairs.value());
    }

    if (!write.isEmpty()) {
        // The dictionary is keyed by base text while the writer wants values by text index, hence
        // the conversion. No layout is passed, so the geometry stays that of the source.
        if (qm::Status written = qm::writeInterfaceFile(source, write, *document,
                                                        qm::xibValuesByText(*document, sources.dictionary));
            !written)
            return fail(written.failure().describe());
        return 0;
    }

    if (!previous.isEmpty()) {
        qm::Result<QHash<QString, QString>> texts = previousTexts(previous);
        if (!texts)
            return fail(texts.failure().describe());
        sources.previous = std::move(texts.value());
    }
    // The default is little-endian UTF-16 with a byte order mark; -8 gives UTF-8 without one.
    QStringEncoder encoder(utf8 ? QStringConverter::Utf8 : QStringConverter::Utf16LE,
                           utf8 ? QStringConverter::Flag::Default : QStringConverter::Flag::WriteBom);
    // encode() returns a lazy object; storing it as a QByteArray does the conversion once, so the
    // pointer and the size below belong to the same bytes.
    const QByteArray bytes = encoder.encode(qm::nibtoolListing(document->texts, sources));
    // Output is buffered, so a full disk may show only at the flush; without that test a cut
    // listing could still end with status 0.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) || std::fflush(stdout) != 0)
        return fail(u"could not write the listing"_s);
    return 0;
}
