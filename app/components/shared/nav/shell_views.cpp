/*
 * Maps the route table's shell view name to the QML type ScaffoldWithNavigationBar of the
 * components module.
 */
#include "components/shared/nav/shell_views.h"

#include "ff/nav/route_table.h"
#include "ff/nav/view_registry.h"

namespace ShellViews {

void install()
{
    ViewRegistry::instance().registerView(RouteTable::kShellView, QStringLiteral("ScaffoldWithNavigationBar"),
                                          QmlModule::kComponents);
}

} // namespace ShellViews
