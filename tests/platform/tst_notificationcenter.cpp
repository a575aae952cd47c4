/*
 * Pins down the delivery rules of the notification center: a post calls the matching observers
 * synchronously, in the order they were registered. Observers come in two forms, one owned through
 * a returned Observation handle and one bound to the lifetime of a QObject context. Most of the
 * tests change the set of observers while a post is under way, since handlers may remove, add,
 * destroy or post again. Each handler writes into a local counter or list, which is compared after
 * post returns. Apart from the default center's test, every test has a center of its own.
 */
#include "tests/testsupport.h"

#include "platform/notificationcenter.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using qm::Notification;
using qm::NotificationCenter;

namespace {

// Carries no state, so two of them differ only in their address, which is what the object filter
// has to tell apart.
class Thing : public qm::Object {};

} // namespace

class NotificationCenterTest : public QObject {
    Q_OBJECT
private slots:
    void deliveredInRegistrationOrderBeforePostReturns();
    void filters_data();
    void filters();
    void carriesObjectAndUserInfo();
    void observerRemovedDuringDeliveryIsNotCalled();
    void observerRemovingItselfIsCalledOnce();
    void observerAddedDuringDeliveryWaitsForTheNextPost();
    void destroyedContextIsNeverCalled();
    void contextDestroyedDuringDeliveryIsNotCalled();
    void removeObserverByContextNameAndObject();
    void nestedPostsDeliverEach();
    void handleOutlivingItsCenterIsHarmless();
    void movedHandleKeepsTheObservation();
    void oneDefaultCenter();
};

void NotificationCenterTest::deliveredInRegistrationOrderBeforePostReturns()
{
    NotificationCenter center;
    std::vector<int> calls;
    QObject context;
    // The handle has to be kept, because replacing it with an empty one ends the observation, as
    // movedHandleKeepsTheObservation shows. The context form on the next line needs no handle.
    auto first = center.addObserver(u"Changed"_s, nullptr, [&](const Notification &) { calls.push_back(1); });
    center.addObserver(&context, u"Changed"_s, nullptr, [&](const Notification &) { calls.push_back(2); });
    auto third = center.addObserver(u"Changed"_s, nullptr, [&](const Notification &) { calls.push_back(3); });

    center.post(u"Changed"_s);

    // Checked with no event loop run in between, so a queued delivery would leave the list empty
    // here.
    QCOMPARE(calls, (std::vector<int>{1, 2, 3}));
}

void NotificationCenterTest::filters_data()
{
    // Objects are given by number: 0 none, 1 and 2 two different posters.
    QTest::addColumn<QString>("observedName");
    QTest::addColumn<int>("observedObject");
    QTest::addColumn<QString>("postedName");
    QTest::addColumn<int>("postedObject");
    QTest::addColumn<bool>("called");

    QTest::newRow("name matches") << u"A"_s << 0 << u"A"_s << 1 << true;
    QTest::newRow("name differs") << u"A"_s << 0 << u"B"_s << 1 << false;
    QTest::newRow("name is exact, case too") << u"A"_s << 0 << u"a"_s << 0 << false;
    // A null name in the observation matches any posted name, just as object 0 in the rows above
    // matches any poster.
    QTest::newRow("object matches, any name") << QString() << 1 << u"B"_s << 1 << true;
    QTest::newRow("object differs") << QString() << 1 << u"B"_s << 2 << false;
    // Null is a wildcard on the observing side only: an observer of object 1 is not called for a
    // post that names no object.
    QTest::newRow("object filter, post without object") << QString() << 1 << u"B"_s << 0 << false;
    QTest::newRow("both match") << u"A"_s << 2 << u"A"_s << 2 << true;
    QTest::newRow("both, name differs") << u"A"_s << 2 << u"B"_s << 2 << false;
    QTest::newRow("both, object differs") << u"A"_s << 2 << u"A"_s << 1 << false;
    QTest::newRow("no filter") << QString() << 0 << u"Anything"_s << 2 << true;
}

void NotificationCenterTest::filters()
{
    QFETCH(QString, observedName);
    QFETCH(int, observedObject);
    QFETCH(QString, postedName);
    QFETCH(int, postedObject);
    QFETCH(bool, called);

    Thing things[3];
    // Numbers 1 and 2 index the array directly and 0 becomes a null pointer, so things[0] is never
    // handed out.
    auto objectNumbered = [&](int n) -> Thing * { return n == 0 ? nullptr : &things[n]; };
    NotificationCenter center;
    int calls = 0;
    auto observation = center.addObserver(observedName, objectNumbered(observedObject),
                                          [&](const Notification &) { ++calls; });

    center.post(postedName, objectNumbered(postedObject));

    QCOMPARE(calls, called ? 1 : 0);
}

