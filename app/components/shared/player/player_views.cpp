#include "components/shared/player/player_views.h"

#include "components/shared/nav/shell_widget_slots.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/save_play_queue_as_playlist_dropup_model.h"
#include "ff/nav/view_registry.h"

namespace PlayerViews {

void install()
{
    ViewRegistry::instance().registerView(ShellWidgetSlots::kDesktopBottomPlayer,
                                          QStringLiteral("DesktopBottomPlayerWidget"), QmlModule::kComponents);
    ViewRegistry::instance().registerView(DesktopBottomPlayerModel::kPlayQueueSideSheet,
                                          DesktopBottomPlayerModel::kPlayQueueSideSheet, QmlModule::kComponents);
    ViewRegistry::instance().registerView(SavePlayQueueAsPlaylistDropupModel::view(),
                                          SavePlayQueueAsPlaylistDropupModel::view(), QmlModule::kComponents);
}

} // namespace PlayerViews
