/*
 * Tests the typedstream writer, the reader that builds a whole tree of values, and the sequential
 * reader that opens objects in place. Written archives are compared byte for byte with files the
 * platform wrote, and corpus files are read back to known values. Several tests run the tree
 * reader and the in-place reader over the same bytes and need the same answers. Damaged, cut off
 * or blown-up archives must end in a failure of the expected kind. In-place reading depends on
 * order: values are taken in the order written, then the inner decoders are finished before the
 * outer ones, and the stream last.
 */
#include "formats/archivedecoder.h"
#include "formats/archiver.h"
#include "platform/files.h"
#include "formats/unarchiver.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Name, version and superclass. The decoders below ask for the same name and version, {"LocFile",
// 1}, so a change here has to be made there too.
constexpr ArchivingClass kLocFile{"LocFile", 1, &archiving::NSObject};
constexpr ArchivingClass kLocEntry{"LocEntry", 1, &archiving::NSObject};

// fromHex skips characters that are not hex digits, so the spaces that set off the parts of an
// archive do no harm.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A top-level group with a new type string and the bytes of its values.
QByteArray typeGroup(const QByteArray &types, const QByteArray &payloadHex)
{
    const qsizetype length = types.size();
    // A length below 128 fits one byte. A longer one is the tag 81 and two bytes, low byte first:
    // 300 is 0x012c and becomes 81 2c 01. Lengths above 16 bits are not covered.
    const QByteArray count = length < 128 ? QByteArray(1, char(length)) : hex("81") + char(length & 0xff) + char(length >> 8);
    // The tag 84 says that a new string follows, as opposed to a reference to one already in the
    // stream.
    return hex("84") + count + types + QByteArray::fromHex(payloadHex);
}

// The archive of an empty NSMutableArray, the "files" of a new project.
const QByteArray kEmptyList = hex("040b73747265616d747970656481e8038401408484840e4e534d757461626c654172726179008484074e5341"
                                  "72726179008484084e534f626a656374008584016900868686")
                                  .chopped(2);

// A project file for a new document, byte for byte as the platform writes it.
const QByteArray kNewProject = qmtest::testData(u"archive/new-project.typedstream"_s);

// A file list of one LocFile with three LocEntry objects; the third YES is the first one's object.
const QByteArray kFileList = qmtest::testData(u"archive/file-list.typedstream"_s);

// The start of each little-endian archive built by hand below. Its end, 81e803, is the stream's
// form of 1000; the big-endian test has 8103e8 in that place.
const QByteArray kHeader = hex("040b73747265616d747970656481e803");

// Gives empty bytes when the file cannot be read. Empty input is no valid archive, so the tests
// that use it fail rather than pass by accident.
QByteArray corpusFile(const QString &name)
{
    Result<QByteArray> bytes = readFile(qmtest::corpusPath(u"typedstream/"_s + name));
    return bytes ? *bytes : QByteArray();
}

QByteArray fileListArchive()
{
    struct Entry {
        const char *text;
        bool check;
    };
    // Two of the three marks are true, so that the archive has to refer back to the first YES
    // object when it writes the third entry.
    const Entry entries[] = {{R"("Open" = "Ouvrir";)", true}, {R"("Quit" = "Quit";)", false}, {R"("Save" = "Enregistrer";)", true}};
    return Archiver::archivedDataWithRootObject([&](Archiver &coder) {
        coder.encodeObject(archiving::NSMutableArray, [&] {
            // Counts are written before the elements and are not worked out from them: a count
            // that differs from what follows gives an archive the reader refuses.
            coder.encodeCount(1);
            coder.encodeObject(kLocFile, [&] {
                coder.encodeString(u"/Users/dev/App/en.lproj/Menu.strings");
                coder.encodeObject(archiving::NSMutableArray, [&] {
                    coder.encodeCount(3);
                    for (const Entry &entry : entries) {
                        // An entry is its text followed by its mark. decodeFileListInPlace reads
                        // them in this order, so the two functions must change together.
                        coder.encodeObject(kLocEntry, [&] {
                            coder.encodeString(QString::fromUtf8(entry.text));
                            coder.encodeBool(entry.check);
                        });
                    }
                });
            });
        });
    });
}

QByteArray projectArchive(const QByteArray &files)
{
    return Archiver::archivedDataWithRootObject([&](Archiver &coder) {
        coder.encodeObject(archiving::NSMutableDictionary, [&] {
            // The count is of pairs: four keys, each followed at once by its value, make eight
            // objects.
            coder.encodeCount(4);
            coder.encodeString(u"title");
            coder.encodeString(u"Title");
            coder.encodeString(u"locLangFrom");
            coder.encodeNumber(1);
            coder.encodeString(u"locLangTo");
            coder.encodeNumber(2);
            coder.encodeString(u"files");
            // The file list goes in as data, an archive inside the archive, and is not merged into
            // the outer object table.
            coder.encodeData(files);
        });
    });
}

// A list nested `depth` levels deep.
QByteArray nestedLists(int depth)
{
    Archiver coder;
    // A std::function, because the lambda has to call itself by name. It is captured by reference
    // and used only while this function runs.
    std::function<void(int)> level = [&](int remaining) {
        coder.encodeObject(archiving::NSArray, [&] {
            // The innermost list is empty: a depth of 3 gives lists with the counts 1, 1 and 0.
            coder.encodeCount(remaining > 1 ? 1 : 0);
            if (remaining > 1)
                level(remaining - 1);
        });
    };
    level(depth);
    return coder.archiverData();
}

