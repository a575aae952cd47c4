/*
 * Lets several writers work on one dictionary file and reads it back to see that no pair was lost.
 * Some tests start two command-line runs side by side for many rounds, some put a run between an
 * edit and a save of a browser in this process, and some let a helper shell hold the lock while
 * another writer waits. Where that writer is a command-line run, the order is fixed: take the
 * lock, start the run, wait for its localized file, change the dictionary, let go.
 */
#include "tests/testsupport.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictwindowcontroller.h"
#include "platform/files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Writers of one dictionary file at once, each a real process: none may put its copy over the pairs
// another has just added, and each that ends well has all of its pairs in the file.
class DictionaryWritersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void runsAtOnceKeepEveryPair_data();
    void runsAtOnceKeepEveryPair();
    void exportsAtOnceKeepEveryPair();
    void browserKeepsThePairsOfARunBesideIt();
    void browserRemovalStaysRemoved();
    void lockOfAKilledWriterIsLetGo();
    void runMergesIntoWhatAnotherWriterLeft_data();
    void runMergesIntoWhatAnotherWriterLeft();
    // The rows are shared because localize and export have to merge alike; they differ in what
    // happens to a dictionary left unreadable, which each test decides from the null in
    // `expected`.
    void exportMergesIntoWhatAnotherWriterLeft_data() { runMergesIntoWhatAnotherWriterLeft_data(); }
    void exportMergesIntoWhatAnotherWriterLeft();

private:
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return qm::writeFileAtomically(path, bytes).ok() ? path : QString();
    }
    QString dictionary() const { return m_dir->filePath(u"data/Quillmere/English-French.strings"_s); }
    // Another process holds the dictionary's lock until leaveAndLetGo(), which first leaves the
    // file as `left` (removed when null), as a writer meanwhile would.
    static bool holdLock(QProcess &holder, const QString &path)
    {
        // The argument after the script becomes $0, here the path of the lock file. The shell
        // opens it as descriptor 9, locks it and reports so. exec then replaces the shell with
        // sleep under the same process number and with the descriptor still open, so killing the
        // QProcess ends the very process that holds the lock. A step that fails ends the chain
        // before "locked" is printed. The 60 seconds bound the lock if nobody kills the holder.
        holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$0\" && flock 9 && echo locked && exec sleep 60"_s,
                               qm::DictionaryFile(path).lockPath()});
        // Output arrives after flock has succeeded, so true means that the lock is held and not
        // merely that the shell has started.
        return holder.waitForReadyRead(10000);
    }
    static bool leaveAndLetGo(QProcess &holder, const QString &path, const QByteArray &left)
    {
        // The file is changed while the lock is still held. After the kill, the waiting writer
        // could read the old file before the change was made.
        const bool changed = left.isNull() ? qm::removeItemAtPath(path).ok() : qm::writeFileAtomically(path, left).ok();
        holder.kill();
        return holder.waitForFinished() && changed;
    }
    // A strings file of `count` pairs whose keys are "<run> <n>", valued "<run> <n> fr".
    static QByteArray pairsOf(const QString &run, int count, bool translated);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void DictionaryWritersTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// pairsOf("r0a", 2, true) gives "r0a 0" = "r0a 0 fr" and "r0a 1" = "r0a 1 fr". Without
// `translated` each value equals its key, as in a file in the base language.
QByteArray DictionaryWritersTest::pairsOf(const QString &run, int count, bool translated)
{
    QString text;
    for (int n = 0; n < count; ++n) {
        const QString key = run + u' ' + QString::number(n);
        text += u"\"%1\" = \"%2\";\n"_s.arg(key, translated ? key + u" fr"_s : key);
    }
    return text.toUtf8();
}

void DictionaryWritersTest::runsAtOnceKeepEveryPair_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("localize --dictionary") << u"localize"_s;
    QTest::newRow("dict import") << u"import"_s;
}

