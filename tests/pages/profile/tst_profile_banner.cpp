// The banner of a profile page against the local platform: which picture
// and banner count as real, the owner's visuals, the picture and banner
// uploads (images only, by content), the two deletes and when each counts
// as done, and the photos behind the picture paged for the viewer.
#include "common/services/endpoints.h"
#include "common/upload/upload_data.h"
#include "common/utils/sheet_presenter.h"
#include "ff/haptic_feedback.h"
#include "pages/profile/gallery_screen_model.h"
#include "pages/profile/profile_banner_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// A file chooser that opens no window: a test scripts what the user picks, and each call to
// choose() uses up one answer.
class BannerFileDialog : public FileDialogPort {
public:
    // One list of paths for each expected call, taken from the front. Since choose() removes what
    // it hands out, a test can wait for this to become empty to know that the dialog was asked.
    QList<QStringList> answers;
    QCoro::Task<QStringList> choose(QObject *, FileDialogRequest) override
    {
        // With no answer scripted the result is an empty list, the same as a dialog closed without
        // a pick, so an unexpected call yields no file.
        co_return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
};

// The bytes have to pass as an image by their content, since the rows that expect an upload to go
// out use them. Changing them changes what those rows prove.
const QByteArray kBannerPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
// The start of an MP4 file: a video, whatever its name says.
const QByteArray kBannerMp4 = QByteArray::fromHex("0000001c667479706d703432000000006d70343169736f6d00000008667265650000000c6d64617400000000")
                              + QByteArray(64, '\0');

// Builds the profile map that a page hands to the banner. Leaving out `image` or `banner` leaves
// the key out of the map, while passing null puts a JSON null there, so tests can tell an absent
// picture from one sent as null.
QJsonObject bannerProfile(bool own, const QJsonValue &image = QJsonValue::Undefined, const QJsonValue &banner = QJsonValue::Undefined)
{
    QJsonObject map{{"title", "Nova"},
                    {"own", own},
                    {"entity", QJsonObject{{"type", "profile"}, {"id", 55}, {"keyword", "nova-lumen"}, {"account_type", "artist"}}}};
    // Only Undefined skips the key. A null passes this check and is inserted, which the "null" row
    // of whatCountsAsARealPicture relies on.
    if (!image.isUndefined())
        map.insert("image", image);
    if (!banner.isUndefined())
        map.insert("banner", banner);
    return map;
}

// A gallery answer with `count` photos whose ids run from `from` upwards: (12, 3) gives 12, 13 and
// 14. The path is built from the id, so two pages that share an id also share the picture. A count
// of 0 gives a successful answer with an empty list.
QJsonObject bannerPhotosPage(int from, int count)
{
    QJsonArray listings;
    for (int n = from; n < from + count; ++n)
        listings.append(QJsonObject{{"id", n}, {"path", QStringLiteral("/media/p/%1.png").arg(n)}});
    return {{"success", true}, {"listings", listings}};
}

// The "Choose Source" sheet a pick opens first, answered with the gallery.
bool chooseGallery()
{
    // The sheet opens some time after selectImage() has returned, so this keeps the event loop
    // running for up to ten seconds until the topmost route is the source sheet. On false the
    // caller's QVERIFY ends the test before anything is popped.
    if (!QTest::qWaitFor([] {
            const DropupRoute *top = SheetPresenter::instance().top();
            return top && top->view() == QLatin1String("UploadOptionSelectionWidget");
        }, 10000))
        return false;
    // The sheet's result is the text of the chosen option, so the pop has to carry exactly the
    // text that mediaSourceText() gives for the gallery.
    SheetPresenter::instance().pop(mediaSourceText(MediaSource::photoGallery));
    return true;
}

} // namespace

