/*
 * Writes a filter set as one text, which operator== compares to decide whether two sets are the
 * same. Each field goes through the text() overload for its type, so optional, flag and JSON
 * fields are joined alike. The text is thus the identity of a set as well as its printed form.
 */
#include "common/models/discover_filters_model.h"

#include "ff/value_text.h"

namespace {
// None reads "null" and an empty string reads "", so an absent genre and a blank one make
// different sets.
QString text(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("null");
}
QString text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(const QJsonValue &v)
{
    return ValueText::of(v);
}
} // namespace

// A field added to the struct must be added here too, or sets differing only in it would compare
// equal. A genre of "Rock" with no instrument gives "genreFilter: RockinstrumentFilter: null".
QString DiscoverFiltersModel::toString() const
{
    // Only the second label starts with a comma; the labels are the separators.
    return QStringLiteral("StandardFilter: ") + text(standardFilter)
        + QStringLiteral(",locationFilter: ") + text(locationFilter)
        + QStringLiteral("genreFilter: ") + text(genreFilter)
        + QStringLiteral("instrumentFilter: ") + text(instrumentFilter)
        + QStringLiteral("subNoun: ") + text(subNoun)
        + QStringLiteral("enforceHasMusic: ") + text(enforceHasMusic)
        + QStringLiteral("requestInitiatedFromSelectingTab: ") + text(requestInitiatedFromSelectingTab)
        + QStringLiteral("hasAppLinkingSongOrAlbumFilters: ") + text(hasAppLinkingSongOrAlbumFilters)
        + QStringLiteral("appLinkingEntityKeywordToLoad: ") + text(appLinkingEntityKeywordToLoad)
        + QStringLiteral("appLinkingEntityTypeForLoadedKeyword: ") + text(appLinkingEntityTypeForLoadedKeyword)
        + QStringLiteral("appLinkingEntityOwnerProfileKeyword: ") + text(appLinkingEntityOwnerProfileKeyword)
        + QStringLiteral("hasStandardAppLinkingDiscoverFilters: ") + text(hasStandardAppLinkingDiscoverFilters)
        + QStringLiteral("selectedAppLinkingDiscoverTab: ") + text(selectedAppLinkingDiscoverTab)
        + QStringLiteral("appLinkingDiscoverSearchTerm: ") + text(appLinkingDiscoverSearchTerm);
}