void NotificationCenterTest::carriesObjectAndUserInfo()
{
    NotificationCenter center;
    Thing poster;
    // Empty until the handler runs, so a post that reached nobody fails at QVERIFY instead of
    // comparing default values. The copy also lets the checks run after delivery has ended.
    std::optional<Notification> received;
    auto observation = center.addObserver(u"LocEntryHasModified"_s, nullptr,
                                          [&](const Notification &n) { received = n; });

    center.post(u"LocEntryHasModified"_s, &poster, {{u"row"_s, 7}});

    QVERIFY(received);
    QCOMPARE(received->name, u"LocEntryHasModified"_s);
    QCOMPARE(received->object, &poster);
    QCOMPARE(received->userInfo.value(u"row"_s).toInt(), 7);
}

void NotificationCenterTest::observerRemovedDuringDeliveryIsNotCalled()
{
    NotificationCenter center;
    std::vector<int> calls;
    // Declared before the first handler, which captures it by reference, and filled only
    // afterwards, so that observer 1 is registered ahead of the one it removes.
    NotificationCenter::Observation second;
    QObject context;
    auto first = center.addObserver(u"N"_s, nullptr, [&](const Notification &) {
        calls.push_back(1);
        second.remove();
        center.removeObserver(&context);
    });
    second = center.addObserver(u"N"_s, nullptr, [&](const Notification &) { calls.push_back(2); });
    center.addObserver(&context, u"N"_s, nullptr, [&](const Notification &) { calls.push_back(3); });
    auto fourth = center.addObserver(u"N"_s, nullptr, [&](const Notification &) { calls.push_back(4); });

    center.post(u"N"_s);
    center.post(u"N"_s);

    // Observers 2 and 3 were registered when the first post began, yet 1 removes both before their
    // turn, while 4 behind them is still reached. In the second post 1 repeats both removals,
    // which must do nothing when there is nothing left to remove.
    QCOMPARE(calls, (std::vector<int>{1, 4, 1, 4}));
    QVERIFY(!second.isActive());
    QVERIFY(first.isActive());
}

void NotificationCenterTest::observerRemovingItselfIsCalledOnce()
{
    NotificationCenter center;
    int calls = 0;
    QString capturedName; // proves the handler's captures outlive its own removal
    NotificationCenter::Observation self;
    // The tag lives inside the handler itself and is read after remove(). If removal destroyed the
    // running handler at once, that read would touch freed memory, so the center has to keep it
    // alive until the call returns.
    self = center.addObserver(u"N"_s, nullptr, [&, tag = u"captured"_s](const Notification &) {
        ++calls;
        self.remove();
        capturedName = tag;
    });

    center.post(u"N"_s);
    center.post(u"N"_s);

    QCOMPARE(calls, 1);
    QCOMPARE(capturedName, u"captured"_s);
}

void NotificationCenterTest::observerAddedDuringDeliveryWaitsForTheNextPost()
{
    NotificationCenter center;
    std::vector<QString> calls;
    std::vector<NotificationCenter::Observation> added;
    auto adder = center.addObserver(u"N"_s, nullptr, [&](const Notification &) {
        calls.push_back(u"adder"_s);
        // Adds on the first post only; otherwise the second post would register yet another
        // observer. The handle goes into the outer vector because a local one would end with the
        // handler.
        if (added.empty())
            added.push_back(
                center.addObserver(u"N"_s, nullptr, [&](const Notification &) { calls.push_back(u"added"_s); }));
    });

    center.post(u"N"_s);
    QCOMPARE(calls, (std::vector<QString>{u"adder"_s}));
    center.post(u"N"_s);
    // The new observer missed the post that created it. It is called in the second one, after the
    // adder, since it was registered later.
    QCOMPARE(calls, (std::vector<QString>{u"adder"_s, u"adder"_s, u"added"_s}));
}

void NotificationCenterTest::destroyedContextIsNeverCalled()
{
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver(context.get(), u"N"_s, nullptr, [&](const Notification &) { ++calls; });
    center.post(u"N"_s);
    // No removeObserver call is made: destroying the context alone has to end the observation, so
    // the count stays at the 1 from the first post.
    context.reset();

    center.post(u"N"_s);

    QCOMPARE(calls, 1);
}

