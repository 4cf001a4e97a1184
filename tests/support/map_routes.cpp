/*
 * Answers the artists-map requests of a fake platform from a shared catalogue, and writes small
 * GeoJSON region files for map tests. A client first turns its filters into a path, then sends
 * that path back to ask for listings or playable songs. Both of those read the location out of the
 * path, pick the matching profiles and cut one page from them. The replies pass through the
 * catalogue's optional hook last, so a test can alter them. Handlers share ownership of the
 * catalogue and read it at request time, so later changes to its data show in the next reply.
 */
#include "support/map_routes.h"

#include <QFile>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace {

// Without a hook the reply goes out as built. Route handlers here must return through this
// function, or a test could not delay or fail them.
ScriptedReply mapRoutesShaped(const MapCatalogue &c, const RecordedRequest &request, ScriptedReply reply)
{
    return c.shape ? c.shape(request, std::move(reply)) : reply;
}

// "/<noun>[/location/<name>][/genre/<g>][/instrument/<i>]/" and back.
QString mapRoutesPathSegment(const QString &key, const QString &value)
{
    // An empty filter adds no segment. Encoding turns a slash inside a name into %2F, so the name
    // stays one segment. Both arguments go into one arg() call because a second call could take
    // the "%2" of an encoded value for a placeholder.
    return value.isEmpty() ? QString() : QStringLiteral("/%1/%2").arg(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
}

// Reads "/artists/location/New%20York/genre/Rock/" as noun "artists", location "New York" and
// genre "Rock". The first part is the noun, and the rest are taken in pairs of key and value.
QHash<QString, QString> mapRoutesReadPath(const QString &path)
{
    QHash<QString, QString> out;
    // The split comes before the decoding, so an encoded slash in a value does not cut it in two.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        out.insert(QStringLiteral("noun"), parts.first());
    // A last key without a value fails the i + 1 test and is left out.
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2)
        out.insert(parts.at(i), QUrl::fromPercentEncoding(parts.at(i + 1).toUtf8()));
    return out;
}

// The profiles of a location, in catalogue order.
QStringList mapRoutesProfilesAt(const MapCatalogue &c, const QString &location)
{
    QStringList keywords;
    // The page loops use the library without a check of their own. For offsets from zero up, this
    // empty list keeps them from reaching it.
    if (!c.library)
        return keywords;
    for (const QString &keyword : c.library->profileOrder) {
        const QString place = c.library->profiles.value(keyword).value(QLatin1String("location")).toString();
        // With no region function the profile's place itself must equal the requested location.
        // With one, a profile in "Lisbon" is found under "Portugal".
        const QString region = c.regionOfLocation ? c.regionOfLocation(place) : place;
        // A path without a location selects the profiles of all places.
        if (location.isEmpty() || region == location)
            keywords.append(keyword);
    }
    return keywords;
}

// Gives an empty string both for a request with no signed-in user and for a catalogue that has no
// way to tell one.
QString mapRoutesViewer(const MapCatalogue &c, const RecordedRequest &request)
{
    if (c.library && c.library->viewer)
        return c.library->viewer(request).value_or(QString());
    return {};
}

} // namespace

void installMapCoordinatesRoute(FakePlatform &platform, std::shared_ptr<MapCatalogue> catalogue)
{
    platform.on("GET", MapRoutes::kCoordinates, [catalogue](const RecordedRequest &request) {
        return mapRoutesShaped(*catalogue, request,
                               ScriptedReply::json(QJsonObject{{"success", true}, {"coords_json", catalogue->coordinates}}));
    });
}

