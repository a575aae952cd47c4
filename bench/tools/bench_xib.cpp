#include "bench/benchsupport.h"
#include "platform/files.h"
#include "tools/stringspairs.h"
#include "tools/toolstext.h"
#include "tools/xibdocument.h"
#include "tools/xibwriter.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int objectCount = 5000;

// A window of 5,000 localizable objects: buttons with cells, tool tips, menu items, some titles in
// <string> children.
QByteArray largeXib()
{
    QString xib = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                  "version=\"3.0\" toolsVersion=\"11542\" targetRuntime=\"MacOSX.Cocoa\">\n    <objects>\n"_s;
    for (int i = 0; i < objectCount; ++i) {
        switch (i % 4) {
        case 0:
            xib += u"        <menuItem title=\"Item number %1\" keyEquivalent=\"q\" id=\"%1\"/>\n"_s.arg(i);
            break;
        case 1:
            xib += u"        <button toolTip=\"Tip %1\" id=\"b%1\">\n            <rect key=\"frame\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
                   "            <buttonCell key=\"cell\" type=\"push\" title=\"Button %1 &amp; more\" id=\"%1\"/>\n        </button>\n"_s.arg(i);
            break;
        case 2:
            xib += u"        <textFieldCell key=\"cell\" id=\"a%1-b\">\n            <string key=\"title\">Line one %1\nline two</string>\n"
                   "        </textFieldCell>\n"_s.arg(i);
            break;
        default:
            xib += u"        <textFieldCell key=\"cell\" title=\"Überschrift %1\" placeholderString=\"Eingabe\" id=\"%1\"/>\n"_s.arg(i);
        }
    }
    return (xib + u"    </objects>\n</document>\n"_s).toUtf8();
}

QByteArray translations(const qm::XibDocument &document)
{
    QString strings;
    for (const qm::XibText &t : document.texts)
        strings += u"\""_s + t.key() + u"\" = \""_s + qm::escapedToolValue(t.value) + u" (fr) \\\"é\\\"\";\n"_s;
    return strings.toUtf8();
}

void generate(benchmark::State &state)
{
    const QByteArray xib = largeXib();
    qsizetype texts = 0;
    for (auto _ : state) {
        const qm::Result<qm::XibDocument> document = qm::readXib(xib);
        const QString text = qm::ibtoolStringsText(document->texts);
        benchmark::DoNotOptimize(text.size());
        texts = document->texts.size();
    }
    state.counters["texts"] = double(texts);
    state.counters["xib_bytes"] = double(xib.size());
}
BENCHMARK(generate)->Unit(benchmark::kMillisecond);

void writeBack(benchmark::State &state)
{
    const QByteArray xib = largeXib();
    const QByteArray strings = translations(*qm::readXib(xib));
    for (auto _ : state) {
        const qm::Result<qm::XibDocument> document = qm::readXib(xib);
        const qm::Result<qm::StringsPairs> pairs = qm::stringsPairsFromData(strings);
        const QByteArray localized = qm::xibLocalizedByKey(*document, pairs->pairs);
        benchmark::DoNotOptimize(localized.size());
    }
}
BENCHMARK(writeBack)->Unit(benchmark::kMillisecond);

// What the program waits for: the stand-in run as a child process, extract then write.
void ibtoolProcesses(benchmark::State &state)
{
    QTemporaryDir work;
    const QByteArray xib = largeXib();
    (void)qm::writeFileAtomically(work.filePath(u"Big.xib"_s), xib);
    (void)qm::writeFileAtomically(work.filePath(u"Big--temp.strings"_s), translations(*qm::readXib(xib)));
    const QString ibtool = QStringLiteral(QM_BINARY_DIR "/bin/ibtool");
    for (auto _ : state) {
        QProcess::execute(ibtool, {u"--generate-stringsfile"_s, work.filePath(u"Big__temp.strings"_s), work.filePath(u"Big.xib"_s)});
        QProcess::execute(ibtool, {work.filePath(u"Big.xib"_s), u"--strings-file"_s, work.filePath(u"Big--temp.strings"_s),
                                   u"--write"_s, work.filePath(u"Out.xib"_s)});
    }
}
BENCHMARK(ibtoolProcesses)->Unit(benchmark::kMillisecond);

} // namespace

QM_BENCHMARK_MAIN()