void NotificationCenterTest::contextDestroyedDuringDeliveryIsNotCalled()
{
    NotificationCenter center;
    int laterCalls = 0;
    auto context = std::make_unique<QObject>();
    // Registered first, so the context dies in the middle of the post, before the second
    // observer's turn. The center must check that the context still lives just before each call,
    // not only when the post starts.
    auto destroyer = center.addObserver(u"N"_s, nullptr, [&](const Notification &) { context.reset(); });
    center.addObserver(context.get(), u"N"_s, nullptr, [&](const Notification &) { ++laterCalls; });

    center.post(u"N"_s);

    QVERIFY(!context);
    QCOMPARE(laterCalls, 0);
}

void NotificationCenterTest::removeObserverByContextNameAndObject()
{
    NotificationCenter center;
    Thing a, b;
    QObject context;
    std::vector<QString> calls;
    center.addObserver(&context, u"X"_s, &a, [&](const Notification &) { calls.push_back(u"X a"_s); });
    center.addObserver(&context, u"X"_s, &b, [&](const Notification &) { calls.push_back(u"X b"_s); });
    center.addObserver(&context, u"Y"_s, nullptr, [&](const Notification &) { calls.push_back(u"Y"_s); });

    // Takes away only the observation that matches context, name and object together. The post
    // from a then reaches nobody, while those from b and of Y each add one entry.
    center.removeObserver(&context, u"X"_s, &a);
    center.post(u"X"_s, &a);
    center.post(u"X"_s, &b);
    center.post(u"Y"_s);
    QCOMPARE(calls, (std::vector<QString>{u"X b"_s, u"Y"_s}));

    // With name and object left out, everything the context still observes goes, so the next two
    // posts leave the list at 2 entries.
    center.removeObserver(&context);
    center.post(u"X"_s, &b);
    center.post(u"Y"_s);
    QCOMPARE(calls.size(), std::size_t(2));
}

void NotificationCenterTest::nestedPostsDeliverEach()
{
    NotificationCenter center;
    std::vector<QString> calls;
    NotificationCenter::Observation inner;
    // The inner post is delivered in full before the outer handler goes on, hence outer, inner,
    // outer done. The inner observer removes itself during that nested delivery, so the second
    // outer post gives only outer and outer done.
    auto outer = center.addObserver(u"Outer"_s, nullptr, [&](const Notification &) {
        calls.push_back(u"outer"_s);
        center.post(u"Inner"_s);
        calls.push_back(u"outer done"_s);
    });
    inner = center.addObserver(u"Inner"_s, nullptr, [&](const Notification &) {
        calls.push_back(u"inner"_s);
        inner.remove();
    });

    center.post(u"Outer"_s);
    center.post(u"Outer"_s);

    QCOMPARE(calls, (std::vector<QString>{u"outer"_s, u"inner"_s, u"outer done"_s, u"outer"_s, u"outer done"_s}));
}

void NotificationCenterTest::handleOutlivingItsCenterIsHarmless()
{
    // Declared outside the block so that it outlives the center. The handle must notice that the
    // center is gone, and remove() must then do nothing instead of reaching into it.
    NotificationCenter::Observation handle;
    {
        NotificationCenter center;
        handle = center.addObserver(u"N"_s, nullptr, [](const Notification &) {});
        QVERIFY(handle.isActive());
    }
    QVERIFY(!handle.isActive());
    handle.remove();
}

void NotificationCenterTest::movedHandleKeepsTheObservation()
{
    NotificationCenter center;
    int calls = 0;
    auto original = center.addObserver(u"N"_s, nullptr, [&](const Notification &) { ++calls; });
    // The observation follows the handle: it stays active in the new one and is neither ended nor
    // doubled by the move, so one post gives one call.
    NotificationCenter::Observation moved(std::move(original));

    center.post(u"N"_s);
    QCOMPARE(calls, 1);
    QVERIFY(moved.isActive());

    // Assigning an empty handle drops the observation that moved held, so the second post leaves
    // the count at 1.
    moved = NotificationCenter::Observation();
    center.post(u"N"_s);
    QCOMPARE(calls, 1);
}

void NotificationCenterTest::oneDefaultCenter()
{
    QCOMPARE(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    // The default center is shared by the whole process, so the test uses a notification name of
    // its own to keep other observers out of the count.
    auto observation = NotificationCenter::defaultCenter().addObserver(u"QmTestNotification"_s, nullptr,
                                                                       [&](const Notification &) { ++calls; });
    NotificationCenter::defaultCenter().post(u"QmTestNotification"_s);
    QCOMPARE(calls, 1);
}

QM_TEST(NotificationCenterTest)
#include "tst_notificationcenter.moc"
