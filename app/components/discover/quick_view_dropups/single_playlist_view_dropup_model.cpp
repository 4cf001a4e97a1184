/*
 * Feeds the quick view of one playlist. The constructor picks the playlist set of rows, widget()
 * packs the listing and the callback for the named view, and runAction() passes that callback to
 * the shared collection action as its like hook.
 */
#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"

SinglePlaylistViewDropupModel::SinglePlaylistViewDropupModel(QObject *parent) : QuickViewDropupModel(parent)
{
    showCollection(MediaActionSets::Collection::Playlist);
}

QString SinglePlaylistViewDropupModel::view() { return QStringLiteral("SinglePlaylistViewDropupWidget"); }

DropupWidget SinglePlaylistViewDropupModel::widget(const QJsonObject &listing, const QVariant &actionPerformed)
{
    return DropupWidget::named(view(), {{QStringLiteral("listingJSON"), listing.toVariantMap()},
                                        {QStringLiteral("actionPerformedCallback"), actionPerformed}});
}

void SinglePlaylistViewDropupModel::tapCover()
{
    const QJsonValue id = entityId();
    // Qt tells an absent value (undefined) from a JSON null, so both are tested; with either one
    // the tap does nothing.
    if (!id.isUndefined() && !id.isNull())
        NavRequest::playlist(id).push();
}

QCoro::Task<void> SinglePlaylistViewDropupModel::runAction(QString key)
{
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const CollectionHooks hooks{.onLiked = actionPerformed()};
    co_await runCollectionAction(key, hooks);
}
