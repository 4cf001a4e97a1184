/*
 * Ties the route name PlayQueueScreen to its QML widget and module in the ViewRegistry, so the
 * page can be found by name.
 */
#include "pages/play_queue_screen/play_queue_pages.h"

#include "ff/nav/view_registry.h"

namespace PlayQueuePages {

void install()
{
    ViewRegistry::instance().registerView(QStringLiteral("PlayQueueScreen"), QStringLiteral("PlayQueueScreenWidget"),
                                          QmlModule::kPagesPlayQueueScreen);
}

} // namespace PlayQueuePages
