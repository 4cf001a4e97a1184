/*
 * Computes shades, brightness tests and equality of colours from their red, green and blue
 * channels, without any shared state.
 */
#include "common/utils/utils_colors.h"

#include <algorithm>
#include <cmath>

namespace Utils {

QColor getDarkerShadeOfColor(const QColor &color, double factor)
{
    // Clamping keeps factors above 1 valid: 200 at 0.8 gives 160, at 1.5 it gives 255 instead of
    // 300.
    auto shade = [factor](int channel) { return std::clamp(int(std::round(channel * factor)), 0, 255); };
    return QColor(shade(color.red()), shade(color.green()), shade(color.blue()), color.alpha());
}

bool isColorDarkEnough(const QColor &color)
{
    // Weighs the channels as stored, not linearised as in relativeLuminance; grey 128 gives 0.502,
    // which counts as dark.
    return (0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue()) / 255.0 < 0.6;
}

bool areColorsEqual(const QColor &a, const QColor &b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() && a.alpha() == b.alpha();
}

double relativeLuminance(const QColor &color)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

QColor getInverseColor(const QColor &color)
{
    return relativeLuminance(color) > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

} // namespace Utils
