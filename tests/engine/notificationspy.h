#pragma once

#include "platform/notificationcenter.h"

#include <QList>
#include <QString>

// Counts the posts of one notification name on the default center while it lives, with their objects.
class NotificationSpy {
public:
    explicit NotificationSpy(const QString &name)
        : m_observation(qm::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const qm::Notification &notification) { m_objects.append(notification.object); }))
    {
    }
    qsizetype count() const { return m_objects.size(); }
    const QList<qm::Object *> &objects() const { return m_objects; }
    void clear() { m_objects.clear(); }

private:
    QList<qm::Object *> m_objects;
    qm::NotificationCenter::Observation m_observation;
};
