/*
 * Gives coordinates a text form and a hash.
 */
#include "ff/lat_lng.h"

#include "ff/nav/serialization_util.h"

#include <QHashFunctions>

QString LatLng::toString() const
{
    return QStringLiteral("LatLng(lat: ") + realText(m_latitude) + QStringLiteral(", lng: ")
        + realText(m_longitude) + QStringLiteral(")");
}

size_t qHash(const LatLng &value, size_t seed) noexcept
{
    // Equal pairs hash equally; swapped coordinates merely collide, which a hash allows.
    return qHash(value.latitude(), seed) + qHash(value.longitude(), seed);
}
