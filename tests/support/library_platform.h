#pragma once
// The local platform of the listing and library tests: the library routes
// (library_routes.h) over a seeded catalogue. A request acts as the user
// whose id is the "sub" of its bearer token:
//
//   lena-lib (sub 21, profile 501): the own library of most tests: 25 saved
//       playlists (her own 601 "Road trip" with five songs, 602 "Focus"
//       private, and others'), 25 artists, 15 albums, 45 songs, 3 videos,
//       2 fans, 7 collectibles in wallet 0.0.5001
//   omar-artist (sub 22, profile 502): a public library opening on albums,
//       30 public playlists 610..639 and private 604
//   empty-eve (sub 23, profile 503): an empty library, no wallet
//   cara-collector (sub 24, profile 504): an empty library but 3 collectibles
//
// Tests shape replies through `shape` (delay, hold, refuse one request).

#include "support/library_routes.h"

#include <QByteArray>

#include <memory>

class LibraryPlatform {
public:
    static inline const QByteArray kLena = "21";
    static inline const QByteArray kOmar = "22";
    static inline const QByteArray kEve = "23";
    static inline const QByteArray kCara = "24";
    static inline const QString kLenaKeyword = QStringLiteral("lena-lib");
    static inline const QString kOmarKeyword = QStringLiteral("omar-artist");
    static inline const QString kEveKeyword = QStringLiteral("empty-eve");
    static inline const QString kCaraKeyword = QStringLiteral("cara-collector");

    LibraryPlatform();

    // The seeded catalogue again, without shaping.
    void reset();
    void install(FakePlatform &platform);
    LibraryCatalogue &catalogue() { return *m_catalogue; }

    // Every reply passes `shape` before it goes; none: as it is.
    void setShape(std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape)
    {
        m_catalogue->shape = std::move(shape);
    }

    // The viewer keyword of a user id ("sub").
    static QString keywordOf(const QByteArray &sub);

private:
    std::shared_ptr<LibraryCatalogue> m_catalogue;
};