void installMapRoutes(FakePlatform &platform, std::shared_ptr<MapCatalogue> catalogue)
{
    installMapCoordinatesRoute(platform, catalogue);
    platform.on("GET", MapRoutes::kUrlPath, [catalogue](const RecordedRequest &request) {
        // Segments come in a fixed order, and the noun goes in as received, without encoding. Noun
        // "artists" with only the location "New York" gives "/artists/location/New%20York/".
        const QString path = QStringLiteral("/") + request.queryValue("noun")
                             + mapRoutesPathSegment("location", request.queryValue("location"))
                             + mapRoutesPathSegment("genre", request.queryValue("genre"))
                             + mapRoutesPathSegment("instrument", request.queryValue("instrument")) + QStringLiteral("/");
        return mapRoutesShaped(*catalogue, request, ScriptedReply::json(QJsonObject{{"success", true}, {"path", path}}));
    });
    platform.on("GET", MapRoutes::kListings, [catalogue](const RecordedRequest &request) {
        const QHash<QString, QString> path = mapRoutesReadPath(request.queryValue("path"));
        // Only the location narrows the result; genre and instrument in the path have no effect
        // here.
        const QStringList keywords = mapRoutesProfilesAt(*catalogue, path.value("location"));
        const int offset = request.queryValue("offset").toInt();
        // A missing or unreadable count becomes 0 and is raised to 1, so such a request still gets
        // one profile. With four profiles, offset 2 and count 3 cover indexes 2 and 3.
        const int count = std::max(1, request.queryValue("count").toInt());
        const QString viewer = mapRoutesViewer(*catalogue, request);
        QJsonArray listings;
        for (int i = offset; i < std::min<int>(int(keywords.size()), offset + count); ++i)
            listings.append(catalogue->library->profileListing(keywords.at(i), viewer));
        // The categories of the location's profiles: artists, and bands for groups.
        QJsonObject counts{{"artists", int(keywords.size())}};
        // The count covers the whole location, not the page: four profiles asked for two at a time
        // still give "artists" 4.
        return mapRoutesShaped(*catalogue, request,
                               ScriptedReply::json(QJsonObject{{"success", true}, {"listings", listings}, {"counts", counts}}));
    });
    platform.on("GET", MapRoutes::kPlayable, [catalogue](const RecordedRequest &request) {
        const QHash<QString, QString> path = mapRoutesReadPath(request.queryValue("path"));
        const QStringList keywords = mapRoutesProfilesAt(*catalogue, path.value("location"));
        const int offset = request.queryValue("offset").toInt();
        const int count = std::max(1, request.queryValue("count").toInt());
        const QString viewer = mapRoutesViewer(*catalogue, request);
        QJsonArray entities;
        // The page is counted in profiles, as in the listings route, so equal offsets cover the
        // same profiles. A profile without songs adds nothing, and the reply may hold fewer
        // entries than count.
        for (int i = offset; i < std::min<int>(int(keywords.size()), offset + count); ++i) {
            const QString keyword = keywords.at(i);
            // The artist's first song by id: the same one on every request.
            QList<qint64> ids = catalogue->library->songs.keys();
            // QHash returns its keys in no fixed order, so the lowest id is only found first after
            // sorting.
            std::sort(ids.begin(), ids.end());
            for (qint64 id : ids) {
                if (catalogue->library->songs.value(id).value(QLatin1String("artistKeyword")).toString() != keyword)
                    continue;
                entities.append(QJsonObject{{"entity_id", id},
                                            {"entity_type", "song"},
                                            {"song", catalogue->library->songEntity(id, viewer)}});
                break;
            }
        }
        return mapRoutesShaped(*catalogue, request,
                               ScriptedReply::json(QJsonObject{{"success", true}, {"playable_entities", entities}}));
    });
}

namespace {
// Builds one GeoJSON ring. Positions are longitude first, and the fifth repeats the first because
// a ring must be closed.
QJsonArray artistsMapSquare(double west, double south, double east, double north)
{
    return QJsonArray{QJsonArray{west, south}, QJsonArray{east, south}, QJsonArray{east, north},
                      QJsonArray{west, north}, QJsonArray{west, south}};
}

// The nesting of the coordinates must fit the type, which is not checked here: positions for a
// line, rings for a polygon, polygons for a multi-polygon.
QJsonObject artistsMapFeature(const QJsonObject &properties, const QString &type, const QJsonArray &coordinates)
{
    return QJsonObject{{"type", "Feature"},
                       {"properties", properties},
                       {"geometry", QJsonObject{{"type", type}, {"coordinates", coordinates}}}};
}

QByteArray artistsMapCollection(const QJsonArray &features)
{
    return QJsonDocument(QJsonObject{{"type", "FeatureCollection"}, {"features", features}}).toJson();
}

} // namespace

// Landia (with a lake), the two Isles, a nameless islet and a border line;
// then the state Statia inside Landia.
bool writeMapRegionFixture(const QString &dir)
{
    // In Landia's polygon the first ring is the outline and the second the hole. The last two
    // features are the special cases: an area with no name, and a name on a line that encloses no
    // area.
    const QJsonArray countries{
        artistsMapFeature({{"name", "Landia"}}, "Polygon",
                          QJsonArray{artistsMapSquare(-20, -10, 20, 10), artistsMapSquare(-2, -2, 2, 2)}),
        artistsMapFeature({{"name", "Isles"}}, "MultiPolygon",
                          QJsonArray{QJsonArray{artistsMapSquare(30, 0, 32, 2)}, QJsonArray{artistsMapSquare(34, 0, 36, 2)}}),
        artistsMapFeature({}, "Polygon", QJsonArray{artistsMapSquare(-40, 30, -38, 32)}),
        artistsMapFeature({{"name", "Border"}}, "LineString", QJsonArray{QJsonArray{0, -10}, QJsonArray{0, 10}}),
    };
    // The point (7, 2) lies in Statia and also in Landia, clear of the lake, so the two files
    // overlap there.
    const QJsonArray states{artistsMapFeature({{"name", "Statia"}}, "Polygon", QJsonArray{artistsMapSquare(5, 0, 10, 5)})};
    // The directory must already exist, since QFile creates only the file. An existing file is
    // overwritten.
    QFile c(dir + "/countries.geo.json");
    if (!c.open(QIODevice::WriteOnly))
        return false;
    c.write(artistsMapCollection(countries));
    QFile s(dir + "/us-states.json");
    // When this open fails, the countries file stays in the directory although the function
    // returns false.
    if (!s.open(QIODevice::WriteOnly))
        return false;
    s.write(artistsMapCollection(states));
    return true;
}

