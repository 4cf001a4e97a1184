// Application-wide settings.
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

namespace {

// Serves the app settings by reading the app_settings object from the demo data anew on each
// request, through a captured reference.
void registerAppRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("GET", "/api/v1/mobile-app/app-settings",
                [&data](const RecordedRequest &) { return DemoReply::ok(data.object("app_settings")); });
}

const DemoRouteArea appArea("app", registerAppRoutes);

} // namespace
