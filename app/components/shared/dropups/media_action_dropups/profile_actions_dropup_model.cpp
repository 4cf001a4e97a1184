#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"

#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

ProfileActionsDropupModel::ProfileActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString ProfileActionsDropupModel::view() { return QStringLiteral("ProfileActionsDropupWidget"); }

DropupWidget ProfileActionsDropupModel::widget(const QJsonObject &listing, const QVariant &refreshCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("refreshCallback"), refreshCallback}});
}

QString ProfileActionsDropupModel::subtitle() const
{
    QString line = Formatters::capitalizeString(text(entity(), QStringLiteral("account_type")));
    const QString place = text(entity().value(QLatin1String("location")).toObject(), QStringLiteral("name"));
    if (!place.isEmpty())
        line += QStringLiteral(" \u00B7 ") + place;
    return line;
}

void ProfileActionsDropupModel::tapTitle()
{
    openProfile(text(entity(), QStringLiteral("keyword")), listing());
}

void ProfileActionsDropupModel::deriveState()
{
    const QString image = text(listing(), QStringLiteral("image"));
    setVisualUrl(image.isEmpty() ? QString() : Formatters::imagePathToURL(image));
    m_isLiked = isTrue(entity(), QStringLiteral("fand"));
}

QList<MediaActionRow> ProfileActionsDropupModel::buildRows() const
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    QList<MediaActionRow> rows;
    if (isTrue(entity(), QStringLiteral("has_music"))) {
        const bool playing = MediaPlayerBridge::isPlayingEntity(QStringLiteral("profile"), id);
        rows.append({QStringLiteral("play"), QStringLiteral("Play"),
                     playing ? QStringLiteral("ri-pause-fill") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (m_isLiked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" profile"),
                 m_isLiked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    rows.append({QStringLiteral("reviews"), isTrue(listing(), QStringLiteral("own")) ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    const bool queued = entitySongsQueued();
    rows.append({QStringLiteral("playQueue"), queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                 queued ? QStringLiteral("ri-indeterminate-circle-line") : QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    return rows;
}

QCoro::Task<void> ProfileActionsDropupModel::runAction(QString key)
{
    QPointer<ProfileActionsDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        if (MediaPlayerBridge::isCurrentEntity(QStringLiteral("profile"), id)) {
            co_await MediaPlayerBridge::playOrPauseSong();
        } else if (canPlayPage()) {
            co_await playPage();
        } else {
            co_await MediaPlayerBridge::playItem(id, listing(), QStringLiteral("profile"));
            if (self && self->mounted())
                self->closeSheet();
        }
    } else if (key == QLatin1String("like")) {
        const QVariant refreshOpener = m_refresh;
        QPointer<QObject> context(FFModel::view());
        const std::optional<bool> liked = co_await sendLike(m_isLiked);
        if (!liked)
            co_return;
        if (self && self->mounted()) {
            self->m_isLiked = *liked;
            self->refresh();
        }
        if (context)
            co_await DropupActions::awaitCallback(context, refreshOpener);
        logLikeAction(QStringLiteral("profile"));
    } else if (key == QLatin1String("reviews")) {
        openReviews(QStringLiteral("profile"), id, entity(), listing());
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("profile"), title(), text(listing(), QStringLiteral("profileurl")), false);
    }
}
