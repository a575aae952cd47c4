/*
 * Turns colours into text and table tags and back. Text goes out through device RGB but comes back
 * calibrated, so a device colour written and read again is unequal to the first. Both tag lookups
 * share one table, and equality covers the space as well as the components.
 */
#include "interface/color.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const std::array<Color, 11> &tagTable()
{
    // The index is the tag, so the order must stay. Calibrated black equals no row, since row 1 is
    // device black, and so gets 99.
    static const std::array<Color, 11> table = {
        Color::device(0, 0, 0, 0),
        Color::device(0, 0, 0, 1),
        Color::blueColor(),
        Color::redColor(),
        Color::yellowColor(),
        Color::greenColor(),
        Color::orangeColor(),
        Color::device(0.5f, 0.5f, 0.5f, 1),
        Color::purpleColor(),
        Color::brownColor(),
        Color::device(1, 1, 1, 1),
    };
    return table;
}

// The leading decimal number of a part, as the platform's `doubleValue` reads it: 0 when it has none.
// Whatever the process's locale.
float leadingNumber(const QString &part)
{
    // Anchored at the start: " 0.5abc" gives 0.5, "abc" gives 0.
    static const QRegularExpression number(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"_s);
    const QRegularExpressionMatch match = number.match(part);
    return match.hasMatch() ? float(match.captured().trimmed().toDouble()) : 0.0f;
}

} // namespace

QString Color::stringDescription() const
{
    const Color color = deviceRGB();
    return QString::asprintf("%f:%f:%f:%f", double(color.red), double(color.green), double(color.blue), double(color.alpha));
}

Color Color::colorWithString(const QString &text)
{
    const QStringList parts = text.split(u':');
    // Empty parts count: "1::0:1" has four and reads green as 0, while "1:0:0" has three and gives
    // black.
    if (parts.size() != 4)
        return blackColor();
    return calibrated(leadingNumber(parts.at(0)), leadingNumber(parts.at(1)), leadingNumber(parts.at(2)),
                      leadingNumber(parts.at(3)));
}

Color Color::changeAlphaValue(float newAlpha) const
{
    const Color color = deviceRGB();
    return device(color.red, color.green, color.blue, newAlpha);
}

int Color::colorTag() const
{
    const std::array<Color, 11> &table = tagTable();
    for (size_t tag = 0; tag < table.size(); ++tag) {
        if (table[tag] == *this)
            return int(tag);
    }
    return 99;
}

Color colorForTag(int tag)
{
    // 23 gives row 3, red; 15 and -1 give black.
    const int remainder = tag % 20;
    if (remainder < 0 || remainder > 10)
        return Color::blackColor();
    return tagTable()[size_t(remainder)];
}

Color colorForStatus(StatusColor status)
{
    return status == StatusColor::Red ? Color::redColor() : Color::blackColor();
}

} // namespace qm
