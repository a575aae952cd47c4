/*
 * Runs real Unix tools through ChildProcess in both of its forms: the blocking run(), which
 * returns one outcome, and an object whose start() leads to chunk signals and then finished. The
 * asynchronous tests share a pattern: collect() gathers the chunks in a Delivery, a spy waits for
 * finished, and the checks follow. An empty chunk marks the end of the output. Further cases cover
 * programs that cannot start, a time limit, and destroying the process while it runs or from
 * inside its own signal.
 */
#include "tests/testsupport.h"

#include "platform/childprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using qm::ChildProcess;

namespace {

// What an asynchronous run delivered, in order.
struct Delivery {
    QByteArray output;
    int chunks = 0;
    int emptyChunks = 0;
    // Set when a chunk of any size, even a second empty one, follows the empty chunk.
    bool chunkAfterEnd = false;
};

// The delivery is captured by reference and must stay alive while the process can still emit. The
// process is also the context object, so the connection ends with it.
void collect(ChildProcess &process, Delivery &delivery)
{
    QObject::connect(&process, &ChildProcess::chunk, &process, [&delivery](const QByteArray &bytes) {
        // Checked before the counters change, so the first empty chunk does not flag itself.
        if (delivery.emptyChunks > 0)
            delivery.chunkAfterEnd = true;
        if (bytes.isEmpty())
            ++delivery.emptyChunks;
        else
            ++delivery.chunks;
        delivery.output += bytes;
    });
}

// Builds what seq prints: numbersUpTo(3) gives "1\n2\n3\n".
QByteArray numbersUpTo(int last)
{
    QByteArray expected;
    for (int i = 1; i <= last; ++i)
        expected += QByteArray::number(i) + '\n';
    return expected;
}

// Writes 3,000,000 bytes to the error stream before "done" goes to standard output. That is far
// more than a pipe buffers, so unless the parent drains the error stream, head blocks and echo is
// never reached.
const QString kTalkative = u"head -c 3000000 /dev/zero >&2; echo done"_s;

} // namespace

class ChildProcessTest : public QObject {
    Q_OBJECT
private slots:
    void blockingRunGivesExitCodeAndOutput();
    void argumentsReachTheProgramAsTheyAre();
    void runsInTheWorkingFolder();
    void talkativeErrorStreamDoesNotStall();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void timeoutKillsTheProgram();
    void outputInManyChunksArrivesWholeAndInOrder();
    void asyncRunReportsExitCodeAfterTheEmptyChunk();
    void asyncTalkativeErrorStreamCompletes();
    void asyncMissingProgramEndsWithOneEmptyChunk();
    void destroyingARunningProcessEndsIt();
    void handlerMayDestroyTheProcess_data();
    void handlerMayDestroyTheProcess();
};

void ChildProcessTest::blockingRunGivesExitCodeAndOutput()
{
    const auto outcome = ChildProcess::run(u"/bin/sh"_s, {u"-c"_s, u"printf 'out'; printf 'err' >&2; exit 3"_s});
    QVERIFY(outcome.started());
    QCOMPARE(outcome.exitCode, 3);
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.standardOutput, QByteArray("out"));
    QCOMPARE(outcome.standardError, QByteArray("err"));
}

void ChildProcessTest::argumentsReachTheProgramAsTheyAre()
{
    // printf reuses its format for each remaining argument, so every argument comes out followed
    // by a bar. A shell in between would have expanded $HOME and * and split at the semicolon.
    const QStringList arguments{u"%s|"_s, u"two words"_s, u"$HOME"_s, u"; echo injected"_s, u"*"_s, u"Grüße"_s};
    const auto outcome = ChildProcess::run(u"printf"_s, arguments);
    QVERIFY(outcome.started());
    QCOMPARE(QString::fromUtf8(outcome.standardOutput), u"two words|$HOME|; echo injected|*|Grüße|"_s);
}

void ChildProcessTest::runsInTheWorkingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The temporary folder may lie behind a symbolic link; pwd -P prints the resolved path, hence
    // the comparison with canonicalPath().
    const auto outcome = ChildProcess::run(u"pwd"_s, {u"-P"_s}, folder.path());
    QCOMPARE(QString::fromUtf8(outcome.standardOutput).trimmed(), QDir(folder.path()).canonicalPath());
}

void ChildProcessTest::talkativeErrorStreamDoesNotStall()
{
    const auto outcome = ChildProcess::run(u"/bin/sh"_s, {u"-c"_s, kTalkative});
    QVERIFY(outcome.started());
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.standardOutput, QByteArray("done\n"));
    // Of the 3,000,000 bytes written only the capped amount is kept, while the program still runs
    // to its end.
    QCOMPARE(outcome.standardError.size(), ChildProcess::kKeptErrorBytes);
}

void ChildProcessTest::programThatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingFolder");
    QTest::newRow("missing program") << u"/nonexistent/usr/bin/nibtool"_s << QString();
    QTest::newRow("missing program by name") << u"quillmere-no-such-tool"_s << QString();
    QTest::newRow("not executable") << u"/dev/null"_s << QString();
    // Here the program itself exists and only the folder is missing, yet the failure's path is
    // still expected to name the program.
    QTest::newRow("missing working folder") << u"pwd"_s << u"/nonexistent/folder"_s;
}

void ChildProcessTest::programThatCannotStart()
{
    QFETCH(QString, program);
    QFETCH(QString, workingFolder);
    const auto outcome = ChildProcess::run(program, {}, workingFolder);
    // Has to come first: startFailure is dereferenced below, and QVERIFY leaves the function when
    // the program did start.
    QVERIFY(!outcome.started());
    QCOMPARE(outcome.startFailure->kind, qm::Failure::Kind::ProcessFailed);
    QCOMPARE(outcome.startFailure->path, program);
    QVERIFY(!outcome.startFailure->text.isEmpty());
    QVERIFY(outcome.standardOutput.isEmpty());
}

