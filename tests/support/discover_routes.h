#pragma once
// The platform's discover routes over the library catalogue (library_routes.h):
// the URL path of a noun and its filters, the listings and playable songs of
// a path with its ranking, flags, search text and page, the popular
// playlists with their songs, the favorites feed, and the suggestion lists of
// the filters sheet.
//
// A path is "/discover/<noun>" followed by "/location/<slug>", "/genre/<slug>"
// and "/instrument/<slug>" as the filters ask (a slug is the lower-case name
// with "-" for spaces), and a trailing "/"; "/song/<keyword>" and
// "/@<owner>/album/<keyword>" name one song or album (a keyword is the
// slug of its title). Profiles match a location by their "location" and a
// genre or instrument by their "instrument_genre_string" ("Guitar · Indie").
//
// The test platform and the demo platform serve it, each with its own catalogue.

#include "support/fake_platform.h"
#include "support/library_routes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct DiscoverCatalogue {
    std::shared_ptr<LibraryCatalogue> library;
    // Drop listings, each with "title" and an "entity" of type "drop".
    QJsonArray drops;
    // Profile keyword -> its sub-noun ("bands", "venues", "labels"); a
    // profile without one is listed under "artists".
    QHash<QString, QString> categories;
    // The suggestion lists; empty ones are made from the profiles.
    QStringList locations;
    QStringList genres;
    QStringList instruments;
    // Serve the suggestion lists (a platform that serves them elsewhere says no).
    bool serveSuggestions = true;
    // A platform that keeps some of the items elsewhere (the demo) brings
    // them in before each request, after the library's own hook.
    std::function<void(DiscoverCatalogue &)> beforeRequest;
    // Lets a test change a reply before it goes (delay it, hold it, fail it).
    std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;
    // The region a profile's location lies in ("Lisbon" -> "Portugal"), for
    // a platform whose map names regions: a location filter matches either.
    std::function<QString(const QString &profileLocation)> regionOfLocation;

    // The slug of a name: lower case, runs of other characters as one "-".
    static QString slug(const QString &name);
    // The listings a path names for `viewer`, with the query's ranking,
    // flags and search text, before paging; `counts` gets the sub-noun counts
    // in the platform's order: the most listings first, a tie by name.
    QJsonArray listingsFor(const RecordedRequest &request, const QString &viewer,
                           QList<QPair<QString, int>> *counts) const;
    // The playable entities of listings (songs alone, albums and profiles with their songs).
    QJsonArray playablesOf(const QJsonArray &listings) const;
    QJsonArray popularPlaylists(const QString &viewer) const;
    QJsonArray favoritesFeed(const QString &viewer) const;
};

// Serves the discover routes of the catalogue on `platform`.
void installDiscoverRoutes(FakePlatform &platform, std::shared_ptr<DiscoverCatalogue> catalogue);
