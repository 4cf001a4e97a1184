#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"

#include "common/utils/dropup_utils.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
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
        NavRequest::playlist(id).push();
}

void SinglePlaylistViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(listing(), QStringLiteral("image"))));
    m_liked = isTrue(entity(), QStringLiteral("fanned"));
}

QList<MediaActionRow> SinglePlaylistViewDropupModel::buildRows() const
{
    // Only ever an add: the playlist is queued as one item.
    return MediaActionSets::collectionRows(MediaActionSets::Collection::Playlist, entity(),
                                           {.liked = m_liked, .own = isTrue(entity(), QStringLiteral("is_own_playlist")), .queued = std::nullopt});
}

QCoro::Task<void> SinglePlaylistViewDropupModel::runAction(QString key)
{
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("playlist");
    const bool handled = co_await runQueuedAsOneAction(key, type, &m_liked);
    if (handled)
        co_return;
    if (key == QLatin1String("share")) {
        co_await shareEntity(QStringLiteral("playlist"),
                             title() + QLatin1Char(' ') + text(listing(), QStringLiteral("subtitle")),
                             text(listing(), QStringLiteral("playlisturl")));
    } else if (key == QLatin1String("delete")) {
        // The delete sheet confirms, deletes and toasts; the quick view stays as it is.
        const DropupWidget sheet = PlaylistDeleteDropupModel::widget(entity().value(QLatin1String("id")), QVariant());
        co_await DropupUtils::showDropup(sheet, FFModel::view(), 0.5 * windowHeight());
    }
}