// A list of two elements: a new text, then a reference to that same text object.
const QByteArray kTextTwice = hex("040b73747265616d747970656481e803 840140 84 8484074e534172726179 00 8484084e534f626a656374 00 85"
                                  "840169 02 92 84 8484084e53537472696e67 01 94 84012b 0c 48656c6c6f2c20776f726c64 86"
                                  "92 95 86");

// The equality operator lets QCOMPARE compare whole lists of entries.
struct DecodedEntry {
    QString text;
    bool check = false;
    bool operator==(const DecodedEntry &) const = default;
};

// The file list decoded in place as the project reader decodes it: its one file's path and entries.
Result<std::pair<QString, QList<DecodedEntry>>> decodeFileListInPlace(QByteArrayView data)
{
    // Everything below reads from this one stream, front to back, so the order of the calls is the
    // order of the bytes.
    SequentialUnarchiver unarchiver(data);
    Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
    if (!list)
        return list.failure();
    // Only kept here. It is compared with 1 near the end, after the decoders have been finished.
    Result<qint64> files = list->decodeInteger();
    if (!files)
        return files.failure();
    // Opens the object without building a tree for it. An object of another class fails here,
    // which is how the row with the list of texts is refused.
    Result<ArchiveDecoder> file = list->decodeObjectInPlace({{"LocFile", 1}});
    if (!file)
        return file.failure();
    Result<ArchivedValue> pathValue = file->decodeObject();
    if (!pathValue)
        return pathValue.failure();
    Result<QString> path = archivedString(*pathValue);
    if (!path)
        return path.failure();
    Result<ArchiveDecoder> entries = file->decodeObjectInPlace(kArchivedArrayClasses);
    if (!entries)
        return entries.failure();
    Result<qint64> count = entries->decodeInteger();
    if (!count)
        return count.failure();
    QList<DecodedEntry> decoded;
    // Trusting the count is bounded by the stream: when it claims more entries than there are, the
    // next one fails to open and ends the loop.
    for (qint64 i = 0; i < *count; ++i) {
        Result<ArchiveDecoder> entry = entries->decodeObjectInPlace({{"LocEntry", 1}});
        if (!entry)
            return entry.failure();
        Result<ArchivedValue> text = entry->decodeObject();
        // The mark is read only if the text was, since after a failure the position in the stream
        // means nothing. The text's failure is carried over, so the one test below covers both.
        Result<ArchivedValue> check = text ? entry->decodeObject() : Result<ArchivedValue>(text.failure());
        if (!check)
            return check.failure();
        Result<QString> entryText = archivedString(*text);
        Result<bool> entryCheck = archivedBool(*check);
        // The text's failure comes first when both conversions fail.
        if (!entryText || !entryCheck)
            return entryText ? entryCheck.failure() : entryText.failure();
        // Closes this entry before the next is opened. It fails if the entry holds more than its
        // text and its mark.
        if (Status done = entry->finish(); !done)
            return done.failure();
        decoded.append({*entryText, *entryCheck});
    }
    // Innermost first, since each object's end stands in the stream before the end of the object
    // around it.
    for (const ArchiveDecoder *done : {&*entries, &*file, &*list}) {
        if (Status finished = done->finish(); !finished)
            return finished.failure();
    }
    if (*files != 1)
        return failure(Failure::Kind::Malformed, u"not one file"_s);
    // The root may be complete and the stream still not be: the rows with trailing bytes and with
    // a second root hold a whole file list and must fail nevertheless.
    if (Status finished = unarchiver.finish(); !finished)
        return finished.failure();
    return std::pair(*path, decoded);
}

} // namespace

