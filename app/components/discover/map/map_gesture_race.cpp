/*
 * Turns successive pairs of finger positions into camera steps. begin() records the starting
 * spread, angle and centre; update() measures against them, lets the first threshold reached fix
 * the winner, and fills in the step for it. The winner then stays until begin() or reset() clears
 * it.
 */
#include "components/discover/map/map_gesture_race.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

double mapGestureAngle(QPointF a, QPointF b) { return std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI; }

// The floor of 1 keeps the ratio in update() finite and its log2 defined when both fingers report
// the same point.
double mapGestureSpread(QPointF a, QPointF b) { return std::max(1.0, QLineF(a, b).length()); }

} // namespace

void MapGestureRace::begin(QPointF a, QPointF b)
{
    reset();
    m_active = true;
    m_startDistance = mapGestureSpread(a, b);
    m_lastAngle = mapGestureAngle(a, b);
    m_startFocal = m_lastFocal = (a + b) / 2;
}

double MapGestureRace::focalDistance() const { return QLineF(m_lastFocal, m_startFocal).length(); }

MapGestureRace::Step MapGestureRace::update(QPointF a, QPointF b)
{
    Step step;
    if (!m_active)
        return step;
    const QPointF focal = (a + b) / 2;
    const double angle = mapGestureAngle(a, b);
    // The turn since the last update, the short way round, so that crossing
    // the -180/180 seam is a small step and not a whole turn.
    double turn = std::remainder(angle - m_lastAngle, 360.0);
    // Adding up the short steps lets the total pass 180 degrees. From 170 to -170 the raw
    // difference is -340, and 20 is added.
    m_totalTurn += turn;
    m_zoomChange = std::log2(mapGestureSpread(a, b) / m_startDistance);
    // The focal values are set even while nobody has won, so callers must look at pinch and rotate
    // before applying them.
    step.focal = focal;
    step.focalMove = focal - m_lastFocal;
    m_lastAngle = angle;
    m_lastFocal = focal;

    if (m_winner == Winner::None) {
        if (std::abs(m_zoomChange) >= kPinchZoomThreshold)
            m_winner = Winner::PinchZoom;
        else if (std::abs(m_totalTurn) >= kRotationThreshold)
            m_winner = Winner::Rotation;
        else if (focalDistance() >= kPinchMoveThreshold)
            m_winner = Winner::PinchMove;
    }
    switch (m_winner) {
    case Winner::None:
        break;
    case Winner::Rotation:
        step.rotate = true;
        step.turn = turn;
        break;
    case Winner::PinchZoom:
    case Winner::PinchMove:
        step.pinch = true;
        step.zoomChange = m_zoomChange;
        break;
    }
    return step;
}
