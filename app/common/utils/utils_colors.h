#pragma once
// Shades, contrast and comparison of colours.

#include <QColor>

namespace Utils {

QColor getDarkerShadeOfColor(const QColor &color, double factor);
bool isColorDarkEnough(const QColor &color);
bool areColorsEqual(const QColor &a, const QColor &b);
// Black on light colours, white on dark ones (WCAG relative luminance).
QColor getInverseColor(const QColor &color);
// WCAG relative luminance, 0 (black) to 1 (white).
double relativeLuminance(const QColor &color);

} // namespace Utils
