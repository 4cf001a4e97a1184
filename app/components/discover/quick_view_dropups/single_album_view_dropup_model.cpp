/*
 * Feeds the quick view of one album. widget() packs the listing and two callbacks under the keys
 * of the named view, and the constructor picks the album set of rows. Row taps reach runAction(),
 * which hands the shared collection action both callbacks: one for likes, one for deletion.
 */
#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"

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
    // A callback the caller leaves out still gets its key, holding an invalid QVariant.
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed},
                                        {QStringLiteral("deletedCallback"), deleted}});
}

std::optional<bool> SingleAlbumViewDropupModel::collectionQueued() const { return entitySongsQueued(); }

// One toggle serves both directions, so it adds or removes by the queue state of the songs.
QCoro::Task<void> SingleAlbumViewDropupModel::queueCollection() { co_await toggleEntityInPlayQueue(); }

QCoro::Task<void> SingleAlbumViewDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = actionPerformed(), .onDeleted = m_deleted};
    co_await runCollectionAction(key, hooks);
}
