/*
 * Keeps the position the bar shows apart from the one playback reports, so that a drag is not
 * disturbed by playback moving on.
 */
#include "components/shared/player/position_seek_model.h"

#include "common/utils/formatters.h"

#include <algorithm>
#include <cmath>

void PositionSeekModel::setPositionMs(qint64 value)
{
    if (m_positionMs == value)
        return;
    m_positionMs = value;
    Q_EMIT positionMsChanged();
    if (!m_isDragging) {
        m_visibleValueMs = value;
        Q_EMIT changed();
    }
}

void PositionSeekModel::setDurationMs(qint64 value)
{
    if (m_durationMs == value)
        return;
    m_durationMs = value;
    Q_EMIT changed();
}

double PositionSeekModel::percent() const
{
    if (m_durationMs == 0)
        return 0;
    return double(m_visibleValueMs) / double(m_durationMs);
}

double PositionSeekModel::sliderValue() const
{
    // With a duration of 200000 and a visible value of 250000, percent() is 1.25 but the slider
    // stops at 200000.
    return std::min(percent(), 1.0) * maximum();
}

void PositionSeekModel::dragStarted()
{
    m_isDragging = true;
    Q_EMIT changed();
}

void PositionSeekModel::valueChangedTo(double valueMs)
{
    m_visibleValueMs = qint64(std::floor(std::max(0.0, valueMs)));
    m_label = Formatters::getFormattedSongLength(m_visibleValueMs / 1000);
    Q_EMIT changed();
}

void PositionSeekModel::dragEnded()
{
    // Cleared before seekRequested goes out, so a new position set by a listener during that
    // signal is shown at once.
    m_isDragging = false;
    Q_EMIT seekRequested(m_visibleValueMs);
    Q_EMIT changed();
}
