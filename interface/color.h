#pragma once

#include "engine/statuscolor.h"

#include <QColor>
#include <QString>

namespace qm {

// A colour as the tables and the colour menu keep it: a colour space and four single-precision
// components from 0 to 1. Equal only when the space and every component are equal.
struct Color {
    enum class Space {
        DeviceRGB,
        CalibratedRGB
    };

    Space space = Space::DeviceRGB;
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    static Color device(float red, float green, float blue, float alpha) { return {Space::DeviceRGB, red, green, blue, alpha}; }
    static Color calibrated(float red, float green, float blue, float alpha)
    {
        return {Space::CalibratedRGB, red, green, blue, alpha};
    }

    // The named colours, in calibrated RGB.
    static Color blackColor() { return calibrated(0, 0, 0, 1); }
    static Color blueColor() { return calibrated(0, 0, 1, 1); }
    static Color redColor() { return calibrated(1, 0, 0, 1); }
    static Color yellowColor() { return calibrated(1, 1, 0, 1); }
    static Color greenColor() { return calibrated(0, 1, 0, 1); }
    static Color orangeColor() { return calibrated(1, 0.5f, 0, 1); }
    static Color purpleColor() { return calibrated(0.5f, 0, 0.5f, 1); }
    static Color brownColor() { return calibrated(0.6f, 0.4f, 0.2f, 1); }

    static Color colorForActiveTableBackground() { return calibrated(209 / 255.0f, 215 / 255.0f, 226 / 255.0f, 1); }
    static Color colorForDeactiveTableBackground() { return calibrated(232 / 255.0f, 232 / 255.0f, 232 / 255.0f, 1); }

    // "%f:%f:%f:%f" of red, green, blue and alpha in device RGB.
    QString stringDescription() const;
    // Four parts split at ":" give a calibrated colour (a part that is no number counts as 0);
    // anything else gives blackColor.
    static Color colorWithString(const QString &text);
    // The same components in device RGB with the given alpha.
    Color changeAlphaValue(float alpha) const;
    // The tag of the colour table whose colour is exactly this one, or 99.
    int colorTag() const;
    // The same colour in device RGB; the spaces here share their components.
    Color deviceRGB() const { return device(red, green, blue, alpha); }
    QColor toQColor() const { return QColor::fromRgbF(red, green, blue, alpha); }

    friend bool operator==(const Color &a, const Color &b) = default;
};

// The colour of a tag: the remainder of the tag by 20 (with the sign of the tag) picks a row of the
// table 0 to 10; any other remainder gives blackColor.
Color colorForTag(int tag);

// The colour a table shows for a file's or an entry's status.
Color colorForStatus(StatusColor status);

} // namespace qm
