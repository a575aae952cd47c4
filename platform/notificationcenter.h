#pragma once

#include "platform/object.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace qm {

struct Notification {
    QString name;
    Object *object = nullptr; // the poster, or none
    QVariantMap userInfo;
};

// Named notifications, delivered synchronously in registration order before post() returns.
// An observation filters by name, by object, or both (an empty name or a null object matches any).
// Observers may add or remove observations, their own included, while a notification is delivered:
// an observation removed during a delivery is not called afterwards, one added is not called for
// the notification being delivered.
class NotificationCenter {
    struct Private;

public:
    using Handler = std::function<void(const Notification &)>;

    // Removes its observation when destroyed; movable, not copyable.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation &&other) noexcept;
        Observation &operator=(Observation &&other) noexcept;
        ~Observation();
        void remove();
        bool isActive() const;

    private:
        friend class NotificationCenter;
        // Weak, so that a handle that outlives its center is harmless.
        Observation(std::weak_ptr<NotificationCenter::Private> center, quint64 id)
            : m_center(std::move(center))
            , m_id(id)
        {
        }
        std::weak_ptr<NotificationCenter::Private> m_center;
        quint64 m_id = 0;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    static NotificationCenter &defaultCenter();

    // The observation lasts as long as the returned handle.
    [[nodiscard]] Observation addObserver(const QString &name, const Object *object, Handler handler);
    // The observation lasts as long as `context` (a QObject): once it is destroyed it is never called again.
    void addObserver(QObject *context, const QString &name, const Object *object, Handler handler);
    // Removes every observation made with `context`, or those of it that match name and object.
    void removeObserver(QObject *context, const QString &name = {}, const Object *object = nullptr);

    void post(const QString &name, Object *object = nullptr, const QVariantMap &userInfo = {});

private:
    std::shared_ptr<Private> d;
};

} // namespace qm
