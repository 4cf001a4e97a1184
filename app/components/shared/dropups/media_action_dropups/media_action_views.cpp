/*
 * Connects the media sheets to the rest of the application at start. It registers a view for each
 * sheet model and fills the hook through which the shared API actions obtain the save-to-playlist
 * sheet. Both targets are process-wide objects, so the effect outlasts the call.
 */
#include "components/shared/dropups/media_action_dropups/media_action_views.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/inline_visual_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/playlist_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/report_song_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/song_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/save_to_playlist_options_dropup_model.h"
#include "components/shared/dropups/post_review_dropup/post_review_dropup_model.h"
#include "ff/nav/view_registry.h"

namespace MediaActionViews {

void install()
{
    // One string serves as both registry key and QML type name, so a renamed QML type needs its
    // model's view() changed with it. A new sheet of this family has to join the list below to be
    // registered here.
    ViewRegistry &views = ViewRegistry::instance();
    // Each sheet's view is the QML type of its own name.
    for (const QString &name : {SaveToPlaylistOptionsDropupModel::view(), ReportSongDropupModel::view(),
                                PostReviewDropupModel::view(), SongActionsDropupModel::view(),
                                AlbumActionsDropupModel::view(), PlaylistActionsDropupModel::view(),
                                ProfileActionsDropupModel::view(), VideoActionsDropupModel::view(),
                                CollectibleActionsDropupModel::view()})
        views.registerView(name, name, QmlModule::kComponents);

    // The assignment replaces whatever the hook held before. The lambda captures nothing and so
    // can be called long after install() returns; its spelled-out return type wraps the widget in
    // the optional.
    GlobalAPIActionHooks::instance().saveToPlaylistOptionsDropupWidget =
        [](const SaveToPlaylistRequest &request) -> std::optional<DropupWidget> {
        return SaveToPlaylistOptionsDropupModel::widget(request);
    };
}

} // namespace MediaActionViews
