#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"

#include <QUrl>

using namespace MediaSheet;

AlbumActionsDropupModel::AlbumActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    watchPlayer();
}

QString AlbumActionsDropupModel::view() { return QStringLiteral("AlbumActionsDropupWidget"); }

DropupWidget AlbumActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                             const QVariant &deletedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("listing"), listing.toVariantMap()},
                                        {QStringLiteral("likedCallback"), likedCallback},
                                        {QStringLiteral("deletedCallback"), deletedCallback}});
}

void AlbumActionsDropupModel::deriveState()
{
    const QString cover = text(entity(), QStringLiteral("full_cover"));
    setVisualUrl(cover.isEmpty() ? QString() : Formatters::imagePathToURL(cover));
    m_isLiked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> AlbumActionsDropupModel::buildRows() const
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    const bool own = isTrue(entity(), QStringLiteral("is_own_album"));
    QList<MediaActionRow> rows;
    if (isTrue(entity(), QStringLiteral("has_music"))) {
        const bool playing = MediaPlayerBridge::isPlayingEntity(QStringLiteral("album"), id);
        rows.append({QStringLiteral("play"), QStringLiteral("Play album"),
                     playing ? QStringLiteral("ri-pause-fill") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (m_isLiked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" album"),
                 m_isLiked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    rows.append({QStringLiteral("reviews"), own ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    const bool queued = entitySongsQueued();
    rows.append({QStringLiteral("playQueue"), queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                 queued ? QStringLiteral("ri-indeterminate-circle-line") : QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    if (own)
        rows.append({QStringLiteral("delete"), QStringLiteral("Delete album"), QStringLiteral("ri-close-line")});
    return rows;
}

QCoro::Task<void> AlbumActionsDropupModel::runAction(QString key)
{
    QPointer<AlbumActionsDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        if (MediaPlayerBridge::isCurrentEntity(QStringLiteral("album"), id)) {
            co_await MediaPlayerBridge::playOrPauseSong();
        } else if (canPlayPage()) {
            co_await playPage();
        } else {
            co_await MediaPlayerBridge::playItem(id, listing(), QStringLiteral("album"));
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
        logLikeAction(QStringLiteral("album"));
    } else if (key == QLatin1String("reviews")) {
        openReviews(QStringLiteral("album"), id, entity(), listing());
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleEntityInPlayQueue();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("album"), title() + QLatin1Char(' ') + subtitle(),
                       text(entity(), QStringLiteral("absolute_url")), false);
    } else if (key == QLatin1String("delete")) {
        const QVariant onConfirm = DropupCallback::wrap(
            [self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->deleteAlbum();
            },
            this);
        co_await confirm(QStringLiteral("Delete Album?"), QStringLiteral("Delete Album"), onConfirm);
    }
}

QCoro::Task<void> AlbumActionsDropupModel::deleteAlbum()
{
    HapticFeedback::instance().lightImpact();
    QPointer<AlbumActionsDropupModel> self(this);
    const QVariant onDeleted = m_deleted;
    QPointer<QObject> context(FFModel::view());
    QPointer<DropupRoute> route(sheet());
    const QString url = MusicEndpoints::album() + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(idText(entity().value(QLatin1String("id")))));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    if (!reply.success()) {
        if (self && self->mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    // The opener drops the album before the sheet goes.
    if (context)
        co_await DropupActions::awaitCallback(context, onDeleted);
    if (self && self->mounted())
        successToast(reply.message());
    DropupActions::close(route);
}
