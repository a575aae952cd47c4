/*
 * Reads settings by key from a persistent store, with registered defaults held in memory as the
 * fallback, and signals when a key's effective value changes. The typed getters go through
 * value(key), where a stored value wins, and then convert what it gives. A change made here reads
 * the effective value first, alters the store or the registered map, and lets announceIfChanged()
 * compare before with after. Handlers given to observe() are connected to that signal.
 */
#include "platform/userdefaults.h"

#include <QSettings>

#include <cmath>
#include <limits>

namespace qm {

namespace {

// An empty path opens the per-user native store; any other path is opened as an INI file.
std::unique_ptr<QSettings> openStore(const QString &storePath)
{
    if (storePath.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmere"),
                                           QStringLiteral("Quillmere"));
    return std::make_unique<QSettings>(storePath, QSettings::IniFormat);
}

// A stored text reads as a boolean the way the platform reads it: "YES" and "true" in any case, or a
// number that is not zero. The per-user store keeps every value as text, so this matters.
bool boolFromVariant(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1StringView("yes"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return true;
        // A text that is no number, such as "no", reads as false; "0.5" reads as true and "0.0" as
        // false.
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        return isNumber && number != 0;
    }
    return value.toBool();
}

qint64 integerFromVariant(const QVariant &value)
{
    bool ok = false;
    const qint64 integer = value.toLongLong(&ok);
    if (ok)
        return integer;
    // Reached by a text such as "3.7", which does not convert to an integer directly: it is read
    // as 3.7 and truncated to 3.
    const double number = value.toDouble(&ok);
    // The bounds lie just inside the 64-bit range, as converting a double beyond it is undefined;
    // NaN fails both comparisons and ends as 0.
    if (ok && number >= -9.2e18 && number <= 9.2e18)
        return qint64(number);
    return 0;
}

} // namespace

UserDefaults::UserDefaults(const QString &storePath, QObject *parent)
    : QObject(parent)
    , m_settings(openStore(storePath))
    , m_storePath(storePath)
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standardUserDefaults()
{
    // The store path is read from the environment once, at the first call; changing the variable
    // later has no effect on this object.
    static UserDefaults defaults(standardStorePath());
    return defaults;
}

QString UserDefaults::standardStorePath()
{
    return qEnvironmentVariable("QUILLMERE_DEFAULTS");
}

QString UserDefaults::storePath() const
{
    return m_storePath;
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        // The effective value is compared, not the registered one, so a new default hidden by a
        // stored value raises no signal.
        const QVariant before = value(it.key());
        m_registered.insert(it.key(), it.value());
        announceIfChanged(it.key(), before);
    }
}

QVariant UserDefaults::value(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored : m_registered.value(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.isValid() && boolFromVariant(v);
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.isValid() ? integerFromVariant(v) : 0;
}

std::optional<QString> UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = value(key);
    // Numbers are turned into text; a boolean, a list or a missing key gives none.
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    default:
        return std::nullopt;
    }
}

std::optional<qint64> UserDefaults::value(const IntegerSetting &setting) const
{
    const QVariant v = value(QString(setting.key));
    return v.isValid() ? std::optional<qint64>(integerFromVariant(v)) : std::nullopt;
}

std::optional<double> UserDefaults::value(const NumberSetting &setting) const
{
    const QVariant v = value(QString(setting.key));
    bool ok = false;
    const double number = v.toDouble(&ok);
    // The finiteness test is needed because texts such as "inf" and "nan" convert to a double
    // without an error.
    return v.isValid() && ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<QStringList> UserDefaults::value(const TextListSetting &setting) const
{
    const QVariant v = value(QString(setting.key));
    return v.isValid() ? std::optional<QStringList>(v.toStringList()) : std::nullopt;
}

void UserDefaults::setValue(const NumberSetting &setting, double number)
{
    // Whole numbers are stored as int, so 12.0 is kept as 12 while 12.5 stays a double; the size
    // limit keeps the cast to int defined.
    const bool whole = std::trunc(number) == number && std::abs(number) <= std::numeric_limits<int>::max();
    setValue(QString(setting.key), whole ? QVariant(int(number)) : QVariant(number));
}

void UserDefaults::setValue(const QString &key, const QVariant &newValue)
{
    const QVariant before = value(key);
    // An invalid value means removal, after which a registered default, if there is one, shows
    // through again.
    if (newValue.isValid())
        m_settings->setValue(key, newValue);
    else
        m_settings->remove(key);
    announceIfChanged(key, before);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    setValue(key, QVariant());
}

Status UserDefaults::synchronize()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        return failure(Failure::Kind::Unwritable, QStringLiteral("the settings could not be written"),
                       m_settings->fileName());
    return success();
}

QMetaObject::Connection UserDefaults::observe(const QString &key, QObject *context, std::function<void()> handler)
{
    // The signal is shared by all keys, so each connection filters for its own; it ends when
    // `context` is destroyed.
    auto onChange = [key, handler = std::move(handler)](const QString &changedKey) {
        if (changedKey == key)
            handler();
    };
    return connect(this, &UserDefaults::changed, context, std::move(onChange));
}

void UserDefaults::announceIfChanged(const QString &key, const QVariant &before)
{
    const QVariant after = value(key);
    // The type is compared as well because QVariant holds int 1 and double 1.0 equal; such a
    // switch counts as a change.
    if (before.isValid() != after.isValid() || before.typeId() != after.typeId() || before != after)
        emit changed(key);
}

} // namespace qm