void ChildProcessTest::timeoutKillsTheProgram()
{
    QElapsedTimer clock;
    clock.start();
    // The limit is 200 ms against a sleep of 30 s. A program killed this way counts as started and
    // crashed.
    const auto outcome = ChildProcess::run(u"sleep"_s, {u"30"_s}, {}, 200);
    QVERIFY(outcome.started());
    QVERIFY(outcome.crashed);
    // 20 s leaves a slow machine plenty of slack but stays below the 30 s that an unkilled sleep
    // would take.
    QVERIFY(clock.elapsed() < 20000);
}

void ChildProcessTest::outputInManyChunksArrivesWholeAndInOrder()
{
    // The output is 1,988,895 bytes long, enough to be read in several pieces.
    ChildProcess process(u"seq"_s, {u"1"_s, u"300000"_s});
    Delivery delivery;
    collect(process, delivery);
    // Connected before start(). wait() only notices a signal emitted while it is waiting, so
    // finished must not come from inside start().
    QSignalSpy finished(&process, &ChildProcess::finished);
    process.start();

    QVERIFY(finished.wait(60000));
    QCOMPARE(delivery.emptyChunks, 1);
    QVERIFY(!delivery.chunkAfterEnd);
    QVERIFY2(delivery.chunks > 1, "the output should have come in pieces");
    QCOMPARE(delivery.output, numbersUpTo(300000));
    QVERIFY(!process.startFailure());
}

void ChildProcessTest::asyncRunReportsExitCodeAfterTheEmptyChunk()
{
    ChildProcess process(u"/bin/sh"_s, {u"-c"_s, u"exit 4"_s});
    Delivery delivery;
    collect(process, delivery);
    QSignalSpy finished(&process, &ChildProcess::finished);
    process.start();

    QVERIFY(finished.wait(30000));
    // Checked straight after finished without another wait, so the empty chunk must have been
    // delivered by then.
    QCOMPARE(delivery.emptyChunks, 1);
    QCOMPARE(delivery.chunks, 0);
    QCOMPARE(process.exitCode(), 4);
    QVERIFY(!process.isRunning());
}

void ChildProcessTest::asyncTalkativeErrorStreamCompletes()
{
    ChildProcess process(u"/bin/sh"_s, {u"-c"_s, kTalkative});
    Delivery delivery;
    collect(process, delivery);
    QSignalSpy finished(&process, &ChildProcess::finished);
    process.start();

    QVERIFY(finished.wait(60000));
    QCOMPARE(delivery.output, QByteArray("done\n"));
    QCOMPARE(process.standardError().size(), ChildProcess::kKeptErrorBytes);
}

void ChildProcessTest::asyncMissingProgramEndsWithOneEmptyChunk()
{
    ChildProcess process(u"/nonexistent/usr/bin/nibtool"_s, {u"-L"_s, u"-8"_s, u"MainMenu.nib"_s});
    Delivery delivery;
    collect(process, delivery);
    QSignalSpy finished(&process, &ChildProcess::finished);
    process.start();
    QCOMPARE(delivery.emptyChunks, 0); // never from inside start()

    QVERIFY(finished.wait(30000));
    QCOMPARE(delivery.emptyChunks, 1);
    QCOMPARE(delivery.chunks, 0);
    QVERIFY(process.startFailure());
    QCOMPARE(process.startFailure()->kind, qm::Failure::Kind::ProcessFailed);
    // A failed start still emits finished, and exactly once, so a caller needs no separate path to
    // learn of the end.
    QCOMPARE(finished.count(), 1);
}

void ChildProcessTest::destroyingARunningProcessEndsIt()
{
    // The list type is spelled out because make_unique cannot deduce it from bare braces.
    auto process = std::make_unique<ChildProcess>(u"sleep"_s, QStringList{u"30"_s});
    Delivery delivery;
    collect(*process, delivery);
    process->start();
    // Waits until the program really runs; otherwise the reset below could hit a process that has
    // not started yet.
    QTRY_VERIFY(process->isRunning());

    QElapsedTimer clock;
    clock.start();
    process.reset();
    QVERIFY(clock.elapsed() < 20000);
    // Destruction is not reported as an end of output: no empty chunk reaches the handler.
    QCOMPARE(delivery.emptyChunks, 0);
}

void ChildProcessTest::handlerMayDestroyTheProcess_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("onFirstChunk");
    QTest::newRow("on the empty chunk") << u"seq"_s << false;
    QTest::newRow("on the first chunk") << u"seq"_s << true;
    QTest::newRow("missing program, on the empty chunk") << u"/nonexistent/nibtool"_s << false;
}

void ChildProcessTest::handlerMayDestroyTheProcess()
{
    QFETCH(QString, program);
    QFETCH(bool, onFirstChunk);
    // On the heap so that the handler can delete it; the QPointer turns null when that happens.
    QPointer<ChildProcess> process = new ChildProcess(program, {u"1"_s, u"100000"_s});
    int chunks = 0;
    // Counting comes before the delete, which is the handler's last act, as the sender no longer
    // exists after it.
    connect(process, &ChildProcess::chunk, process, [&, raw = process.data()](const QByteArray &bytes) {
        ++chunks;
        if (bytes.isEmpty() || onFirstChunk)
            delete raw;
    });
    process->start();

    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 30000);
    // Deleting on the first chunk must stop all later ones, so the count stays at 1. The other
    // rows count the empty chunk too, which makes 1 the least possible.
    QVERIFY(onFirstChunk ? chunks == 1 : chunks >= 1);
}

QM_TEST(ChildProcessTest)
#include "tst_childprocess.moc"
