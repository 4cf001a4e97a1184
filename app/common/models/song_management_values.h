#pragma once
// A song's management data as typed values, read once from the platform's
// replies: one listen of the listen history (its worth as PLIM Money), one
// user of the song's revenue splits and one collaboration request, with the
// checks a typed amount or percentage goes through before anything is sent.

#include "common/models/media_values.h"
#include "common/utils/money.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SongManagementValues {
// The longest leading part of `text` made of digits with at most one ".":
// signs, letters and a second point cannot be typed into an amount.
QString keepDecimalPrefix(const QString &text);

// A revenue split as typed, before it is sent.
enum class SplitCheck { Ok, Empty, NotANumber, BelowZero };
SplitCheck checkSplitPercentage(const QString &trimmed);

// The genre names an autocomplete reply offers, each once, in order.
QStringList genreNamesOfReply(const QJsonObject &reply);
} // namespace SongManagementValues

// A song reply: the song's listing as it came (it is handed on) and its
// entity, read.
struct SongReply {
    QJsonObject listing;
    QJsonObject entity;
    Song song;

    // None when the reply holds no song or an empty one.
    static std::optional<SongReply> fromJson(const QJsonObject &reply);
};

// A song's metadata as the platform answers its read and every save. A
// field's value reads as the text it shows: a number as its digits, a
// boolean as "true" or "false", anything else as "".
struct SongMetadata {
    struct Credit {
        QString key;
        QString value;
        bool operator==(const Credit &) const = default;
    };
    // The song's property fields, by their keys in the reply.
    QHash<QString, QString> properties;
    // The first credits entry's fields, by their keys in the reply.
    QHash<QString, QString> credits;
    // Each list keeps every element in its place, since a removal names a
    // position: an element that is no name reads as "".
    QStringList artists;
    QStringList pendingArtists;
    QList<Credit> additionalCredits;

    // The song's genres as typed, comma separated; "" when there are none.
    QString genres() const { return properties.value(QStringLiteral("genres")); }

    static SongMetadata fromJson(const QJsonObject &map);
};

// A song's promotion figures, as its entity carries them: counts as whole
// numbers, PLIM amounts in units; none where the entity sends none.
struct SongPromotionStats {
    QString id;
    QString title;
    // "paid", "free" or "promoted" as sent; empty when absent.
    QString firstStreamOptions;
    std::optional<bool> userHasWallet;
    std::optional<Money> walletBalance;
    std::optional<Money> totalPromotionBudget;
    std::optional<Money> plimSpentPromotingSong;
    std::optional<qint64> totalStreams;
    std::optional<qint64> totalPaidStreams;
    std::optional<qint64> totalFreeStreams;
    std::optional<qint64> totalPromotedStreams;
    std::optional<qint64> organicStreamsTime;
    std::optional<qint64> paidStreamsTime;
    std::optional<qint64> freeFirstStreamsTime;
    std::optional<qint64> promotedFirstStreamsTime;

    // From a song's entity map.
    static SongPromotionStats fromJson(const QJsonObject &entity);
};

// A song's proof-of-rights documents, as its entity holds them in the JSON
// text of "supporting_documents": the records as they came, since the whole
// list goes back with every change; none listed when the text reads as no list.
struct SongSupportingDocuments {
    QString songId;
    QJsonArray documents;

    // From a song's listing.
    static SongSupportingDocuments fromListing(const QJsonObject &listing);
    // A record's "documentName"; "" when it has none.
    static QString nameOf(const QJsonObject &document);
};

// A person the song's artist search found.
struct SongPersonMatch {
    QString id;
    QString name;
    // The image's path on the platform, as sent.
    QString imagePath;

    // The reply's people in the order found.
    static QList<SongPersonMatch> listOfReply(const QJsonObject &reply);
    // The users a search for a song's splits found, in order.
    static QList<SongPersonMatch> splitUsersOfReply(const QJsonObject &reply);
};

struct SongListen {
    QString userName;
    QString userPhotoPath;
    QString userKeyword;
    // "paid", "free" or "promoted" as sent; empty when absent.
    QString firstStreamOption;
    std::optional<qint64> seconds;
    // The listen's worth in PLIM; none when absent or unreadable.
    std::optional<Money> totalValue;
    QStringList transferTxIds;
    std::optional<QDateTime> timestamp;
    // Listens carry no id of their own: the listener, the time and the worth
    // as sent tell one apart. Empty without a listener or a time, and an
    // empty identity is never taken for a duplicate.
    QString identity;

    // The dollar value at `plimPrice` dollars per PLIM, in cents; none
    // without a worth or a price.
    std::optional<Money> dollarValue(const std::optional<Money> &plimPrice) const;

    static SongListen fromJson(const QJsonObject &map);
};

// A page of a song's listens, as they came: the list pages them.
struct SongListensPage {
    QJsonArray listens;

    static SongListensPage fromJson(const QJsonObject &reply);
};

struct CustomSplitUser {
    // The profile's id as text: the one identity of a row.
    QString profileId;
    QString name;
    QString image;
    QString keyword;
    // The percentage in its text form as received.
    QString revenueSplit;
    bool isOwner = false;
    QString createdDate;

    static CustomSplitUser fromJson(const QJsonObject &map);
    static QList<CustomSplitUser> listFromJson(const QJsonValue &list);
    // The splits of a song's splits reply.
    static QList<CustomSplitUser> listOfReply(const QJsonObject &reply);
};

// A request to the signed-in user to be named on another artist's song.
struct SongCollaboration {
    // Sent back exactly as received with every action.
    QJsonValue songMetaDataId;
    QJsonValue viewId;
    QString songTitle;
    QString songArtwork;
    // The platform's web addresses of the song and the requestor; none when absent.
    std::optional<QString> songUrl;
    QString artistName;
    QString artistImage;
    std::optional<QString> artistUrl;

    // One request's identity, whatever its place in a list: both ids.
    QString key() const;

    bool operator==(const SongCollaboration &) const = default;

    static SongCollaboration fromJson(const QJsonObject &map);
    // The list's objects in the order received; other elements skipped.
    static QList<SongCollaboration> listFromJson(const QJsonValue &list);
};
