/*
 * Checks that replacing a dictionary file first leaves a copy of its old bytes in a Backups
 * folder, and that such a copy can be put back. One test class drives writeDictionaryFile and
 * DictionaryBackups directly; the other drives DictWindowController through saving, importing and
 * restoring, then looks at the backups the same way. Both work on an English-French.strings file
 * in a temporary directory that init makes anew. The numbers given to a restore start at 1 for the
 * newest copy, while the lists are indexed from 0, so restore(2) takes the entry at index 1.
 */
#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictwindowcontroller.h"
#include "platform/files.h"
#include "formats/propertylist.h"
#include "tests/dictionary/dictionarytestsupport.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Gives a one-pair strings file that differs for each n, so the bytes alone tell which write a
// file or backup came from: version(3) translates Open as Ouvrir 3.
QByteArray version(int n)
{
    return "\"Open\" = \"Ouvrir " + QByteArray::number(n) + "\";\n";
}

QList<QByteArray> backupBytes(const QString &dictionary)
{
    QList<QByteArray> list;
    // An unreadable copy would show up as an empty array rather than be left out, so the size
    // still equals the number of backups.
    for (const DictionaryBackup &backup : DictionaryBackups(dictionary).backups())
        list.append(dicttest::read(backup.path));
    return list;
}

} // namespace

