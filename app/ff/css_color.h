#pragma once
// Colours as CSS writes them: read from any of its colour forms, written in
// the shortest hexadecimal one.

#include <QColor>
#include <QString>

#include <optional>

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (alpha left out when opaque).
QString cssColorText(const QColor &color);
// CSS colour text: hexadecimal, rgb[a](), hsl[a]() or a colour keyword.
std::optional<QColor> parseCssColor(const QString &text);
