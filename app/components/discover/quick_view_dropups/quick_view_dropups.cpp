/*
 * Registers the five quick view sheets in the shared view registry, taking each name from the
 * model's static view() so that the registered string and the model's own cannot drift apart.
 */
#include "components/discover/quick_view_dropups/quick_view_dropups.h"

#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_drop_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_song_view_dropup_model.h"
#include "ff/nav/view_registry.h"

namespace QuickViewDropups {

// A further sheet needs its model's view() in this list. The name is passed twice, as the
// registered name and as the QML type.
void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    // Each sheet's view is the QML type of its own name.
    for (const QString &name : {SingleSongViewDropupModel::view(), SingleAlbumViewDropupModel::view(),
                                SinglePlaylistViewDropupModel::view(), SingleProfileViewDropupModel::view(),
                                SingleDropViewDropupModel::view()})
        views.registerView(name, name, QmlModule::kComponents);
}

} // namespace QuickViewDropups
