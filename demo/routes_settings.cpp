// The user's settings record and identity-verification data.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

namespace {

void registerSettingsRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("GET", "/api/v1/settings/user-settings",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    const QJsonObject all = data.object("user_settings");
                    const QJsonValue own = all.value(keywordOf(user));
                    return DemoReply::ok(own.isObject() ? own.toObject() : all.value("default").toObject());
                }));
    platform.on("GET", "/api/v1/kyc", withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    QJsonObject kyc = data.object("kyc").value(keywordOf(user)).toObject();
                    if (kyc.isEmpty())
                        kyc = {{"kyc_level", 0}, {"kyc_status", "NOTREQUESTED"}};
                    // As the profile says: the third level is the approved one.
                    kyc.insert("kyc_approved", kyc.value("kyc_level").toInt() == 3);
                    return DemoReply::ok(kyc);
                }));
}

const DemoRouteArea settingsArea("settings", registerSettingsRoutes);

} // namespace
