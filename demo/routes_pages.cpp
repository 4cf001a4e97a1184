// Artist pages: nova-lumen admins Cedar Choir (the-harbor-lights a member,
// sam-rivers invited) and is invited to Golden Sound. The routes of
// tests/support/artist_page_routes.cpp over data/artist_pages.json; the
// profile area shows the page a user acts as.
#include "demo/demo_artist_pages.h"
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include <QJsonArray>

namespace {

// The seed holds ids as numbers, while the page state keeps and compares them as text; a missing
// id becomes "0".
QString idText(const QJsonValue &value) { return QString::number(value.toInteger()); }

void registerPageRoutes(FakePlatform &platform, DemoData &data)
{
    // The state is one shared object that the profile area reads too, so it is emptied here first;
    // otherwise a second registration would append the pages again.
    ArtistPageState &s = *demoArtistPages();
    s = ArtistPageState{};
    const QJsonObject seed = data.object("artist_pages");
    for (const QJsonValue &value : data.users()) {
        const QJsonObject user = value.toObject();
        const QString id = idText(user.value("profile_id"));
        s.people.insert(id, {id, idText(user.value("user_id")), user.value("name").toString(), keywordOf(user),
                             user.value("img_path").toString()});
    }
    for (const QJsonValue &value : seed.value("pages").toArray()) {
        const QJsonObject p = value.toObject();
        s.pages.append({idText(p.value("id")), idText(p.value("group_id")), p.value("name").toString(),
                        p.value("keyword").toString(), p.value("img_path").toString(), p.value("account_type").toString(), {}});
    }
    for (const QJsonValue &value : seed.value("memberships").toArray()) {
        const QJsonObject m = value.toObject();
        // The seed names members by keyword, but memberships are matched by profile id. A keyword
        // without a demo user is skipped, as it has no id to store.
        const std::optional<QJsonObject> user = data.userByKeyword(m.value("keyword").toString());
        if (!user)
            continue;
        s.memberships.append({idText(m.value("group_id")), idText(user->value("profile_id")), m.value("admin").toBool(),
                              m.value("pending").toBool(), m.value("split").toString(QStringLiteral("0"))});
    }
    // Called when a request comes in, after this function has returned, so data must outlive the
    // installed routes. Without a signed-in user it gives no viewer, which stays distinct from a
    // viewer with an empty id.
    s.viewer = [&data](const RecordedRequest &request) -> std::optional<QString> {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        return user ? std::optional<QString>(idText(user->value("profile_id"))) : std::nullopt;
    };
    ArtistPageRoutes::install(platform, demoArtistPages());
}

const DemoRouteArea pagesArea("pages", registerPageRoutes);

} // namespace