class TypedStreamWriterTest : public QObject {
    Q_OBJECT
private slots:
    void platformBytes_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("NSNumber 42") << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeNumber(42); })
                                     << corpusFile(u"crabstep-foundation/NumberInt.typedstream"_s);
        // This value does not fit 32 bits, so it needs the wider number type, and the platform's
        // file shows which.
        QTest::newRow("NSNumber q") << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeNumber(-9000000000); })
                                    << corpusFile(u"crabstep-foundation/NumberInt64.typedstream"_s);
        QTest::newRow("NSNumber YES") << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeBool(true); })
                                      << corpusFile(u"crabstep-foundation/NumberBool.typedstream"_s);
        // The class is not named, so this row also pins NSString as the default of encodeString;
        // the next one names NSMutableString.
        QTest::newRow("NSString") << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeString(u"Hello, world"); })
                                  << corpusFile(u"crabstep-foundation/NSString.typedstream"_s);
        QTest::newRow("NSMutableString")
            << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeString(u"Hello, world", archiving::NSMutableString); })
            << corpusFile(u"crabstep-foundation/NSMutableString.typedstream"_s);
        QTest::newRow("NSData") << Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeData(hex("deadbeef007f"), archiving::NSData);
        }) << corpusFile(u"crabstep-foundation/NSData.typedstream"_s);
        // For data the default is the mutable class, the other way round from strings.
        QTest::newRow("NSMutableData") << Archiver::archivedDataWithRootObject([](Archiver &c) { c.encodeData(hex("deadbeef")); })
                                       << corpusFile(u"crabstep-foundation/NSMutableData.typedstream"_s);
        QTest::newRow("empty NSArray") << Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeObject(archiving::NSArray, [&] { c.encodeCount(0); });
        }) << corpusFile(u"crabstep-foundation/NSArrayEmpty.typedstream"_s);
        QTest::newRow("nested strings") << Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeObject(archiving::NSArray, [&] {
                c.encodeCount(2);
                c.encodeString(u"imm");
                c.encodeString(u"mut", archiving::NSMutableString);
            });
        }) << corpusFile(u"crabstep-foundation/NestedStrings.typedstream"_s);
        QTest::newRow("nested data") << Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeObject(archiving::NSArray, [&] {
                c.encodeCount(2);
                c.encodeData(hex("0102"), archiving::NSData);
                c.encodeData(hex("030405"));
            });
        }) << corpusFile(u"crabstep-foundation/NestedData.typedstream"_s);
        QTest::newRow("empty file list") << Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeObject(archiving::NSMutableArray, [&] { c.encodeCount(0); });
        }) << kEmptyList;
        // Matches only if the second true mark is written as a reference. Writing a second YES
        // object would still read back well but would change the bytes.
        QTest::newRow("file list with shared YES") << fileListArchive() << kFileList;
        // Puts the empty list inside the project, so both levels have to agree with the platform.
        QTest::newRow("new project") << projectArchive(kEmptyList) << kNewProject;
    }
    void platformBytes()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        // An unreadable corpus file arrives as empty bytes; this names that cause before the
        // comparison does.
        QVERIFY(!expected.isEmpty());
        // Compared as spaced hex, so that a failure prints readable bytes.
        QCOMPARE(written.toHex(' '), expected.toHex(' '));
    }

    void integersTakeTheirShortestForm_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0") << qint64(0) << hex("00");
        QTest::newRow("127") << qint64(127) << hex("7f");
        QTest::newRow("-1") << qint64(-1) << hex("ff");
        // The lowest value that fits one byte. The bytes 80 to 91 are not used for numbers,
        // because tags such as 81 and 82 lie there.
        QTest::newRow("-110") << qint64(-110) << hex("92");
        // As one byte it would be 91, below the range left for numbers, so it takes the tag 81 and
        // two bytes: 91 ff.
        QTest::newRow("-111 is a tag as one byte") << qint64(-111) << hex("8191ff");
        QTest::newRow("128") << qint64(128) << hex("818000");
        QTest::newRow("1000") << qint64(1000) << hex("81e803");
        // 0x014b0180 does not fit 16 bits, so the tag is 82 and four bytes follow, low byte first:
        // 80 01 4b 01.
        QTest::newRow("21692800") << qint64(21692800) << hex("8280014b01");
        // Beyond 32 bits the tag is 87, followed by eight bytes.
        QTest::newRow("-9000000000") << qint64(-9000000000) << hex("8700e68ee7fdffffff");
    }
    void integersTakeTheirShortestForm()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, bytes);
        Archiver coder;
        coder.encodeCount(value);
        // 840169 is the new type string "i", which encodeCount writes before the value. With
        // nothing else in the archive, the rest is the integer's own form.
        QCOMPARE(coder.archiverData().toHex(), (kHeader + hex("840169") + bytes).toHex());
    }

    void sharedStringReferencesGrowPastOneByte()
    {
        // 300 distinct texts as C strings push shared-string numbers past 237 (three-byte references).
        const QByteArray archive = Archiver::archivedDataWithRootObject([](Archiver &c) {
            c.encodeObject(archiving::NSArray, [&] {
                c.encodeCount(600);
                for (int i = 0; i < 600; ++i)
                    c.encodeString(QString::number(i % 300));
            });
        });
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(archive);
        QVERIFY2(root, qPrintable(root ? QString() : root.failure().describe()));
        Result<QVariant> list = archivedVariant(*root);
        QVERIFY(list);
        QCOMPARE(list->toList().size(), 600);
        // The last text is 599 modulo 300. A reference read wrongly would give another number
        // here.
        QCOMPARE(list->toList().at(599).toString(), u"299"_s);
    }
};

