// The signed-in user's own profile, the profile map of a keyword, wallet ids
// of profiles, and the records of the desktop client's use and guided tours.
#include "demo/demo_artist_pages.h"
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

// From the profile pages area.
QJsonObject demoProfilePageExtras(DemoData &data, const QString &keyword, const QString &viewer);

namespace {

// Per-user records the client writes, kept for the run.
const QString kTourViews = QStringLiteral("tour_views");
const QString kAppUse = QStringLiteral("app_use");

// Accepted artist agreements by keyword (written by the song management area).
const QString kArtistAgreements = QStringLiteral("artist_agreements");

// An artist has signed unless the seed says otherwise; an agreement accepted
// during the run counts from then on.
bool signedAgreement(const DemoData &data, const QJsonObject &user)
{
    // The entry's existence is enough, whatever it contains, and it outranks a seed that says the
    // artist has not signed.
    if (data.object(kArtistAgreements).contains(keywordOf(user)))
        return true;
    // An explicit "signed_agreement" in the seed decides either way; without it an artist counts
    // as signed and anyone else as not.
    return user.value("signed_agreement").toBool(user.value("is_artist").toBool());
}

// Describes the user's own profile, joining the seed with what the run has recorded. actingView
// starts from this and swaps the identity when the user acts as a page.
QJsonObject profileView(const DemoData &data, const QJsonObject &user)
{
    const QString keyword = keywordOf(user);
    // Missing values get plain defaults here: no picture becomes an empty text, and no recorded
    // use becomes false. Identity approval needs level 3 exactly; a missing level reads as 0 and
    // is not approved.
    QJsonObject view{
        {"id", user.value("profile_id")},
        {"keyword", keyword},
        {"name", user.value("name")},
        {"img_path", user.value("img_path").toString()},
        {"unread_message_count", 0},
        {"kyc_approved", data.object("kyc").value(keyword).toObject().value("kyc_level").toInt() == 3},
        {"has_used_desktop_app", data.object(kAppUse).value(keyword).toBool(false)},
    };
    // The account that holds the user's collectibles: the owners tab knows one's own rows by it.
    const QJsonValue account = data.object("wallets").value(keyword).toObject().value("hedera_account_id");
    // Without a wallet account the key is left out altogether, neither null nor empty.
    if (account.isString())
        view.insert("hedera_account_id", account);
    // The record is the JSON text the client sent, handed back as text and not as an object.
    const QJsonValue tour = data.object(kTourViews).value(keyword);
    if (tour.isString())
        view.insert("desktop_app_page_tour_views", tour);
    return view;
}

// The profiles the user may act as: their own and the pages they are a member of.
QJsonArray accounts(const QJsonObject &user)
{
    // The user's own profile comes first, ahead of the pages, and is there even when they belong
    // to none.
    QJsonArray out{QJsonObject{
        {"id", user.value("profile_id")},
        {"name", user.value("name")},
        {"img_path", user.value("img_path").toString()},
    }};
    ArtistPageState &pages = *demoArtistPages();
    const QString own = QString::number(user.value("profile_id").toInteger());
    for (const ArtistPageState::Page &page : pages.pages) {
        // The lookup goes by the page's group and the user's profile id as text. It gives null for
        // someone who is not a member, so that is tested before the pending flag.
        const ArtistPageState::Membership *m = pages.membership(page.groupId, own);
        // A pending membership is an invitation not yet accepted, and the user cannot act as that
        // page.
        if (m && !m->pending)
            out.append(QJsonObject{{"id", page.id.toLongLong()}, {"name", page.name}, {"img_path", page.imagePath}});
    }
    return out;
}

// The view of the profile the user acts as: a page they switched to, or their own.
QJsonObject actingView(const DemoData &data, const QJsonObject &user)
{
    // Starting from the user's own view keeps the tour record, the approval and the app use those
    // of the person, also while they act as a page.
    QJsonObject view = profileView(data, user);
    const ArtistPageState &pages = *demoArtistPages();
    const QString own = QString::number(user.value("profile_id").toInteger());
    const ArtistPageState::Page *page = pages.pageByProfile(pages.actingProfile(own));
    // No page has the acting profile's id when the user acts as themselves, and then their own
    // view stands.
    if (!page)
        return view;
    view.insert("id", page->id.toLongLong());
    view.insert("keyword", page->keyword);
    view.insert("name", page->name);
    view.insert("img_path", page->imagePath);
    // The account belongs to the user and not to the page, so leaving it in would mark the user's
    // collectibles as the page's own.
    view.remove("hedera_account_id");
    return view;
}

ScriptedReply walletId(const DemoData &data, const RecordedRequest &request)
{
    const QString keyword = request.queryValue("keyword");
    const ArtistPageState &pages = *demoArtistPages();
    // Pages are checked before users because a page's keyword need not be a demo user's, and the
    // user check would answer it with a 404.
    const bool isPage = std::any_of(pages.pages.begin(), pages.pages.end(),
                                    [&](const ArtistPageState::Page &p) { return p.keyword == keyword; });
    // A page holds no wallet of its own.
    if (isPage)
        return DemoReply::ok({{"wallet_id", QJsonValue(QJsonValue::Null)}});
    if (!data.userByKeyword(keyword))
        return DemoReply::fail(QStringLiteral("Profile not found."), 404);
    // A known user without an account is a success with null; the 404 is for unknown keywords
    // alone.
    const QJsonValue id = data.object("wallets").value(keyword).toObject().value("hedera_account_id");
    return DemoReply::ok({{"wallet_id", id.isString() ? id : QJsonValue(QJsonValue::Null)}});
}

// The profile map of a demo user or a library artist, as the signed-in
// viewer sees it: who it is, whether it has music, the sections enabled.
std::optional<QJsonObject> profileMap(DemoData &data, const QString &keyword, const QString &viewer)
{
    QJsonObject entity{{"type", "profile"}, {"keyword", keyword}};
    QString title;
    bool artist = false;
    bool agreed = false;
    // Demo users come first; the library's artists are searched only when no user has the keyword.
    if (const std::optional<QJsonObject> user = data.userByKeyword(keyword)) {
        title = user->value("name").toString();
        artist = user->value("is_artist").toBool();
        agreed = signedAgreement(data, *user);
        // The legal address of an accepted agreement, as the agreement sheet shows it.
        const QJsonObject agreement = data.object(kArtistAgreements).value(keyword).toObject();
        // The prefix keeps the agreement's fields apart from the profile's own: a key "city" goes
        // out as "p_city" and cannot overwrite "id" or "keyword".
        for (auto it = agreement.begin(); it != agreement.end(); ++it)
            entity.insert(QStringLiteral("p_") + it.key(), it.value());
        entity.insert("id", user->value("profile_id"));
        entity.insert("account_type", user->value("account_type"));
        entity.insert("kyc_approved", data.object("kyc").value(keyword).toObject().value("kyc_level").toInt() == 3);
    } else {
        for (const QJsonValue &value : data.object("library").value("artists").toArray()) {
            const QJsonObject a = value.toObject();
            if (a.value("keyword").toString() != keyword)
                continue;
            title = a.value("name").toString();
            // A library artist has no agreement record, so being listed there counts as being an
            // artist who has signed.
            artist = true;
            agreed = true;
            entity.insert("id", a.value("id"));
            entity.insert("account_type", "artist");
            entity.insert("kyc_approved", a.value("kyc_approved").toBool());
        }
        // The id doubles as the sign that an artist was found. Inserting an undefined value leaves
        // no key in a QJsonObject, so an entry without an id is treated as not found too.
        if (!entity.contains("id"))
            return std::nullopt;
    }
    bool hasMusic = false;
    for (const QJsonValue &song : data.array("songs"))
        hasMusic = hasMusic || song.toObject().value("artistKeyword").toString() == keyword;
    entity.insert("has_music", hasMusic);
    const QJsonObject library = data.object("library").value("libraries").toObject().value(keyword).toObject();
    // Starts as true and is cleared by the first list with content, so a profile without a library
    // and one with nothing but empty lists both count as empty.
    bool libraryEmpty = true;
    for (auto it = library.begin(); it != library.end(); ++it)
        libraryEmpty = libraryEmpty && it.value().toArray().isEmpty();
    const QJsonValue account = data.object("wallets").value(keyword).toObject().value("hedera_account_id");
    // The extras depend on the viewer as well as the profile, and where they give a value, as with
    // the name, it takes precedence over what was gathered above.
    const QJsonObject extras = demoProfilePageExtras(data, keyword, viewer);
    entity.insert("is_featured", extras.value("featured").toBool());
    // Likes of profiles are stored by id, in the form "profile:12", so this needs the entity's id
    // to be set already. It tells whether the viewer, not the profile's owner, likes it.
    entity.insert("fand", data.object("likes").value(viewer).toArray().contains(QStringLiteral("profile:%1").arg(entity.value("id").toInteger())));
    entity.insert("location", QJsonObject{{"name", extras.value("city").toString(QStringLiteral("Lisbon"))}});
    // Replaces the seeded name when the extras have one, which is why the title is put into the
    // map only after this.
    if (extras.contains("name"))
        title = extras.value("name").toString();
    QJsonObject map{
        {"title", title},
        {"own", keyword == viewer},
        {"has_songs", hasMusic},
        {"signed_agreement", agreed},
        {"total_streams", "0"},
        {"hedera_account_id", account.isString() ? account.toString() : QString()},
        {"entity", entity},
        {"info", QJsonObject{{"genres", extras.value("genres")}, {"instruments", extras.value("instruments")}}},
        {"review_count", extras.value("review_count")},
        {"profileurl", extras.value("profileurl")},
        {"tabs", QJsonObject{{"reviews_tab", true},
                             {"playlists_tab", true},
                             {"drops_tab", artist},
                             // The collectibles link is for a profile with a wallet.
                             {"nfts_tab", account.isString() && !account.toString().isEmpty()},
                             {"activity_tab", true},
                             {"gallery_tab", extras.value("gallery_tab").toBool()},
                             {"fandlib_empty", libraryEmpty}}},
    };
    // Copied only when present, so the client can tell a profile without a picture from one with
    // an empty path.
    for (const char *key : {"image", "banner"}) {
        if (extras.contains(QLatin1String(key)))
            map.insert(QLatin1String(key), extras.value(QLatin1String(key)));
    }
    return map;
}

ScriptedReply profileByKeyword(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QString keyword = request.queryValue("keyword");
    // The platform keeps a private profile from everybody but its owner.
    if (demoProfilePageExtras(data, keyword, keywordOf(user)).value("private").toBool())
        return DemoReply::fail(QStringLiteral("This profile is private."), 403);
    const std::optional<QJsonObject> profile = profileMap(data, keyword, keywordOf(user));
    if (!profile)
        return DemoReply::fail(QStringLiteral("Profile not found."), 404);
    return DemoReply::ok({{"profile", *profile}});
}

// Keeps the client's tour record word for word, and a later record replaces the earlier one
// completely; nothing is merged.
ScriptedReply recordTourViews(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QString text = request.field("desktop_app_page_tour_views");
    // The text must parse to a JSON object: "{}" is accepted, while an empty text or "[]" is
    // refused and the former record stays.
    if (request.field("is_desktop_app") != QLatin1String("true") || !QJsonDocument::fromJson(text.toUtf8()).isObject())
        return DemoReply::fail(QStringLiteral("Invalid tour record."));
    QJsonObject all = data.object(kTourViews);
    all.insert(keywordOf(user), text);
    data.setValue(kTourViews, all);
    return DemoReply::ok();
}

// Sets a flag that nothing here clears again, so repeated reports leave the same state.
// profileView returns it as "has_used_desktop_app".
ScriptedReply recordAppUse(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    if (request.field("is_desktop_app") != QLatin1String("true"))
        return DemoReply::fail(QStringLiteral("Unknown client."));
    QJsonObject all = data.object(kAppUse);
    all.insert(keywordOf(user), true);
    data.setValue(kAppUse, all);
    return DemoReply::ok();
}

void registerProfileRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("GET", "/api/v1/accounts/user",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    // The view follows the page the user has switched to, but the accounts are
                    // listed for the signed-in user, so their own profile remains there to switch
                    // back to.
                    return DemoReply::ok({{"view", actingView(data, user)}, {"accounts", accounts(user)}});
                }));
    platform.on("GET", "/api/v1/profile/profile-by-keyword",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return profileByKeyword(data, user, r);
                }));
    // A signed-in user is required although the answer depends on the keyword alone.
    platform.on("GET", "/api/v1/profile/profile-user-wallet-id",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return walletId(data, r); }));
    platform.on("POST", "/api/v1/accounts/record-app-tour-page-views",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return recordTourViews(data, user, r);
                }));
    platform.on("POST", "/api/v1/accounts/record-app-use",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return recordAppUse(data, user, r);
                }));
}

const DemoRouteArea profileArea("profile", registerProfileRoutes);

} // namespace
