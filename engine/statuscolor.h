#pragma once

#include <QString>

namespace qm {

// The two colours of entries and files: black when done, red while something is left. The core
// links no GUI module; views turn the name into a colour (the platform's standard red is #ff0000).
enum class StatusColor {
    Black,
    Red
};

inline QString statusColorName(StatusColor color)
{
    return color == StatusColor::Red ? QStringLiteral("red") : QStringLiteral("black");
}

} // namespace qm
