#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qm {

class UserDefaults;

// The system version in the form of `Gestalt` with the selector 'sysv': BCD digits 0xMMmb, so 10.5.8 is
// 0x1058; a minor or bug-fix number past 9 reads as 9, as Gestalt answers.
int gestaltSystemVersion(int major, int minor, int bugFix);

// "10.4.11" gives 0x1049; none for a text that is not one to three dot-separated numbers.
std::optional<int> systemVersionFromText(QStringView text);

// The running system's version: on macOS the real one, elsewhere 10.6.8, so that the newer interface
// tool is chosen.
int runningSystemVersion();

// The override when it reads as a version, else the running system's version.
int systemVersion(const std::optional<QString> &overrideText);

// The same with the override from the user defaults (a text such as "10.4.11").
int systemVersion(const UserDefaults &defaults);
int systemVersion();

} // namespace qm
