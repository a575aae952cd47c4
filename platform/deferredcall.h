#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>

namespace qm {

// A delayed message: `call` runs on the main loop after `ms` milliseconds, after the work that asked
// for it has been fully handled; never once `context` is destroyed.
void performAfterDelay(QObject *context, int ms, std::function<void()> call);

// A one-shot timer that holds a user-information object. It belongs to its context, fires once on
// the main loop and then deletes itself; `invalidate` stops it before that.
class OneShotTimer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant &userInfo)>;

    // Scheduled at once. Once it has fired or was invalidated it is no longer valid, and it is deleted
    // on the next turn of the loop.
    static QPointer<OneShotTimer> schedule(QObject *context, int ms, QVariant userInfo, Handler handler);

    const QVariant &userInfo() const { return m_userInfo; }
    bool isValid() const { return m_timer.isActive(); }
    void invalidate();

private:
    OneShotTimer(QObject *context, QVariant userInfo, Handler handler);
    void fire();

    QTimer m_timer;
    QVariant m_userInfo;
    Handler m_handler;
};

} // namespace qm
