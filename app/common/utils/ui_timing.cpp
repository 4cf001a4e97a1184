/*
 * Scales interface durations by one process-wide factor; setScale() turns a zero, negative or NaN
 * factor into 1.
 */
#include "common/utils/ui_timing.h"

#include <QtGlobal>
#include <cmath>

namespace {
double g_scale = 1.0;
}

int UiTiming::ms(int baseMs)
{
    if (baseMs <= 0)
        return 0;
    return qMax(1, int(std::lround(baseMs * g_scale)));
}

double UiTiming::scale()
{
    return g_scale;
}

void UiTiming::setScale(double factor)
{
    g_scale = factor > 0 ? factor : 1.0;
}
