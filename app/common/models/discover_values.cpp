/*
 * Turns loosely typed JSON into presets, tabs and name lists. Readers of one value come first; the
 * two all() functions run them over the lists of DiscoverConstants, and the suggestions reply runs
 * the location reader over three arrays. Values of an unexpected kind mostly fall back to none, an
 * empty text or false.
 */
#include "common/models/discover_values.h"

#include "common/constants/constants.h"
#include "common/models/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {
// An empty string counts as none as well, so a ranking or time that is present has text in it.
std::optional<QString> discoverPresetText(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}
std::optional<QStringList> discoverSuggestionList(const QJsonObject &reply, QLatin1String key)
{
    // A missing key gives none, but a key holding null or another non-array gives an empty list,
    // because toArray() then returns an empty array.
    if (!reply.contains(key))
        return std::nullopt;
    QStringList out;
    QSet<QString> seen;
    for (const QJsonValue &v : reply.value(key).toArray()) {
        // The values "Jazz", "", "Rock", "Jazz" come out as "Jazz", "Rock".
        const QString text = discoverLocationName(v);
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        out.append(text);
    }
    return out;
}
} // namespace

std::optional<DiscoverPreset> DiscoverPreset::fromJson(const QJsonValue &preset)
{
    if (!preset.isObject())
        return std::nullopt;
    const QJsonObject o = preset.toObject();
    DiscoverPreset p;
    p.title = JsonFields::textOr(o.value(QLatin1String("title")));
    p.ranking = discoverPresetText(o.value(QLatin1String("ranking")));
    p.time = discoverPresetText(o.value(QLatin1String("time")));
    // toBool() gives false for a missing key or a value that is not a boolean, the same as the
    // field's default.
    p.includeFreeSongs = o.value(QLatin1String("includeFreeSongs")).toBool();
    p.includePromotedSongs = o.value(QLatin1String("includePromotedSongs")).toBool();
    p.includeNFTSongs = o.value(QLatin1String("includeNFTSongs")).toBool();
    return p;
}

QList<DiscoverPreset::Entry> DiscoverPreset::all()
{
    QList<Entry> entries;
    for (const QJsonValue &json : DiscoverConstants::dropDownFilters()) {
        // Entries that are not maps are skipped, so a position here can differ from the one in
        // dropDownFilters().
        if (const std::optional<DiscoverPreset> preset = fromJson(json))
            entries.append(Entry{*preset, json});
    }
    return entries;
}

DiscoverTab DiscoverTab::fromJson(const QJsonValue &tab)
{
    // A value that is no map reads as an empty object, so each entry still yields a tab and
    // positions match allTabs().
    const QJsonObject o = tab.toObject();
    return {JsonFields::textOr(o.value(QLatin1String("title"))), JsonFields::textOr(o.value(QLatin1String("pathValue")))};
}

QList<DiscoverTab> DiscoverTab::all()
{
    QList<DiscoverTab> tabs;
    for (const QJsonValue &json : DiscoverConstants::allTabs())
        tabs.append(fromJson(json));
    return tabs;
}

QString discoverLocationName(const QJsonValue &location)
{
    if (location.isString())
        return location.toString();
    if (location.isObject())
        return JsonFields::textOr(location.toObject().value(QLatin1String("name")));
    return QString();
}

DiscoverSuggestionsReply DiscoverSuggestionsReply::fromJson(const QJsonObject &reply)
{
    return {discoverSuggestionList(reply, QLatin1String("locations")), discoverSuggestionList(reply, QLatin1String("genres")),
            discoverSuggestionList(reply, QLatin1String("instruments"))};
}

QStringList discoverSubNounNames(const QJsonArray &subNouns)
{
    QStringList names;
    // Nothing is skipped or merged, so name i belongs to entry i of the input.
    for (const QJsonValue &entry : subNouns)
        names.append(JsonFields::textOr(entry.toObject().value(QLatin1String("name"))));
    return names;
}
