#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/actions/api/global_api_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

SingleAlbumViewDropupModel::SingleAlbumViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    showCollection(MediaActionSets::Collection::Album);
}

QString SingleAlbumViewDropupModel::view() { return QStringLiteral("SingleAlbumViewDropupWidget"); }

DropupWidget SingleAlbumViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed,
                                                const QVariant &deleted)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed},
                                        {QStringLiteral("deletedCallback"), deleted}});
}

std::optional<bool> SingleAlbumViewDropupModel::collectionQueued() const
{
    const QJsonArray ids = entitySongIds().toArray();
    return !ids.isEmpty() && MediaPlayerBridge::areAllSongsInPlayQueue(ids);
}

QCoro::Task<void> SingleAlbumViewDropupModel::queueCollection()
{
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    const QJsonValue songIds = entitySongIds();
    if (songIds.isArray() && songIds.toArray().isEmpty()) {
        // Nothing to queue or unqueue: no request, and no "Success".
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("This album has no songs yet"));
    } else if (collectionQueued().value_or(false)) {
        co_await GlobalAPIActions::removeSongsFromPlayQueue(context, songIds.toArray());
    } else {
        co_await GlobalAPIActions::addItemToPlayQueue(context, entityId(), entity(), entityType(), listing());
    }
}

QCoro::Task<void> SingleAlbumViewDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = actionPerformed(), .onDeleted = m_deleted};
    co_await runCollectionAction(key, hooks);
}