// One platform, one toast recorder and one dialog serve all the rows. Many checks compare absolute
// numbers, such as exactly one POST, so a row must start with no requests, answers or toasts left
// from the row before; init() sees to that.
class TestProfileBanner : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    // Emptied in init() and again at the end of openOwner(), so a count of 1 after an action means
    // that the action itself raised the toast.
    ToastRecorder m_toasts;
    QTemporaryDir m_dir;
    // Shared with UploadData, which gets it once in initTestCase(). The pointer is kept here so
    // that tests can go on scripting answers after that.
    std::shared_ptr<BannerFileDialog> m_dialog;

    // Writes the bytes under the given name and returns the full path. Opening with WriteOnly
    // empties an existing file, so rows may use the same name again. The QFile is destroyed as the
    // function returns, which flushes and closes it before the caller reads the path.
    QString file(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    // Sets the answer for the owner's visuals. Called again, it takes the place of the earlier
    // answer, which is how a test changes the picture's id partway. By default the picture has the
    // id 9, the number the delete tests look for in the path.
    void serveVisuals(const QJsonValue &image = "/media/me.png", const QJsonValue &imageId = 9,
                      const QJsonValue &banner = "/media/banner.png")
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileVisuals()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"image", image}, {"image_id", imageId}, {"banner", banner}}));
    }

    // Brings the banner to the settled state that the owner tests start from: owner known, visuals
    // loaded, picture id present, no toasts. Tests that count visuals requests read the count
    // after this, so the first load is already in it.
    void openOwner(ProfileBannerModel &banner)
    {
        banner.setProfileJSON(QVariant::fromValue(QJsonValue(bannerProfile(true, "/media/me.png", "/media/banner.png"))));
        banner.init(nullptr);
        QTRY_VERIFY(banner.isOwner());
        // Waiting for the id as well matters because a picture delete is refused while it is
        // missing. A test that serves visuals without a usable id can't use this helper, as the
        // wait would run out.
        QTRY_VERIFY(!banner.visualsLoading() && banner.pictureId().has_value());
        m_toasts.clear();
    }

