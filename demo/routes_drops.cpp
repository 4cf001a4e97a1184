// Collectible drops: the drop routes of the local platforms
// (tests/support/drop_routes.h) over drops.json, paid from wallets.json, and
// the drops' pictures, drawn on request.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/drop_routes.h"
#include "support/fake_platform.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString dropMediaPrefix = QStringLiteral("/media/drops/");

// A square picture in the colours of its name; a name without extension is
// an image too, known only by its content type.
ScriptedReply dropPicture(const QString &name)
{
    const uint hue = qHash(name) % 360;
    const QString label = QString(name).replace(QStringLiteral(".svg"), QString()).replace(QLatin1Char('-'), QLatin1Char(' '));
    const QString svg = QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='600' viewBox='0 0 600 600'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>"
        "<stop offset='0' stop-color='hsl(%1,70%,45%)'/><stop offset='1' stop-color='hsl(%2,60%,15%)'/>"
        "</linearGradient></defs><rect width='600' height='600' fill='url(#g)'/>"
        "<circle cx='300' cy='260' r='120' fill='none' stroke='white' stroke-opacity='0.6' stroke-width='6'/>"
        "<text x='300' y='500' fill='white' font-family='sans-serif' font-size='40' text-anchor='middle'>%3</text></svg>")
                              .arg(hue)
                              .arg((hue + 60) % 360)
                              .arg(label.toHtmlEscaped());
    return ScriptedReply::text(svg.toUtf8(), 200, "image/svg+xml");
}

void registerDropRoutes(FakePlatform &platform, DemoData &data)
{
    DropCatalogue catalogue;
    catalogue.read = [&data] { return data.object("drops"); };
    catalogue.write = [&data](const QJsonObject &value) { data.setValue("drops", value); };
    catalogue.readWallets = [&data] { return data.object("wallets"); };
    catalogue.writeWallets = [&data](const QJsonObject &value) { data.setValue("wallets", value); };
    catalogue.viewer = [&data](const RecordedRequest &request) { return data.bearerUser(request); };
    catalogue.userByKeyword = [&data](const QString &keyword) { return data.userByKeyword(keyword); };
    DropRoutes::installAll(platform, catalogue);

    platform.onPrefix("GET", dropMediaPrefix, [](const RecordedRequest &request) {
        static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_-]{1,100}(\\.svg)?$"));
        const QString name = request.path.mid(dropMediaPrefix.size());
        if (!fileName.match(name).hasMatch())
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        return dropPicture(name);
    });
}

const DemoRouteArea dropsArea("drops", registerDropRoutes);

} // namespace
