#include "ff/window_metrics.h"

namespace WindowMetrics {
namespace {
QSizeF s_windowSize{0, 0};
}

QSizeF windowSize()
{
    return s_windowSize;
}

void setWindowSize(const QSizeF &size)
{
    s_windowSize = size;
}
} // namespace WindowMetrics