private Q_SLOTS:
    // Runs once for the whole class. A platform that fails to start or a folder that can't be made
    // stops the run here instead of failing each test on its own.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_dir.isValid());
        m_dialog = std::make_shared<BannerFileDialog>();
        UploadData::setFileDialog(m_dialog);
    }
    // Gives each row the same ground: a fresh session, a signed-in user, three gallery photos and
    // an owner with picture and banner. Tests then override just the routes they are about.
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(bannerPhotosPage(1, 3)));
        m_platform.on("GET", pathOf(ProfileEndpoints::getUser()), ScriptedReply::json(QJsonObject{{"success", true}}));
        serveVisuals();
        m_dialog->answers.clear();
        m_toasts.clear();
    }

    void whatCountsAsARealPicture_data()
    {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("an image") << QJsonValue("/media/me.jpg") << true;
        QTest::newRow("the platform's default") << QJsonValue("/static/default-music-listing.svg") << false;
        QTest::newRow("no image extension") << QJsonValue("/media/me") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void whatCountsAsARealPicture()
    {
        QFETCH(QJsonValue, image);
        QFETCH(bool, hasPicture);
        ProfileBannerModel banner;
        // The same value goes in as picture and as banner, so one row checks that both follow the
        // same rule.
        banner.setProfileJSON(QVariant::fromValue(QJsonValue(bannerProfile(false, image, image))));
        banner.init(nullptr);
        QTRY_VERIFY(banner.visualsReady());
        QCOMPARE(banner.hasPicture(), hasPicture);
        QCOMPARE(banner.hasBanner(), hasPicture);
        // A visitor's banner never asks for the owner's visuals.
        QTRY_VERIFY(!banner.photosLoading());
        QVERIFY(!banner.isOwner());
        // Checked after the photos have stopped loading, which leaves time for a request to arrive
        // if the banner were to make one for a visitor.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals())), 0);
    }

    // QML hands a profile map over as a plain map, not as JSON: the banner
    // and the gallery read it either way.
    void aMapIsReadHoweverItIsHandedOver_data()
    {
        QTest::addColumn<bool>("asVariantMap");
        QTest::newRow("as JSON") << false;
        QTest::newRow("as the map QML hands over") << true;
    }
    void aMapIsReadHoweverItIsHandedOver()
    {
        QFETCH(bool, asVariantMap);
        const QJsonObject map = bannerProfile(true, "/media/me.png", "/media/banner.png");
        // toVariantMap() converts the nested `entity` too, so one row hands over plain maps all
        // the way down and the other a QVariant that holds a QJsonValue.
        const QVariant handed = asVariantMap ? QVariant(map.toVariantMap()) : QVariant::fromValue(QJsonValue(map));
        ProfileBannerModel banner;
        banner.setProfileJSON(handed);
        banner.init(nullptr);
        QTRY_VERIFY(banner.isOwner() && banner.hasBanner());
        GalleryScreenModel gallery;
        gallery.setProfileJSON(handed);
        gallery.init(nullptr);
        // The three items are the page that init() serves.
        QTRY_VERIFY(!gallery.loading() && gallery.items().size() == 3);
        // The keyword sits inside `entity`, so finding it in the query shows that the nested map
        // was read as well as the top level.
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("keyword"), "nova-lumen");
    }

    // As the profile page binds it: a script object from QML.
    void aMapBoundInQmlIsRead()
    {
        QmlHarness harness;
        // Declared after the harness and so destroyed before it: the object goes while the QML
        // engine that made it still exists. In the QML text the parentheses around the map make it
        // an object literal; bare braces would be read as a block of statements.
        std::unique_ptr<QObject> made(harness.create(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileBannerModel { profileJSON: ({ own: true, image: '/media/me.png',"
            " entity: { type: 'profile', id: 55, keyword: 'nova-lumen' } }) }"));
        auto *banner = qobject_cast<ProfileBannerModel *>(made.get());
        // If the QML fails to load or makes another type, the cast gives null and the harness's
        // messages say why.
        QVERIFY2(banner, qPrintable(harness.messages().join('\n')));
        QTRY_VERIFY(banner->isOwner() && banner->hasPicture());
    }

    // The picture leads the first page; later pages add only photos not there
    // yet; a failed page is asked for again, and neither a short nor an empty
    // page ends the photos: the next arrival at the last photo asks again.
    void thePhotosPageInBehindThePicture()
    {
        const QString gallery = pathOf(ProfileEndpoints::getProfileGallery());
        // Twelve photos are one full page, and the offsets checked below step by that number.
        m_platform.on("GET", gallery, ScriptedReply::json(bannerPhotosPage(1, 12)));
        ProfileBannerModel banner;
        banner.setProfileJSON(QVariant::fromValue(QJsonValue(bannerProfile(false, "/media/me.png"))));
        banner.init(nullptr);
        // Twelve photos from the page plus the profile picture in front of them.
        QTRY_COMPARE(banner.photos().size(), 13);
        QVERIFY(banner.photos().first().url().endsWith("/media/me.png"));
        QVERIFY(!banner.photosAtEnd());
        // A failed page leaves the list as it was, silently.
        m_platform.on("GET", gallery, ScriptedReply::json(QJsonObject{{"success", false}}, 500));
        // waitFor() runs the event loop until the coroutine has finished, so the checks after it
        // see the settled list.
        QCoro::waitFor(banner.loadMore());
        // The offset counts photos asked for from the platform, not entries in the list: it is 12
        // although the list holds 13, because the leading picture isn't part of a page.
        QCOMPARE(m_platform.lastRequest(gallery).queryValue("offset"), "12");
        QCOMPARE(banner.photos().size(), 13);
        QCOMPARE(m_toasts.count(), 0);
        // The same page again; photo 12 came already.
        m_platform.on("GET", gallery, ScriptedReply::json(bannerPhotosPage(12, 3)));
        QCoro::waitFor(banner.loadMore());
        // A failed page leaves the offset where it was. Had it moved on to 24, the photos between
        // would never be asked for.
        QCOMPARE(m_platform.lastRequest(gallery).queryValue("offset"), "12");
        // Ids 12, 13 and 14 came and 12 was there already, so 13 grows by two.
        QCOMPARE(banner.photos().size(), 15);
        // A short page is not the end, nor is the empty page after it.
        QVERIFY(!banner.photosAtEnd());
        m_platform.on("GET", gallery, ScriptedReply::json(bannerPhotosPage(1, 0)));
        QCoro::waitFor(banner.loadMore());
        // The offset moves by a whole page of 12 for an answered page, however few photos it held:
        // the page of three takes it from 12 to 24, and the empty ones take it on to 36 and then
        // 48.
        QCOMPARE(m_platform.lastRequest(gallery).queryValue("offset"), "24");
        QCOMPARE(banner.photos().size(), 15);
        QVERIFY(!banner.photosAtEnd());
        // The empty page is still being served, so the next call shows that an empty answer
        // doesn't stop further asking.
        const int asked = m_platform.requestCount(gallery);
        QCoro::waitFor(banner.loadMore());
        QCOMPARE(m_platform.requestCount(gallery), asked + 1);
        QCOMPARE(m_platform.lastRequest(gallery).queryValue("offset"), "36");
        // Photos that came meanwhile land after it.
        m_platform.on("GET", gallery, ScriptedReply::json(bannerPhotosPage(40, 2)));
        QCoro::waitFor(banner.loadMore());
        QCOMPARE(m_platform.lastRequest(gallery).queryValue("offset"), "48");
        // The ids 40 and 41 are new, so 15 becomes 17. The empty pages before them cost nothing
        // but the offset.
        QCOMPARE(banner.photos().size(), 17);
    }

    // The temporary banner's deletion decides; whatever the second deletion
    // answers, even a reply without `success`, is not read.
    void aBannerDeleteIsDecidedByTheFirstDeletion_data()
    {
        // The two deletions vary independently: `temporaryOk` steers the first, `second` and
        // `secondStatus` the other. `toast` is the one message the user should see.
        QTest::addColumn<bool>("temporaryOk");
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QString>("toast");
        const QJsonObject refused{{"success", false}, {"message", "No"}};
        QTest::newRow("both deleted") << true << QJsonObject{{"success", true}, {"message", "Banner deleted"}} << 200
                                      << "Preview removed";
        QTest::newRow("second answers without success") << true << QJsonObject{} << 200 << "Preview removed";
        QTest::newRow("second refused") << true << refused << 500 << "Preview removed";
        // The second deletion succeeds here and still the user is told of an error, which
        // separates "the first decides" from "either is enough".
        QTest::newRow("first refused, second deleted") << false << QJsonObject{{"success", true}, {"message", "Banner deleted"}}
                                                       << 200 << "Error deleting banner. Please try again";
    }
    void aBannerDeleteIsDecidedByTheFirstDeletion()
    {
        QFETCH(bool, temporaryOk);
        QFETCH(QJsonObject, second);
        QFETCH(int, secondStatus);
        QFETCH(QString, toast);
        ProfileBannerModel banner;
        openOwner(banner);
        // Taken after openOwner(), so one more than this means a reload caused by the deletion.
        const int visuals = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals()));
        // The first deletion's own message differs from the second's, so the toast shows which
        // answer was read. On success that is "Preview removed"; on refusal the toast is the
        // client's fixed text and not the platform's "None".
        m_platform.on("DELETE", pathOf(ProfileEndpoints::tempBannerTexture()),
                      ScriptedReply::json(QJsonObject{{"success", temporaryOk}, {"message", temporaryOk ? "Preview removed" : "None"}},
                                          temporaryOk ? 200 : 404));
        m_platform.on("DELETE", pathOf(ProfileEndpoints::bannerTexture()), ScriptedReply::json(second, secondStatus));
        // The visuals reload stays unanswered: the deletion ends without waiting for it.
        ScriptedReply held = ScriptedReply::json(
            QJsonObject{{"success", true}, {"image", "/media/me.png"}, {"image_id", 9}, {"banner", QJsonValue::Null}});
        // Keeps the request open until releaseHeld(). If deleteBanner() waited for the reload, the
        // waitFor() below would not come back.
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileVisuals()), held);
        QCoro::waitFor(banner.deleteBanner());
        QVERIFY(!banner.deletingBanner());
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::tempBannerTexture())), 1);
        // One request in each row, the refused one included: the second deletion is sent whatever
        // the first one answered.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::bannerTexture())), 1);
        // Two answers came in but they raise a single toast.
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, toast);
        QCOMPARE(m_toasts.last().title, temporaryOk ? "Success" : "Oops");
        if (temporaryOk) {
            // The reload is started without being waited for, so its request may reach the
            // platform a little after the deletion has ended.
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals())), visuals + 1);
            // The old banner stays until the reload answers. Releasing the held reply brings a
            // null banner, and only then does hasBanner() turn false.
            QVERIFY(banner.hasBanner());
            m_platform.releaseHeld();
            QTRY_VERIFY(!banner.hasBanner());
        } else {
            // A refused deletion changed nothing to read again, so no visuals are asked for and
            // the banner stays.
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals())), visuals);
            QVERIFY(banner.hasBanner());
        }
        QVERIFY(!banner.deletingBanner());
    }

    // Each owner control gives one light tick before its sheet opens.
    void eachOwnerControlTicksFirst_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("delete banner") << "delete banner";
        QTest::newRow("delete picture") << "delete picture";
        QTest::newRow("change picture") << "change picture";
        QTest::newRow("upload banner") << "upload banner";
    }
    void eachOwnerControlTicksFirst()
    {
        QFETCH(QString, control);
        ProfileBannerModel banner;
        openOwner(banner);
        QTRY_VERIFY(banner.hasBanner() && banner.hasPicture());
        // The counter belongs to a shared instance and keeps growing over the rows, so the check
        // below compares the difference.
        const int before = HapticFeedback::instance().lightImpactCount();
        // The last branch serves two rows: selectImage(false) for the picture and
        // selectImage(true) for the banner.
        if (control == "delete banner")
            banner.confirmDeleteBanner(nullptr);
        else if (control == "delete picture")
            banner.confirmDeletePicture(nullptr);
        else
            banner.selectImage(control == "upload banner");
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - before, 1);
        // Closing without a result confirms nothing, and waiting until no sheet is open keeps this
        // row's sheet from being taken for the next row's.
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
    }

    // Goes through both states in one test: first a picture that is shown but has no id yet, then
    // the same picture once its id is in.
    void aPictureDeleteWaitsForThePicturesId()
    {
        // The picture is there but its id is null. For that reason the banner is set up by hand
        // here and not by openOwner(), which waits for an id.
        serveVisuals("/media/me.png", QJsonValue::Null);
        ProfileBannerModel banner;
        banner.setProfileJSON(QVariant::fromValue(QJsonValue(bannerProfile(true, "/media/me.png"))));
        banner.init(nullptr);
        QTRY_VERIFY(banner.isOwner() && !banner.visualsLoading());
        QCoro::waitFor(banner.deletePicture());
        QCOMPARE(m_toasts.last().message, "Page still loading. Please try again after a brief moment");
        // The refusal has to come before any request, since without an id there is no path to
        // delete under.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto()) + "/9"), 0);

        serveVisuals();
        // Loads the visuals again, now with id 9, so that the same call to deletePicture() goes
        // through.
        QCoro::waitFor(banner.loadOwnVisuals());
        m_platform.on("DELETE", pathOf(ProfileEndpoints::galleryPhoto()) + "/9",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Photo deleted"}}));
        QCoro::waitFor(banner.deletePicture());
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto()) + "/9"), 1);
        QCOMPARE(m_toasts.last().message, "Photo deleted");
    }

    // The picture's id is the platform's number or its digits; a text that is
    // no number is no id, and nothing is deleted in its name.
    void aPictureIsDeletedByTheIdItWasSentWith_data()
    {
        // `deleted` is the id expected at the end of the path; an empty text means that no
        // deletion may be sent.
        QTest::addColumn<QJsonValue>("imageId");
        QTest::addColumn<QString>("deleted");
        QTest::newRow("a number") << QJsonValue(9) << "9";
        QTest::newRow("digits as text") << QJsonValue("9") << "9";
        QTest::newRow("a text that is no number") << QJsonValue("nine") << QString();
    }
    void aPictureIsDeletedByTheIdItWasSentWith()
    {
        QFETCH(QJsonValue, imageId);
        QFETCH(QString, deleted);
        serveVisuals("/media/me.png", imageId);
        ProfileBannerModel banner;
        banner.setProfileJSON(QVariant::fromValue(QJsonValue(bannerProfile(true, "/media/me.png"))));
        banner.init(nullptr);
        QTRY_VERIFY(banner.isOwner() && !banner.visualsLoading());
        // A prefix is served and not one fixed path, so a deletion under a wrong id would be
        // answered and recorded, and the list below would show it.
        m_platform.onPrefix("DELETE", pathOf(ProfileEndpoints::galleryPhoto()) + "/", [](const RecordedRequest &) {
            return ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Photo deleted"}});
        });
        m_toasts.clear();
        QCoro::waitFor(banner.deletePicture());
        const QString prefix = pathOf(ProfileEndpoints::galleryPhoto()) + "/";
        QStringList sent;
        for (const RecordedRequest &r : m_platform.requests())
            if (r.method == "DELETE" && r.path.startsWith(prefix))
                sent << r.path.mid(prefix.size());
        // Comparing the whole list checks the id and the number of deletions at once: a path
        // ending in "/9" leaves "9", and an unusable id leaves the list empty.
        QCOMPARE(sent, deleted.isEmpty() ? QStringList() : QStringList{deleted});
        if (deleted.isEmpty())
            QCOMPARE(m_toasts.last().message, "Page still loading. Please try again after a brief moment");
    }

    // Only an image goes up, judged by its bytes; the name decides nothing.
    void onlyImagesBecomeThePictureOrTheBanner_data()
    {
        // The names and the contents are set against each other: the video row has a .png name and
        // the text row a .jpg name, and both are refused.
        QTest::addColumn<bool>("forBanner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("picture: a PNG") << false << "me.png" << kBannerPng << true;
        QTest::newRow("picture: a video named .png") << false << "clip.png" << kBannerMp4 << false;
        QTest::newRow("banner: a PNG") << true << "wide.png" << kBannerPng << true;
        QTest::newRow("banner: an MP4") << true << "clip.mp4" << kBannerMp4 << false;
        QTest::newRow("banner: text named .jpg") << true << "note.jpg" << QByteArray("hello, not an image") << false;
    }
    void onlyImagesBecomeThePictureOrTheBanner()
    {
        QFETCH(bool, forBanner);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sent);
        ProfileBannerModel banner;
        openOwner(banner);
        // The stored photo's id, 31, is what the request to make it the picture has to carry.
        m_platform.on("POST", pathOf(ProfileEndpoints::galleryPhoto()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Photo uploaded"}, {"photo", QJsonObject{{"id", 31}}}}));
        m_platform.on("POST", pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Set"}}));
        m_platform.on("POST", pathOf(ProfileEndpoints::uploadTempBanner()), ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("POST", pathOf(ProfileEndpoints::uploadBanner()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Banner updated"}}));
        const int visuals = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals()));
        // One answer for one call of the dialog: a list that holds a single path.
        m_dialog->answers = {{file(name, bytes)}};
        // Returns before the source sheet is answered, so chooseGallery() can act as the user
        // while the pick is still running.
        banner.selectImage(forBanner);
        QVERIFY(chooseGallery());
        const QString target = pathOf(forBanner ? ProfileEndpoints::uploadBanner() : ProfileEndpoints::setGalleryPhotoAsProfilePicture());
        if (sent) {
            // The visuals are read again after a finished upload, so once this request is in, the
            // upload requests before it can be counted.
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals())), visuals + 1);
            QCOMPARE(m_platform.requestCount(target), 1);
            if (forBanner) {
                // The same file went to the preview first, then to the banner.
                QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::uploadTempBanner())), 1);
                QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::uploadBanner())).part("texture").data, bytes);
            } else {
                QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::galleryPhoto())).part("photo").data, bytes);
                // Form fields arrive as text, so the number 31 is compared as "31".
                QCOMPARE(m_platform.lastRequest(target).field("photo_id"), "31");
            }
            // One toast: the upload's; making it the picture adds none.
            QTRY_VERIFY(!banner.visualsLoading());
            QCOMPARE(m_toasts.count(), 1);
            QCOMPARE(m_toasts.last().title, "Success");
        } else {
            // The dialog has handed out its file once this is empty, which shows that the pick got
            // as far as the content check.
            QTRY_VERIFY(m_dialog->answers.isEmpty());
            QVERIFY(!banner.pictureBusy() && !banner.bannerBusy());
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto())), 0);
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::uploadTempBanner())), 0);
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::uploadBanner())), 0);
            // With nothing uploaded there is nothing to read again.
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileVisuals())), visuals);
        }
    }

    // The stored photo becomes the picture whether its id comes as a number or
    // as its digits; an id that is no whole number asks nothing.
    void theUploadedPhotoBecomesThePictureByItsId_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("sentId");
        QTest::newRow("a number") << QJsonValue(31) << "31";
        QTest::newRow("digits as text") << QJsonValue("31") << "31";
        QTest::newRow("a text that is no number") << QJsonValue("abc") << QString();
        // An Undefined value makes the photo object go out without an `id` at all.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void theUploadedPhotoBecomesThePictureByItsId()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QString, sentId);
        ProfileBannerModel banner;
        openOwner(banner);
        QJsonObject photo;
        if (!id.isUndefined())
            photo.insert("id", id);
        ScriptedReply uploaded = ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Photo uploaded"}, {"photo", photo}});
        // The platform sends the id as a number; the client copes with text all the same.
        if (id.isString())
            uploaded.offTheContract();
        m_platform.on("POST", pathOf(ProfileEndpoints::galleryPhoto()), uploaded);
        m_platform.on("POST", pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Set"}}));
        m_dialog->answers = {{file("me.png", kBannerPng)}};
        banner.selectImage(false);
        QVERIFY(chooseGallery());
        // Waits for the upload itself, since both outcomes below start from a stored photo.
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto())), 1);
        const QString target = pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture());
        if (!sentId.isEmpty()) {
            QTRY_COMPARE(m_platform.requestCount(target), 1);
            QCOMPARE(m_platform.lastRequest(target).field("photo_id"), sentId);
        } else {
            // Without a usable id the wait is for the upload to end. Checking the target's count
            // before that could pass just because the request hadn't been made yet.
            QTRY_VERIFY(!banner.pictureBusy());
            QTRY_COMPARE(m_toasts.count(), 1);
            QCOMPARE(m_platform.requestCount(target), 0);
        }
    }

    // The preview's failure does not stop the banner; the banner's answer decides.
    void aBannerUploadIsDecidedByTheBannerRequest_data()
    {
        QTest::addColumn<int>("previewStatus");
        QTest::addColumn<int>("bannerStatus");
        QTest::addColumn<QString>("title");
        QTest::newRow("preview failed, banner saved") << 500 << 200 << "Success";
        QTest::newRow("preview saved, banner refused") << 200 << 400 << "Oops";
    }
    void aBannerUploadIsDecidedByTheBannerRequest()
    {
        QFETCH(int, previewStatus);
        QFETCH(int, bannerStatus);
        QFETCH(QString, title);
        ProfileBannerModel banner;
        openOwner(banner);
        // `success` follows the status, so a row gives one number for each of the two requests.
        m_platform.on("POST", pathOf(ProfileEndpoints::uploadTempBanner()),
                      ScriptedReply::json(QJsonObject{{"success", previewStatus == 200}}, previewStatus));
        m_platform.on("POST", pathOf(ProfileEndpoints::uploadBanner()),
                      ScriptedReply::json(QJsonObject{{"success", bannerStatus == 200}, {"message", "Banner answer"}}, bannerStatus));
        // Describes the file directly and calls uploadBanner() with it, leaving out the sheet and
        // the dialog. That gives a coroutine which can be waited for to its end.
        const std::optional<SelectedFile> picked = UploadData::describe(file("b.png", kBannerPng), std::nullopt);
        QVERIFY(picked);
        QCoro::waitFor(banner.uploadBanner(*picked));
        QVERIFY(!banner.bannerBusy());
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::uploadBanner())), 1);
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, title);
        // The message is the banner request's in both rows. A failed preview raises no toast of
        // its own, or the count above would be 2.
        QCOMPARE(m_toasts.last().message, "Banner answer");
    }
};

ONDRIX_TEST_MAIN(TestProfileBanner)
#include "tst_profile_banner.moc"