void DictionaryWritersTest::runsAtOnceKeepEveryPair()
{
    QFETCH(QString, command);
    // A lost pair depends on how the two runs happen to overlap, so one round proves little. The
    // dictionary is kept from round to round, and the first round starts without the file, so
    // creating it is covered too.
    constexpr int rounds = 20;
    constexpr int pairs = 40;
    QVERIFY(QDir().mkpath(QFileInfo(dictionary()).path()));
    for (int round = 0; round < rounds; ++round) {
        QProcess runs[2];
        QStringList names;
        for (int side = 0; side < 2; ++side) {
            // The names are r0a and r0b in round 0, r1a and r1b in round 1. No two runs share a
            // key, so neither has a reason to replace a pair of the other.
            const QString name = u"r%1%2"_s.arg(round).arg(QChar(u'a' + side));
            names << name;
            QStringList arguments;
            if (command == u"localize") {
                // localize pairs the two files by key. The value in the English file is the key
                // itself, so the pair "r0a 0" = "r0a 0 fr" reaches the dictionary, the same one
                // that the import branch reads straight from its file.
                const QString source = write(name + u"/English.lproj/Localizable.strings"_s, pairsOf(name, pairs, false));
                const QString previous = write(name + u"/French.lproj/Localizable.strings"_s, pairsOf(name, pairs, true));
                QVERIFY(!source.isEmpty() && !previous.isEmpty());
                arguments = {u"localize"_s, source, u"--to"_s, m_dir->filePath(name + u"/out"_s), u"--previous"_s,
                             previous, u"--dictionary"_s, dictionary()};
            } else {
                const QString file = write(name + u".strings"_s, pairsOf(name, pairs, true));
                QVERIFY(!file.isEmpty());
                arguments = {u"dict"_s, u"import"_s, u"English"_s, u"French"_s, file};
            }
            // The first run is not waited for here: finishCli() comes after the loop, once both
            // have been started.
            qmtest::startCli(runs[side], arguments, m_dir->path());
        }
        for (QProcess &run : runs) {
            const qmtest::CliRun result = qmtest::finishCli(run);
            QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        }
        const qm::Result<qm::PlistDictionary> merged = qm::DictionaryFile::readPairs(dictionary());
        QVERIFY2(merged.ok(), merged.ok() ? "" : qPrintable(merged.failure().describe()));
        // Earlier rounds are checked again, because a run that wrote back an old copy would lose
        // their pairs as well as those of its neighbour.
        for (int done = 0; done <= round; ++done) {
            for (const QChar side : {u'a', u'b'}) {
                for (int n = 0; n < pairs; ++n) {
                    const QString key = u"r%1%2 %3"_s.arg(done).arg(side).arg(n);
                    QVERIFY2(merged->string(key) == key + u" fr"_s,
                             qPrintable(u"round %1: \"%2\" is missing"_s.arg(round).arg(key)));
                }
            }
        }
        // The loops show that no pair is missing, this shows that none is there beyond them: 80
        // after the first round, 1600 after the twentieth.
        QCOMPARE(merged->size(), qsizetype(2 * pairs * (round + 1)));
    }
}

