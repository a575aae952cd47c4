/*
 * Follows a dictionary file through import, localize, restore and clean, and checks that the state
 * before each replacement can be found again as a backup. The tests change the dictionary through
 * the program and then compare raw bytes, both of the dictionary and of the copies in the Backups
 * folder beside it. Backups are numbered from 1, the newest first, so each write that keeps one
 * shifts the numbers of the others. The helpers report failure by an empty path, empty bytes or
 * false, and the tests have to check for that.
 */
#include "tests/testsupport.h"

#include "platform/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli dict backups and dict restore, and the backups its own writes of a dictionary keep.
class DictBackupsCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importKeepsABackup();
    void localizeMergeKeepsABackup();
    void listsNewestFirstWithDatesAndCounts();
    void restoreAndUndoTheRestore();
    void badRestores_data();
    void badRestores();
    void cleanRemovesPollutionAndKeepsABackup();

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    // The tests write this file directly and expect the program to use the same one.
    QString dictionary() const { return m_dir->filePath(u"data/Quillmere/English-French.strings"_s); }
    QString write(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        return qm::writeFileAtomically(path, bytes).ok() ? path : QString();
    }
    // An unreadable file and an empty one both give empty bytes, so a comparison proves something
    // only against text that is not empty.
    QByteArray read(const QString &path) const { return qm::readFile(path).toOptional().value_or(QByteArray()); }
    // Without backups the program prints one "no backups of" line, so the result then has one
    // element and is not empty.
    QStringList backupLines() const
    {
        return run({u"dict"_s, u"backups"_s, u"English"_s, u"French"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    }
    // Each import adds one pair, so that each write replaces the file with something new.
    bool importPair(int n) const
    {
        // For n = 1 this writes in1.strings with the pair "Word 1" = "Mot". The differing keys
        // make the pair count grow by one with each import.
        const QString strings = write(m_dir->filePath(u"in%1.strings"_s.arg(n)),
                                      "\"Word " + QByteArray::number(n) + "\" = \"Mot\";\n");
        return run({u"dict"_s, u"import"_s, u"English"_s, u"French"_s, strings}).exitCode == 0;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void DictBackupsCommandTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DictBackupsCommandTest::importKeepsABackup()
{
    const QByteArray before = "\"Open\" = \"Ouvrir\";\n";
    QVERIFY(!write(dictionary(), before).isEmpty());
    QVERIFY(importPair(1));
    const QStringList lines = backupLines();
    QCOMPARE(lines.size(), 1);
    // Two spaces part the fields: number, date and time, pair count, path. The single space inside
    // the date does not split it, and section 3 runs to the end, so a path with double spaces
    // stays whole. A count of one line would also fit the "no backups of" answer, so the path and
    // bytes below are the real proof.
    const QString path = lines.at(0).section(u"  "_s, 3);
    QCOMPARE(read(path), before);
    QCOMPARE(QFileInfo(path).path(), m_dir->filePath(u"data/Quillmere/Backups"_s));
}

void DictBackupsCommandTest::localizeMergeKeepsABackup()
{
    // This dictionary lies outside the data folder, so its backup is expected beside it and not
    // under data/Quillmere.
    const QString given = m_dir->filePath(u"Given.strings"_s);
    const QByteArray before = "\"Close\" = \"Fermer\";\n";
    QVERIFY(!write(given, before).isEmpty());
    const QString source = write(m_dir->filePath(u"English.lproj/a.strings"_s), "\"Open\" = \"Open\";\n");
    const QString previous = write(m_dir->filePath(u"French.lproj/a.strings"_s), "\"Open\" = \"Ouvrir\";\n");
    const Run result = run({u"localize"_s, source, u"--to"_s, m_dir->filePath(u"out"_s), u"--dictionary"_s, given,
                            u"--previous"_s, previous});
    QCOMPARE(result.exitCode, 0);
    const QStringList kept = QDir(m_dir->filePath(u"Backups"_s)).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.at(0).startsWith(u"Given 20"_s));
    QCOMPARE(read(m_dir->filePath(u"Backups/"_s + kept.at(0))), before);
    // The old pair must still open the file unchanged; whatever is merged may only follow it.
    QVERIFY(read(given).startsWith(before));
}

void DictBackupsCommandTest::listsNewestFirstWithDatesAndCounts()
{
    // No dictionary exists yet, and the answer still names the path where it would be.
    QCOMPARE(backupLines(), QStringList{u"no backups of "_s + dictionary()});
    for (int n = 1; n <= 12; ++n)
        QVERIFY(importPair(n));
    const QStringList lines = backupLines();
    // The first import finds no file to keep, so twelve imports make eleven backups, holding 1 to
    // 11 pairs. The list shows the ten newest.
    QCOMPARE(lines.size(), 10);
    // "N  date time  P pairs  path": the newest copy held eleven pairs.
    const QRegularExpression line(u"^(\\d+)  (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  (\\d+) pairs  (.+)$"_s);
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = line.match(lines.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
        QCOMPARE(match.captured(1).toInt(), i + 1);
        // The first line (i = 0) has 11 pairs and the tenth (i = 9) has 2; the copy with a single
        // pair is no longer listed.
        QCOMPARE(match.captured(3).toInt(), 11 - i);
        QVERIFY(QFileInfo::exists(match.captured(4)));
    }
}

void DictBackupsCommandTest::restoreAndUndoTheRestore()
{
    QVERIFY(importPair(1));
    const QByteArray one = read(dictionary());
    QVERIFY(importPair(2));
    QVERIFY(importPair(3));
    const QByteArray three = read(dictionary());

    // After three imports, backup 1 holds two pairs and backup 2 holds one pair, so number 2
    // brings back the state after the first import.
    const Run restored = run({u"dict"_s, u"restore"_s, u"English"_s, u"French"_s, u"2"_s});
    QCOMPARE(restored.exitCode, 0);
    QCOMPARE(restored.out, u"restored backup 2 to "_s + dictionary() + u'\n');
    QCOMPARE(read(dictionary()), one);

    // The restore has itself kept the three-pair file as the newest backup, so number 1 now undoes
    // it.
    QCOMPARE(run({u"dict"_s, u"restore"_s, u"English"_s, u"French"_s, u"1"_s}).exitCode, 0);
    QCOMPARE(read(dictionary()), three);
}

// Status 2 is for a command line of the wrong form. Status 1 is for a proper number that names no
// backup: 0 lies below the first, and 5 is beyond the one that the test creates.
void DictBackupsCommandTest::badRestores_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no number") << QStringList{u"restore"_s, u"English"_s, u"French"_s} << 2;
    QTest::newRow("not a number") << QStringList{u"restore"_s, u"English"_s, u"French"_s, u"last"_s} << 2;
    QTest::newRow("no such backup") << QStringList{u"restore"_s, u"English"_s, u"French"_s, u"5"_s} << 1;
    QTest::newRow("zero") << QStringList{u"restore"_s, u"English"_s, u"French"_s, u"0"_s} << 1;
    QTest::newRow("backups with more") << QStringList{u"backups"_s, u"English"_s, u"French"_s, u"1"_s} << 2;
}

void DictBackupsCommandTest::badRestores()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // Two imports leave one backup, so the refusals do not come from having none at all.
    QVERIFY(importPair(1) && importPair(2));
    const QByteArray before = read(dictionary());
    const Run result = run(QStringList{u"dict"_s} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.err.isEmpty());
    QCOMPARE(read(dictionary()), before);
}

