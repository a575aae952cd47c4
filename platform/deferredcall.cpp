/*
 * Runs work later on the event loop, tied to the life of a context object. performAfterDelay()
 * posts a plain call, while a OneShotTimer carries a value to its handler and ends through fire()
 * or invalidate().
 */
#include "platform/deferredcall.h"

namespace qm {

void performAfterDelay(QObject *context, int ms, std::function<void()> call)
{
    Q_ASSERT(context);
    QTimer::singleShot(ms, context, std::move(call));
}

OneShotTimer::OneShotTimer(QObject *context, QVariant userInfo, Handler handler)
    : QObject(context)
    , m_userInfo(std::move(userInfo))
    , m_handler(std::move(handler))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OneShotTimer::fire);
}

QPointer<OneShotTimer> OneShotTimer::schedule(QObject *context, int ms, QVariant userInfo, Handler handler)
{
    Q_ASSERT(context);
    auto *timer = new OneShotTimer(context, std::move(userInfo), std::move(handler));
    timer->m_timer.start(ms);
    return timer;
}

void OneShotTimer::invalidate()
{
    m_timer.stop();
    deleteLater();
}

void OneShotTimer::fire()
{
    // Taken out first: the handler may destroy the context, and this timer with it.
    const Handler handler = std::move(m_handler);
    const QVariant userInfo = m_userInfo;
    // Requested before the handler runs, since this object may be gone afterwards. The handler and
    // its argument are locals for the same reason.
    deleteLater();
    handler(userInfo);
}

} // namespace qm
