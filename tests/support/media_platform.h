#pragma once
// The local platform of the media tests: the media routes (media_routes.h)
// over a small catalogue kept in memory, with three users. A request acts
// as the user whose id is the "sub" of its bearer token, so a test signs in
// as a listener or an owner with storeTokens(validJwt(MediaPlatform::kLena), ...).
//
//   omar-artist  (profile 302): songs 901 "Morning Tide", 902 "Quiet Hours"
//                (private), album 951 "Tides", playlist 963, video 971
//   lena-listener (profile 301): playlists 961 "Road trip" and 962 "Focus"
//   rita-reviewer (profile 303): song 903 "Paper Boats"
//   two of Omar's collectible drops: "gold-tide" (live, an image and a
//   video) and "low-tide" (on sale, a video only)
// and a few reviews of Omar's music.

#include "support/media_routes.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

class MediaPlatform {
public:
    // User ids, the "sub" of their tokens.
    static inline const QByteArray kLena = "11";
    static inline const QByteArray kOmar = "12";
    static inline const QByteArray kRita = "13";
    static constexpr qint64 kLenaProfile = 301;
    static constexpr qint64 kOmarProfile = 302;
    static constexpr qint64 kRitaProfile = 303;

    MediaPlatform() { reset(); }

    // The seeded catalogue again.
    void reset();
    // Serves every media route on `platform`, and the catalogue's pictures
    // and videos under "/media/" (a small PNG, JPEG or SVG, and a moment of
    // silence for ".mp4", by extension).
    void install(FakePlatform &platform);

    MediaCatalogue catalogue();
    QJsonArray list(const QString &name) const { return m_values.value(name).toArray(); }
    void setList(const QString &name, const QJsonArray &items) { m_values.insert(name, items); }
    QJsonObject object(const QString &name) const { return m_values.value(name).toObject(); }

    // `count` reviews of one entity by Rita and Lena, newest last, stars 1 to 5 in turn.
    void addReviews(const QString &model, qint64 id, int count);

    // Listings as the platform lists them to `viewerKeyword`.
    QJsonObject song(qint64 id, const QString &viewerKeyword);
    QJsonObject album(qint64 id, const QString &viewerKeyword);
    QJsonObject playlist(qint64 id, const QString &viewerKeyword);
    QJsonObject profile(qint64 profileId, const QString &viewerKeyword);
    QJsonObject video(qint64 id, const QString &viewerKeyword);
    QJsonObject drop(const QString &slug);

private:
    QHash<QString, QJsonValue> m_values;
};
