/*
 * Checks calls that are put off to the event loop, either by performAfterDelay() or as a
 * OneShotTimer that carries a value and can be called off. Both are tied to a context object, and
 * destroying it cancels what is pending. To show that something did not happen, the tests schedule
 * a later call and wait for that one.
 */
#include "tests/testsupport.h"

#include "platform/deferredcall.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using qm::OneShotTimer;

class DeferredCallTest : public QObject {
    Q_OBJECT
private slots:
    void delayedCallRunsLaterOnTheLoop();
    void delayedCallsKeepTheirOrder();
    void delayedCallOfADestroyedContextNeverRuns();
    void timerCarriesItsUserInfo();
    void invalidatedTimerNeverFires();
    void timerOfADestroyedContextNeverFires();
};

void DeferredCallTest::delayedCallRunsLaterOnTheLoop()
{
    QObject context;
    bool called = false;
    QElapsedTimer clock;
    clock.start();
    qm::performAfterDelay(&context, 100, [&] { called = true; });
    QVERIFY(!called);

    QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
    QVERIFY(clock.elapsed() >= 100);
}

void DeferredCallTest::delayedCallsKeepTheirOrder()
{
    QObject context;
    std::vector<int> calls;
    // The index is captured by value, because the loop variable is gone when the calls run.
    for (int i = 1; i <= 3; ++i)
        qm::performAfterDelay(&context, 0, [&calls, i] { calls.push_back(i); });
    // Even a delay of 0 goes through the event loop and does not run the call at once.
    QVERIFY(calls.empty());

    QTRY_COMPARE(calls.size(), std::size_t(3));
    QCOMPARE(calls, (std::vector<int>{1, 2, 3}));
}

void DeferredCallTest::delayedCallOfADestroyedContextNeverRuns()
{
    auto doomed = std::make_unique<QObject>();
    QObject survivor;
    bool doomedCalled = false;
    bool survivorCalled = false;
    qm::performAfterDelay(doomed.get(), 10, [&] { doomedCalled = true; });
    // Due 40 ms after the doomed call. Once this one has run, the other's time has passed, so its
    // flag being false means it was dropped.
    qm::performAfterDelay(&survivor, 50, [&] { survivorCalled = true; });
    doomed.reset();

    QTRY_VERIFY(survivorCalled);
    QVERIFY(!doomedCalled);
}

void DeferredCallTest::timerCarriesItsUserInfo()
{
    QObject context;
    QVariant received;
    int fired = 0;
    const QStringList paths{u"/tmp/A.app"_s, u"/tmp/B.strings"_s};
    QPointer<OneShotTimer> timer = OneShotTimer::schedule(&context, 100, paths, [&](const QVariant &userInfo) {
        ++fired;
        received = userInfo;
    });
    QVERIFY(timer);
    QVERIFY(timer->isValid());
    QCOMPARE(timer->userInfo().toStringList(), paths);

    QTRY_COMPARE(fired, 1);
    QCOMPARE(received.toStringList(), paths);
    // Polled rather than checked at once, as the object may outlive its callback by a turn of the
    // loop.
    QTRY_VERIFY(timer.isNull()); // gone once it has fired
    QCOMPARE(fired, 1);
}

void DeferredCallTest::invalidatedTimerNeverFires()
{
    QObject context;
    bool fired = false;
    bool laterCalled = false;
    QPointer<OneShotTimer> timer = OneShotTimer::schedule(&context, 10, 1, [&](const QVariant &) { fired = true; });
    timer->invalidate();
    QVERIFY(!timer->isValid());
    qm::performAfterDelay(&context, 50, [&] { laterCalled = true; });

    QTRY_VERIFY(laterCalled);
    QVERIFY(!fired);
    // An invalidated timer also goes away by itself, although it never fired.
    QVERIFY(timer.isNull());
}

void DeferredCallTest::timerOfADestroyedContextNeverFires()
{
    auto doomed = std::make_unique<QObject>();
    QObject survivor;
    bool fired = false;
    bool laterCalled = false;
    QPointer<OneShotTimer> timer =
        OneShotTimer::schedule(doomed.get(), 10, {}, [&](const QVariant &) { fired = true; });
    doomed.reset();
    // Already null before the event loop turns again: the timer is destroyed together with its
    // context.
    QVERIFY(timer.isNull());
    qm::performAfterDelay(&survivor, 50, [&] { laterCalled = true; });

    QTRY_VERIFY(laterCalled);
    QVERIFY(!fired);
}

QM_TEST(DeferredCallTest)
#include "tst_deferredcall.moc"
