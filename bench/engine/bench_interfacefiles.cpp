// Interface files through the tools: a xib of N objects read with a previous version (its translated
// twin) and a dictionary, then written, on both roads; and the cutting with its look-ups alone,
// without the tools, to show it stays linear.
#include "bench/benchsupport.h"
#include "engine/ibtoolformat.h"
#include "engine/locfile.h"
#include "engine/nibtoolformat.h"
#include "platform/childprocess.h"
#include "platform/files.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "formats/textfile.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray xib(int objects, bool translated)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\" toolsVersion=\"11542\">\n"
                      "    <objects>\n        <menu title=\"Main\" id=\"1\">\n            <items>\n";
    for (int i = 0; i < objects; ++i) {
        const QString title = translated && i % 2 == 0 ? u"Élément n° %1 « copie »"_s.arg(i) : u"Item %1 \"copy\""_s.arg(i);
        text += "                <menuItem title=\"" + title.toHtmlEscaped().toUtf8() + "\" id=\""
                + QByteArray::number(i + 10) + "\"/>\n";
    }
    text += "            </items>\n        </menu>\n    </objects>\n</document>\n";
    return text;
}

// The source in English.lproj, its previous version in French.lproj (every other item translated) and
// a dictionary for every third item.
struct Fixture {
    explicit Fixture(int objects)
    {
        QDir(dir.path()).mkpath(u"English.lproj"_s);
        QDir(dir.path()).mkpath(u"French.lproj"_s);
        QDir(dir.path()).mkpath(u"out"_s);
        source = dir.filePath(u"English.lproj/MainMenu.xib"_s);
        previous = dir.filePath(u"French.lproj/MainMenu.xib"_s);
        dictionary = dir.filePath(u"English-French.strings"_s);
        output = dir.filePath(u"out"_s);
        qm::PlistDictionary pairs;
        for (int i = 0; i < objects; i += 3)
            pairs.insert(u"Item %1 \"copy\""_s.arg(i), u"Article %1"_s.arg(i));
        if (!qm::writeFileAtomically(source, xib(objects, false)) || !qm::writeFileAtomically(previous, xib(objects, true))
            || !qm::writeToStringsFile(pairs, dictionary, true))
            qFatal("cannot write the fixture");
    }

    QTemporaryDir dir;
    QString source;
    QString previous;
    QString dictionary;
    QString output;
};

Fixture &fixture(int objects)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &made = fixtures[objects];
    if (!made)
        made = std::make_unique<Fixture>(objects);
    return *made;
}

qm::FormatEnvironment environment(int systemVersion)
{
    qm::FormatEnvironment environment;
    environment.ibtoolPath = QStringLiteral(QM_BINARY_DIR "/bin/ibtool");
    environment.nibtoolPath = QStringLiteral(QM_BINARY_DIR "/bin/nibtool");
    environment.systemVersion = systemVersion;
    return environment;
}

std::unique_ptr<qm::LocFile> readToTheEnd(const Fixture &files, int systemVersion)
{
    auto file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(systemVersion));
    if (file->isReading()) {
        QEventLoop loop;
        QObject::connect(file.get(), &qm::LocFile::readingFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return file;
}

void readAndWrite(benchmark::State &state, int systemVersion)
{
    const Fixture &files = fixture(int(state.range(0)));
    qsizetype entries = 0;
    for (auto _ : state) {
        const auto file = readToTheEnd(files, systemVersion);
        entries = file->allEntries().size();
        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(files.output);
        if (!pairs || entries < state.range(0))
            state.SkipWithError("read or write failed");
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["entries"] = double(entries);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IbtoolReadAndWrite(benchmark::State &state)
{
    readAndWrite(state, 0x1058);
}

void BM_NibtoolReadAndWrite(benchmark::State &state)
{
    readAndWrite(state, 0x104b);
}

// The generated texts made once by the tool; then only the cutting, the look-ups by object ID and in
// the dictionary, and the translation strings text.
QString generatedText(const QString &source, const QString &folder)
{
    const QString generated = QDir(folder).filePath(QFileInfo(source).completeBaseName() + u".strings"_s);
    const qm::ChildProcess::Outcome run = qm::ChildProcess::run(
        environment(0x1058).ibtoolPath, {u"--generate-stringsfile"_s, generated, source});
    const std::optional<QString> text = qm::stringFromUTF16DataFilePath(generated);
    if (!run.started() || !text)
        qFatal("ibtool made no strings file");
    return *text;
}

void BM_IbtoolCuttingAndLookUps(benchmark::State &state)
{
    const Fixture &files = fixture(int(state.range(0)));
    QTemporaryDir dir;
    const QString text = generatedText(files.source, dir.path());
    const QString previous = generatedText(files.previous, dir.path());
    const std::optional<qm::PlistDictionary> dictionary = qm::dictionaryWithContentsOfFile(files.dictionary);
    for (auto _ : state) {
        const auto entries = qm::IbtoolFormat::ibtoolParseEntries(text, previous, &*dictionary);
        QList<qm::LocEntry *> list;
        for (const auto &entry : entries)
            list.append(entry.get());
        qm::PlistDictionary pairs;
        benchmark::DoNotOptimize(qm::IbtoolFormat::ibtoolMakeStringsText(list, pairs));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_IbtoolReadAndWrite)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NibtoolReadAndWrite)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IbtoolCuttingAndLookUps)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN();
