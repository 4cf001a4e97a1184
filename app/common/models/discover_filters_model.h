#pragma once
// The filter set of the discover screen and the artists map. Screens tell a
// new set from the one on screen by the text form: two sets are the same
// exactly when their texts are equal.
//
// Built with designated initialisers, e.g.
//   DiscoverFiltersModel{.genreFilter = QStringLiteral("Rock"), .enforceHasMusic = false}

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

struct DiscoverFiltersModel {
    // One of the maps of the discover drop-down filters; absent when undefined or null.
    QJsonValue standardFilter = QJsonValue::Undefined;
    // A location name, or the location entry taken from a web address.
    QJsonValue locationFilter = QJsonValue::Undefined;
    std::optional<QString> genreFilter{};
    std::optional<QString> instrumentFilter{};
    std::optional<QString> subNoun{};
    bool enforceHasMusic = true;
    bool requestInitiatedFromSelectingTab = true;
    bool hasAppLinkingSongOrAlbumFilters = false;
    std::optional<QString> appLinkingEntityKeywordToLoad{};
    // "song" or "album".
    std::optional<QString> appLinkingEntityTypeForLoadedKeyword{};
    std::optional<QString> appLinkingEntityOwnerProfileKeyword{};
    bool hasStandardAppLinkingDiscoverFilters = false;
    // One of the maps of the discover tabs.
    QJsonValue selectedAppLinkingDiscoverTab = QJsonValue::Undefined;
    std::optional<QString> appLinkingDiscoverSearchTerm{};

    QString toString() const;

    // Same text form.
    bool operator==(const DiscoverFiltersModel &other) const { return toString() == other.toString(); }
};

Q_DECLARE_METATYPE(DiscoverFiltersModel)
