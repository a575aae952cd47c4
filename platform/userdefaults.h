#pragma once

#include "platform/defaultstable.h"
#include "platform/result.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace qm {

// The user's settings: registered defaults (in memory only, never stored) under values stored per
// user. Every change made through this class that changes what a key reads is announced for that key.
// The program reads and writes the keys of the defaults table through the typed accessors; the keyed
// ones below them are the store itself.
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

    bool value(const BooleanSetting &setting) const { return boolForKey(QString(setting.key)); }
    // A stored number, or a text that reads as one; none when missing or unreadable.
    std::optional<qint64> value(const IntegerSetting &setting) const;
    std::optional<double> value(const NumberSetting &setting) const;
    std::optional<QString> value(const TextSetting &setting) const { return stringForKey(QString(setting.key)); }
    QByteArray value(const DataSetting &setting) const { return value(QString(setting.key)).toByteArray(); }
    std::optional<QStringList> value(const TextListSetting &setting) const;

    void setValue(const BooleanSetting &setting, bool on) { setValue(QString(setting.key), on); }
    void setValue(const IntegerSetting &setting, int number) { setValue(QString(setting.key), number); }
    // A whole number is stored as an integer.
    void setValue(const NumberSetting &setting, double number);
    void setValue(const TextSetting &setting, const QString &text) { setValue(QString(setting.key), text); }
    void setValue(const DataSetting &setting, const QByteArray &data) { setValue(QString(setting.key), data); }
    void setValue(const TextListSetting &setting, const QStringList &texts) { setValue(QString(setting.key), texts); }

    template<typename Setting>
    void remove(const Setting &setting)
    {
        removeObjectForKey(QString(setting.key));
    }
    template<typename Setting>
    QMetaObject::Connection observe(const Setting &setting, QObject *context, std::function<void()> handler)
    {
        return observe(QString(setting.key), context, std::move(handler));
    }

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
