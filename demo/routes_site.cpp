// The platform's own home page: the client's connectivity probe (a HEAD
// request to the origin) counts the platform as reachable when it answers 200.
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

namespace {

void registerSiteRoutes(FakePlatform &platform, DemoData &)
{
    platform.on("GET", "/", ScriptedReply::text("<!doctype html><title>Ondrix demo</title>", 200, "text/html; charset=utf-8"));
}

const DemoRouteArea siteArea("site", registerSiteRoutes);

} // namespace
