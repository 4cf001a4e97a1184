#pragma once
// The guided tours a user has seen: 17 flags, each stored under its own name.

#include "common/services/api_payload.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class AppTourViewsTrackerModel {
public:
    bool hasStartedAppTour = false;
    bool seenHomePageTour = false;
    bool seenDiscoverPageTour = false;
    bool seenWalletPageTour = false;
    bool seenSettingsPageTour = false;
    bool seenMoreListingsPageTour = false;
    bool seenProfilePageTour = false;
    bool seenFanmailChatHistoryPageTour = false;
    bool seenFanmailChatPageTour = false;
    bool seenMintNFTDropPageTour = false;
    bool seenViewDropPageTour = false;
    bool seenViewNFTPageTour = false;
    bool seenViewMintedNFTPageTour = false;
    bool seenPlayerTour = false;
    bool seenPlaylistPageTour = false;
    bool seenPlayQueuePageTour = false;
    bool seenPagesDashboardPageTour = false;

    static constexpr int kFieldCount = 17;
    // The field names in their order; each is also the field's JSON key.
    static const QStringList &fieldNames();

    // Every one of the 17 keys must hold a bool; otherwise no record.
    static std::optional<AppTourViewsTrackerModel> fromJSON(const QJsonObject &json);
    // The 17 keys in order.
    ApiMap toJson() const;
    QJsonObject toJsonObject() const;
    // Compact JSON of toJson, keys in order.
    QString toJsonText() const;

    // The flag of that name; none for a name that is no field.
    std::optional<bool> flag(const QString &name) const;
    // False for a name that is no field.
    bool setFlag(const QString &name, bool value);

    bool operator==(const AppTourViewsTrackerModel &) const = default;

private:
    bool *field(int index);
    const bool *field(int index) const;
};
