/*
 * Ties the route name VectorMapScreen to the component VectorMapScreenWidget in the discover
 * pages' QML module.
 */
#include "pages/discover/vector_map_screen/vector_map_pages.h"

#include "ff/nav/view_registry.h"

namespace VectorMapPages {

void install()
{
    ViewRegistry::instance().registerView(QStringLiteral("VectorMapScreen"), QStringLiteral("VectorMapScreenWidget"),
                                          QmlModule::kPagesDiscover);
}

} // namespace VectorMapPages
