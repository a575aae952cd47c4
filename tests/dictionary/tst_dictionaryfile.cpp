/*
 * Checks how a DictionaryFile takes in new pairs: mergePairs adds them to what is on disk and
 * writes the whole as a strings file. Content that cannot be read as texts throughout makes the
 * merge fail and leaves the file as it was, and a merge that alters nothing does not write at all.
 * The last test splits the work, with readAhead first and its reading handed to mergePairs later,
 * and changes the file in between. Results are judged by the exact bytes on disk and, where a
 * write matters, by the backups that DictionaryBackups lists.
 */
#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "formats/plistbinarywriter.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "platform/files.h"
#include "tests/dictionary/dictionarytestsupport.h"
#include "tests/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Texts that a strings file must escape, so that a rewrite in that form loses nothing of them.
PlistDictionary texts()
{
    PlistDictionary pairs;
    pairs.insert(u"Open…"_s, PlistValue(u"Ouvrir…"_s));
    pairs.insert(u"Say \"hi\"\n\\ now"_s, PlistValue(u"Dis « salut »\t\\ maintenant"_s));
    // The emoji takes two UTF-16 units, so a conversion that treats each unit as a character of
    // its own would break it.
    pairs.insert(u"😀 %1$@"_s, PlistValue(u"😀 %1$@ ✓"_s));
    return pairs;
}

PlistDictionary withValue(const PlistValue &value)
{
    PlistDictionary pairs = texts();
    // Count comes on top of the three texts, so a value that is not a text is one wrong entry
    // among good ones. A reader that quietly skipped it would lose it at the next rewrite.
    pairs.insert(u"Count"_s, value);
    return pairs;
}

} // namespace

