#include "components/shared/dropups/media_action_dropups/playlist_actions_dropup_model.h"

#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"

using namespace MediaSheet;

PlaylistActionsDropupModel::PlaylistActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString PlaylistActionsDropupModel::view() { return QStringLiteral("PlaylistActionsDropupWidget"); }

DropupWidget PlaylistActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                                const QVariant &deletedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("likedCallback"), likedCallback},
                                        {QStringLiteral("deletedCallback"), deletedCallback}});
}

QString PlaylistActionsDropupModel::subtitle() const
{
    return text(entity(), QStringLiteral("playlist_creator_name"));
}

QString PlaylistActionsDropupModel::subtitleProfileKeyword() const
{
    return text(entity(), QStringLiteral("playlist_creater_keyword"));
}

void PlaylistActionsDropupModel::deriveState()
{
    const QString cover = text(listing(), QStringLiteral("image"));
    setVisualUrl(cover.isEmpty() ? QString() : Formatters::imagePathToURL(cover));
    m_isLiked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> PlaylistActionsDropupModel::buildRows() const
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    const bool own = isTrue(entity(), QStringLiteral("is_own_playlist"));
    QList<MediaActionRow> rows;
    if (isTrue(entity(), QStringLiteral("has_music"))) {
        const bool playing = MediaPlayerBridge::isPlayingEntity(QStringLiteral("playlist"), id);
        rows.append({QStringLiteral("play"), QStringLiteral("Play playlist"),
                     playing ? QStringLiteral("ri-pause-fill") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (m_isLiked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" playlist"),
                 m_isLiked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    rows.append({QStringLiteral("reviews"), own ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    const bool queued = entitySongsQueued();
    rows.append({QStringLiteral("playQueue"), queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                 queued ? QStringLiteral("ri-indeterminate-circle-line") : QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    if (own)
        rows.append({QStringLiteral("delete"), QStringLiteral("Delete playlist"), QStringLiteral("ri-close-line")});
    return rows;
}

QCoro::Task<void> PlaylistActionsDropupModel::runAction(QString key)
{
    QPointer<PlaylistActionsDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        if (MediaPlayerBridge::isCurrentEntity(QStringLiteral("playlist"), id)) {
            co_await MediaPlayerBridge::playOrPauseSong();
        } else if (canPlayPage()) {
            co_await playPage();
        } else {
            co_await MediaPlayerBridge::playItem(id, listing(), QStringLiteral("playlist"));
            if (self && self->mounted())
                self->closeSheet();
        }
    } else if (key == QLatin1String("like")) {
        const QVariant onLiked = m_liked;
        QPointer<QObject> context(FFModel::view());
        const std::optional<bool> liked = co_await sendLike(m_isLiked);
        if (!liked)
            co_return;
        if (self && self->mounted()) {
            self->m_isLiked = *liked;
            self->refresh();
        }
        if (context)
            DropupActions::awaitCallback(context, onLiked); // started, not awaited
        logLikeAction(QStringLiteral("playlist"));
    } else if (key == QLatin1String("reviews")) {
        openReviews(QStringLiteral("playlist"), id, entity(), listing());
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("playlist"), title() + QLatin1Char(' ') + text(listing(), QStringLiteral("subtitle")),
                       text(listing(), QStringLiteral("playlisturl")), false);
    } else if (key == QLatin1String("delete")) {
        // The delete sheet tells the opener (awaited) before it closes with "deleted".
        const QVariant onDeleted = m_deleted;
        QPointer<QObject> context(FFModel::view());
        const QVariant tellOpener = DropupCallback::wrap(
            [context, onDeleted]() -> QCoro::Task<void> {
                if (context)
                    co_await DropupActions::awaitCallback(context, onDeleted);
            },
            this);
        const QVariant result = co_await DropupUtils::showDropup(PlaylistDeleteDropupModel::widget(id, tellOpener),
                                                                 FFModel::view(), 0.5 * windowHeight());
        // A deleted playlist has nothing left to act on.
        if (result.toString() == PlaylistDeleteDropupModel::deletedResult() && self && self->mounted())
            self->closeSheet();
    }
}
