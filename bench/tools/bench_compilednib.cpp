#include "bench/benchsupport.h"
#include "formats/plistbinarywriter.h"
#include "tools/compilednib.h"
#include "tools/xibdocument.h"
#include "tools/xibwriter.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int fieldCount = 2500; // a text field and its cell each: 5,000 objects

// A .nib folder's two sides, made alike: an archive-format designable.nib of a view holding the
// fields, and the keyed archive compiled from it.
struct LargeNib {
    QByteArray designable;
    QByteArray keyedObjects;
};

LargeNib largeNib()
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                  "version=\"8.00\">\n<data>\n<array class=\"NSMutableArray\" key=\"IBDocument.RootObjects\" id=\"1\">\n"
                  "<object class=\"NSCustomObject\" id=\"2\"><string key=\"NSClassName\">Owner</string></object>\n"
                  "<object class=\"NSCustomView\" id=\"3\"><array class=\"NSMutableArray\" key=\"NSSubviews\">\n"_s;
    QString records;
    qm::PlistArray objects{qm::PlistValue(u"$null"_s)};
    const auto uid = [](qsizetype index) { return qm::PlistValue::fromUid(quint64(index)); };
    const auto classObject = [&](const QString &name) {
        qm::PlistDictionary c;
        c.insert(u"$classname"_s, name);
        c.insert(u"$classes"_s, qm::PlistArray{name, u"NSObject"_s});
        objects.append(c);
        return objects.size() - 1;
    };
    const qsizetype fieldClass = classObject(u"NSTextField"_s);
    const qsizetype cellClass = classObject(u"NSTextFieldCell"_s);
    const qsizetype arrayClass = classObject(u"NSMutableArray"_s);
    const qsizetype viewClass = classObject(u"NSCustomView"_s);
    const qsizetype ownerClass = classObject(u"NSCustomObject"_s);
    qm::PlistArray subviews;
    for (int i = 0; i < fieldCount; ++i) {
        const QString text = u"Label number %1:"_s.arg(i);
        const QString frame = u"{{%1, 20}, {120, 17}}"_s.arg(i);
        xml += u"<object class=\"NSTextField\" id=\"f%1\"><string key=\"NSFrame\">%2</string>"
               "<object class=\"NSTextFieldCell\" key=\"NSCell\" id=\"c%1\"><string key=\"NSContents\">%3</string>"
               "</object></object>\n"_s.arg(i)
                   .arg(frame, text);
        records += u"<object class=\"IBObjectRecord\"><int key=\"objectID\">%1</int><reference key=\"object\" ref=\"c%2\"/>"
                   "</object>\n"_s.arg(100 + i)
                       .arg(i);
        objects.append(text);
        const qsizetype textIndex = objects.size() - 1;
        qm::PlistDictionary cell;
        cell.insert(u"NSContents"_s, uid(textIndex));
        cell.insert(u"$class"_s, uid(cellClass));
        objects.append(cell);
        const qsizetype cellIndex = objects.size() - 1;
        objects.append(frame);
        qm::PlistDictionary field;
        field.insert(u"NSFrame"_s, uid(objects.size() - 1));
        field.insert(u"NSCell"_s, uid(cellIndex));
        field.insert(u"$class"_s, uid(fieldClass));
        objects.append(field);
        subviews.append(uid(objects.size() - 1));
    }
    xml += u"</array></object>\n</array>\n<object class=\"IBObjectContainer\" key=\"IBDocument.Objects\">"
           "<array key=\"objectRecords\">\n"_s
           + records + u"</array></object>\n</data>\n</archive>\n"_s;

    qm::PlistDictionary list;
    list.insert(u"NS.objects"_s, subviews);
    list.insert(u"$class"_s, uid(arrayClass));
    objects.append(list);
    qm::PlistDictionary view;
    view.insert(u"NSSubviews"_s, uid(objects.size() - 1));
    view.insert(u"$class"_s, uid(viewClass));
    objects.append(view);
    const qsizetype viewIndex = objects.size() - 1;
    qm::PlistDictionary owner;
    owner.insert(u"$class"_s, uid(ownerClass));
    objects.append(owner);
    const qsizetype ownerIndex = objects.size() - 1;
    qm::PlistDictionary keys, parents;
    keys.insert(u"NS.objects"_s, qm::PlistArray{uid(viewIndex)});
    keys.insert(u"$class"_s, uid(arrayClass));
    objects.append(keys);
    parents.insert(u"NS.objects"_s, qm::PlistArray{uid(ownerIndex)});
    parents.insert(u"$class"_s, uid(arrayClass));
    objects.append(parents);
    qm::PlistDictionary data;
    data.insert(u"NSRoot"_s, uid(ownerIndex));
    data.insert(u"NSObjectsKeys"_s, uid(objects.size() - 2));
    data.insert(u"NSObjectsValues"_s, uid(objects.size() - 1));
    objects.append(data);
    qm::PlistDictionary top;
    top.insert(u"IB.objectdata"_s, uid(objects.size() - 1));
    qm::PlistDictionary archive;
    archive.insert(u"$version"_s, qint64(100000));
    archive.insert(u"$objects"_s, objects);
    archive.insert(u"$archiver"_s, u"NSKeyedArchiver"_s);
    archive.insert(u"$top"_s, top);
    return {xml.toUtf8(), qm::binaryPropertyListData(archive)};
}

QHash<qsizetype, QString> frenchValues(const qm::XibDocument &document)
{
    QHash<qsizetype, QString> values;
    for (qsizetype i = 0; i < document.texts.size(); ++i)
        values.insert(i, document.texts.at(i).value + u" (fr) é"_s);
    return values;
}

// The designable side of a .nib folder's write: the interface file with every text translated.
void designableStep(benchmark::State &state)
{
    const LargeNib nib = largeNib();
    const qm::Result<qm::XibDocument> document = qm::readXib(nib.designable);
    const QHash<qsizetype, QString> values = frenchValues(*document);
    for (auto _ : state) {
        const qm::Result<qm::XibDocument> read = qm::readXib(nib.designable);
        const QByteArray localized = qm::xibWithValues(*read, values);
        benchmark::DoNotOptimize(localized.size());
    }
    state.counters["texts"] = double(document->texts.size());
}
BENCHMARK(designableStep)->Unit(benchmark::kMillisecond);

// What the compiled side adds: the keyed archive read, matched to the designable objects, its texts
// replaced and the binary property list written.
void compiledStep(benchmark::State &state)
{
    const LargeNib nib = largeNib();
    const qm::Result<qm::XibDocument> document = qm::readXib(nib.designable);
    const QHash<qsizetype, QString> values = frenchValues(*document);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const qm::Result<QByteArray> compiled = qm::localizedCompiledNib(*document, values, {}, nib.keyedObjects);
        bytes = compiled ? compiled->size() : -1;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["compiled_bytes"] = double(bytes);
}
BENCHMARK(compiledStep)->Unit(benchmark::kMillisecond);

} // namespace

QM_BENCHMARK_MAIN()
