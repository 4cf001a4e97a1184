#pragma once
// The artists map's values, read once from the platform's JSON: a marker of
// the coordinates list (a place with artists) and the coordinates reply.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

struct MapMarker {
    QString name;
    double latitude = 0;
    double longitude = 0;

    // None unless the entry has a text name and numeric "lat" and "lng".
    static std::optional<MapMarker> fromJson(const QJsonObject &entry);
    // {name, lat, lng}, as the platform sends it and the map page takes it.
    QJsonObject toJson() const;

    friend bool operator==(const MapMarker &, const MapMarker &) = default;
};

// The coordinates reply: its markers in order, the first of each name kept
// and entries that are no marker left out.
struct MapCoordinatesReply {
    QList<MapMarker> markers;

    static MapCoordinatesReply fromJson(const QJsonObject &reply);
    static QList<MapMarker> markersOf(const QJsonArray &entries);
};

// A point the map page starts on: {latitude, longitude}.
struct MapPoint {
    double latitude = 0;
    double longitude = 0;

    // None unless both are numbers.
    static std::optional<MapPoint> fromJson(const QJsonObject &point);

    friend bool operator==(const MapPoint &, const MapPoint &) = default;
};

Q_DECLARE_METATYPE(MapMarker)
