/*
 * Measures how fast whole text files are read and decoded, in bytes of the file on disk per
 * second. LargeFiles writes the same text in three encodings on first use, and the benchmarks
 * fetch its paths before their timed loops. Since the rate follows the size on disk, equal rates
 * for two encodings don't mean equal numbers of characters.
 */
#include "bench/benchsupport.h"

#include "platform/files.h"
#include "formats/textfile.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// One large strings file in each encoding, about 8 MB of UTF-8, made from real tables repeated.
class LargeFiles {
public:
    LargeFiles()
    {
        // English and Japanese, so that the UTF-8 decoder leaves its ASCII fast path too.
        const QString corpus = QStringLiteral(QM_CORPUS_DIR "/strings/");
        const QString table = *qm::readTextFileAtPath(corpus + u"sparkle-Base-Sparkle.strings"_s)
                              + *qm::readTextFileAtPath(corpus + u"growl-ja-Localizable.strings"_s);
        QString text;
        // Stops at the first size of 8 MiB or more, so the text can overshoot by up to one table.
        while (text.toUtf8().size() < 8 * 1024 * 1024)
            text += table;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QStringEncoder macRoman("macintosh");
        write(u"utf8.strings"_s, text.toUtf8());
        write(u"utf16.strings"_s, utf16.encode(text));
        // MacRoman has no characters beyond Latin, so the text is the ASCII part plus a few accents.
        QString latin = text;
        // An é (U+00E9) stays, a あ (U+3042) goes, so this file comes out smaller than the UTF-8
        // one.
        latin.removeIf([](QChar c) { return c.unicode() > 0xFF; });
        // encode() returns a lazy proxy, so it is turned into a QByteArray before appending. A
        // byte 0x8E after ASCII isn't valid UTF-8, which keeps the file from passing as plain
        // ASCII even if no accents were left.
        write(u"macroman.strings"_s, QByteArray(macRoman.encode(latin)).append('\x8E'));
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

private:
    void write(const QString &name, const QByteArray &bytes) { (void)qm::writeFileAtomically(path(name), bytes); }
    QTemporaryDir m_folder;
};

// Built on the first call and shared by all benchmarks; its folder goes when the program ends.
const LargeFiles &largeFiles()
{
    static const LargeFiles files;
    return files;
}

void readFile(benchmark::State &state, const QString &name)
{
    const QString path = largeFiles().path(name);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        auto text = qm::readTextFileAtPath(path);
        benchmark::DoNotOptimize(text);
        if (!text)
            state.SkipWithError("no text");
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_readTextFileUtf8(benchmark::State &state)
{
    readFile(state, u"utf8.strings"_s);
}
void BM_readTextFileUtf16(benchmark::State &state)
{
    readFile(state, u"utf16.strings"_s);
}
void BM_readTextFileMacRoman(benchmark::State &state)
{
    readFile(state, u"macroman.strings"_s);
}

// Reads the same file as BM_readTextFileUtf16, so the two rates can be compared directly.
void BM_stringFromUTF16DataFilePath(benchmark::State &state)
{
    const QString path = largeFiles().path(u"utf16.strings"_s);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        auto text = qm::stringFromUTF16DataFilePath(path);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(BM_readTextFileUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readTextFileUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readTextFileMacRoman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stringFromUTF16DataFilePath)->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN()
