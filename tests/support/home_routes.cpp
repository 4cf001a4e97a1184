/*
 * Registers handlers that answer from one shared catalogue. A request passes through a common
 * wrapper that finds the viewer, runs the route's handler and lets the catalogue reshape the
 * reply; the fixed bootstrap replies bypass it. Switching profile writes the viewer's acting id
 * into the catalogue, and the account read looks it up there, so a switch shows in the next read.
 */
#include "support/home_routes.h"

#include <QJsonDocument>

namespace {

ScriptedReply homeRoutesOk(QJsonObject body = {})
{
    // Set last, so it replaces any "success" already in the body.
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply homeRoutesFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

using HomeHandler = std::function<ScriptedReply(HomeCatalogue &, const QString &viewer, const RecordedRequest &)>;

// The returned handler holds a share of the catalogue, which therefore lives as long as the route;
// changes made to it later show in later replies.
FakePlatform::Handler homeRoute(std::shared_ptr<HomeCatalogue> catalogue, HomeHandler handler)
{
    return [catalogue, handler](const RecordedRequest &request) {
        // Without a viewer function, requests count as signed in under an empty name. A function
        // that returns nothing gives a 401, and the route's handler is not run.
        const std::optional<QString> viewer =
            catalogue->viewer ? catalogue->viewer(request) : std::optional<QString>(QString());
        ScriptedReply reply = viewer ? handler(*catalogue, *viewer, request)
                                     : ScriptedReply::json(QJsonObject{{"detail", "Authentication credentials were not provided."},
                                                                       {"code", "not_authenticated"}},
                                                           401);
        // The reshaping sees refusals too, the 401 included.
        return catalogue->shape ? catalogue->shape(request, std::move(reply)) : reply;
    };
}

bool homeRoutesReadPage(const RecordedRequest &request, int *offset, int *count)
{
    bool okOffset = false;
    bool okCount = false;
    *offset = request.queryValue("offset").toInt(&okOffset);
    *count = request.queryValue("count").toInt(&okCount);
    // A missing or non-numeric value fails its conversion. Offset 0 with count 20 is a page; count
    // 0 or offset -1 is not.
    return okOffset && okCount && *offset >= 0 && *count > 0;
}

} // namespace

QJsonObject HomeCatalogue::actingAccount(const QString &viewer) const
{
    const QJsonArray own = accounts.value(viewer);
    // With no choice stored this is a null value, which no numeric or string id equals, so the
    // first account is taken; a user with no accounts gets an empty object.
    const QJsonValue acting = actingProfile.value(viewer);
    for (const QJsonValue &account : own)
        if (account.toObject().value("id") == acting)
            return account.toObject();
    return own.isEmpty() ? QJsonObject() : own.first().toObject();
}

void installHomeRoutes(FakePlatform &platform, std::shared_ptr<HomeCatalogue> catalogue)
{
    platform.on("GET", kHomeSectionsPath, homeRoute(catalogue, [](HomeCatalogue &c, const QString &viewer, const RecordedRequest &) {
        // The body is a bare array, without the "success" field of the other routes.
        return ScriptedReply::json(c.sections ? c.sections(viewer) : QJsonArray());
    }));

    platform.on("GET", kHomeSectionListingsPath, homeRoute(catalogue, [](HomeCatalogue &c, const QString &, const RecordedRequest &r) {
        int offset = 0;
        int count = 0;
        const QString section = r.queryValue("section");
        // Checked before the page, so an unknown section gives 404 even with a bad offset. A known
        // section with no listings succeeds with an empty page.
        if (!c.listings.contains(section))
            return homeRoutesFail(QStringLiteral("Section not found."), 404);
        if (!homeRoutesReadPage(r, &offset, &count))
            return homeRoutesFail(QStringLiteral("Invalid page."));
        const QJsonArray all = c.listings.value(section);
        QJsonArray page;
        // The last page may be short: with 45 listings, offset 40 and count 20 give items 40 to
        // 44. An offset of 45 gives an empty page.
        for (int i = offset; i < all.size() && i < offset + count; ++i)
            page.append(all.at(i));
        return homeRoutesOk({{"listings", page}});
    }));

    platform.on("GET", kSwitchProfilePath, homeRoute(catalogue, [](HomeCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QString wanted = r.queryValue("profileid");
        for (const QJsonValue &account : c.accounts.value(viewer)) {
            const QJsonValue id = account.toObject().value("id");
            // Ids may be JSON numbers or strings: 12 equals "12" by the first comparison, the
            // string "12" by the second.
            if (QString::number(id.toInteger()) == wanted || id.toString() == wanted) {
                // Stored in its own JSON type, not as the query text, because the later lookup
                // compares JSON values and a number never equals a string.
                c.actingProfile.insert(viewer, id);
                return homeRoutesOk({{"message", QStringLiteral("You are now acting as %1.")
                                                      .arg(account.toObject().value("name").toString())}});
            }
        }
        // Reached when no account matched; the acting profile stays as it was.
        return homeRoutesFail(QStringLiteral("You can not act as this profile."), 403);
    }));
}

void installSessionBootstrapRoutes(FakePlatform &platform, std::shared_ptr<HomeCatalogue> catalogue)
{
    // A fixed reply is built once here and asks for no viewer, so it is the same for signed-out
    // requests.
    platform.on("POST", QStringLiteral("/api/v1/auth/token/verify"), homeRoutesOk());
    platform.on("GET", QStringLiteral("/api/v1/accounts/user"), homeRoute(catalogue, [](HomeCatalogue &c, const QString &viewer, const RecordedRequest &) {
        const QJsonObject acting = c.actingAccount(viewer);
        // Defaults fill the gaps: the keyword falls back to the viewer's name, the picture to an
        // empty string, the unread count to 0.
        QJsonObject view{{"id", acting.value("id")},
                         {"keyword", acting.value("keyword").toString(viewer)},
                         {"name", acting.value("name")},
                         {"img_path", acting.value("img_path").toString()},
                         {"unread_message_count", acting.value("unread_message_count").toInt(0)}};
        // An account travels as its id, name and picture; the keyword stays the fake's own.
        QJsonArray accounts;
        // Lists the viewer's own accounts, whichever of them is acting, so the list stays the same
        // after a switch.
        for (const QJsonValue &account : c.accounts.value(viewer)) {
            const QJsonObject a = account.toObject();
            accounts.append(QJsonObject{{"id", a.value("id")}, {"name", a.value("name")}, {"img_path", a.value("img_path")}});
        }
        return homeRoutesOk({{"view", view}, {"accounts", accounts}});
    }));
    platform.on("GET", QStringLiteral("/api/v1/wallet/plim-balance"),
                homeRoutesOk({{"plim_balance", 2500000000LL}, {"unpaid_tokens", 0}}));
    platform.on("GET", QStringLiteral("/api/v1/trade-plim/price"),
                homeRoutesOk({{"plim_price", 0.05}, {"plim_per_minute", 0.5}, {"hbar_price", 0.07}}));
    platform.on("GET", QStringLiteral("/api/v1/trade-plim/saucerswap-tokens"), homeRoutesOk({{"tokens", QJsonArray()}}));
    platform.on("GET", QStringLiteral("/api/v1/wallet/wallet"),
                homeRoutesOk({{"hedera_account_id", "0.0.7001"}, {"assets", QJsonArray()}}));
    platform.on("GET", QStringLiteral("/api/v1/playlist/get-users-playlists"), homeRoutesOk({{"playlists", QJsonArray()}}));
    platform.on("GET", QStringLiteral("/api/v1/nft/nft-constants"), homeRoutesOk({{"mintDisclaimer", "Minting is final."}}));
    platform.on("GET", QStringLiteral("/api/v1/playlist/queue/playlist-queue"), homeRoutesOk({{"queue", QJsonArray()}}));
    platform.on("POST", QStringLiteral("/api/v1/wallet/wallet-transactions"), homeRoutesOk({{"transactions", QJsonArray()}}));
    platform.on("GET", QStringLiteral("/api/v1/nft/hedera-account-nft-details"), homeRoutesOk({{"nfts", QJsonArray()}}));
}
