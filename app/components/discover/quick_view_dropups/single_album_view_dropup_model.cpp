#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/actions/api/global_api_actions.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

using namespace MediaSheet;

SingleAlbumViewDropupModel::SingleAlbumViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    watchPlayer();
}

QString SingleAlbumViewDropupModel::view() { return QStringLiteral("SingleAlbumViewDropupWidget"); }

DropupWidget SingleAlbumViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed,
                                                const QVariant &deleted)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed},
                                        {QStringLiteral("deletedCallback"), deleted}});
}

void SingleAlbumViewDropupModel::deriveState()
{
    setVisualUrl(mediaAddress(text(entity(), QStringLiteral("full_cover"))));
    m_liked = isTrue(entity(), QStringLiteral("fanned"));
}

bool SingleAlbumViewDropupModel::fullyQueued() const
{
    const QJsonArray ids = entity().value(QLatin1String("song_ids")).toArray();
    return !ids.isEmpty() && MediaPlayerBridge::areAllSongsInPlayQueue(ids);
}

QList<MediaActionRow> SingleAlbumViewDropupModel::buildRows() const
{
    return MediaActionSets::collectionRows(
        MediaActionSets::Collection::Album, entity(),
        {.liked = m_liked, .own = isTrue(entity(), QStringLiteral("is_own_album")), .queued = fullyQueued()});
}

QCoro::Task<void> SingleAlbumViewDropupModel::runAction(QString key)
{
    const QJsonValue id = entity().value(QLatin1String("id"));
    const QVariant onLiked = actionPerformed();
    // Named, and awaited outside the condition: this compiler mishandles temporaries there.
    const QString type = QStringLiteral("album");
    const bool shared = co_await runCollectionAction(key, type, &m_liked, onLiked);
    if (shared)
        co_return;
    if (key == QLatin1String("playQueue")) {
        QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
        const QJsonValue songIds = entity().value(QLatin1String("song_ids"));
        if (songIds.isArray() && songIds.toArray().isEmpty()) {
            // Nothing to queue or unqueue: no request, and no "Success".
            SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("This album has no songs yet"));
        } else if (fullyQueued()) {
            co_await GlobalAPIActions::removeSongsFromPlayQueue(context, songIds.toArray());
        } else {
            co_await GlobalAPIActions::addItemToPlayQueue(context, id, entity(), text(entity(), QStringLiteral("type")),
                                                          listing());
        }
    } else if (key == QLatin1String("share")) {
        co_await shareEntity(QStringLiteral("album"), title() + QLatin1Char(' ') + subtitle(),
                             text(entity(), QStringLiteral("absolute_url")));
    } else if (key == QLatin1String("delete")) {
        co_await confirmDelete(QStringLiteral("Delete Album?"), QStringLiteral("Delete Album"), MusicEndpoints::album(),
                               m_deleted);
    }
}
