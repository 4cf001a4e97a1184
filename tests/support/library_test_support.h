#pragma once
// Shared set-up of the listing and library tests: the library platform on
// loopback, a signed-in user of it, a library view that counts as mounted,
// the toasts shown, and the state of LibraryState reset between cases.

#include "support/api_test_support.h"
#include "support/library_platform.h"
#include "support/onboarding_test_support.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "common/services/secure_storage_service.h"
#include "ff/frame_scheduler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QtTest>

#include <memory>

namespace LibraryTestSupport {

using OnboardingTestSupport::ToastRecorder;

// The paths of the routes the tests look at.
inline const QString kTabs = QStringLiteral("/api/v1/profile/profile-tabs");
inline const QString kPlaylists = QStringLiteral("/api/v1/profile/profile-playlists");
inline const QString kSection = QStringLiteral("/api/v1/profile/profile-library-section-data");
inline const QString kPlayablePlaylists = QStringLiteral("/api/v1/profile/playable-profile-playlists-songs");
inline const QString kPlayableSection = QStringLiteral("/api/v1/profile/profile-library-section-playable-songs");
inline const QString kNfts = QStringLiteral("/api/v1/nft/hedera-account-nft-details");
inline const QString kWalletId = QStringLiteral("/api/v1/profile/profile-user-wallet-id");
inline const QString kProfileMusic = QStringLiteral("/api/v1/profile/profile-music");
inline const QString kPlaylistDetails = QStringLiteral("/api/v1/playlist/playlist-details");
inline const QString kReorder = QStringLiteral("/api/v1/playlist/reorder-saved-playlist-songs");
inline const QString kTogglePrivate = QStringLiteral("/api/v1/playlist/toggle-playlist-private");

// Signs in as `sub` of the library platform and keeps that user's keyword.
inline void signInAs(const QByteArray &sub)
{
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt(sub), ApiTestSupport::validJwt(sub));
    ApiTestSupport::store(QStringLiteral("userProfileKeyword"), LibraryPlatform::keywordOf(sub));
}

// The library state as a new process has it.
inline void resetLibraryState()
{
    LibraryState &s = LibraryState::instance();
    s.setPageContext(nullptr);
    s.setLibraryPageDataModel(std::nullopt);
    s.resetAppLinkingData(false);
    s.setSelectedLibrarySection(std::nullopt);
    s.setSelectedLibraryTabIndex(0);
    s.setProfileTabs(QJsonValue::Null);
    s.setUserWalletId(std::nullopt);
    s.setOwnsCollectibles(false);
    s.setIsLoading(false);
    s.setDefaultListingsCount(20);
    s.startNewList();
}

// The "title" of each listing, in order.
inline QStringList titles(const QJsonArray &listings)
{
    QStringList out;
    for (const QJsonValue &l : listings)
        out.append(l.toObject().value(QStringLiteral("title")).toString());
    return out;
}

// The query values of every request to `path`, in order.
inline QStringList queryValues(const FakePlatform &platform, const QString &path, const QString &key)
{
    QStringList out;
    for (const RecordedRequest &r : platform.requests(path))
        out.append(r.queryValue(key));
    return out;
}

// The preference keys that begin with `prefix`.
QStringList preferenceKeysWithPrefix(const QString &prefix);

} // namespace LibraryTestSupport