// What earlier versions merged into a dictionary: identifier keys, comment text, class names and
// untranslated pairs. A dry run lists them; clean removes them and keeps the file as it was.
void DictBackupsCommandTest::cleanRemovesPollutionAndKeepsABackup()
{
    // Six of the eight pairs must go: the three identifier keys ending in ".title" or ".cancel",
    // the class name given for "Cancel", the comment text, and "Close", which equals its
    // translation. "Save As..." stays, so dots in a key are not enough to condemn it.
    const QByteArray polluted = "\"Open\" = \"Ouvrir\";\n\"0m7-3r-twH.title\" = \"Ouvrir une URL\";\n\"12.title\" = \"Annuler\";\n"
                                "\"general.cancel\" = \"Annuler\";\n\"Cancel\" = \"NSButtonCell\";\n\"/* Class\" = \"NSMenuItem\";\n"
                                "\"Close\" = \"Close\";\n\"Save As...\" = \"Enregistrer sous...\";\n";
    QVERIFY(!write(dictionary(), polluted).isEmpty());
    const Run dry = run({u"dict"_s, u"clean"_s, u"English"_s, u"French"_s, u"--dry-run"_s});
    QCOMPARE(dry.exitCode, 0);
    QVERIFY2(dry.out.contains(u"6 of 8 pairs would be removed"_s), qPrintable(dry.out));
    QVERIFY2(dry.out.contains(u"\"Cancel\" = \"NSButtonCell\";  (class name taken for a translation)"_s), qPrintable(dry.out));
    QCOMPARE(read(dictionary()), polluted);

    const Run cleaned = run({u"dict"_s, u"clean"_s, u"English"_s, u"French"_s});
    QCOMPARE(cleaned.exitCode, 0);
    QVERIFY2(cleaned.out.contains(u"removed 6 pairs; 2 left"_s), qPrintable(cleaned.out));
    // The two remaining pairs keep their order and spelling.
    QCOMPARE(read(dictionary()), QByteArray("\"Open\" = \"Ouvrir\";\n\"Save As...\" = \"Enregistrer sous...\";\n"));
    const QStringList lines = backupLines();
    // Just one backup, made by the real clean: the dry run before it must not have added any.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(read(lines.at(0).section(u"  "_s, 3)), polluted);
}

QM_TEST(DictBackupsCommandTest)
#include "tst_dictbackupscommand.moc"
