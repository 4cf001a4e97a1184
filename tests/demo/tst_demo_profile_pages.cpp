// The profile pages of the demo platform: the platform itself keeps a
// private profile from others, lets only the owner change a gallery, set
// its own photo as the picture or move its own songs, refuses genres of a
// non-artist, and the profile page reads back the order the owner saved.
#include "common/notifiers/user_session.h"
#include "common/services/api_reply.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/services/session_state.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "pages/profile/profile_screen_model.h"
#include "support/api_test_support.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using namespace ApiTestSupport;

// The data is loaded once and the cases change it for good: photos, pictures, names and song
// order. A new case has to allow for what the earlier ones left behind, since they run in
// declaration order.
class TestDemoProfilePages : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    DemoData m_data;

    // Logs in through the real route, without authorization, then stores the tokens that the later
    // authorized requests use. The keyword comes from the caller and must belong to the same
    // account as the email.
    void signIn(const QString &email, const QString &password, const QString &keyword)
    {
        ApiMap form{{"email", email}, {"password", password}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        store("userProfileKeyword", keyword);
    }
    // get and post block until the reply is there and wrap it, so a case can test success() or
    // read a value in one expression. Both send the request as the signed-in user.
    ApiReply get(const QString &url, ApiMap query) { return ApiReply(await(APIService::getRequest(url, true, std::move(query)))); }
    ApiReply post(const QString &url, ApiMap form) { return ApiReply(await(APIService::postRequest(url, true, std::move(form)))); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
    }
    // A logout still in progress could interfere with the session that the next signIn stores, so
    // each case waits for it to end.
    void init() { QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000); }

    // Everything that follows the privacy check is refused to others.
    void aPrivateProfileIsKeptFromOthers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("profile") << ProfileEndpoints::getProfileByKeyword() << "keyword";
        QTest::newRow("about") << ProfileEndpoints::getProfileAboutDetails() << "keyword";
        QTest::newRow("music") << ProfileEndpoints::getProfileMusic() << "keyword";
        QTest::newRow("gallery") << ProfileEndpoints::getProfileGallery() << "keyword";
    }
    void aPrivateProfileIsKeptFromOthers()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        // The reader is signed in with a valid account, so the refusals below come from the
        // profile being private and not from a missing login.
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        // Each read asks with its own fields only.
        ApiMap query{{key, QStringLiteral("ivy-marsh")}};
        // The gallery read needs its type and page range as well. Without them a refusal could be
        // put down to missing fields instead of privacy.
        if (path == ProfileEndpoints::getProfileGallery())
            query = ApiMap{{key, QStringLiteral("ivy-marsh")}, {"gallery_type", "photos"}, {"offset", 0}, {"count", 12}};
        QVERIFY(!get(path, query).success());
        // The lookup by slug still tells others that the profile is private, even though the other
        // reads are refused.
        const ApiReply slug = get(ProfileEndpoints::getUserBySlug(), ApiMap{{"slug", "ivy-marsh"}});
        QCOMPARE(slug.value(QLatin1String("profile_is_private")), QJsonValue(true));
    }

    void theProfilePageOfAPrivateProfileAsksNoFurther()
    {
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        // The cases before this one have already asked for this path, so the count is compared
        // with its value here and not with zero.
        const int before = m_platform.requestCount("/api/v1/profile/profile-by-keyword");
        ProfileScreenModel page;
        page.setProfileKeyword("ivy-marsh");
        page.init(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(page.showsPrivate(), 10000);
        // The page must have finished loading before the requests are counted, or a late profile
        // request would go unnoticed.
        QTRY_VERIFY(!page.profileLoading());
        QCOMPARE(m_platform.requestCount("/api/v1/profile/profile-by-keyword"), before);
    }

    void onlyTheOwnerChangesAGallery_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own photo") << "nova-lumen" << true;
        QTest::newRow("another profile's photo") << "the-harbor-lights" << false;
    }
    // Both rows run the same steps as nova-lumen, and `allowed` says how each change must end.
    // Reading the gallery has to succeed in both, so only the changes depend on ownership.
    void onlyTheOwnerChangesAGallery()
    {
        QFETCH(QString, owner);
        QFETCH(bool, allowed);
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        const ApiReply photos = get(ProfileEndpoints::getProfileGallery(),
                                    ApiMap{{"gallery_type", "photos"}, {"keyword", owner}, {"offset", 0}, {"count", 12}});
        QVERIFY(photos.success());
        const QJsonArray items = photos.value(QLatin1String("listings")).toArray();
        QVERIFY(items.size() >= 3);
        // The third photo is used, hence the check for at least three items. The id is kept as
        // text because it serves as a form field, as the end of a delete path and in the search
        // afterwards.
        const QString id = QString::number(items.at(2).toObject().value("id").toInteger());
        QCOMPARE(post(ProfileEndpoints::setGalleryPhotoAsProfilePicture(), ApiMap{{"photo_id", id}}).success(), allowed);
        const ApiReply removed(await(APIService::deleteRequest(ProfileEndpoints::galleryPhoto() + "/" + id)));
        QCOMPARE(removed.success(), allowed);
        // The second read asks for up to 60 photos instead of 12, so the photo is looked for well
        // beyond the first page.
        const ApiReply after = get(ProfileEndpoints::getProfileGallery(),
                                   ApiMap{{"gallery_type", "photos"}, {"keyword", owner}, {"offset", 0}, {"count", 60}});
        bool stillThere = false;
        for (const QJsonValue &item : after.value(QLatin1String("listings")).toArray())
            stillThere = stillThere || QString::number(item.toObject().value("id").toInteger()) == id;
        // The reply alone is not trusted: an allowed deletion must really remove the photo, and a
        // refused one must leave it in the gallery.
        QCOMPARE(stillThere, !allowed);
        if (allowed) {
            const ApiReply profile = get(ProfileEndpoints::getProfileByKeyword(), ApiMap{{"keyword", owner}});
            // This is read after the photo was deleted, so it also shows that the profile picture
            // keeps its path when the gallery entry is gone.
            QCOMPARE(profile.value(QLatin1String("profile")).toObject().value("image"), items.at(2).toObject().value("path"));
        }
    }

    // The banner and picture take images only; a banner delete with none
    // there is refused, so the client does not call it done.
    void theOwnersVisualsTakeImagesOnly()
    {
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        ApiMap notImage;
        // The name and the declared type both say PNG while the bytes are plain text, so the
        // refusal has to come from looking at the content.
        notImage.set("texture", ApiFilePart::fromBytes("not an image", "b.png", "image/png"));
        QVERIFY(!post(ProfileEndpoints::uploadBanner(), notImage).success());
        ApiMap banner;
        banner.set("texture", ApiFilePart::fromBytes(png, "b.png", "image/png"));
        QVERIFY(post(ProfileEndpoints::uploadBanner(), banner).success());
        const ApiReply visuals = get(ProfileEndpoints::getProfileVisuals(), ApiMap{});
        const QString bannerPath = visuals.value(QLatin1String("banner")).toString();
        QVERIFY(bannerPath.startsWith("/media/uploaded/"));
        QNetworkAccessManager network;
        // The banner's path is relative to the platform's origin. The caller owns the reply that
        // get() returns, and as it is declared after `network` it is destroyed before the manager.
        std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(QUrl(m_platform.origin() + bannerPath))));
        QTRY_VERIFY(served->isFinished());
        // The served bytes must equal the uploaded ones, which shows that the banner is stored
        // unchanged and not just given a path.
        QCOMPARE(served->readAll(), png);
        QVERIFY(ApiReply(await(APIService::deleteRequest(ProfileEndpoints::bannerTexture()))).success());
        // The first deletion removed the banner, so the same request now has nothing to delete and
        // must fail. The banner then reads as null, not as an empty string.
        QVERIFY(!ApiReply(await(APIService::deleteRequest(ProfileEndpoints::bannerTexture()))).success());
        QCOMPARE(get(ProfileEndpoints::getProfileVisuals(), ApiMap{}).value(QLatin1String("banner")), QJsonValue(QJsonValue::Null));

        // A new picture is a new gallery photo the owner then makes the picture.
        ApiMap photo;
        photo.set("photo", ApiFilePart::fromBytes(png, "p.png", "image/png"));
        const ApiReply added = post(ProfileEndpoints::galleryPhoto(), photo);
        QVERIFY(added.success());
        // The id the platform gave the new photo links the two steps: it is sent to make the photo
        // the picture and then expected back as `image_id`.
        const qint64 id = added.value(QLatin1String("photo")).toObject().value("id").toInteger();
        QVERIFY(post(ProfileEndpoints::setGalleryPhotoAsProfilePicture(), ApiMap{{"photo_id", id}}).success());
        QCOMPARE(get(ProfileEndpoints::getProfileVisuals(), ApiMap{}).value(QLatin1String("image_id")).toInteger(), id);
    }

    void theDetailsSheetChangesNameAndPlace()
    {
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        // The flags travel as "t" and "f". With is_vocalist set and is_dj cleared, exactly one
        // specialization, "Vocalist", must come back.
        ApiMap form{{"name", "Nova L."}, {"account_type", "artist"}, {"city", "Porto"}, {"is_vocalist", "t"}, {"is_dj", "f"}};
        QVERIFY(post(ProfileEndpoints::profile(), form).success());
        const QJsonObject profile =
            get(ProfileEndpoints::getProfileByKeyword(), ApiMap{{"keyword", "nova-lumen"}}).value(QLatin1String("profile")).toObject();
        // The fields have other names when read back: `name` returns as the profile's title, and
        // `city` as the name of the entity's location.
        QCOMPARE(profile.value("title").toString(), "Nova L.");
        QCOMPARE(profile.value("entity").toObject().value("location").toObject().value("name").toString(), "Porto");
        const QJsonArray specializations =
            get(ProfileEndpoints::getProfileAboutDetails(), ApiMap{{"keyword", "nova-lumen"}}).value(QLatin1String("specializations")).toArray();
        QCOMPARE(specializations.size(), 1);
        QCOMPARE(specializations.first().toObject().value("title").toString(), "Vocalist");
        // An account type the platform does not know is refused, even with a name and a city
        // given.
        QVERIFY(!post(ProfileEndpoints::profile(), ApiMap{{"name", "X"}, {"account_type", "nobody"}, {"city", "Y"}}).success());
    }

    void genresBelongToArtists()
    {
        signIn("sam@ondrix.test", "RiversDemo#1", "sam-rivers");
        // The next request has the same account type but a biography in place of the genre and is
        // accepted, so it is the genre that causes this refusal. The biography is read back as
        // `bio`.
        QVERIFY(!post(ProfileEndpoints::profile(), ApiMap{{"account_type", "listener"}, {"genre", "Pop"}}).success());
        QVERIFY(post(ProfileEndpoints::profile(), ApiMap{{"account_type", "listener"}, {"biography", "Hi there"}}).success());
        QCOMPARE(get(ProfileEndpoints::getProfileAboutDetails(), ApiMap{{"keyword", "sam-rivers"}}).value(QLatin1String("bio")),
                 QJsonValue("Hi there"));
    }

    void theOwnersOrderIsKeptAndOthersSongsDoNotMove()
    {
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        ProfileScreenModel page;
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        // The case moves the first song of the second list into the first list, so it waits until
        // both lists are there and the second has a song.
        QTRY_VERIFY_WITH_TIMEOUT(page.lists().size() >= 2 && !page.lists().at(1).songs.isEmpty(), 10000);
        // The id and the count are copied now because loadMusic reads the lists again later.
        const QString moved = page.lists().at(1).songs.first().song.id;
        const int singles = int(page.lists().at(0).songs.size());
        // "0" names the first list as the target, and 1 is the place in it, counted from one: the
        // song is expected at index 0 afterwards.
        QVERIFY(QCoro::waitFor(page.sendReorder(moved, "0", 1)));
        // Someone else's song is refused.
        QVERIFY(!QCoro::waitFor(page.sendReorder("7164", "0", 1)));
        // Reading the music again makes the checks below test the order the platform saved, not
        // what the page held after the move.
        QCoro::waitFor(page.loadMusic());
        // Exactly one song more than before means that the owner's song arrived and the refused
        // one did not.
        QCOMPARE(page.lists().at(0).songs.size(), singles + 1);
        QCOMPARE(page.lists().at(0).songs.first().song.id, moved);
    }
};

ONDRIX_TEST_MAIN(TestDemoProfilePages)
#include "tst_demo_profile_pages.moc"
