/*
 * Turns the tour flags into JSON and back, and reads or sets one by name. Two parallel tables
 * drive it all: kFields points at the members and fieldNames holds their keys, and position i in
 * one must mean the same flag as position i in the other. Reading is all or nothing, while lookups
 * by name first become an index and then go through field().
 */
#include "common/app_tour/app_tour_views_tracker_model.h"

namespace {
using Model = AppTourViewsTrackerModel;
// Field order is the JSON key order.
constexpr std::array<bool Model::*, Model::kFieldCount> kFields{
    &Model::hasStartedAppTour,
    &Model::seenHomePageTour,
    &Model::seenDiscoverPageTour,
    &Model::seenWalletPageTour,
    &Model::seenSettingsPageTour,
    &Model::seenMoreListingsPageTour,
    &Model::seenProfilePageTour,
    &Model::seenFanmailChatHistoryPageTour,
    &Model::seenFanmailChatPageTour,
    &Model::seenMintNFTDropPageTour,
    &Model::seenViewDropPageTour,
    &Model::seenViewNFTPageTour,
    &Model::seenViewMintedNFTPageTour,
    &Model::seenPlayerTour,
    &Model::seenPlaylistPageTour,
    &Model::seenPlayQueuePageTour,
    &Model::seenPagesDashboardPageTour,
};
} // namespace

const QStringList &AppTourViewsTrackerModel::fieldNames()
{
    // A new flag needs the member, kFieldCount, kFields and this list changed together, at the
    // same position. A kFields list left too short still compiles and fills up with null member
    // pointers, and swapped names would save one flag under another's key.
    static const QStringList names{
        QStringLiteral("hasStartedAppTour"),
        QStringLiteral("seenHomePageTour"),
        QStringLiteral("seenDiscoverPageTour"),
        QStringLiteral("seenWalletPageTour"),
        QStringLiteral("seenSettingsPageTour"),
        QStringLiteral("seenMoreListingsPageTour"),
        QStringLiteral("seenProfilePageTour"),
        QStringLiteral("seenFanmailChatHistoryPageTour"),
        QStringLiteral("seenFanmailChatPageTour"),
        QStringLiteral("seenMintNFTDropPageTour"),
        QStringLiteral("seenViewDropPageTour"),
        QStringLiteral("seenViewNFTPageTour"),
        QStringLiteral("seenViewMintedNFTPageTour"),
        QStringLiteral("seenPlayerTour"),
        QStringLiteral("seenPlaylistPageTour"),
        QStringLiteral("seenPlayQueuePageTour"),
        QStringLiteral("seenPagesDashboardPageTour"),
    };
    return names;
}

// The index is not checked: callers keep it within 0 to kFieldCount - 1.
bool *AppTourViewsTrackerModel::field(int index) { return &(this->*kFields[size_t(index)]); }
const bool *AppTourViewsTrackerModel::field(int index) const { return &(this->*kFields[size_t(index)]); }

std::optional<AppTourViewsTrackerModel> AppTourViewsTrackerModel::fromJSON(const QJsonObject &json)
{
    AppTourViewsTrackerModel model;
    const QStringList &names = fieldNames();
    for (int i = 0; i < kFieldCount; ++i) {
        const QJsonValue value = json.value(names.at(i));
        // A missing key reads as undefined and fails here as well, and so does 1 or "true" in
        // place of true. A record saved before a flag was added is therefore rejected whole.
        if (!value.isBool())
            return std::nullopt;
        *model.field(i) = value.toBool();
    }
    return model;
}

ApiMap AppTourViewsTrackerModel::toJson() const
{
    ApiMap map;
    const QStringList &names = fieldNames();
    for (int i = 0; i < kFieldCount; ++i)
        map.set(names.at(i), *field(i));
    return map;
}

// QJsonObject sorts its keys, so the field order is lost here; toJsonText goes through toJson to
// keep it.
QJsonObject AppTourViewsTrackerModel::toJsonObject() const
{
    QJsonObject object;
    const QStringList &names = fieldNames();
    for (int i = 0; i < kFieldCount; ++i)
        object.insert(names.at(i), *field(i));
    return object;
}

QString AppTourViewsTrackerModel::toJsonText() const { return toJson().toJsonText(); }

std::optional<bool> AppTourViewsTrackerModel::flag(const QString &name) const
{
    // The match is exact and case-sensitive; indexOf gives -1 for an unknown name, which must not
    // reach field().
    const qsizetype index = fieldNames().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return *field(int(index));
}

bool AppTourViewsTrackerModel::setFlag(const QString &name, bool value)
{
    const qsizetype index = fieldNames().indexOf(name);
    if (index < 0)
        return false;
    *field(int(index)) = value;
    return true;
}
