#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/utils/dropup_utils.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"

using namespace MediaSheet;

SinglePlaylistViewDropupModel::SinglePlaylistViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    watchPlayer();
}

QString SinglePlaylistViewDropupModel::view() { return QStringLiteral("SinglePlaylistViewDropupWidget"); }

DropupWidget SinglePlaylistViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed}});
}

QString SinglePlaylistViewDropupModel::subtitle() const
{
    return text(entity(), QStringLiteral("playlist_creator_name"));
}

QString SinglePlaylistViewDropupModel::subtitleProfileKeyword() const
{
    // The platform spells the key so.
    return text(entity(), QStringLiteral("playlist_creater_keyword"));
}

void SinglePlaylistViewDropupModel::tapCover()
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (!id.isUndefined() && !id.isNull())
        pushRoute(QStringLiteral("PlaylistViewScreen"), {{QStringLiteral("playlistId"), QVariant::fromValue(id)}});
}

void SinglePlaylistViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(listing(), QStringLiteral("image"))));
    m_liked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> SinglePlaylistViewDropupModel::buildRows() const
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    const bool own = isTrue(entity(), QStringLiteral("is_own_playlist"));
    QList<MediaActionRow> rows;
    if (isTrue(entity(), QStringLiteral("has_music"))) {
        const bool playing = MediaPlayerBridge::isPlayingEntity(QStringLiteral("playlist"), id);
        rows.append({QStringLiteral("play"), QStringLiteral("Play playlist"),
                     playing ? QStringLiteral("ri-pause-fill") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (m_liked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" playlist"),
                 m_liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    rows.append({QStringLiteral("reviews"), own ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    // Only ever an add: the playlist is queued as one item.
    rows.append({QStringLiteral("playQueue"), QStringLiteral("Add to play queue"), QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    if (own)
        rows.append({QStringLiteral("delete"), QStringLiteral("Delete playlist"), QStringLiteral("ri-close-line")});
    return rows;
}

QCoro::Task<void> SinglePlaylistViewDropupModel::runAction(QString key)
{
    QPointer<SinglePlaylistViewDropupModel> self(this);
    const QJsonValue id = entity().value(QLatin1String("id"));
    if (key == QLatin1String("play")) {
        co_await playEntity(QStringLiteral("playlist"));
    } else if (key == QLatin1String("like")) {
        const std::optional<bool> liked = co_await likeEntity(m_liked, QStringLiteral("playlist"));
        if (liked && self && self->mounted()) {
            self->m_liked = *liked;
            self->refresh();
        }
    } else if (key == QLatin1String("reviews")) {
        openReviews(QStringLiteral("playlist"), id, entity(), listing());
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
        co_await GlobalAPIActions::addItemToPlayQueue(context, id, entity(), text(entity(), QStringLiteral("type")),
                                                      listing());
    } else if (key == QLatin1String("share")) {
        co_await shareEntity(QStringLiteral("playlist"),
                             title() + QLatin1Char(' ') + text(listing(), QStringLiteral("subtitle")),
                             text(listing(), QStringLiteral("playlisturl")));
    } else if (key == QLatin1String("delete")) {
        // The delete sheet confirms, deletes and toasts; the quick view stays as it is.
        co_await DropupUtils::showDropup(PlaylistDeleteDropupModel::widget(id, QVariant()), FFModel::view(),
                                         0.5 * windowHeight());
    }
}