class TypedStreamReaderTest : public QObject {
    Q_OBJECT
private slots:
    void corpusDecodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariant>("expected");
        const QString foundation = u"crabstep-foundation/"_s;
        QTest::newRow("NSString") << foundation + u"NSString.typedstream"_s << QVariant(u"Hello, world"_s);
        QTest::newRow("NSMutableString") << foundation + u"NSMutableString.typedstream"_s << QVariant(u"Hello, world"_s);
        // Data comes back as a byte array rather than text, even when its bytes could be shown as
        // characters.
        QTest::newRow("NSData") << foundation + u"NSData.typedstream"_s << QVariant(hex("deadbeef007f"));
        QTest::newRow("NumberBool") << foundation + u"NumberBool.typedstream"_s << QVariant(true);
        QTest::newRow("NumberInt") << foundation + u"NumberInt.typedstream"_s << QVariant(qlonglong(42));
        QTest::newRow("NumberFloat") << foundation + u"NumberFloat.typedstream"_s << QVariant(3.5);
        QTest::newRow("NumberDouble") << foundation + u"NumberDouble.typedstream"_s << QVariant(100.5);
        QTest::newRow("NumberInt64") << foundation + u"NumberInt64.typedstream"_s << QVariant(qlonglong(-9000000000));
        QTest::newRow("NSArray") << foundation + u"NSArray.typedstream"_s
                                 << QVariant(QVariantList{u"a"_s, qlonglong(1), u"b"_s});
        QTest::newRow("NSArrayEmpty") << foundation + u"NSArrayEmpty.typedstream"_s << QVariant(QVariantList{});
        QTest::newRow("NSArrayNested") << foundation + u"NSArrayNested.typedstream"_s
                                       << QVariant(QVariantList{u"top"_s, QVariantList{qlonglong(1), qlonglong(2)}});
        // The null element keeps its place as an invalid QVariant, so the list still has three
        // elements.
        QTest::newRow("NSArrayWithNull") << foundation + u"NSArrayWithNull.typedstream"_s
                                         << QVariant(QVariantList{u"x"_s, QVariant(), u"y"_s});
        // QVariantMap is sorted by key, so the order of the pairs in the file plays no part in the
        // comparison.
        QTest::newRow("NSDictionary") << foundation + u"NSDictionary.typedstream"_s
                                      << QVariant(QVariantMap{{u"k2"_s, u"v"_s}, {u"k1"_s, qlonglong(1)}});
        QTest::newRow("NSDictionaryNested")
            << foundation + u"NSDictionaryNested.typedstream"_s
            << QVariant(QVariantMap{{u"arr"_s, QVariantList{qlonglong(1), qlonglong(2)}},
                                    {u"data"_s, hex("0102")},
                                    {u"num"_s, qlonglong(7)}});
        QTest::newRow("NestedData") << foundation + u"NestedData.typedstream"_s
                                    << QVariant(QVariantList{hex("0102"), hex("030405")});
    }
    void corpusDecodes()
    {
        QFETCH(QString, file);
        QFETCH(QVariant, expected);
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(corpusFile(file));
        QVERIFY2(root, qPrintable(root ? QString() : root.failure().describe()));
        Result<QVariant> value = archivedVariant(*root);
        QVERIFY2(value, qPrintable(value ? QString() : value.failure().describe()));
        QCOMPARE(*value, expected);
    }

    // Files of other classes, multi-value groups, many top-level groups, long references.
    void everyCorpusFileReads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("groups");
        const QDir corpus(qmtest::corpusPath(u"typedstream"_s));
        // The rows come from the folders themselves, so a file added to the corpus is tested
        // without a change here, provided that it holds a single top-level group.
        for (const QString &folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString &name : QDir(corpus.filePath(folder)).entryList(QDir::Files)) {
                const QString file = folder + u'/' + name;
                // One file holds 754 top-level groups. A file of that kind has no single root, so
                // this test uses readStream and not unarchiveObjectWithData.
                QTest::newRow(qPrintable(file)) << file << (name == u"Emacs.clr" ? 754 : 1);
            }
        }
    }
    void everyCorpusFileReads()
    {
        QFETCH(QString, file);
        QFETCH(int, groups);
        Result<ArchivedStream> stream = Unarchiver::readStream(corpusFile(file));
        QVERIFY2(stream, qPrintable(stream ? QString() : stream.failure().describe()));
        QCOMPARE(stream->groups.size(), groups);
    }

    void bigEndianStream()
    {
        Result<ArchivedStream> stream = Unarchiver::readStream(corpusFile(u"omnigroup/NSPrintInfo-bigendian.typedstream"_s));
        QVERIFY(stream);
        // Checks that the byte order was recognised from the header; the values below would come
        // out wrong if it were not applied throughout.
        QVERIFY(stream->bigEndian);
        const ArchivedValue &printInfo = stream->values.front();
        QCOMPARE(printInfo.object->objectClass->name, "NSPrintInfo");
        QCOMPARE(printInfo.object->objectClass->version, 1);
        // The object's first value is the dictionary of its attributes. It is converted by itself,
        // since NSPrintInfo is looked at only through its raw values.
        Result<QVariant> attributes = archivedVariant(printInfo.object->values.front());
        QVERIFY(attributes);
        const QVariantMap map = attributes->toMap();
        QCOMPARE(map.size(), 8);
        QCOMPARE(map.value(u"NSBottomMargin"_s), QVariant(36.0));
        QCOMPARE(map.value(u"NSHorizontallyCentered"_s), QVariant(false));
        QCOMPARE(map.value(u"NSVerticalPagination"_s), QVariant(qlonglong(0)));
    }

    void sharedObjectsStaySharedAndCustomClassesRead()
    {
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(kFileList);
        QVERIFY(root);
        Result<QList<ArchivedValue>> files = archivedArray(*root);
        QVERIFY(files);
        QCOMPARE(files->size(), 1);
        // Reads an object of the tree in the same way as one opened in place, once its class and
        // version are found to match.
        Result<ArchiveDecoder> file = ArchiveDecoder::forObject(files->front(), {{"LocFile", 1}});
        QVERIFY(file);
        // Each decodeObject call takes the next value: the path first, then the list of entries
        // two lines below. Swapping the calls would mix them up.
        QCOMPARE(archivedString(*file->decodeObject()).toOptional(), std::optional(u"/Users/dev/App/en.lproj/Menu.strings"_s));
        Result<QList<ArchivedValue>> entries = archivedArray(*file->decodeObject());
        QVERIFY(entries);
        QCOMPARE(entries->size(), 3);
        // Passes only when the object has no values left, so it also proves that a LocFile holds
        // just these two.
        QVERIFY(file->finish());
        QList<std::shared_ptr<const ArchivedObject>> checks;
        for (const ArchivedValue &value : std::as_const(*entries)) {
            Result<ArchiveDecoder> entry = ArchiveDecoder::forObject(value, {{"LocEntry", 1}});
            QVERIFY(entry);
            // This call is needed for its effect: it steps over the text, so that the next one
            // returns the mark.
            QVERIFY(entry->decodeObject());
            checks.append(entry->decodeObject()->object);
            QVERIFY(entry->finish());
        }
        // Compares the pointers, not the values. Two equal but separate objects would fail.
        QCOMPARE(checks.at(0), checks.at(2)); // the one YES object
        // archivedBool takes a value, so the bare object is wrapped in one by hand, with the type
        // letter for an object. The second entry is the one whose mark is NO.
        QCOMPARE(archivedBool(ArchivedValue{ArchivedValue::Kind::Object, '@', 0, 0, {}, checks.at(1), {}}).toOptional(),
                 std::optional(false));
    }

    void projectOuterArchiveHoldsData()
    {
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(kNewProject);
        QVERIFY(root);
        Result<QVariant> project = archivedVariant(*root);
        QVERIFY(project);
        const QVariantMap map = project->toMap();
        QCOMPARE(map.value(u"title"_s), QVariant(u"Title"_s));
        QCOMPARE(map.value(u"locLangFrom"_s), QVariant(qlonglong(1)));
        QCOMPARE(map.value(u"files"_s).typeId(), QMetaType::QByteArray);
        // The inner archive comes out as bytes, untouched; a caller has to unarchive it in a
        // second step.
        QCOMPARE(map.value(u"files"_s).toByteArray(), kEmptyList);
    }

    void variationsAreAccepted_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QVariant>("expected");
        // The front of a number object, up to where its own type string begins. Each row adds the
        // type letter, then 97, the reference to that string: it is number 5 in the stream, and
        // 0x92 plus 5 is 0x97. The value and the end tag 86 follow.
        const QByteArray number = hex("840140848484084e534e756d626572008484074e5356616c7565008484084e534f626a656374008584012a8484");
        // The number 2 would fit one byte. The reader must take the longer form 82 02000000 as
        // well, though the writer picks the shortest.
        QTest::newRow("i written in five bytes") << kHeader + number + hex("0169978202000000") + hex("86") << QVariant(qlonglong(2));
        QTest::newRow("s number") << kHeader + number + hex("01739705") + hex("86") << QVariant(qlonglong(5));
        // The byte c8 is 200 when read as unsigned and -56 when read as signed, so the type letter
        // decides.
        QTest::newRow("C number over 127") << kHeader + number + hex("014397c8") + hex("86") << QVariant(qlonglong(200));
        QTest::newRow("B number") << kHeader + number + hex("01429701") + hex("86") << QVariant(true);
        // The value is the integer byte 24, which is 36, under a floating-point type; it must come
        // out as 36.0.
        QTest::newRow("f written as an integer") << kHeader + number + hex("01669724") + hex("86") << QVariant(36.0);
        // With a length of 0 the group of bytes may be left out, or be there with the type [0c] as
        // in the next row. Both give an empty byte array.
        QTest::newRow("empty data without bytes group")
            << kHeader + hex("840140848484064e5344617461008484084e534f626a656374008584016900") + hex("86") << QVariant(QByteArray());
        QTest::newRow("empty data with bytes group")
            << kHeader + hex("840140848484064e5344617461008484084e534f626a65637400858401690084045b30635d") + hex("86")
            << QVariant(QByteArray());
    }
    void variationsAreAccepted()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QVariant, expected);
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(archive);
        QVERIFY2(root, qPrintable(root ? QString() : root.failure().describe()));
        Result<QVariant> value = archivedVariant(*root);
        QVERIFY2(value, qPrintable(value ? QString() : value.failure().describe()));
        QCOMPARE(*value, expected);
    }

    void bigEndianIntegers()
    {
        // The 1000 in the number is written high byte first, 81 03e8. Read in the other order it
        // would be 0xe803, which is 59395.
        const QByteArray archive = hex("040b747970656473747265616d8103e8"
                                       "840140848484084e534e756d626572008484074e5356616c7565008484084e534f626a6563"
                                       "74008584012a848401699781 03e8 86");
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(archive);
        QVERIFY(root);
        QCOMPARE(archivedInteger(*root).toOptional(), std::optional<qint64>(1000));
    }

    void hostileInputFailsCleanly_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("kind");
        const int malformed = int(Failure::Kind::Malformed);
        const int limit = int(Failure::Kind::LimitExceeded);
        const int unsupported = int(Failure::Kind::Unsupported);
        // An array up to and including its count, which is 2. The rows add elements, 9285 for nil,
        // and the end tag 86.
        const QByteArray list = hex("840140848484074e534172726179008484084e534f626a656374008584016902");
        // A string object up to where its length is expected.
        const QByteArray text = hex("840140848484084e53537472696e67018484084e534f626a656374008584012b");
        QTest::newRow("empty") << QByteArray() << malformed;
        QTest::newRow("header only") << kHeader << malformed;
        QTest::newRow("version 3") << hex("030b73747265616d747970656481e803") << malformed;
        QTest::newRow("wrong signature") << hex("040b73747265616d7479706565") + hex("81e803") << malformed;
        QTest::newRow("truncated in a text") << kFileList.left(0x70) << malformed;
        // Only the last end tag is missing, so all the values can be read and the refusal has to
        // come from the closing.
        QTest::newRow("missing end of object") << kFileList.chopped(1) << malformed;
        QTest::newRow("trailing bytes") << kFileList + hex("00") << malformed;
        QTest::newRow("two roots") << kFileList + hex("9285") << malformed;
        QTest::newRow("list count above its elements") << kHeader + list + hex("928586") << malformed;
        // Three elements follow a count of 2, so the third stands where the end tag belongs.
        QTest::newRow("list count below its elements") << kHeader + list + hex("928592859285 86") << malformed;
        // Replaces the count by ff, which is -1.
        QTest::newRow("negative list count") << kHeader + list.chopped(1) + hex("ff86") << malformed;
        // Claims 127 bytes where one byte of text and the end tag are left.
        QTest::newRow("text length past the end") << kHeader + text + hex("827f0000004186") << malformed;
        QTest::newRow("negative text length") << kHeader + text + hex("ff4186") << malformed;
        QTest::newRow("text not UTF-8") << kHeader + text + hex("02c32886") << malformed;
        // 9f is reference number 13, since 0x9f minus 0x92 is 13, and nothing with that number has
        // been read yet.
        QTest::newRow("object reference out of range") << kHeader + hex("8401409f") << malformed;
        QTest::newRow("shared string reference out of range") << kHeader + hex("9f") << malformed;
        QTest::newRow("class reference to an object") << kHeader + hex("84014084929286") << malformed;
        // Objects get their number when they begin, so the list can name itself, number 0, while
        // it is still being read. Its value does not exist yet, and following the reference would
        // never end.
        QTest::newRow("reference to an unfinished object") << kHeader + list + hex("92929286") << malformed;
        QTest::newRow("class chain looping on itself") << kHeader + hex("840140848484014101938600") << malformed;
        QTest::newRow("object without a class") << kHeader + hex("840140848586") << malformed;
        QTest::newRow("unused tag as an object") << kHeader + hex("84014088") << malformed;
        QTest::newRow("unused tag as an integer") << kHeader + hex("84016980") << malformed;
        // The archive is sound, but its class is none that can be turned into a value, hence the
        // other kind of failure.
        QTest::newRow("unknown class") << kHeader + hex("840140848484034d7973008484084e534f626a6563740085") + hex("86")
                                       << unsupported;
        QTest::newRow("unknown type letter") << kHeader + typeGroup("v", "00") << malformed;
        QTest::newRow("selector type") << kHeader + typeGroup(":", "00") << malformed;
        QTest::newRow("unbalanced array type") << kHeader + typeGroup("[2c", "0000") << malformed;
        // 22 digits do not fit a 64-bit integer, so the count must be refused while it is being
        // parsed and not after it has wrapped round.
        QTest::newRow("array count overflow") << kHeader + typeGroup("[" + QByteArray(22, '9') + "c]", "00") << malformed;
        QTest::newRow("huge byte array") << kHeader + typeGroup("[99999c]", "00") << malformed;
        // Empty arrays take no bytes, so the end of the input would never stop a long run of them.
        QTest::newRow("array of empty arrays") << kHeader + typeGroup("[999[0i]]", "") << malformed;
        QTest::newRow("empty struct") << kHeader + typeGroup("{a=}", "") << malformed;
        // 600 hex digits are 300 zero bytes, one for each i, so the values are complete and only
        // the length of the type string is at issue.
        QTest::newRow("type string too long") << kHeader + typeGroup(QByteArray(300, 'i'), QByteArray(600, '0')) << limit;
        // One level more than allowed; a test below shows that exactly kMaxDepth still reads.
        QTest::newRow("nested too deeply") << nestedLists(Unarchiver::kMaxDepth + 1) << limit;
    }
    void hostileInputFailsCleanly()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, kind);
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(archive);
        // Reading the tree and converting it are taken as one step, since some rows may pass the
        // first and fail only in the second.
        Result<QVariant> value = root ? archivedVariant(*root) : Result<QVariant>(root.failure());
        QVERIFY(!value);
        QCOMPARE(int(value.failure().kind), kind);
        // A kind alone is not enough: the user has to be given a reason.
        QVERIFY(!value.failure().text.isEmpty());
    }

    void nestingUpToTheLimitReads()
    {
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(nestedLists(Unarchiver::kMaxDepth));
        QVERIFY2(root, qPrintable(root ? QString() : root.failure().describe()));
    }

    // The project reader's way: objects opened in place, the rest read whole, shared objects found
    // again by their references.
    void inPlaceDecodingReadsWhatTheTreeHolds()
    {
        const QList<DecodedEntry> expected = {
            {u"\"Open\" = \"Ouvrir\";"_s, true}, {u"\"Quit\" = \"Quit\";"_s, false}, {u"\"Save\" = \"Enregistrer\";"_s, true}};
        // The platform's bytes and the ones written here must decode alike. Unlike the byte
        // comparison in the writer tests, this checks the entries themselves.
        for (const QByteArray &archive : {kFileList, fileListArchive()}) {
            Result<std::pair<QString, QList<DecodedEntry>>> decoded = decodeFileListInPlace(archive);
            QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.failure().describe()));
            QCOMPARE(decoded->first, u"/Users/dev/App/en.lproj/Menu.strings"_s);
            QCOMPARE(decoded->second, expected);
        }
    }

    // Texts decoded in place, the common form taken directly from the stream, read as the tree reads them.
    void textsInPlaceReadAsTheTreeReadsThem()
    {
        // The lengths cover each size of length field: 200 needs the two-byte form and 70000,
        // above 65535, the four-byte form. The text that is not UTF-8 must stay last, because the
        // comparison ends at it.
        const QList<QByteArray> texts = {"",
                                         "a",
                                         QByteArray(200, 'b'),
                                         QByteArray(70000, 'c'),
                                         QStringLiteral(u"Ouvrir « le » 文書").toUtf8(),
                                         "\xef\xbb\xbfmarked",
                                         "\xc3\x28 not UTF-8"};
        const QByteArray archive = Archiver::archivedDataWithRootObject([&](Archiver &coder) {
            coder.encodeObject(archiving::NSArray, [&] {
                // Each text is written twice, once in each string class, so the seven texts make
                // 14 elements.
                coder.encodeCount(2 * texts.size());
                for (const QByteArray &text : texts) {
                    coder.encodeUtf8String(text);
                    coder.encodeUtf8String(text, archiving::NSMutableString);
                }
            });
        });
        Result<ArchivedValue> tree = Unarchiver::unarchiveObjectWithData(archive);
        QVERIFY(tree);
        Result<QList<ArchivedValue>> elements = archivedArray(*tree);
        QVERIFY(elements);
        SequentialUnarchiver unarchiver(archive);
        Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
        QVERIFY(list);
        QCOMPARE(list->decodeInteger().toOptional(), std::optional<qint64>(elements->size()));
        for (const ArchivedValue &element : std::as_const(*elements)) {
            // Reading the tree succeeds even with the bad text in it; the check for UTF-8 shows
            // only here, when the element is turned into a string.
            const Result<QString> expected = archivedString(element);
            const Result<QByteArray> decoded = list->decodeUtf8String();
            // Success is compared first, since the decoded bytes exist only if both succeeded.
            QCOMPARE(bool(decoded), bool(expected));
            if (expected)
                QCOMPARE(QString::fromUtf8(*decoded), *expected);
            else
                break; // the read stops at its first failure
        }
    }

    // Done marks decoded in place, the shared YES and NO taken directly from the stream, read as the
    // tree reads them; a reference to a shared object that is no number fails as it does there.
    void boolsInPlaceReadAsTheTreeReadsThem()
    {
        const QList<bool> marks = {true, false, true, true, false, false};
        const QByteArray archive = Archiver::archivedDataWithRootObject([&](Archiver &coder) {
            coder.encodeObject(archiving::NSArray, [&] {
                coder.encodeCount(1 + marks.size());
                // A text at the front puts an object that is no number into the table, for the
                // damaged copy to refer to.
                coder.encodeUtf8String("");
                for (const bool mark : marks)
                    coder.encodeBool(mark);
            });
        });
        // The last mark refers to NO by its one-byte number, just before the list's end: made to
        // refer to the empty text instead, the object the table holds before them.
        QByteArray damaged = archive;
        // Makes sure that the list's end tag is the last byte, so that the byte before it is the
        // reference to be changed.
        QCOMPARE(quint8(damaged.at(damaged.size() - 1)), quint8(0x86));
        Result<ArchivedValue> tree = Unarchiver::unarchiveObjectWithData(archive);
        QVERIFY(tree);
        Result<QList<ArchivedValue>> elements = archivedArray(*tree);
        QVERIFY(elements);
        QCOMPARE(elements->size(), 1 + marks.size());
        bool found = false;
        // Tries each lower reference in turn, down to 92, which is number 0, and reads the result
        // as a tree to see what it points to. The loop ends at the first hit, so damaged keeps the
        // byte that worked. Searching avoids fixing the object numbers here.
        for (quint8 number = quint8(archive.at(archive.size() - 2)) - 1; !found && number >= 0x92; --number) {
            damaged[damaged.size() - 2] = char(number);
            Result<ArchivedValue> damagedTree = Unarchiver::unarchiveObjectWithData(damaged);
            Result<QList<ArchivedValue>> damagedElements =
                damagedTree ? archivedArray(*damagedTree) : Result<QList<ArchivedValue>>(damagedTree.failure());
            found = damagedElements && archivedString(damagedElements->back()).toOptional() == std::optional(QString());
        }
        QVERIFY2(found, "no reference to the empty text");
        for (const bool isDamaged : {false, true}) {
            const QByteArray &stream = isDamaged ? damaged : archive;
            Result<QList<ArchivedValue>> expected = archivedArray(*Unarchiver::unarchiveObjectWithData(stream));
            QVERIFY(expected);
            SequentialUnarchiver unarchiver(stream);
            Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
            QVERIFY(list);
            QCOMPARE(list->decodeInteger().toOptional(), std::optional<qint64>(expected->size()));
            // The text has to be taken first, to bring the decoder to the marks.
            QCOMPARE(list->decodeUtf8String().toOptional(), std::optional(QByteArray()));
            for (qsizetype i = 1; i < expected->size(); ++i) {
                const Result<bool> mark = archivedBool(expected->at(i));
                const Result<bool> decoded = list->decodeBool();
                QCOMPARE(decoded.toOptional(), mark.toOptional());
                // Only the damaged copy may fail, and only at its last mark. The in-place reader
                // must give the same reason as the tree, not just fail as well.
                if (!mark) {
                    QVERIFY(isDamaged);
                    QCOMPARE(i, expected->size() - 1);
                    QCOMPARE(decoded.failure().text, mark.failure().text);
                    QCOMPARE(int(decoded.failure().kind), int(Failure::Kind::Malformed));
                }
            }
            // After a failed mark the decoder is not at the end of the list, so closing it is
            // checked for the sound archive alone.
            if (!isDamaged) {
                QVERIFY(list->finish());
                QVERIFY(unarchiver.finish());
            }
        }
    }

    void objectReferredToAgainReadsTheSame()
    {
        Result<ArchivedValue> tree = Unarchiver::unarchiveObjectWithData(kTextTwice);
        QVERIFY(tree);
        QCOMPARE(archivedVariant(*tree).toOptional(), std::optional(QVariant(QVariantList{u"Hello, world"_s, u"Hello, world"_s})));

        SequentialUnarchiver unarchiver(kTextTwice);
        Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
        QVERIFY(list);
        QCOMPARE(list->decodeInteger().toOptional(), std::optional<qint64>(2));
        // The second element is a reference of one byte. Following it must not move the reading
        // position away from the list, or the end would not be found below.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(archivedString(*list->decodeObject()).toOptional(), std::optional(u"Hello, world"_s));
        QVERIFY(list->atEnd());
        QVERIFY(list->finish());
        QVERIFY(unarchiver.finish());
    }

    void inPlaceDecodingOfDamagedArchivesFails_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("kind");
        const int malformed = int(Failure::Kind::Malformed);
        // The file list whose first entry is replaced by a reference to the file holding it.
        const qsizetype firstEntry = kFileList.indexOf("\x84\x84\x84\x08LocEntry") - 1;
        // indexOf gives -1 when nothing is found, which would be -2 here and would build a
        // different archive without notice.
        QVERIFY(firstEntry > 0);
        // 96 is object number 4: the list, its three classes and then the LocFile, counted from 0.
        // The file is still open at that point.
        QTest::newRow("entry that contains its file") << kFileList.left(firstEntry) + hex("9296") << malformed;
        QTest::newRow("missing end of object") << kFileList.chopped(1) << malformed;
        QTest::newRow("trailing bytes") << kFileList + hex("00") << malformed;
        QTest::newRow("two roots") << kFileList + hex("9285") << malformed;
        QTest::newRow("text list") << kTextTwice << malformed;
        QTest::newRow("root that is not an object") << kHeader + typeGroup("i", "01") << malformed;
        // The tag 85 stands for nil, which is a valid value in the stream but not a root that can
        // be opened.
        QTest::newRow("root that is nil") << kHeader + hex("84014085") << malformed;
        QTest::newRow("header only") << kHeader << malformed;
    }
    void inPlaceDecodingOfDamagedArchivesFails()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, kind);
        Result<std::pair<QString, QList<DecodedEntry>>> decoded = decodeFileListInPlace(archive);
        QVERIFY(!decoded);
        QCOMPARE(int(decoded.failure().kind), kind);
        QVERIFY(!decoded.failure().text.isEmpty());
    }

    void everyPrefixFailsCleanlyInPlace()
    {
        // Each length short of the whole is tried, so the input ends once at each byte, in tags,
        // lengths, texts and references alike. The message gives the length that was wrongly
        // accepted.
        for (qsizetype length = 0; length < kFileList.size(); ++length)
            QVERIFY2(!decodeFileListInPlace(kFileList.left(length)), qPrintable(QString::number(length)));
    }

    // A text of a kilobyte, then a list whose 10,000 elements all refer to it: each is read again,
    // and together they would read 10 megabytes out of 21 kilobytes.
    void readingAgainIsBounded()
    {
        // The outer list holds the text and the inner list. The text's length is 82 00040000,
        // which is 1024, and the inner count is 81 1027, which is 10000.
        QByteArray archive = kHeader
                             + hex("840140 84 8484074e534172726179 00 8484084e534f626a656374 00 85 840169 02"
                                   "92 84 8484084e53537472696e67 01 94 84012b 8200040000")
                             + QByteArray(1024, 'a') + hex("86 92 84 93 95 811027");
        // An element is two bytes: 92 for the type "@" and 95 for object number 3, the text, after
        // the list and the classes NSArray and NSObject.
        for (int i = 0; i < 10000; ++i)
            archive += hex("9295");
        archive += hex("86"
                       "86");
        SequentialUnarchiver unarchiver(archive);
        Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
        QVERIFY(list);
        QCOMPARE(list->decodeInteger().toOptional(), std::optional<qint64>(2));
        QCOMPARE(archivedString(*list->decodeObject())->size(), 1024);
        Result<ArchiveDecoder> inner = list->decodeObjectInPlace(kArchivedArrayClasses);
        QVERIFY2(inner, qPrintable(inner ? QString() : inner.failure().describe()));
        QCOMPARE(inner->decodeInteger().toOptional(), std::optional<qint64>(10000));
        Result<ArchivedValue> element = inner->decodeObject();
        // Stops at the first failure. The test needs one to come before the last element, and
        // leaves open at which element the limit is reached.
        for (int i = 1; element && i < 10000; ++i)
            element = inner->decodeObject();
        QVERIFY(!element);
        // The archive is well formed, so the reason has to be the limit and not damage.
        QCOMPARE(element.failure().kind, Failure::Kind::LimitExceeded);
    }

    void everyPrefixFailsCleanly()
    {
        // The same check for the tree reader, with the project archive, whose inner data is cut
        // off at each byte as well.
        for (qsizetype length = 0; length < kNewProject.size(); ++length)
            QVERIFY2(!Unarchiver::unarchiveObjectWithData(kNewProject.left(length)), qPrintable(QString::number(length)));
    }

    void referenceBlowUpIsRefused()
    {
        // An empty list (#0), then lists that each hold the previous one 200 times: a few kilobytes
        // that would expand into 200^8 lists.
        QByteArray archive = kHeader + hex("840140848484074e534172726179008484084e534f626a65637400858401690086");
        int previous = 0;
        for (int level = 0; level < 8; ++level) {
            archive += hex("92849395"
                           "81c800"); // "@", new object, class NSArray (#1), "i" (#3), count 200
            // Turns an object number into its one-byte reference: number 3 gives -107, which is
            // the byte 95.
            for (int i = 0; i < 200; ++i)
                archive += hex("92") + QByteArray(1, char(previous - 110));
            archive += hex("86");
            // The first list made here is number 3, and since its classes are references, each
            // further level adds just one object.
            previous = level + 3; // after #1 NSArray and #2 NSObject
        }
        // readStream itself must refuse the archive, before a caller tries to turn the values into
        // lists.
        Result<ArchivedStream> stream = Unarchiver::readStream(archive);
        QVERIFY(!stream);
        QCOMPARE(stream.failure().kind, Failure::Kind::LimitExceeded);
    }
};

// Both test classes are declared in this file, so the single moc include after them serves the
// two.
QM_TEST(TypedStreamWriterTest)
QM_TEST(TypedStreamReaderTest)
#include "tst_typedstream.moc"
