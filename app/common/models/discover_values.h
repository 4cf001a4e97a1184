#pragma once
// Discover's own values, read once from the maps they travel as (the filter
// presets and tabs of DiscoverConstants, a filter set's location): a preset's
// title and what it asks the platform for, a tab's title and path value.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QList>
#include <QString>

#include <optional>

// One of the drop-down presets ("Hottest Today", "Newest", ...).
struct DiscoverPreset {
    QString title;
    // The request's ranking and time; none when the preset holds none (null).
    std::optional<QString> ranking;
    std::optional<QString> time;
    bool includeFreeSongs = false;
    bool includePromotedSongs = false;
    bool includeNFTSongs = false;

    // None for anything but a map.
    static std::optional<DiscoverPreset> fromJson(const QJsonValue &preset);
    // The presets of DiscoverConstants, in order, each with its map.
    struct Entry;
    static QList<Entry> all();
};

struct DiscoverPreset::Entry {
    DiscoverPreset preset;
    QJsonValue json;
};

// One of the discover tabs.
struct DiscoverTab {
    QString title;
    // The tab's noun in requests ("artists", "playlists_tab", ...).
    QString pathValue;

    static DiscoverTab fromJson(const QJsonValue &tab);
    // The tabs of DiscoverConstants, in order.
    static QList<DiscoverTab> all();
};

// A filter set's location: a name, or a location entry ({name, ...}) taken
// from a web address or a suggestion list; "" for anything else.
QString discoverLocationName(const QJsonValue &location);

// The suggestions of the filters sheet: each list's values (a name or an
// entry's "name") once, in first-seen order, empty ones left out; none for a
// list the reply does not hold.
struct DiscoverSuggestionsReply {
    std::optional<QStringList> locations;
    std::optional<QStringList> genres;
    std::optional<QStringList> instruments;

    static DiscoverSuggestionsReply fromJson(const QJsonObject &reply);
};

// The names of a sub-noun list (FiltersState's, each entry {name, ...}), in order.
QStringList discoverSubNounNames(const QJsonArray &subNouns);
