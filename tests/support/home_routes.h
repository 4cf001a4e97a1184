#pragma once
// The platform's home routes over an in-memory catalogue: the list of home
// sections, the listings of a section page by page, and the switch of the
// acting profile among the accounts of the signed-in user. Beside them, the
// reads the session's start sends (token check, own profile, balance, rate,
// token list, wallet, playlists, collectible constants, play queue, wallet
// collectibles and history), for platforms that serve nothing else.
//
// The test platform and the demo platform serve them, each with its own
// catalogue and its own way to tell the signed-in user.

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct HomeCatalogue {
    // The section objects ({title, apiUrl, args, isNFTSection?}) the home
    // page of `viewer` lists, in order.
    std::function<QJsonArray(const QString &viewer)> sections;
    // Listings of the section-listings route by the section's "section" arg.
    QHash<QString, QJsonArray> listings;
    // The accounts each user may act as ({id, name, img_path, keyword}) and
    // the id of the one each acts as now.
    QHash<QString, QJsonArray> accounts;
    QHash<QString, QJsonValue> actingProfile;

    std::function<std::optional<QString>(const RecordedRequest &)> viewer;
    std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;

    // The account `viewer` acts as (its own when none was chosen).
    QJsonObject actingAccount(const QString &viewer) const;
};

inline const QString kHomeSectionsPath = QStringLiteral("/api/v1/home/home-sections");
inline const QString kHomeSectionListingsPath = QStringLiteral("/api/v1/home/section-listings");
inline const QString kSwitchProfilePath = QStringLiteral("/api/v1/profile/switch-profile");

// The home sections, section listings and switch-profile routes.
void installHomeRoutes(FakePlatform &platform, std::shared_ptr<HomeCatalogue> catalogue);

// The session's start: the reads of the bootstrap with plain successful
// replies; the profile read gives the acting account and the account list.
void installSessionBootstrapRoutes(FakePlatform &platform, std::shared_ptr<HomeCatalogue> catalogue);
