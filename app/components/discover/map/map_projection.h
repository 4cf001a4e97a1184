#pragma once
// Spherical Mercator (EPSG:3857) as the artists map draws it: a world of 256
// logical pixels at zoom 0, doubling with every zoom step. "World" points are
// in those zoom-0 pixels, x to the east and y to the south.

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace MapProjection {

inline constexpr double kTileSize = 256.0;
// Mercator is undefined at the poles; latitudes are clamped to its square.
inline constexpr double kMaxLatitude = 85.05112878;

inline QPointF project(double latitude, double longitude)
{
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (longitude + 180.0) / 360.0 * kTileSize;
    const double s = std::sin(lat * M_PI / 180.0);
    const double y = (0.5 - std::log((1.0 + s) / (1.0 - s)) / (4.0 * M_PI)) * kTileSize;
    return {x, y};
}

// {latitude, longitude} of a world point, as x = latitude, y = longitude.
inline QPointF unproject(QPointF world)
{
    const double longitude = world.x() / kTileSize * 360.0 - 180.0;
    const double n = M_PI - 2.0 * M_PI * world.y() / kTileSize;
    const double latitude = 180.0 / M_PI * std::atan(0.5 * (std::exp(n) - std::exp(-n)));
    return {latitude, longitude};
}

inline double scale(double zoom) { return std::pow(2.0, zoom); }

} // namespace MapProjection
