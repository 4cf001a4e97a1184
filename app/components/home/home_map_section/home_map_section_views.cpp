/*
 * Maps the view name HomeMapSectionWidget to the QML type of the same name in the components
 * module.
 */
#include "components/home/home_map_section/home_map_section_views.h"

#include "ff/nav/view_registry.h"

namespace HomeMapSectionViews {

void install()
{
    ViewRegistry::instance().registerView(QStringLiteral("HomeMapSectionWidget"),
                                          QStringLiteral("HomeMapSectionWidget"), QmlModule::kComponents);
}

} // namespace HomeMapSectionViews
