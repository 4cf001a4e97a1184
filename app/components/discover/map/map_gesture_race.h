#pragma once
// Decides what a two-finger touch on the map becomes. Until one gesture wins,
// the fingers do nothing; every update tests, in this order: pinch zoom (the
// spread changed the zoom by half a level or more), rotation (the fingers
// turned by 20 degrees or more), pinch move (their centre moved 40 logical
// pixels or more). After a rotation win only rotation follows; after either
// pinch win, zoom and move follow together. Pure geometry: the map view feeds
// it the two finger positions and applies the steps it hands back.

#include <QPointF>

class MapGestureRace {
public:
    static constexpr double kPinchZoomThreshold = 0.5; // zoom levels
    static constexpr double kRotationThreshold = 20.0; // degrees
    static constexpr double kPinchMoveThreshold = 40.0; // logical pixels

    enum class Winner { None, PinchZoom, Rotation, PinchMove };

    // What to do with the camera after one update.
    struct Step {
        bool pinch = false;  // apply zoomChange and focalMove
        bool rotate = false; // apply turn around focal
        double zoomChange = 0; // levels since the fingers came down (log2 of the spread ratio)
        double turn = 0;       // degrees since the last update, clockwise on screen
        QPointF focal;         // the fingers' centre now
        QPointF focalMove;     // since the last update
    };

    void begin(QPointF a, QPointF b);
    Step update(QPointF a, QPointF b);
    void reset() { *this = MapGestureRace(); }

    bool isActive() const { return m_active; }
    Winner winner() const { return m_winner; }
    // Since the fingers came down.
    double zoomChange() const { return m_zoomChange; }
    double totalTurn() const { return m_totalTurn; }
    double focalDistance() const;

private:
    bool m_active = false;
    Winner m_winner = Winner::None;
    double m_startDistance = 1;
    double m_lastAngle = 0;
    double m_totalTurn = 0;
    double m_zoomChange = 0;
    QPointF m_startFocal, m_lastFocal;
};