// A dictionary file in a form this program does not write: read whole, then written back as a strings
// file with every pair, the original kept as a backup; one holding anything but texts is never
// written over.
class DictionaryFileTest : public QObject {
    Q_OBJECT
private slots:
    void otherFormsOfTextsAreMergedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("XML property list") << xmlPropertyListData(PlistValue(texts()));
        QTest::newRow("binary property list") << binaryPropertyListData(PlistValue(texts()));
        // The two bytes in front are the little-endian byte order mark. The text follows as raw
        // UTF-16 in the host's own order, so mark and text agree on a little-endian machine. The
        // size is doubled because each unit takes two bytes.
        QTest::newRow("UTF-16 strings file")
            << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(stringsFileStyleData(texts())).utf16()), QString::fromUtf8(stringsFileStyleData(texts())).size() * 2);
    }
    void otherFormsOfTextsAreMergedWhole()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"English-French.strings"_s);
        QVERIFY(dicttest::write(path, bytes));
        QCOMPARE(DictionaryFile::readPairs(path).toOptional(), std::optional<PlistDictionary>(texts()));

        PlistDictionary added;
        added.insert(u"Save"_s, PlistValue(u"Enregistrer"_s));
        QVERIFY(DictionaryFile(path).mergePairs(added).ok());
        PlistDictionary expected = texts();
        expected.insert(u"Save"_s, PlistValue(u"Enregistrer"_s));
        QCOMPARE(DictionaryFile::readPairs(path).toOptional(), std::optional<PlistDictionary>(expected));
        // Whatever form came in, what comes out is a strings file of four pairs, the three texts
        // and Save.
        QCOMPARE(dicttest::read(path), stringsFileStyleData(expected));
        const QList<DictionaryBackup> backups = DictionaryBackups(path).backups();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(dicttest::read(backups.front().path), bytes);
    }

    void anythingButTextsIsNeverWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("XML, a number among the texts") << xmlPropertyListData(PlistValue(withValue(PlistValue(3))));
        QTest::newRow("binary, a list among the texts")
            << binaryPropertyListData(PlistValue(withValue(PlistValue(PlistArray{PlistValue(u"a"_s)}))));
        QTest::newRow("XML, a list at the root") << xmlPropertyListData(PlistValue(PlistArray{PlistValue(u"a"_s)}));
        // The three pairs before the stray word are well formed. Taking them and ignoring the rest
        // would make the rewrite drop that text, so the file has to be refused.
        QTest::newRow("strings file, text after its pairs") << stringsFileStyleData(texts()) + "garbage";
        // A binary property list ends in a trailer that tells a reader where its objects are, so
        // without its last nine bytes it cannot be read.
        QTest::newRow("binary, cut off") << binaryPropertyListData(PlistValue(texts())).chopped(9);
    }
    void anythingButTextsIsNeverWrittenOver()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"English-French.strings"_s);
        QVERIFY(dicttest::write(path, bytes));
        QVERIFY(!DictionaryFile::readPairs(path).ok());
        PlistDictionary added;
        added.insert(u"Save"_s, PlistValue(u"Enregistrer"_s));
        const Status merged = DictionaryFile(path).mergePairs(added);
        QVERIFY(!merged.ok());
        QCOMPARE(merged.failure().kind, Failure::Kind::Malformed);
        // The failure has to come before anything is written: the bytes stay as they were and no
        // backup appears.
        QCOMPARE(dicttest::read(path), bytes);
        QVERIFY(DictionaryBackups(path).backups().isEmpty());
    }

    // A merge that changes no byte of the file leaves it alone: not replaced, no backup.
    void mergeThatChangesNothingWritesNothing_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("written");
        QTest::newRow("a pair the file holds") << u"Open"_s << u"Ouvrir"_s << false;
        // Base and translation are equal here, which does not count as a translation, so the
        // Ouvrir already in the file stays.
        QTest::newRow("an untranslated text the file knows") << u"Open"_s << u"Open"_s << false;
        // Ouvre differs from the Ouvrir on disk; the merged pair wins, and the file is replaced
        // with one backup kept.
        QTest::newRow("a new translation") << u"Open"_s << u"Ouvre"_s << true;
        QTest::newRow("a new text") << u"Quit"_s << u"Quitter"_s << true;
    }
    void mergeThatChangesNothingWritesNothing()
    {
        QFETCH(QString, base);
        QFETCH(QString, translation);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"English-French.strings"_s);
        const QByteArray before = "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n";
        QVERIFY(dicttest::write(path, before));
        // A time far in the past makes a rewrite visible at once, since a newly written file would
        // carry the current time. Without it the test would have to wait for the clock to move on.
        const QDateTime longAgo(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
        {
            // The inner block closes the file before the merge begins.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        PlistDictionary pairs;
        pairs.insert(base, PlistValue(translation));
        QVERIFY(DictionaryFile(path).mergePairs(pairs).ok());
        // Time, backup count and bytes must agree with the row. The time catches a rewrite with
        // identical bytes, which comparing the contents would miss.
        QCOMPARE(QFileInfo(path).lastModified() != longAgo, written);
        QCOMPARE(DictionaryBackups(path).backups().size(), written ? 1 : 0);
        QCOMPARE(dicttest::read(path) != before, written);
    }

    // The file is read ahead of the lock, then another writer changes it before the merge takes the
    // lock: the merge goes into the file as that writer left it, never into the reading.
    void mergeGoesIntoWhatChangedSinceTheReadingAhead_data()
    {
        QTest::addColumn<QByteArray>("read");     // the file when it is read ahead; null: none
        QTest::addColumn<QByteArray>("left");     // the file at the merge; null: removed
        QTest::addColumn<bool>("inPlace");        // rewritten in place, its size and time kept
        QTest::addColumn<QByteArray>("expected"); // null: the merge fails and leaves the file as it was left
        const QByteArray before = "\"Open\" = \"Ouvrir\";\n\"Quit\" = \"Quitter\";\n";
        const QByteArray close = "\"Close\" = \"Fermer\";\n";
        // Quitter and Quittez both have seven letters, so the size of the file does not show the
        // change.
        const QByteArray changed = QByteArray(before).replace("Quitter", "Quittez");
        QTest::newRow("left as it was") << before << before << false << before + close;
        QTest::newRow("a pair added") << before << before + "\"Save\" = \"Enregistrer\";\n"
                                      << false
                                      << before + "\"Save\" = \"Enregistrer\";\n" + close;
        QTest::newRow("a translation changed, the size the same") << before << changed << false << changed + close;
        QTest::newRow("rewritten in place, its size and time the same") << before << changed << true << changed + close;
        // Only the merged pair is expected: the pairs read ahead must not bring a removed file
        // back.
        QTest::newRow("removed") << before << QByteArray() << false << close;
        QTest::newRow("made where there was none") << QByteArray() << before << false << before + close;
        // The reading ahead was good, but at the merge the file ends inside a value. The merge
        // must fail rather than fall back on the older pairs.
        QTest::newRow("left cut off") << before << before + "\"Save\" = \"Enre" << false << QByteArray();
        QTest::newRow("mended after it did not read") << before + "\"Save\" = \"Enre" << before << false << before + close;
    }
    void mergeGoesIntoWhatChangedSinceTheReadingAhead()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, left);
        QFETCH(bool, inPlace);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"English-French.strings"_s);
        if (!read.isNull())
            QVERIFY(dicttest::write(path, read));
        const DictionaryFile file(path);
        // Waiting for the result here makes sure that the reading is over before the file is
        // changed below.
        DictionaryFile::Reading reading = file.readAhead().get();
        // The reading carries the raw bytes even when they do not parse, as in the mended row;
        // where there was no file it carries none.
        QCOMPARE(reading.bytes.toOptional(), read.isNull() ? std::nullopt : std::optional<QByteArray>(read));

        if (left.isNull()) {
            QVERIFY(removeItemAtPath(path).ok());
        } else if (inPlace) {
            // Opening for reading and writing does not truncate, and the new text is as long as
            // the old, so it covers it whole. The time is taken before the write and set again
            // after it, so that neither size nor time gives the change away.
            const QDateTime time = QFileInfo(path).lastModified();
            QFile same(path);
            QVERIFY(same.open(QIODevice::ReadWrite) && same.write(left) == left.size());
            QVERIFY(same.setFileTime(time, QFileDevice::FileModificationTime));
        } else {
            QVERIFY(dicttest::write(path, left));
        }
        PlistDictionary pairs;
        pairs.insert(u"Close"_s, PlistValue(u"Fermer"_s));
        // The reading is moved into the merge, so it must not be used again after this call.
        const Status merged = file.mergePairs(pairs, std::move(reading));
        QCOMPARE(merged.ok(), !expected.isNull());
        if (!merged.ok())
            QCOMPARE(merged.failure().kind, Failure::Kind::Malformed);
        // After a failed merge the file must hold just what the other writer left.
        QCOMPARE(dicttest::read(path), expected.isNull() ? left : expected);
    }
};

QM_TEST(DictionaryFileTest)
#include "tst_dictionaryfile.moc"
