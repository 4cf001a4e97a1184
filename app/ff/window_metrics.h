#pragma once
// The application window's size as the kit sees it. The kit cannot read the
// application state (it sits above the kit), so that state feeds this copy
// whenever the window is measured; kit helpers such as the narrow-width test
// read it here. Read and written on the UI thread.

#include <QSizeF>

namespace WindowMetrics {
// Logical pixels; 0 x 0 until the window is first measured.
QSizeF windowSize();
void setWindowSize(const QSizeF &size);
} // namespace WindowMetrics
