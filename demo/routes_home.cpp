// The home page of the demo users: the home routes of tests/support over
// home_sections.json. Each section reads a library section of the library
// routes ("{viewer}" stands for the signed-in user's own keyword), so the
// cards play and open like the library's. Every user acts as their own
// profile only.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/home_routes.h"

#include <QJsonArray>

namespace {

QJsonArray demoHomeSectionsFor(const DemoData &data, const QString &viewer)
{
    QJsonArray out;
    for (const QJsonValue &value : data.array("home_sections")) {
        QJsonObject section = value.toObject();
        QJsonObject args = section.value("args").toObject();
        if (args.value("keyword").toString() == QLatin1String("{viewer}"))
            args.insert("keyword", viewer);
        section.insert("args", args);
        out.append(section);
    }
    return out;
}

void registerHomeRoutes(FakePlatform &platform, DemoData &data)
{
    auto catalogue = std::make_shared<HomeCatalogue>();
    catalogue->viewer = [&data](const RecordedRequest &request) -> std::optional<QString> {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        return user ? std::optional<QString>(keywordOf(*user)) : std::nullopt;
    };
    catalogue->sections = [&data](const QString &viewer) { return demoHomeSectionsFor(data, viewer); };
    for (const QJsonValue &value : data.users()) {
        const QJsonObject user = value.toObject();
        catalogue->accounts.insert(keywordOf(user),
                                   QJsonArray{QJsonObject{{"id", user.value("profile_id")},
                                                          {"name", user.value("name")},
                                                          {"keyword", keywordOf(user)},
                                                          {"img_path", user.value("img_path").toString()}}});
    }
    installHomeRoutes(platform, catalogue);
}

const DemoRouteArea homeArea("home", registerHomeRoutes);

} // namespace