// Two projects exported at once: each export merges what its files translate into the one dictionary.
void DictionaryWritersTest::exportsAtOnceKeepEveryPair()
{
    constexpr int rounds = 20;
    constexpr int pairs = 40;
    const auto cli = [this](const QStringList &arguments) { return qmtest::runCli(arguments, m_dir->path()); };
    for (int round = 0; round < rounds; ++round) {
        QProcess runs[2];
        for (int side = 0; side < 2; ++side) {
            const QString name = u"e%1%2"_s.arg(round).arg(QChar(u'a' + side));
            const QString source = write(name + u"/English.lproj/Localizable.strings"_s, pairsOf(name, pairs, false));
            const QString previous = write(name + u"/French.lproj/Localizable.strings"_s, pairsOf(name, pairs, true));
            QVERIFY(!source.isEmpty() && !previous.isEmpty());
            const QString project = m_dir->filePath(name + u".qmproj"_s);
            // The export is not told which dictionary to use. The project's languages, English and
            // French, lead it to the file that dictionary() names in this test's folder.
            QCOMPARE(cli({u"project"_s, u"new"_s, project, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
            const qmtest::CliRun added = cli({u"project"_s, u"add"_s, project, source, u"--previous"_s, previous});
            QVERIFY2(added.exitCode == 0, qPrintable(added.err));
            QVERIFY(QDir().mkpath(m_dir->filePath(name + u"/out"_s)));
            qmtest::startCli(runs[side], {u"project"_s, u"export"_s, project, u"--to"_s, m_dir->filePath(name + u"/out"_s)},
                             m_dir->path());
        }
        for (QProcess &run : runs) {
            const qmtest::CliRun result = qmtest::finishCli(run);
            QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
        }
        const qm::Result<qm::PlistDictionary> merged = qm::DictionaryFile::readPairs(dictionary());
        QVERIFY2(merged.ok(), merged.ok() ? "" : qPrintable(merged.failure().describe()));
        for (int done = 0; done <= round; ++done) {
            for (const QChar side : {u'a', u'b'}) {
                for (int n = 0; n < pairs; ++n) {
                    const QString key = u"e%1%2 %3"_s.arg(done).arg(side).arg(n);
                    QVERIFY2(merged->string(key) == key + u" fr"_s,
                             qPrintable(u"round %1: \"%2\" is missing"_s.arg(round).arg(key)));
                }
            }
        }
        QCOMPARE(merged->size(), qsizetype(2 * pairs * (round + 1)));
    }
}

void DictionaryWritersTest::browserKeepsThePairsOfARunBesideIt()
{
    QVERIFY(!write(u"data/Quillmere/English-French.strings"_s, "\"Open\" = \"Ouvrir\";\n").isEmpty());
    qm::DictWindowController browser(dictionary(), std::nullopt);
    browser.registerMyNotifications();
    // The new entry is in the browser alone until saveDictionary(); the file still holds just
    // "Open" when the run adds to it.
    const qm::DictEntryPointer added = browser.addEntry();
    added->setKey(u"Save"_s);
    added->setValue(u"Enregistrer"_s);

    // While the browser is open with its edit, a command-line run adds its pairs.
    const QString strings = write(u"Menu.strings"_s, "\"Quit\" = \"Quitter\";\n");
    const qmtest::CliRun run = qmtest::runCli({u"dict"_s, u"import"_s, u"English"_s, u"French"_s, strings}, m_dir->path());
    QCOMPARE(run.exitCode, 0);

    const qm::Status saved = browser.saveDictionary();
    QVERIFY(saved.ok());
    const qm::Result<qm::PlistDictionary> pairs = qm::DictionaryFile::readPairs(dictionary());
    QVERIFY(pairs.ok());
    // "Quit" reached the file before "Save" did, yet it comes last: the browser's own entries keep
    // their order and the pair it finds in the file follows them.
    QCOMPARE(pairs->keys(), (QStringList{u"Open"_s, u"Save"_s, u"Quit"_s}));
    // The browser shows what the file holds.
    QCOMPARE(browser.entries().size(), 3);
    QVERIFY(!browser.isEdited());
}

void DictionaryWritersTest::browserRemovalStaysRemoved()
{
    QVERIFY(!write(u"data/Quillmere/English-French.strings"_s, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n")
                 .isEmpty());
    qm::DictWindowController browser(dictionary(), std::nullopt);
    browser.registerMyNotifications();
    // The first entry is "Open". The run then writes a file that still has it, so on saving the
    // browser meets two pairs it does not show: "Open", which it removed, and "Quit", which is
    // new. Joining file and browser without telling them apart would bring "Open" back.
    browser.removeEntries({browser.entries().first()});
    const QString strings = write(u"Menu.strings"_s, "\"Quit\" = \"Quitter\";\n");
    QCOMPARE(qmtest::runCli({u"dict"_s, u"import"_s, u"English"_s, u"French"_s, strings}, m_dir->path()).exitCode, 0);

    QVERIFY(browser.saveDictionary().ok());
    const qm::Result<qm::PlistDictionary> pairs = qm::DictionaryFile::readPairs(dictionary());
    QVERIFY(pairs.ok());
    QCOMPARE(pairs->keys(), (QStringList{u"Save"_s, u"Quit"_s}));
}

void DictionaryWritersTest::lockOfAKilledWriterIsLetGo()
{
    const QString path = write(u"English-French.strings"_s, "\"Open\" = \"Ouvrir\";\n");
    const qm::DictionaryFile file(path, std::chrono::milliseconds(3000));
    // Another process holds the lock: writers wait, then give up and leave the file as it was.
    QProcess holder;
    holder.start(u"sh"_s, {u"-c"_s, u"exec 9>\"$0\" && flock 9 && exec sleep 30"_s, file.lockPath()});
    QVERIFY(holder.waitForStarted());
    // With no time to wait, this writer serves to find out whether the lock is taken, while `file`
    // waits up to three seconds.
    const qm::DictionaryFile impatient(path, std::chrono::milliseconds(0));
    // waitForStarted() says only that the shell runs, not that it has the lock yet. Until then the
    // merge succeeds, and with an empty dictionary it adds nothing, so it can be repeated until it
    // fails. The holder's 30 seconds outlast these tries, 5 seconds by default, and the 3 seconds
    // of the next merge.
    QTRY_VERIFY(!impatient.mergePairs(qm::PlistDictionary()).ok());
    const qm::Status blocked = file.mergePairs(qm::PlistDictionary());
    QVERIFY(!blocked.ok());
    QCOMPARE(blocked.failure().kind, qm::Failure::Kind::Unwritable);
    QVERIFY2(blocked.failure().text.contains(u"another program"_s), qPrintable(blocked.failure().text));
    // Killed, the holder lets go at once.
    holder.kill();
    QVERIFY(holder.waitForFinished());

    qm::PlistDictionary pairs;
    pairs.insert(u"Save"_s, qm::PlistValue(u"Enregistrer"_s));
    const qm::Status merged = file.mergePairs(pairs);
    QVERIFY2(merged.ok(), merged.ok() ? "" : qPrintable(merged.failure().describe()));
    // "Open" is still there, so neither the refused merges nor the kill cost the file its content.
    QCOMPARE(qm::DictionaryFile::readPairs(path)->keys(), (QStringList{u"Open"_s, u"Save"_s}));
}

void DictionaryWritersTest::runMergesIntoWhatAnotherWriterLeft_data()
{
    QTest::addColumn<QByteArray>("left");     // the file as the other writer leaves it; null: removed
    QTest::addColumn<QByteArray>("expected"); // the file after the run; null: left as the other left it
    const QByteArray before = "\"Open\" = \"Ouvrir\";\n\"Quit\" = \"Quitter\";\n";
    QTest::newRow("left as it was") << before << before + "\"Close\" = \"Fermer\";\n";
    QTest::newRow("a pair added") << before + "\"Save\" = \"Enregistrer\";\n"
                                  << before + "\"Save\" = \"Enregistrer\";\n\"Close\" = \"Fermer\";\n";
    // "Quitter" and "Quittez" have the same length, so a writer that judged by the file's size
    // would take it for unchanged and put the old translation back.
    QTest::newRow("a translation changed, the size the same")
        << QByteArray(before).replace("Quitter", "Quittez")
        << QByteArray(before).replace("Quitter", "Quittez") + "\"Close\" = \"Fermer\";\n";
    // The run brings the two pairs it used: "Open", looked up in the dictionary, and "Close", from
    // the previous translation. "Quit" was in the file when the run read it, but the run had no
    // use for it, so it must not return.
    QTest::newRow("removed") << QByteArray() << QByteArray("\"Open\" = \"Ouvrir\";\n\"Close\" = \"Fermer\";\n");
    // The value breaks off without a closing quote, so there is nothing to merge into, and the
    // null asks for the file to stay exactly as it was left.
    QTest::newRow("left cut off") << before + "\"Save\" = \"Enre" << QByteArray();
}

// A run reads the dictionary for its look-ups, then waits for the lock to merge into it: what
// another writer did to the file in between is what the run merges into.
void DictionaryWritersTest::runMergesIntoWhatAnotherWriterLeft()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, expected);
    const QString path = write(u"English-French.strings"_s, "\"Open\" = \"Ouvrir\";\n\"Quit\" = \"Quitter\";\n");
    const QString source = write(u"English.lproj/Localizable.strings"_s, "\"open\" = \"Open\";\n\"close\" = \"Close\";\n");
    const QString previous = write(u"French.lproj/Localizable.strings"_s, "\"close\" = \"Fermer\";\n");
    QVERIFY(!path.isEmpty() && !source.isEmpty() && !previous.isEmpty());
    QProcess holder;
    // The lock is taken before the run starts, so the merge cannot slip in ahead of the change.
    // Reading for the look-ups does not wait for the lock, or the localized file would not appear.
    QVERIFY(holdLock(holder, path));

    QProcess run;
    const QString out = m_dir->filePath(u"out"_s);
    qmtest::startCli(run, {u"localize"_s, source, u"--to"_s, out, u"--previous"_s, previous, u"--dictionary"_s, path},
                     m_dir->path());
    // The localized file is written before the merge, which then waits for the lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + u"/Localizable.strings"_s), 15000);
    QVERIFY(leaveAndLetGo(holder, path, left));

    const qmtest::CliRun result = qmtest::finishCli(run);
    // "Open" was translated from the dictionary as it stood before the change, so this text is the
    // same for each row, even where the file was removed.
    QCOMPARE(qm::readFile(out + u"/Localizable.strings"_s).toOptional(),
             std::optional<QByteArray>("\"open\" = \"Ouvrir\";\n\"close\" = \"Fermer\";\n"));
    // localize reports a dictionary it could not merge into as a failure, although its localized
    // file is written.
    QCOMPARE(result.exitCode, expected.isNull() ? 1 : 0);
    QCOMPARE(qm::readFile(path).toOptional(), std::optional<QByteArray>(expected.isNull() ? left : expected));
}

// An export reads the dictionary while it writes the files, then waits for the lock to merge: what
// another writer did to the file in between is what the export merges into. A file left unreadable
// stays as it is, the pairs going beside it.
void DictionaryWritersTest::exportMergesIntoWhatAnotherWriterLeft()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, expected);
    const QString path = write(u"data/Quillmere/English-French.strings"_s, "\"Open\" = \"Ouvrir\";\n\"Quit\" = \"Quitter\";\n");
    const QString source = write(u"English.lproj/Localizable.strings"_s, "\"open\" = \"Open\";\n\"close\" = \"Close\";\n");
    const QString previous = write(u"French.lproj/Localizable.strings"_s, "\"close\" = \"Fermer\";\n");
    // Equality with dictionary() also catches a failed write, which gives an empty path, and
    // confirms that the export will find this file through its languages.
    QVERIFY(path == dictionary() && !source.isEmpty() && !previous.isEmpty());
    const QString project = m_dir->filePath(u"Job.qmproj"_s);
    const auto cli = [this](const QStringList &arguments) { return qmtest::runCli(arguments, m_dir->path()); };
    QCOMPARE(cli({u"project"_s, u"new"_s, project, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    const qmtest::CliRun added = cli({u"project"_s, u"add"_s, project, source, u"--previous"_s, previous});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QProcess holder;
    QVERIFY(holdLock(holder, path));

    QProcess run;
    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    qmtest::startCli(run, {u"project"_s, u"export"_s, project, u"--to"_s, out, u"--yes"_s}, m_dir->path());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + u"/Localizable.strings"_s), 15000);
    QVERIFY(leaveAndLetGo(holder, path, left));

    const qmtest::CliRun result = qmtest::finishCli(run);
    // Unlike localize, the export succeeds in the cut-off row too, since its pairs are kept in a
    // second file.
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    QCOMPARE(qm::readFile(out + u"/Localizable.strings"_s).toOptional(),
             std::optional<QByteArray>("\"open\" = \"Ouvrir\";\n\"close\" = \"Fermer\";\n"));
    QCOMPARE(qm::readFile(path).toOptional(), std::optional<QByteArray>(expected.isNull() ? left : expected));
    // That file has the dictionary's name with ".new" added and holds the two pairs the export
    // used. In the other rows it must not exist, which toOptional() shows as nullopt.
    QCOMPARE(qm::readFile(path + u".new"_s).toOptional(),
             expected.isNull() ? std::optional<QByteArray>("\"Open\" = \"Ouvrir\";\n\"Close\" = \"Fermer\";\n")
                               : std::nullopt);
}

QM_TEST(DictionaryWritersTest)
#include "tst_dictionarywriters.moc"
