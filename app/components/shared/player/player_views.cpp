/*
 * Enters the players' side sheets and dropups in the ViewRegistry so that they can be opened by
 * name. Each one is registered with a single string in both places, taken from its model class, so
 * code that opens a view through the same constant or view() function stays in step with the
 * registration.
 */
#include "components/shared/player/player_views.h"

#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/desktop_full_screen_player_model.h"
#include "components/shared/player/player_actions_dropup_model.h"
#include "components/shared/player/save_play_queue_as_playlist_dropup_model.h"
#include "components/shared/player/wallet_side_sheet_model.h"
#include "ff/nav/view_registry.h"

namespace PlayerViews {

void install()
{
    // Must have run before a player asks for one of these names.
    ViewRegistry::instance().registerView(DesktopBottomPlayerModel::kPlayQueueSideSheet,
                                          DesktopBottomPlayerModel::kPlayQueueSideSheet, QmlModule::kComponents);
    ViewRegistry::instance().registerView(SavePlayQueueAsPlaylistDropupModel::view(),
                                          SavePlayQueueAsPlaylistDropupModel::view(), QmlModule::kComponents);
    // The sheets the players open by name; the shell uses the players themselves as types.
    for (const QString &name : {MobileFullScreenPlayerDropupModel::view(), PlayerActionsDropupModel::view(),
                                WalletSideSheetModel::view()})
        ViewRegistry::instance().registerView(name, name, QmlModule::kComponents);
}

} // namespace PlayerViews
