#pragma once
// The platform's minting routes as the local platforms serve them: the
// create-drop form (its drop and tier fields checked as the platform does,
// with drop_errors and nft_errors for a refused form; an accepted one
// becomes a drop of the catalogue that the drop routes then serve), locked
// files stored by content id, and the profile's online songs.
//
// The video thumbnail service, an outside host in the real system, is served
// here too: a POST of the form field `s3_url` (a stored video's address)
// makes a picture for that video and answers 200; an address missing or not
// of a video is refused with 400 and a `message`. The picture is kept by the
// video's address, and a drop made from a visual "<video>?v" gets it as the
// visual's `thumbnail_url`.
//
// Refusals worth showing: a drop whose end is not after its start
// ("drop_errors"), a tier without a name, symbol, supply or visual, or with a
// supply above 10,000 ("nft_errors", one map per tier).

#include "support/drop_routes.h"
#include "support/fake_platform.h"

#include <QJsonArray>
#include <functional>

namespace MintingRoutes {

inline const QString kCreateDrop = QStringLiteral("/api/v1/nft/create-nft-drop");
inline const QString kUploadToStorage = QStringLiteral("/api/v1/nft/upload-to-nft-storage");
inline const QString kOnlineSongs = QStringLiteral("/api/v1/profile/all-online-profile-songs");
inline const QString kVideoThumbnails = QStringLiteral("/video-thumbnails/make");
inline const QString kVideoThumbnailFiles = QStringLiteral("/video-thumbnails/files/");

// `songsOf`: the songs ({id, title, path}) of a profile keyword.
void installAll(FakePlatform &platform, DropCatalogue catalogue,
                std::function<QJsonArray(const QString &keyword)> songsOf);

} // namespace MintingRoutes
