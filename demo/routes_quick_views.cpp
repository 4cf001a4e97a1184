// The pictures of the demo's drop listings (drop_listings.json), as the drop
// quick view asks for them: "/media/drop-listings/<slug>.svg" by its extension, and
// "/media/drop-listings/<slug>/visual", whose kind only its content type tells
// (answered to HEAD as well). Everything else the quick views call is
// served by the media, playlist, library and player areas.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kDropPicturePrefix = QStringLiteral("/media/drop-listings/");

// A small square picture in the drop's own colour.
QByteArray demoDropPicture(const QString &slug)
{
    static const char *colours[] = {"#C9A227", "#2F6690", "#9A348E", "#3A7D44"};
    const char *colour = colours[qHash(slug) % 4];
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240">)"
                          R"(<rect width="240" height="240" fill="%1"/>)"
                          R"(<circle cx="120" cy="120" r="70" fill="#FFFFFF" fill-opacity="0.35"/></svg>)")
        .arg(QLatin1String(colour))
        .toUtf8();
}

bool demoDropExists(const DemoData &data, const QString &slug)
{
    for (const QJsonValue &drop : data.value(QStringLiteral("drop_listings")).toArray()) {
        if (drop.toObject().value(QLatin1String("slug")).toString() == slug)
            return true;
    }
    return false;
}

void registerQuickViewRoutes(FakePlatform &platform, DemoData &data)
{
    platform.onPrefix("GET", kDropPicturePrefix, [&data](const RecordedRequest &r) {
        QString name = r.path.mid(kDropPicturePrefix.size());
        if (name.endsWith(QLatin1String(".svg")))
            name.chop(4);
        else if (name.endsWith(QLatin1String("/visual")))
            name.chop(7);
        else
            name.clear();
        if (name.isEmpty() || !demoDropExists(data, name))
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        return ScriptedReply::text(demoDropPicture(name), 200, "image/svg+xml");
    });
}

const DemoRouteArea quickViewsArea("quick_views", registerQuickViewRoutes);

} // namespace
