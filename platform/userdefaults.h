#pragma once

#include "platform/result.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace qm {

// The user's settings: registered defaults (in memory only, never stored) under values stored per
// user. Every change made through this class that changes what a key reads is announced for that key.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // An empty store path is the per-user store (organisation and application "Quillmere"); any other
    // path names a settings file of its own, for tests and the command-line tool.
    explicit UserDefaults(const QString &storePath = {}, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The process's instance: the file named by QUILLMERE_DEFAULTS when it is set, else the user's store.
    static UserDefaults &standardUserDefaults();
    static QString standardStorePath();

    QString storePath() const; // empty for the per-user store

    void registerDefaults(const QVariantMap &defaults);

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant value(const QString &key) const;
    bool boolForKey(const QString &key) const;                     // missing: false
    qint64 integerForKey(const QString &key) const;                // missing: 0
    std::optional<QString> stringForKey(const QString &key) const; // a text or a number as text

    // An invalid value removes the stored one, as removeObjectForKey does.
    void setValue(const QString &key, const QVariant &value);
    void removeObjectForKey(const QString &key);

    // Writes the stored values out now.
    Status synchronize();

    // Calls `handler` after every change of `key` for as long as `context` lives.
    QMetaObject::Connection observe(const QString &key, QObject *context, std::function<void()> handler);

signals:
    void changed(const QString &key);

private:
    void announceIfChanged(const QString &key, const QVariant &before);

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
    QString m_storePath;
};

} // namespace qm
