/*
 * Binds the shared collection sheet to the playlist action set and registers its own view name.
 * The inherited model does the rest, and widget() passes the listing and both callbacks to the
 * inherited widgetNamed().
 */
#include "components/shared/dropups/media_action_dropups/playlist_actions_dropup_model.h"

#include "components/shared/dropups/media_action_dropups/media_action_sets.h"

PlaylistActionsDropupModel::PlaylistActionsDropupModel(QObject *parent)
    : CollectionActionsDropupModel(MediaActionSets::Collection::Playlist, parent)
{
}

QString PlaylistActionsDropupModel::view() { return QStringLiteral("PlaylistActionsDropupWidget"); }

DropupWidget PlaylistActionsDropupModel::widget(const QJsonObject &listing, const QVariant &likedCallback,
                                                const QVariant &deletedCallback)
{
    return widgetNamed(view(), listing, likedCallback, deletedCallback);
}
