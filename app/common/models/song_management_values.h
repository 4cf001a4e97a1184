#pragma once
// A song's management data as typed values, read once from the platform's
// replies: one listen of the listen history (its worth as PLIM Money), one
// user of the song's revenue splits and one collaboration request, with the
// checks a typed amount or percentage goes through before anything is sent.

#include "common/utils/money.h"

#include <QDateTime>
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
enum class SplitCheck { Ok, Empty, NotANumber, BelowZero, AboveHundred };
SplitCheck checkSplitPercentage(const QString &trimmed);
} // namespace SongManagementValues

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

    // The dollar value at `plimPrice` dollars per PLIM, in cents; none
    // without a worth or a price.
    std::optional<Money> dollarValue(const std::optional<Money> &plimPrice) const;

    static SongListen fromJson(const QJsonObject &map);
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
