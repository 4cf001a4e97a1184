#include "common/models/song_management_values.h"

#include "common/models/json_fields.h"

#include <QJsonArray>
#include <QJsonValue>

namespace SongManagementValues {

QString keepDecimalPrefix(const QString &text)
{
    bool point = false;
    qsizetype end = 0;
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        break;
    }
    return text.left(end);
}

SplitCheck checkSplitPercentage(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return SplitCheck::Empty;
    // Read as typed, with a sign allowed so that another caller's negative
    // text is told apart from text that is no number at all.
    const std::optional<Money> value = Money::parse(trimmed, 6);
    if (!value || trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return SplitCheck::NotANumber;
    if (value->isNegative())
        return SplitCheck::BelowZero;
    if (value->compare(Money(100, 0)) > 0)
        return SplitCheck::AboveHundred;
    return SplitCheck::Ok;
}

} // namespace SongManagementValues

std::optional<Money> SongListen::dollarValue(const std::optional<Money> &plimPrice) const
{
    if (!totalValue || !plimPrice)
        return std::nullopt;
    return totalValue->valueAt(*plimPrice, 2);
}

SongListen SongListen::fromJson(const QJsonObject &map)
{
    SongListen listen;
    const QJsonObject user = JsonFields::object(map.value(QLatin1String("user"))).value_or(QJsonObject());
    listen.userName = JsonFields::textOr(user.value(QLatin1String("name")));
    listen.userPhotoPath = JsonFields::textOr(user.value(QLatin1String("sqr_path")));
    listen.userKeyword = JsonFields::textOr(user.value(QLatin1String("keyword")));
    listen.firstStreamOption = JsonFields::textOr(map.value(QLatin1String("first_stream_options")));
    const QJsonValue seconds = map.value(QLatin1String("seconds"));
    if (seconds.isDouble())
        listen.seconds = qint64(seconds.toDouble());
    else
        listen.seconds = JsonFields::whole(seconds);
    listen.totalValue = Money::fromUnitsJson(map.value(QLatin1String("total_value")), Money::kPlimDecimals);
    listen.transferTxIds = JsonFields::texts(map.value(QLatin1String("transfer_tx_ids"))).value_or(QStringList());
    listen.timestamp = JsonFields::epochSeconds(map.value(QLatin1String("timestamp")));
    return listen;
}

CustomSplitUser CustomSplitUser::fromJson(const QJsonObject &map)
{
    CustomSplitUser user;
    const QJsonObject profile = JsonFields::object(map.value(QLatin1String("profile"))).value_or(QJsonObject());
    user.profileId = JsonFields::id(profile.value(QLatin1String("id"))).value_or(QString());
    user.name = JsonFields::textOr(profile.value(QLatin1String("name")));
    user.image = JsonFields::textOr(profile.value(QLatin1String("image")));
    user.keyword = JsonFields::textOr(profile.value(QLatin1String("keyword")));
    const QJsonValue split = map.value(QLatin1String("revenue_split"));
    if (split.isString())
        user.revenueSplit = split.toString();
    else if (split.isDouble())
        user.revenueSplit = split.toVariant().toString();
    user.isOwner = map.value(QLatin1String("isOwner")) == QJsonValue(true);
    user.createdDate = JsonFields::textOr(map.value(QLatin1String("created_date")));
    return user;
}

QList<CustomSplitUser> CustomSplitUser::listFromJson(const QJsonValue &list)
{
    QList<CustomSplitUser> users;
    for (const QJsonValue &item : list.toArray()) {
        if (item.isObject())
            users << fromJson(item.toObject());
    }
    return users;
}

QString SongCollaboration::key() const
{
    return JsonFields::idText(songMetaDataId) + QLatin1Char('/') + JsonFields::idText(viewId);
}

SongCollaboration SongCollaboration::fromJson(const QJsonObject &map)
{
    SongCollaboration c;
    c.songMetaDataId = map.value(QLatin1String("song_meta_data_id"));
    c.viewId = map.value(QLatin1String("view_id"));
    c.songTitle = JsonFields::textOr(map.value(QLatin1String("song_title")));
    c.songArtwork = JsonFields::textOr(map.value(QLatin1String("song_artwork")));
    c.songUrl = JsonFields::text(map.value(QLatin1String("song_url")));
    c.artistName = JsonFields::textOr(map.value(QLatin1String("artist_name")));
    c.artistImage = JsonFields::textOr(map.value(QLatin1String("artist_img_path")));
    c.artistUrl = JsonFields::text(map.value(QLatin1String("artist_url")));
    return c;
}

QList<SongCollaboration> SongCollaboration::listFromJson(const QJsonValue &list)
{
    QList<SongCollaboration> items;
    for (const QJsonValue &item : list.toArray()) {
        if (item.isObject())
            items << fromJson(item.toObject());
    }
    return items;
}
