#pragma once

#include <QString>
#include <QStringList>

class DemoData;
class FakePlatform;

// The demo platform's routes, one area per routes_<area>.cpp. Each of those
// files registers itself with a file-level DemoRouteArea:
//
//   static void registerWalletRoutes(FakePlatform &platform, DemoData &data) { ... }
//   static const DemoRouteArea walletArea("wallet", registerWalletRoutes);
using DemoRouteRegistrar = void (*)(FakePlatform &platform, DemoData &data);

class DemoRouteArea
{
public:
    DemoRouteArea(const char *name, DemoRouteRegistrar registrar);
};

// Registers every area, in the order of their names.
void registerAllDemoRoutes(FakePlatform &platform, DemoData &data);
QStringList demoRouteAreas();

// A song stored by an upload joins its artist's music on the profile: first
// among the singles, or last in the album it was sent for.
void demoAddUploadedSong(DemoData &data, const QString &keyword, qint64 songId, const QString &albumId);
