#pragma once
// A song owner's management routes as the platform serves them, shared by the
// tests and the demo: the song read with its stream option and metrics, the
// metadata with every change the client sends, the person search,
// collaborators, custom splits, the first stream option, the promotion
// budget, the listens paged by offset, the artist agreement and the
// collaboration requests addressed to a user (accept, reject, remove). State
// lives in memory for the life of the object.

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

class SongManagementRoutes {
public:
    // The signed-in user's keyword, or none to refuse the request.
    using Viewer = std::function<std::optional<QString>(const RecordedRequest &)>;
    // The listing object of a song as `viewer` sees it; empty when unknown.
    using Listing = std::function<QJsonObject(qint64 songId, const QString &viewer)>;

    // `seed`: {"people": [{id, name, img_path, keyword}], "songs": {"<id>": {
    // "first_stream_options", "metrics": {...}, "wallet_balance", "metadata",
    // "splits": [...], "listens": <count>}}, "collaborations": {"<keyword>":
    // [{song_meta_data_id, view_id, song_title, ..., "accepted": bool}]}}.
    SongManagementRoutes(FakePlatform &platform, const QJsonObject &seed, Listing listing,
                         Viewer viewer = nullptr);

    QJsonObject metadata(qint64 songId) const { return m_songs.value(songId).metadata; }
    QJsonArray splits(qint64 songId) const { return m_songs.value(songId).splits; }
    QString firstStreamOption(qint64 songId) const { return m_songs.value(songId).option; }
    // The song's artists in a new order, as another of the owner's devices may leave them.
    void setArtists(qint64 songId, const QJsonArray &artists);
    QJsonObject agreement(const QString &keyword) const { return m_agreements.value(keyword); }
    // The requests addressed to `keyword` as the own music read lists them:
    // {"accepted_collabos": [...], "pending_collabos": [...]}, in seed order.
    QJsonObject collaborationLists(const QString &keyword) const;
    // A generated listen of the song at `index` (newest first).
    static QJsonObject listen(const QJsonArray &people, qint64 songId, int index);

    // A song listing with its owner's stream options, promotion and wallet fields.
    QJsonObject withManagementFields(qint64 id, QJsonObject listing) const;

private:
    struct Song {
        QString option = QStringLiteral("paid");
        QJsonObject metrics;
        qint64 walletBalance = 0;
        qint64 budget = 0;
        QJsonObject metadata;
        QJsonArray splits;
        int listens = 0;
    };

    void registerRoutes(FakePlatform &platform);
    ScriptedReply saveMetadata(const RecordedRequest &request);
    ScriptedReply processCollaboration(const QString &viewer, const RecordedRequest &request);
    QJsonObject songReply(qint64 id, const QString &viewer) const;
    std::optional<QJsonObject> person(const QString &id) const;

    QJsonArray m_people;
    QHash<qint64, Song> m_songs;
    QHash<QString, QJsonObject> m_agreements;
    // By keyword, each request with its "accepted" flag.
    QHash<QString, QJsonArray> m_collaborations;
    Listing m_listing;
    Viewer m_viewer;
};
