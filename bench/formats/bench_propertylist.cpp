/*
 * Times the property list reader on generated files and the two writers on dictionaries held in
 * memory. generate builds the bytes for a form and a count, fileFor stores them once in a
 * temporary folder, and the read benchmarks, the line-counting floor and the Python comparison all
 * take their path from it, so they work on identical input. The path is fetched before the timed
 * loop, which keeps generation out of the figures.
 */
#include "bench/benchsupport.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

// Reading strings files (UTF-8 and UTF-16), XML and binary lists of 100,000 and 1,000,000 values,
// and writing XML, beside the floor: a plain loop that reads the file and counts its lines.
namespace {

// The numeric value becomes part of the file name in fileFor, which keeps the two strings forms
// apart although they share an extension.
enum class Form {
    StringsUtf8,
    StringsUtf16,
    XmlList,
    BinaryList
};

QByteArray generate(Form form, int count)
{
    QByteArray bytes;
    switch (form) {
    case Form::StringsUtf8:
    case Form::StringsUtf16: {
        QString text;
        // arg() replaces every %1 at once. The escaped quotes and the ö make the reader handle
        // escapes and characters beyond ASCII in each value.
        for (int i = 0; i < count; ++i)
            text += u"/* Menu item %1 */\n\"Open file %1\" = \"Datei %1 öffnen \\\"jetzt\\\"\";\n"_s.arg(i);
        if (form == Form::StringsUtf8)
            return text.toUtf8();
        // The byte order mark announces little-endian, and the code units are copied as they lie
        // in memory, so this relies on a little-endian host. size() counts 16-bit units, hence the
        // doubling.
        bytes = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes;
    }
    case Form::XmlList: {
        qm::PlistArray array;
        for (int i = 0; i < count; ++i)
            array.append(qm::PlistValue(u"Value number %1"_s.arg(i)));
        return qm::xmlPropertyListData(qm::PlistValue(array));
    }
    case Form::BinaryList: {
        // One array of 4-byte references to `count` ASCII strings, 4-byte offsets.
        auto bigEndian = [](quint64 value, int size) {
            // Filled from the last byte backwards, so 258 in four bytes becomes 00 00 01 02. Bits
            // that don't fit in size are dropped.
            QByteArray out(size, '\0');
            for (int i = size - 1; i >= 0; --i, value >>= 8)
                out[i] = char(value & 0xFF);
            return out;
        };
        // Position of each object in the file, in object order: the array is object 0 and string i
        // is object i + 1. The references and the table at the end both depend on this order.
        QList<quint64> offsets;
        bytes = "bplist00";
        offsets.append(quint64(bytes.size()));
        // The array marker says that its length follows as an integer object, here one of four
        // bytes.
        bytes += "\xAF\x12" + bigEndian(quint64(count), 4);
        for (int i = 0; i < count; ++i)
            bytes += bigEndian(quint64(i + 1), 4);
        for (int i = 0; i < count; ++i) {
            // Must be taken before the string is appended. For 100,000 strings the first one
            // starts at 8 + 6 + 400,000 = 400,014.
            offsets.append(quint64(bytes.size()));
            const QByteArray text = "Value number " + QByteArray::number(i);
            // The length always follows as a one-byte integer. The longest text, "Value number
            // 999999", has 19 characters, so it fits.
            bytes += char(0x5F) + QByteArray("\x10") + char(text.size()) + text;
        }
        const quint64 table = quint64(bytes.size());
        for (const quint64 offset : offsets)
            bytes += bigEndian(offset, 4);
        // The 32-byte trailer: six leading bytes, the sizes of an offset and of a reference, then
        // the number of objects, the top object (0, the array) and where the offset table starts.
        // The number is count + 1, since the array is an object too.
        bytes += QByteArray(6, '\0') + char(4) + char(4) + bigEndian(quint64(offsets.size()), 8) + bigEndian(0, 8) + bigEndian(table, 8);
        return bytes;
    }
    }
    return bytes;
}

// The form, count and extension make the key, such as 2-100000.plist for the XML list. The static
// folder keeps the files until the program ends.
QString fileFor(Form form, int count)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> made;
    const QString name = u"%1-%2.%3"_s.arg(int(form)).arg(count).arg(form == Form::XmlList || form == Form::BinaryList ? u"plist"_s : u"strings"_s);
    if (!made.contains(name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(generate(form, count));
        made.insert(name, file.fileName());
    }
    return made.value(name);
}

void readForm(benchmark::State &state, Form form)
{
    const QString path = fileFor(form, int(state.range(0)));
    for (auto _ : state) {
        qm::Result<qm::PlistValue> value = qm::readPropertyListFile(path);
        if (!value.ok()) {
            state.SkipWithError(qPrintable(value.failure().describe()));
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    // An inverted rate gives time per value: 100,000 values in 20 ms come out as 200 ns.
    state.counters["ns/value"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Opening and reading stay inside the loop, because readForm also starts from a path in every
// round.
void lineCountFloor(benchmark::State &state, Form form)
{
    const QString path = fileFor(form, int(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(std::count(bytes.cbegin(), bytes.cend(), '\n'));
    }
}

// The time includes starting the interpreter and importing plistlib, not just the parse.
void pythonPlistlib(benchmark::State &state, Form form)
{
    const QString path = fileFor(form, int(state.range(0)));
    for (auto _ : state) {
        QProcess python;
        python.start(u"python3"_s, {u"-c"_s, u"import plistlib,sys; plistlib.load(open(sys.argv[1],'rb'))"_s, path});
        // -1 waits without a time limit. An exception in the script shows up as a nonzero exit
        // code.
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 plistlib failed");
            break;
        }
    }
}

void BM_StringsUtf8(benchmark::State &state) { readForm(state, Form::StringsUtf8); }
void BM_StringsUtf8Floor(benchmark::State &state) { lineCountFloor(state, Form::StringsUtf8); }
void BM_StringsUtf16(benchmark::State &state) { readForm(state, Form::StringsUtf16); }
void BM_StringsUtf16Floor(benchmark::State &state) { lineCountFloor(state, Form::StringsUtf16); }
void BM_XmlList(benchmark::State &state) { readForm(state, Form::XmlList); }
void BM_XmlListFloor(benchmark::State &state) { lineCountFloor(state, Form::XmlList); }
void BM_XmlListPythonPlistlib(benchmark::State &state) { pythonPlistlib(state, Form::XmlList); }
void BM_BinaryList(benchmark::State &state) { readForm(state, Form::BinaryList); }
void BM_BinaryListPythonPlistlib(benchmark::State &state) { pythonPlistlib(state, Form::BinaryList); }

// The dictionary is filled before the loop, so only turning it into XML is timed.
void BM_XmlWriter(benchmark::State &state)
{
    qm::PlistDictionary dictionary;
    for (int i = 0; i < state.range(0); ++i)
        dictionary.insert(u"Key %1"_s.arg(i), qm::PlistValue(u"Value number %1"_s.arg(i)));
    const qm::PlistValue value(dictionary);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::xmlPropertyListData(value));
    state.counters["ns/value"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A map as a strings file, as the dictionary is written after every merge.
void BM_StringsFileWriter(benchmark::State &state)
{
    qm::PlistDictionary dictionary;
    for (int i = 0; i < state.range(0); ++i)
        dictionary.insert(u"Open the document %1, with some more words"_s.arg(i),
                          qm::PlistValue(u"Ouvrir le « document » %1, avec d'autres mots"_s.arg(i)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::stringsFileStyleData(dictionary));
    state.counters["ns/value"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StringsUtf8)->Apply(sizes);
BENCHMARK(BM_StringsUtf8Floor)->Apply(sizes);
BENCHMARK(BM_StringsUtf16)->Apply(sizes);
BENCHMARK(BM_StringsUtf16Floor)->Apply(sizes);
BENCHMARK(BM_XmlList)->Apply(sizes);
BENCHMARK(BM_XmlListFloor)->Apply(sizes);
// Real time is needed because the work happens in a child process, whose CPU time isn't counted
// for this one.
BENCHMARK(BM_XmlListPythonPlistlib)->Apply(sizes)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BinaryList)->Apply(sizes);
BENCHMARK(BM_BinaryListPythonPlistlib)->Apply(sizes)->UseRealTime()->Iterations(1);
BENCHMARK(BM_XmlWriter)->Apply(sizes);
BENCHMARK(BM_StringsFileWriter)->Apply(sizes);

} // namespace

QM_BENCHMARK_MAIN();
