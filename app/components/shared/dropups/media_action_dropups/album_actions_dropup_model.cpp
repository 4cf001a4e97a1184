/*
 * Names the album's sheet and ties the shared collection model to the album's set of actions.
 * Rows, callbacks and action handling come from the base classes.
 */
#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"

AlbumActionsDropupModel::AlbumActionsDropupModel(QObject *parent)
    : CollectionActionsDropupModel(MediaActionSets::Collection::Album, parent)
{
}

QString AlbumActionsDropupModel::view() { return QStringLiteral("AlbumActionsDropupWidget"); }

DropupWidget AlbumActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                             const QVariant &deletedCallback)
{
    return widgetNamed(view(), listing, likedCallback, deletedCallback);
}
