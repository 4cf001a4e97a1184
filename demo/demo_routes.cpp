/*
 * Collects the route areas that register themselves through static objects, then runs their
 * registrars sorted by name, since the order in which static objects of different source files are
 * built is not fixed.
 */
#include "demo/demo_routes.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace {

// Built on first use: the areas register during static initialisation.
QList<QPair<QString, DemoRouteRegistrar>> &areas()
{
    static QList<QPair<QString, DemoRouteRegistrar>> list;
    return list;
}

QList<QPair<QString, DemoRouteRegistrar>> sortedAreas()
{
    // Sorts a copy. Areas that share a name keep their order of registration.
    auto list = areas();
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return list;
}

} // namespace

DemoRouteArea::DemoRouteArea(const char *name, DemoRouteRegistrar registrar)
{
    areas().append({QString::fromLatin1(name), registrar});
}

void registerAllDemoRoutes(FakePlatform &platform, DemoData &data)
{
    for (const auto &area : sortedAreas())
        area.second(platform, data);
}

QStringList demoRouteAreas()
{
    QStringList names;
    for (const auto &area : sortedAreas())
        names.append(area.first);
    return names;
}
