/*
 * Gives the system version as one number of four decimal digits, four bits each. The overloads of
 * systemVersion() lead into one another: the shared user defaults, then the override text stored
 * there, then that text parsed; when it is absent or malformed, the running system's version is
 * used.
 */
#include "platform/systemversion.h"

#include "platform/userdefaults.h"

#include <QOperatingSystemVersion>

#include <algorithm>

namespace qm {

int gestaltSystemVersion(int major, int minor, int bugFix)
{
    // The clamps keep each digit within its own four bits: 12.3.1 gives 0x1000 | 0x200 | 0x30 | 1
    // = 0x1231.
    major = std::clamp(major, 0, 99);
    return ((major / 10) << 12) | ((major % 10) << 8) | (std::clamp(minor, 0, 9) << 4) | std::clamp(bugFix, 0, 9);
}

std::optional<int> systemVersionFromText(QStringView text)
{
    const auto parts = text.trimmed().split(u'.');
    if (parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        // Four digits at most keep toInt() from overflowing; an empty part, as in "10..4", is
        // refused.
        if (part.isEmpty() || part.size() > 4
            || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        numbers[i] = part.toInt();
    }
    if (numbers[0] < 1 || numbers[0] > 99)
        return std::nullopt;
    return gestaltSystemVersion(numbers[0], numbers[1], numbers[2]);
}

int runningSystemVersion()
{
#ifdef Q_OS_MACOS
    const QOperatingSystemVersion running = QOperatingSystemVersion::current();
    return gestaltSystemVersion(running.majorVersion(), std::max(running.minorVersion(), 0),
                                std::max(running.microVersion(), 0));
#else
    return 0x1068;
#endif
}

int systemVersion(const std::optional<QString> &overrideText)
{
    if (overrideText)
        if (const auto version = systemVersionFromText(*overrideText))
            return *version;
    return runningSystemVersion();
}

int systemVersion(const UserDefaults &defaults)
{
    return systemVersion(defaults.value(settings::systemVersion));
}

int systemVersion()
{
    return systemVersion(UserDefaults::standardUserDefaults());
}

} // namespace qm
