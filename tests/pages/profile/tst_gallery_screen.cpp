// The gallery page against the local platform: pages that advance only on
// success, stop at a short page and skip items already shown; a late page of
// the other tab dropped; the owner's delete, retitle and set-as-picture sent
// only for the owner; the page drawn in both layouts.
#include "common/services/endpoints.h"
#include "common/utils/sheet_presenter.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "ff/window_metrics.h"
#include "pages/profile/gallery_screen_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

QJsonArray photos(int first, int count)
{
    QJsonArray out;
    for (int i = first; i < first + count; ++i)
        out.append(QJsonObject{{"id", i}, {"path", QStringLiteral("/media/p/%1.png").arg(i)}});
    return out;
}

QJsonObject profile(const QString &keyword)
{
    return {{"title", "Owner"}, {"entity", QJsonObject{{"id", 3}, {"keyword", keyword}}}};
}

QJsonObject page(const QJsonArray &items) { return {{"success", true}, {"listings", items}}; }

} // namespace

class TestGalleryScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    std::unique_ptr<QmlHarness> m_harness;

    void open(GalleryScreenModel &gallery, const QString &keyword = "nova-lumen")
    {
        gallery.setProfileJSON(QVariant::fromValue(QJsonValue(profile(keyword))));
        gallery.init(nullptr);
        QTRY_VERIFY(!gallery.loading() && gallery.list().count() > 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_toasts.clear();
        m_harness->clearMessages();
    }

    // The second page's reply decides what the list holds and what comes next.
    void pagesAdvanceOnlyOnSuccess_data()
    {
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("nextOffset");
        QTest::newRow("full page") << page(photos(13, 12)) << 200 << 24 << false << "24";
        QTest::newRow("a short page goes on") << page(photos(13, 5)) << 200 << 17 << false << "24";
        QTest::newRow("an empty page ends") << page(QJsonArray{}) << 200 << 12 << true << "";
        QTest::newRow("items seen are skipped") << page(photos(9, 12)) << 200 << 20 << false << "24";
        QTest::newRow("failed page is asked again") << QJsonObject{{"success", false}, {"message", "down"}} << 503 << 12 << false << "12";
        QTest::newRow("reply without a list fails") << QJsonObject{{"success", true}} << 200 << 12 << false << "12";
    }
    void pagesAdvanceOnlyOnSuccess()
    {
        QFETCH(QJsonObject, second);
        QFETCH(int, status);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        GalleryScreenModel gallery;
        open(gallery);
        QCOMPARE(gallery.list().count(), 12);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(second, status));
        gallery.loadMore();
        QTRY_VERIFY(!gallery.list().pager().loading());
        QTEST(gallery.list().count(), "count");
        QTEST(gallery.atEnd(), "atEnd");
        QFETCH(QString, nextOffset);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(QJsonArray{})));
        const int asked = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery()));
        gallery.loadMore();
        if (nextOffset.isEmpty()) {
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), asked);
        } else {
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), asked + 1);
            QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("offset"), nextOffset);
        }
    }

    void aLatePageOfTheOtherTabIsDropped()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        GalleryScreenModel gallery;
        open(gallery);
        ScriptedReply held = ScriptedReply::json(page(photos(100, 12)));
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), held);
        gallery.loadMore();
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 2);
        const QJsonArray videos{QJsonObject{{"id", 900}, {"title", "Clip"}, {"is_s3_video", true}}};
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(videos)));
        gallery.selectTab("videos");
        QTRY_COMPARE(gallery.list().count(), 1);
        m_platform.releaseHeld();
        // Answered after the held page: a failing refresh, which changes nothing.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()),
                      ScriptedReply::json(QJsonObject{{"success", false}}, 503));
        QCoro::waitFor(gallery.reload());
        QCOMPARE(gallery.list().count(), 1);
        QCOMPARE(gallery.items().first().id, "900");
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("gallery_type"), "videos");
    }

    void ownerActionsAreTheOwnersOnly_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("sent");
        QTest::newRow("owner") << "nova-lumen" << true;
        QTest::newRow("visitor") << "the-harbor-lights" << false;
    }
    void ownerActionsAreTheOwnersOnly()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, sent);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        const ScriptedReply ok = ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Done"}});
        m_platform.on("POST", pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture()), ok);
        m_platform.onPrefix("DELETE", pathOf(ProfileEndpoints::galleryPhoto()) + "/", [ok](const RecordedRequest &) { return ok; });
        GalleryScreenModel gallery;
        open(gallery, keyword);
        QCOMPARE(gallery.isOwner(), sent);
        QCOMPARE(QCoro::waitFor(gallery.setPictureAt(1)), sent);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture())), sent ? 1 : 0);
        if (sent)
            QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture())).field("photo_id"), "2");
        QCOMPARE(QCoro::waitFor(gallery.deleteAt(0)), sent);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto()) + "/1"), sent ? 1 : 0);
    }

    // The delete control asks first; only the confirm button deletes, and
    // the toast names what went.
    void aDeleteIsConfirmedFirst_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::newRow("photo, confirmed") << "photos" << true << "Delete Photo?" << "Delete Photo" << "Photo deleted";
        QTest::newRow("photo, not now") << "photos" << false << "Delete Photo?" << "Delete Photo" << "";
        QTest::newRow("video, confirmed") << "videos" << true << "Delete Video?" << "Delete video" << "Video deleted";
    }
    void aDeleteIsConfirmedFirst()
    {
        QFETCH(QString, tab);
        QFETCH(bool, confirmed);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        const bool photo = tab == QLatin1String("photos");
        const QJsonArray videos{QJsonObject{{"id", 1}, {"title", "Clip"}, {"is_s3_video", true}}};
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photo ? photos(1, 3) : videos)));
        const QString base = pathOf(photo ? ProfileEndpoints::galleryPhoto() : ProfileEndpoints::galleryVideo()) + "/";
        m_platform.onPrefix("DELETE", base, [](const RecordedRequest &) {
            return ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Gallery item removed"}});
        });
        GalleryScreenModel gallery;
        open(gallery);
        if (!photo) {
            gallery.selectTab("videos");
            QTRY_VERIFY(!gallery.loading() && gallery.list().count() == 1);
        }
        gallery.askToDelete(nullptr, 0);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), ConfirmationDropupModel::view());
        QCOMPARE(sheet->properties().value("title").toString(), title);
        QCOMPARE(sheet->properties().value("confirmButtonText").toString(), button);
        QCOMPARE(m_platform.requestCount(base + "1"), 0);
        if (!confirmed) {
            sheet->dismiss();
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            QCOMPARE(m_platform.requestCount(base + "1"), 0);
            return;
        }
        QVERIFY(QCoro::waitFor(ConfirmationDropupModel::confirm(sheet, nullptr, sheet->properties().value("confirmCallback"))));
        QCOMPARE(m_platform.requestCount(base + "1"), 1);
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.last().title, "Success");
        QCOMPARE(m_toasts.last().message, toast);
    }

    void aVideoTitleIsSentTrimmedAndTheTabReloads()
    {
        const QJsonArray videos{QJsonObject{{"id", 51}, {"title", "Old"}, {"is_s3_video", true}}};
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(videos)));
        m_platform.onPrefix("POST", pathOf(ProfileEndpoints::galleryVideo()) + "/", [](const RecordedRequest &) {
            return ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Title saved"}});
        });
        GalleryScreenModel gallery;
        open(gallery);
        gallery.selectTab("videos");
        QTRY_VERIFY(!gallery.loading() && gallery.list().count() == 1);
        QVERIFY(!QCoro::waitFor(gallery.retitleAt(0, "   ")));
        QCOMPARE(m_toasts.last().message, "Please enter a title");
        const int reads = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery()));
        QVERIFY(QCoro::waitFor(gallery.retitleAt(0, "  Live at the docks ")));
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::galleryVideo()) + "/51").field("title"), "Live at the docks");
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), reads + 1);
    }

    void thePageDrawsInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 820;
    }
    void thePageDrawsInBothLayouts()
    {
        QFETCH(int, width);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        m_platform.onPrefix("GET", "/media/p/", [](const RecordedRequest &) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return ScriptedReply::text(png, 200, "image/png");
        });
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profile("nova-lumen")}}));
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *view = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nGalleryScreenWidget { profileKeyword: \"nova-lumen\" }", QSize(width, 800));
        QVERIFY(view);
        QTRY_VERIFY(testsupport::findItem(view, "galleryCard_0"));
        QTRY_VERIFY(testsupport::findItem(view, "galleryOwnerBar")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
        delete view;
    }
};

ONDRIX_TEST_MAIN(TestGalleryScreen)
#include "tst_gallery_screen.moc"