// The copies kept of a dictionary file before each write that replaces it.
class DictionaryBackupsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. Assigning a new
        // directory destroys the former one along with its files, so no backup carries over into
        // the next case.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"English-French.strings"_s);
    }

    void firstWriteKeepsNothing()
    {
        // There is no file at m_path yet, so this write replaces nothing and has nothing to copy.
        QVERIFY(writeDictionaryFile(m_path, version(1)));
        QCOMPARE(dicttest::read(m_path), version(1));
        QVERIFY(DictionaryBackups(m_path).backups().isEmpty());
    }

    void replacingKeepsThePreviousBytes()
    {
        // Bytes the strings writer would never produce: the copy is of the file, not of its pairs.
        const QByteArray odd = "\xEF\xBB\xBF/* mine */\r\n\"Open\" = \"Ouvrir\";\r\n\"Open\" = \"Ouvre\";\r\n";
        QVERIFY(dicttest::write(m_path, odd));
        QVERIFY(writeDictionaryFile(m_path, version(2)));
        QCOMPARE(dicttest::read(m_path), version(2));
        const QList<DictionaryBackup> backups = DictionaryBackups(m_path).backups();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(dicttest::read(backups.at(0).path), odd);
        QCOMPARE(QFileInfo(backups.at(0).path).path(), m_dir->filePath(u"Backups"_s));
        QVERIFY(QFileInfo(backups.at(0).path).fileName().startsWith(u"English-French 20"_s));
        QVERIFY(backups.at(0).path.endsWith(u"Z.strings"_s));
        // The odd file gives Open twice, and pairs with the same key count as one.
        QCOMPARE(backups.at(0).pairCount, std::optional<qsizetype>(1));
        // The clock moves on between the write and this check, hence a minute's slack.
        QVERIFY(qAbs(backups.at(0).time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void sameBytesKeepNothing()
    {
        QVERIFY(writeDictionaryFile(m_path, version(1)));
        // If equal bytes were copied too, repeated saves without a change would push older,
        // differing versions out of the ten.
        QVERIFY(writeDictionaryFile(m_path, version(1)));
        QVERIFY(DictionaryBackups(m_path).backups().isEmpty());
    }

    // However the copy is made, it holds the bytes the file had, and nothing done to the file later
    // (a program that writes it in place, as some editors do) changes it.
    void backupKeepsTheBytesItWasMadeOf_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("a plain file") << u"plain"_s;
        QTest::newRow("the dictionary a link to its file") << u"linked"_s;
        QTest::newRow("the backups on another file system") << u"elsewhere"_s;
    }

    void backupKeepsTheBytesItWasMadeOf()
    {
        QFETCH(QString, layout);
        QTemporaryDir elsewhere(u"/dev/shm/qm-backups-XXXXXX"_s);
        if (layout == u"linked") {
            // The text goes into the real file and m_path becomes a symbolic link to it, so the
            // later write must copy the file behind the link, not the link itself.
            const QString real = m_dir->filePath(u"real/English-French.strings"_s);
            QVERIFY(QDir().mkpath(QFileInfo(real).path()));
            QVERIFY(dicttest::write(real, version(1)));
            QVERIFY(QFile::link(real, m_path));
        } else {
            QVERIFY(dicttest::write(m_path, version(1)));
        }
        if (layout == u"elsewhere") {
            struct stat here {};
            struct stat there {};
            // The row proves something only if the two directories lie on different devices, where
            // neither a rename nor a hard link can carry a file across. Equal st_dev values, or a
            // failed stat, skip it.
            if (!elsewhere.isValid() || ::stat(QFile::encodeName(m_dir->path()).constData(), &here) != 0
                || ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
                QSKIP("no second file system at /dev/shm");
            QVERIFY(QFile::link(elsewhere.path(), m_dir->filePath(u"Backups"_s)));
        }
        QVERIFY(writeDictionaryFile(m_path, version(20)));
        QFile inPlace(m_path);
        // Truncate rewrites the existing file instead of swapping in a new one. A backup that
        // shared its storage with the dictionary, as a hard link does, would now read
        // version(300).
        QVERIFY(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(inPlace.write(version(300)), version(300).size());
        inPlace.close();

        const QList<DictionaryBackup> backups = DictionaryBackups(m_path).backups();
        QCOMPARE(backups.size(), 1);
        QVERIFY(!QFileInfo(backups.at(0).path).isSymLink());
        QCOMPARE(dicttest::read(backups.at(0).path), version(1));
        QCOMPARE(dicttest::read(m_path), version(300));
        // Writing to a linked dictionary must leave the link in place; a rename over m_path would
        // have turned it into a plain file.
        QCOMPARE(QFileInfo(m_path).isSymLink(), layout == u"linked");
    }

    void theLastTenStay()
    {
        // The first write makes no copy, so fourteen writes make thirteen, of versions 1 to 13.
        // The three oldest are dropped: index 0 is version(13) and index 9 is version(13 - 9),
        // which is version(4).
        for (int n = 1; n <= 14; ++n)
            QVERIFY(writeDictionaryFile(m_path, version(n)));
        const QList<QByteArray> kept = backupBytes(m_path);
        QCOMPARE(kept.size(), DictionaryBackups::keptCount);
        // Newest first: the file before the last write, down to the tenth before it.
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(kept.at(i), version(13 - i));
        QCOMPARE(dicttest::read(m_path), version(14));
    }

    void eachPairHasItsOwnTen()
    {
        const QString other = m_dir->filePath(u"English-German.strings"_s);
        // A name that only starts like the pair's.
        const QString longer = m_dir->filePath(u"English-French-Canada.strings"_s);
        // Twelve writes make eleven copies, one more than is kept, so this pair is already at its
        // limit when the others add copies of their own.
        for (int n = 1; n <= 12; ++n)
            QVERIFY(writeDictionaryFile(m_path, version(n)));
        QVERIFY(writeDictionaryFile(other, version(1)) && writeDictionaryFile(other, version(2)));
        QVERIFY(writeDictionaryFile(longer, version(1)) && writeDictionaryFile(longer, version(2)));
        // This name begins with the pair's name and a space, as a real backup's does, but the rest
        // does not fit. It must be neither listed nor removed.
        QVERIFY(dicttest::write(m_dir->filePath(u"Backups/English-French notes.strings"_s), "x"));
        QCOMPARE(DictionaryBackups(m_path).backups().size(), 10);
        QCOMPARE(backupBytes(other), QList<QByteArray>{version(1)});
        QCOMPARE(backupBytes(longer), QList<QByteArray>{version(1)});
        QVERIFY(QFileInfo::exists(m_dir->filePath(u"Backups/English-French notes.strings"_s)));
    }

    void restoreBringsBackTheExactBytesAndCanBeUndone()
    {
        const QByteArray first = "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n";
        QVERIFY(dicttest::write(m_path, first));
        QVERIFY(writeDictionaryFile(m_path, version(2)));
        QVERIFY(writeDictionaryFile(m_path, version(3)));
        // One object serves both restores and sees the folder as it is at each call: number 1 is
        // version(2) now, but version(3) by the second restore.
        const DictionaryBackups backups(m_path);
        QCOMPARE(backups.backups().size(), 2);
        QCOMPARE(backups.backups().at(1).pairCount, std::optional<qsizetype>(2));

        // Number 2 is the older copy, the one of first. It stays in the list after being restored,
        // which is why three remain below.
        QVERIFY(backups.restore(2));
        QCOMPARE(dicttest::read(m_path), first);
        // The replaced file is the newest backup: restoring it undoes the restore.
        QCOMPARE(backupBytes(m_path), (QList<QByteArray>{version(3), version(2), first}));
        QVERIFY(backups.restore(1));
        QCOMPARE(dicttest::read(m_path), version(3));
    }

    void restoringTheOldestOfTen()
    {
        for (int n = 1; n <= 11; ++n)
            QVERIFY(writeDictionaryFile(m_path, version(n)));
        const DictionaryBackups backups(m_path);
        QCOMPARE(backupBytes(m_path).last(), version(1));
        // Restoring adds a copy of version(11), which pushes out the oldest, the very one being
        // restored. Its bytes must be in hand before that happens, or version(1) would be lost.
        // Afterwards the list runs from version(11) to version(2).
        QVERIFY(backups.restore(10));
        QCOMPARE(dicttest::read(m_path), version(1));
        QCOMPARE(backupBytes(m_path).first(), version(11));
        QCOMPARE(backupBytes(m_path).size(), 10);
    }

    void restoreOfNoSuchBackup_data()
    {
        // The test makes two writes and so has one backup: 1 is the sole valid number, and 2 is
        // the first past the end.
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << 0;
        QTest::newRow("past the last") << 2;
        QTest::newRow("negative") << -1;
    }

    void restoreOfNoSuchBackup()
    {
        QFETCH(int, number);
        QVERIFY(writeDictionaryFile(m_path, version(1)) && writeDictionaryFile(m_path, version(2)));
        const Status restored = DictionaryBackups(m_path).restore(number);
        QVERIFY(!restored);
        QCOMPARE(restored.failure().kind, Failure::Kind::NotFound);
        // A refused restore changes nothing: the file keeps its text and no copy of it is added.
        QCOMPARE(dicttest::read(m_path), version(2));
        QCOMPARE(DictionaryBackups(m_path).backups().size(), 1);
    }

    void noBackupNoWrite()
    {
        QVERIFY(dicttest::write(m_path, version(1)));
        // Something that is not a folder where the backups go.
        QVERIFY(dicttest::write(m_dir->filePath(u"Backups"_s), "in the way"));
        // The folder cannot be made while a plain file has its name. The write must then fail as a
        // whole, since going on would destroy the only copy of version(1).
        const Status written = writeDictionaryFile(m_path, version(2));
        QVERIFY(!written);
        QCOMPARE(written.failure().kind, Failure::Kind::Unwritable);
        QCOMPARE(dicttest::read(m_path), version(1));
    }

    void unreadableBackupIsListedWithoutCount()
    {
        // The value has no closing quote, so the text does not parse. Its copy is listed with no
        // count rather than zero, which tells it from a readable file without pairs.
        QVERIFY(dicttest::write(m_path, "\"Open\" = \"Ouvrir\n"));
        QVERIFY(writeDictionaryFile(m_path, version(2)));
        const QList<DictionaryBackup> backups = DictionaryBackups(m_path).backups();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.at(0).pairCount, std::nullopt);
    }

    void mapsAreWrittenAsStringsFiles()
    {
        QVERIFY(dicttest::write(m_path, version(1)));
        PlistDictionary pairs;
        pairs.insert(u"Save"_s, u"Enregistrer"_s);
        // The map replaces the whole file and is not merged into it: Open survives only in the
        // backup.
        QVERIFY(writeDictionaryFile(m_path, pairs));
        QCOMPARE(dicttest::read(m_path), QByteArray("\"Save\" = \"Enregistrer\";\n"));
        QCOMPARE(backupBytes(m_path), QList<QByteArray>{version(1)});
    }

private:
    // Held by pointer so that init can put a new directory in its place.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// The browser's writes keep backups, and the browser restores one.
class DictBrowserBackupsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"English-French.strings"_s);
        // A dictionary is in place before the browser opens, so the browser's first changing write
        // has something to replace and must leave a backup.
        QVERIFY(dicttest::write(m_path, version(1)));
    }

    void saveKeepsABackup()
    {
        DictWindowController browser(m_path, dicttest::languageTable());
        browser.registerMyNotifications();
        browser.addDictionary(pairs(u"Save"_s, u"Enregistrer"_s));
        QVERIFY(browser.saveDictionary());
        QCOMPARE(backupBytes(m_path), QList<QByteArray>{version(1)});
        QVERIFY(dicttest::read(m_path).contains("Enregistrer"));
    }

    void importKeepsABackup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("strings") << u"Localizable.strings"_s << QByteArray("\"Save\" = \"Enregistrer\";\n");
        // The codes en and fr are the abbreviations that languageTable gives for English and
        // French, the two languages in the dictionary's file name.
        QTest::newRow("glossary") << u"Glossary.ad"_s
                                  << QByteArray("<TranslationSet><base loc=\"en\">Save</base>"
                                                "<tran loc=\"fr\">Enregistrer</tran></TranslationSet>");
    }

    void importKeepsABackup()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString source = m_dir->filePath(name);
        QVERIFY(dicttest::write(source, bytes));
        DictWindowController browser(m_path, dicttest::languageTable());
        browser.registerMyNotifications();
        // No saveDictionary call follows: the import writes the dictionary file itself, and that
        // write has to keep a backup too.
        browser.importer().importFiles({source}, {u"app"_s});
        QCOMPARE(backupBytes(m_path), QList<QByteArray>{version(1)});
        QVERIFY(dicttest::read(m_path).contains("Enregistrer"));
    }

    void applicationImportKeepsABackup()
    {
        const QString app = m_dir->filePath(u"Sample.app/Contents/Resources/"_s);
        QVERIFY(QDir().mkpath(app + u"English.lproj"_s) && QDir().mkpath(app + u"French.lproj"_s));
        // The key q is common to both files and ties Quit in one to Quitter in the other.
        QVERIFY(dicttest::write(app + u"English.lproj/Menu.strings"_s, "\"q\" = \"Quit\";\n"));
        QVERIFY(dicttest::write(app + u"French.lproj/Menu.strings"_s, "\"q\" = \"Quitter\";\n"));
        DictWindowController browser(m_path, dicttest::languageTable());
        browser.registerMyNotifications();
        browser.importer().importFiles({m_dir->filePath(u"Sample.app"_s)}, {u"app"_s});
        // Two files are read but one backup is expected, so the import must change the dictionary
        // in a single write.
        QCOMPARE(backupBytes(m_path), QList<QByteArray>{version(1)});
        QVERIFY(dicttest::read(m_path).contains("Quitter"));
    }

    void restoreShowsTheBackupAndCanBeUndone()
    {
        DictWindowController browser(m_path, dicttest::languageTable());
        browser.registerMyNotifications();
        browser.addDictionary(pairs(u"Save"_s, u"Enregistrer"_s));
        QVERIFY(browser.saveDictionary());
        const QByteArray saved = dicttest::read(m_path);
        // An unsaved edit is saved first, so that it is kept too; the number is the one the list showed
        // before that save made a copy of its own.
        browser.addDictionary(pairs(u"Quit"_s, u"Quitter"_s));
        QCOMPARE(DictionaryBackups(m_path).backups().size(), 1);

        // The unsaved edit is written, which copies the saved text; then version(1) is put back,
        // which copies the text with Quitter. Had the number been looked up between these writes,
        // 1 would have meant the saved text.
        QVERIFY(browser.restoreBackup(1));
        QCOMPARE(dicttest::read(m_path), version(1));
        QCOMPARE(browser.entries().size(), 1);
        QCOMPARE(browser.entries().at(0)->value(), Word(u"Ouvrir 1"_s));
        QVERIFY(!browser.isEdited());
        // Undo steps recorded against the former entries would not fit the restored ones, so none
        // may remain.
        QVERIFY(!browser.undoManager()->canUndo());
        const QList<QByteArray> kept = backupBytes(m_path);
        QCOMPARE(kept.size(), 3);
        QVERIFY(kept.at(0).contains("Quitter"));
        QCOMPARE(kept.at(1), saved);

        // Nothing is unsaved now, so number 1 is the text with Quitter, and the three entries are
        // Open, Save and Quit.
        QVERIFY(browser.restoreBackup(1));
        QCOMPARE(browser.entries().size(), 3);
        QVERIFY(dicttest::read(m_path).contains("Quitter"));
    }

    void restoreOverAnUnreadableFile()
    {
        const QByteArray broken = "\"Open\" = \"Ouvrir\n";
        // Bytes are written as given, without a check that they parse; this puts the broken text
        // in place and version(1) into the backups.
        QVERIFY(writeDictionaryFile(m_path, broken));
        DictWindowController browser(m_path, dicttest::languageTable());
        QVERIFY(browser.isReadOnly());
        // Being read-only must not block a restore, since a restore is how the browser gets back
        // to a file it can read and edit.
        QVERIFY(browser.restoreBackup(1));
        QVERIFY(!browser.isReadOnly());
        QCOMPARE(browser.entries().size(), 1);
        QCOMPARE(dicttest::read(m_path), version(1));
        // The unreadable file is kept, as every replaced one is.
        QCOMPARE(backupBytes(m_path).first(), broken);
    }

private:
    static PlistDictionary pairs(const QString &key, const QString &value)
    {
        PlistDictionary map;
        map.insert(key, value);
        return map;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

QM_TEST(DictionaryBackupsTest)
QM_TEST(DictBrowserBackupsTest)
#include "tst_dictionarybackups.moc"
