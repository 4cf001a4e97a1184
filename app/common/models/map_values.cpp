/*
 * Turns the platform's map JSON into typed markers and points. A coordinates reply passes its list
 * to markersOf, which reads each entry through MapMarker::fromJson and drops those that give none.
 * MapPoint is read separately and uses longer key names than a marker.
 */
#include "common/models/map_values.h"

#include <QSet>

std::optional<MapMarker> MapMarker::fromJson(const QJsonObject &entry)
{
    const QJsonValue name = entry.value(QLatin1String("name"));
    const QJsonValue lat = entry.value(QLatin1String("lat"));
    const QJsonValue lng = entry.value(QLatin1String("lng"));
    if (!name.isString() || !lat.isDouble() || !lng.isDouble())
        return std::nullopt;
    return MapMarker{name.toString(), lat.toDouble(), lng.toDouble()};
}

QJsonObject MapMarker::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("lat"), latitude}, {QStringLiteral("lng"), longitude}};
}

QList<MapMarker> MapCoordinatesReply::markersOf(const QJsonArray &entries)
{
    QList<MapMarker> kept;
    QSet<QString> names;
    // An entry that is no map becomes an empty object here and fails the marker check.
    for (const QJsonValue &v : entries) {
        const std::optional<MapMarker> marker = MapMarker::fromJson(v.toObject());
        if (!marker || names.contains(marker->name))
            continue;
        names.insert(marker->name);
        kept.append(*marker);
    }
    return kept;
}

MapCoordinatesReply MapCoordinatesReply::fromJson(const QJsonObject &reply)
{
    return {markersOf(reply.value(QLatin1String("coords_json")).toArray())};
}

std::optional<MapPoint> MapPoint::fromJson(const QJsonObject &point)
{
    const QJsonValue lat = point.value(QLatin1String("latitude"));
    const QJsonValue lng = point.value(QLatin1String("longitude"));
    if (!lat.isDouble() || !lng.isDouble())
        return std::nullopt;
    return MapPoint{lat.toDouble(), lng.toDouble()};
}
