// The gallery page against the local platform: pages that advance only on
// success, go on past a short or empty page (a profile's block ends at an
// empty one) and skip items already shown; a late page of
// the other tab dropped; the owner's delete and title sheet for the owner only,
// the set-as-picture sheet for anyone; the two gallery sheets against the
// platform; linked videos' thumbnails; the page drawn in both layouts.
#include "common/services/endpoints.h"
#include "common/utils/sheet_presenter.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "pages/profile/gallery_screen_model.h"
#include "pages/profile/gallery_sheet_models.h"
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
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Ids run from first to first + count - 1, so photos(13, 5) is 13 to 17, and tests make overlaps
// by choosing first. The paths fall under /media/p/, the prefix that the drawing tests have
// servePictures() answer.
QJsonArray photos(int first, int count)
{
    QJsonArray out;
    for (int i = first; i < first + count; ++i)
        out.append(QJsonObject{{"id", i}, {"path", QStringLiteral("/media/p/%1.png").arg(i)}});
    return out;
}

// Entity id 3 and the title "Owner" are the same for all keywords, so ownership in these tests
// turns on the keyword alone.
QJsonObject profile(const QString &keyword)
{
    return {{"title", "Owner"}, {"entity", QJsonObject{{"id", 3}, {"keyword", keyword}}}};
}

// An empty array still puts "listings" in the reply. That is a successful empty page, unlike a
// reply without the key, which the model treats as a failure.
QJsonObject page(const QJsonArray &items) { return {{"success", true}, {"listings", items}}; }

} // namespace

// Tests script the platform, drive a GalleryScreenModel or a drawn page, and then read the
// requests that were recorded. Scripting the same method and path again takes over for later
// requests, which is how a test changes the reply between the first page and the next.
class TestGalleryScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    std::unique_ptr<QmlHarness> m_harness;

    // Starts a gallery from a profile map and waits for its first page. The default keyword is the
    // signed-in one, so the caller is the owner unless it names another. The wait needs at least
    // one item, so tests with an empty first page or no profile start the model themselves.
    void open(GalleryScreenModel &gallery, const QString &keyword = "nova-lumen")
    {
        gallery.setProfileJSON(QVariant::fromValue(QJsonValue(profile(keyword))));
        gallery.init(nullptr);
        QTRY_VERIFY(!gallery.loading() && gallery.list().count() > 0);
    }

private Q_SLOTS:
    // The platform must be up before the harness is made. A failure here ends the run, so init()
    // never meets a null harness.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    // The page area is reset because thePageSizeFillsTheGrid() changes it on the shared
    // WindowMetrics. The window size is not reset, so a test whose page size depends on it has to
    // set it before the model starts.
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_toasts.clear();
        m_harness->clearMessages();
        // Unmeasured: pages of 12.
        WindowMetrics::instance().setPageContainerWidth(0);
        WindowMetrics::instance().setPageContainerHeight(0);
    }

    // A page fills the grid of the page area: 7 columns of 160 by 5 rows at
    // a 1280 by 800 window; 12 before the area is measured.
    void thePageSizeFillsTheGrid_data()
    {
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<QString>("count");
        QTest::newRow("1280 by 800") << 1200.0 << 700.0 << "35";
        QTest::newRow("unmeasured") << 0.0 << 0.0 << "12";
    }
    // Three photos come back however many were asked for, since the "count" sent in the query is
    // what is tested. At a width of 1200, seven whole columns of 160 fit (1120), and 7 * 5 gives
    // the 35 expected.
    void thePageSizeFillsTheGrid()
    {
        QFETCH(double, pageWidth);
        QFETCH(double, pageHeight);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        WindowMetrics::instance().setPageContainerWidth(pageWidth);
        WindowMetrics::instance().setPageContainerHeight(pageHeight);
        // Runs any frame work the size changes have queued, so that none of it is left to act on
        // the model while its first page is out.
        FrameScheduler::flush();
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        GalleryScreenModel gallery;
        open(gallery);
        // QTEST compares with the data column of that name directly, so the expected value needs
        // no QFETCH.
        QTEST(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("count"), "count");
    }

    // A profile page's block asks for 12 in a window 1080 or more wide and 6
    // in a narrower one: the window it is drawn in, whatever size the main
    // window was last measured at; judged again at the next start.
    void aBlocksPageSizeFollowsItsWindow_data()
    {
        // The drawn window and the measured one are put on opposite sides of 1080 in the first
        // three rows, so a block that read the wrong one would fail. 1080 and 1079 pin the limit
        // itself: 1080 already counts as wide.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("measured");
        QTest::addColumn<QString>("count");
        QTest::newRow("800 wide, measured wide") << 800 << 1280.0 << "6";
        QTest::newRow("1080 wide") << 1080 << 800.0 << "12";
        QTest::newRow("1079 wide") << 1079 << 1280.0 << "6";
        QTest::newRow("1280 wide") << 1280 << 1280.0 << "12";
    }
    // Two starts are checked per row. For "800 wide, measured wide" the drawn block asks for 6
    // because its window is 800 wide, while the model without a window falls back on the measured
    // 1280 and asks for 12.
    void aBlocksPageSizeFollowsItsWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(double, measured);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        // The drawn cards load these pictures. A QML Image that cannot load its source logs a
        // warning, which CHECK_NO_MESSAGES would then report.
        servePictures(m_platform, "/media/p/");
        WindowMetrics::instance().setWindowSize(QSizeF(measured, 800));
        const int before = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery()));
        QQuickItem *view = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileScreenGalleryContentWidget { width: 700; "
            "profileJSON: ({ title: \"Owner\", entity: { id: 3, keyword: \"nova-lumen\" } }) }",
            QSize(windowWidth, 800));
        QVERIFY(view);
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), before + 1);
        QTEST(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("count"), "count");
        QTRY_VERIFY(testsupport::findItem(view, "profileGalleryHeading_photos"));
        // Removed before the second model starts, so that the last request read below belongs to
        // that model and not to the drawn block.
        delete view;
        // A model's start without a window judges by the measured window.
        GalleryScreenModel block;
        block.setProfileBlock(true);
        open(block);
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("count"),
                 measured >= 1080 ? "12" : "6");
        CHECK_NO_MESSAGES(*m_harness);
    }

    // Opened by keyword alone: the profile is read first and the subtitle
    // stays empty; a keyword that finds no profile asks for no gallery.
    void aKeywordAloneFindsTheProfileFirst_data()
    {
        QTest::addColumn<bool>("found");
        QTest::newRow("found") << true;
        QTest::newRow("no such profile") << false;
    }
    // A found profile leads to one profile request and then one gallery request; a 404 stops after
    // the first.
    void aKeywordAloneFindsTheProfileFirst()
    {
        QFETCH(bool, found);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()),
                      found ? ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profile("harbor")}})
                            : ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Profile not found"}}, 404));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        GalleryScreenModel gallery;
        // Attached before init(), so an early emission could not be missed.
        QSignalSpy empty(&gallery, &GalleryScreenModel::firstPageEmpty);
        gallery.setProfileKeyword("harbor");
        gallery.init(nullptr);
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileByKeyword())), 1);
        // The list and the gallery request are compared right after this without polling, so
        // loading() has to stay true across both requests, from the profile lookup to the first
        // page.
        QTRY_VERIFY(!gallery.loading());
        // The profile that was read has the title "Owner", yet the subtitle stays empty because
        // the screen was opened without a profile map.
        QCOMPARE(gallery.subtitle(), "");
        QCOMPARE(gallery.hasProfile(), found);
        QCOMPARE(gallery.list().count(), found ? 3 : 0);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), found ? 1 : 0);
        if (found)
            QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("keyword"), "harbor");
        QVERIFY(!gallery.isOwner());
        // The list is empty when no profile is found, but no gallery page was read, so it must not
        // be reported as an empty first page.
        QCOMPARE(empty.count(), 0);
    }

    // The profile page's videos block: its first page is of videos, and an
    // empty one is reported so that the page drops the block.
    void aBlockStartsOnItsTabAndReportsAnEmptyFirstPage()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(QJsonArray{})));
        GalleryScreenModel gallery;
        QSignalSpy empty(&gallery, &GalleryScreenModel::firstPageEmpty);
        gallery.setInitialTab("videos");
        WindowMetrics::instance().setWindowSize(QSizeF(800, 800));
        gallery.setProfileBlock(true);
        gallery.setProfileJSON(QVariant::fromValue(QJsonValue(profile("nova-lumen"))));
        gallery.init(nullptr);
        QTRY_COMPARE(empty.count(), 1);
        const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery()));
        QCOMPARE(r.queryValue("gallery_type"), "videos");
        QCOMPARE(r.queryValue("count"), "6");
        // One request in all: a block ends at an empty page and does not ask again.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 1);
    }

    // A block given another profile map reads its first page again; the same
    // map, or one that comes once more pages are in, asks for nothing.
    void aBlockStartsAgainOnANewProfileMap()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        WindowMetrics::instance().setWindowSize(QSizeF(800, 800));
        GalleryScreenModel block;
        block.setProfileBlock(true);
        open(block);
        const QString path = pathOf(ProfileEndpoints::getProfileGallery());
        QCOMPARE(m_platform.requestCount(path), 1);
        block.setProfileJSON(QVariant::fromValue(QJsonValue(profile("nova-lumen"))));
        QJsonObject renamed = profile("nova-lumen");
        renamed.insert("title", "Renamed");
        block.setProfileJSON(QVariant::fromValue(QJsonValue(renamed)));
        // The count reaches 2 for two maps given in a row, because the first of them equals the
        // one already held.
        QTRY_COMPARE(m_platform.requestCount(path), 2);
        QTRY_VERIFY(!block.loading());
        QCOMPARE(m_platform.lastRequest(path).queryValue("offset"), "0");
        QCOMPARE(block.list().count(), 3);
        // Photos 4 to 6 do not overlap 1 to 3, so the next page brings the list to six. Three
        // items are fewer than the six asked for, but a short page does not end a block.
        m_platform.on("GET", path, ScriptedReply::json(page(photos(4, 3))));
        block.loadMore();
        QTRY_COMPARE(m_platform.requestCount(path), 3);
        QTRY_VERIFY(!block.loading());
        QCOMPARE(block.list().count(), 6);
        // This map does differ from the one held ("Owner" against "Renamed"), so it is the second
        // page being in that holds the reload back. A reload here would throw away the pages
        // already read.
        block.setProfileJSON(QVariant::fromValue(QJsonValue(profile("nova-lumen"))));
        QCOMPARE(block.list().count(), 6);
        QCOMPARE(m_platform.requestCount(path), 3);
    }

    // The second page's reply decides what the list holds and what comes next.
    void pagesAdvanceOnlyOnSuccess_data()
    {
        // The first page is always photos 1 to 12. "count" is the list's size after the second
        // reply, and "nextOffset" is what the third request must ask for; empty means there must
        // be no third request.
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("nextOffset");
        // A page size of 12: the page's own grid (sized by the window, held to
        // 12 here) or a profile's block.
        QTest::addColumn<bool>("block");
        QTest::newRow("full page") << page(photos(13, 12)) << 200 << 24 << false << "24" << false;
        // 12 + 5 photos make 17, yet the next offset is 24: a successful page moves the offset by
        // the page size, not by the items received.
        QTest::newRow("a short page goes on") << page(photos(13, 5)) << 200 << 17 << false << "24" << false;
        // The page has no end of its own: the end of its grid asks again.
        QTest::newRow("an empty page goes on") << page(QJsonArray{}) << 200 << 12 << false << "24" << false;
        QTest::newRow("an empty page ends a block") << page(QJsonArray{}) << 200 << 12 << true << "" << true;
        // Photos 9 to 20 come back; 9 to 12 are already shown, so 8 are added and the list holds
        // 20. The offset still moves on a full page, to 24.
        QTest::newRow("items seen are skipped") << page(photos(9, 12)) << 200 << 20 << false << "24" << false;
        QTest::newRow("failed page is asked again") << QJsonObject{{"success", false}, {"message", "down"}} << 503 << 12 << false << "12" << false;
        // Status 200 and "success" are not enough. Without "listings" the page counts as failed,
        // so the offset stays at 12 and the same page is asked for again.
        QTest::newRow("reply without a list fails") << QJsonObject{{"success", true}} << 200 << 12 << false << "12" << false;
    }
    void pagesAdvanceOnlyOnSuccess()
    {
        QFETCH(QJsonObject, second);
        QFETCH(int, status);
        QFETCH(bool, block);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        GalleryScreenModel gallery;
        // A block takes its size from the window, and 1280 gives it 12, the same as the unmeasured
        // page. Both kinds can therefore share the expected numbers.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        if (block)
            gallery.setProfileBlock(true);
        open(gallery);
        QCOMPARE(gallery.list().count(), 12);
        // Replaces the reply after the first page is in, so that it answers loadMore() and not
        // init().
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(second, status));
        gallery.loadMore();
        // loadMore() has to mark the pager as loading before it returns; otherwise this wait would
        // end at once and the checks below would read the list too early.
        QTRY_VERIFY(!gallery.list().pager().loading());
        QTEST(gallery.list().count(), "count");
        QTEST(gallery.atEnd(), "atEnd");
        QFETCH(QString, nextOffset);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(QJsonArray{})));
        // Counted after the second page has settled, so that the step of one or none belongs to
        // the next loadMore() alone.
        const int asked = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery()));
        gallery.loadMore();
        if (nextOffset.isEmpty()) {
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), asked);
        } else {
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), asked + 1);
            QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("offset"), nextOffset);
        }
    }

    // "Load more" (and the end of the grid) show the placeholders while the
    // next page is out; the viewers' load-more answers the list there is at
    // once while a page is out, and the whole grown list once it is in.
    void theNextPageShowsItsPlaceholdersAndFeedsTheViewer()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 6))));
        GalleryScreenModel gallery;
        WindowMetrics::instance().setWindowSize(QSizeF(800, 800));
        gallery.setProfileBlock(true);
        open(gallery);
        ScriptedReply held = ScriptedReply::json(page(photos(7, 6)));
        // The platform keeps this reply back until releaseHeld(), which makes the time when a page
        // is out as long as the test needs.
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), held);
        // Stays without a value until the coroutine below finishes, so it tells "still waiting"
        // from "answered with an empty list".
        std::optional<QJsonArray> first;
        // A QCoro task starts running as soon as it is called and goes on after the returned Task
        // is dropped. The lambda itself is gone by the end of the statement, so it takes the
        // gallery and the result as parameters; captures would dangle once the coroutine had been
        // suspended.
        [](GalleryScreenModel &g, std::optional<QJsonArray> &out) -> QCoro::Task<void> {
            out = co_await g.loadMoreForViewer();
        }(gallery, first);
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 2);
        QVERIFY(gallery.loading());
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::getProfileGallery())).queryValue("offset"), "6");
        // A second ask while the page is out: the six there are, at once, and no request.
        const std::optional<QJsonArray> second = QCoro::waitFor(gallery.loadMoreForViewer());
        QVERIFY(second);
        QCOMPARE(second->size(), 6);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 2);
        // The second answer must not have completed the first ask, which still waits for the held
        // page.
        QVERIFY(!first);
        m_platform.releaseHeld();
        QTRY_VERIFY(first.has_value());
        // The viewer gets the whole list, 6 + 6, and not just the six new photos.
        QCOMPARE(first->size(), 12);
        QVERIFY(!gallery.loading());
    }

    // The profile page's block: while "Load more" fetches, the link goes and
    // one row of placeholders shows under the cards.
    void theBlocksLoadMoreShowsPlaceholders()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 6))));
        servePictures(m_platform, "/media/p/");
        WindowMetrics::instance().setWindowSize(QSizeF(820, 800));
        QQuickItem *view = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileScreenGalleryContentWidget { width: 780; "
            "profileJSON: ({ title: \"Owner\", entity: { id: 3, keyword: \"nova-lumen\" } }) }",
            QSize(820, 800));
        QVERIFY(view);
        QQuickItem *more = nullptr;
        // Looks the item up anew on each poll, since it may not exist until the first page has
        // been drawn, and keeps the pointer for the steps below.
        QTRY_VERIFY((more = testsupport::findItem(view, "profileGalleryLoadMore_photos")) && more->isVisible());
        ScriptedReply held = ScriptedReply::json(page(photos(7, 6)));
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), held);
        // Emits the link's signal by name, as a press would. invokeMethod() returns false if the
        // item has no such signal, so a renamed one fails here.
        QVERIFY(QMetaObject::invokeMethod(more, "activated"));
        QQuickItem *placeholders = testsupport::findItem(view, "profileGalleryPlaceholders_photos");
        QTRY_VERIFY(placeholders->isVisible());
        QVERIFY(!more->isVisible());
        QVERIFY(placeholders->childItems().size() > 1);
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 2);
        m_platform.releaseHeld();
        QTRY_VERIFY(!placeholders->isVisible());
        // Cards are numbered from 0, so card 11 is the last of the 6 + 6 photos and shows that the
        // whole second page was drawn.
        QTRY_VERIFY(testsupport::findItem(view, "profileGallery_photosCard_11"));
        QVERIFY(more->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
        delete view;
    }

    // A page of photos is still out when the tab changes to videos. When it arrives late, it must
    // neither be added to the videos nor replace them.
    void aLatePageOfTheOtherTabIsDropped()
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        GalleryScreenModel gallery;
        open(gallery);
        ScriptedReply held = ScriptedReply::json(page(photos(100, 12)));
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), held);
        gallery.loadMore();
        // The request for the held page must have reached the platform before the reply is
        // scripted anew; otherwise it would be answered with the videos and nothing would arrive
        // late.
        QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), 2);
        const QJsonArray videos{QJsonObject{{"id", 900}, {"title", "Clip"}, {"is_s3_video", true}}};
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(videos)));
        gallery.selectTab("videos");
        // One item means that the twelve photos were replaced, not added to.
        QTRY_COMPARE(gallery.list().count(), 1);
        m_platform.releaseHeld();
        // Answered after the held page: a failing refresh, which changes nothing.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()),
                      ScriptedReply::json(QJsonObject{{"success", false}}, 503));
        // Awaiting this refresh gives the released page time to arrive, so the checks below do not
        // pass just because they ran too soon.
        QCoro::waitFor(gallery.reload());
        QCOMPARE(gallery.list().count(), 1);
        // The id is the number 900 in the JSON and text in the item. Held photos would have
        // brought ids from 100 on.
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
    // The platform would accept a delete from either user, so the visitor's count of 0 shows that
    // the model itself refuses before it sends anything.
    void ownerActionsAreTheOwnersOnly()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, sent);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 3))));
        const ScriptedReply ok = ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Done"}});
        m_platform.onPrefix("DELETE", pathOf(ProfileEndpoints::galleryPhoto()) + "/", [ok](const RecordedRequest &) { return ok; });
        GalleryScreenModel gallery;
        open(gallery, keyword);
        QCOMPARE(gallery.isOwner(), sent);
        // Anyone's long press asks; the platform decides.
        gallery.openSetPictureSheet(nullptr, 1);
        // A QPointer turns null if the route is destroyed, so it can be held across the closing of
        // the sheet.
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), SetGalleryPhotoAsProfilePictureDropupModel::view());
        QCOMPARE(sheet->properties().value("photoId").toInt(), 2);
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture())), 0);
        // deleteAt() works without the confirmation sheet, so it has to check for the owner
        // itself. Its result says whether the item was deleted.
        QCOMPARE(QCoro::waitFor(gallery.deleteAt(0)), sent);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryPhoto()) + "/1"), sent ? 1 : 0);
        // Photos have no title sheet; a visitor's videos neither.
        gallery.openTitleSheet(nullptr, 0);
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    // The owner's upload sheets: each photo or video they add reloads its tab
    // from the start while the sheet stays open; closing the sheet reloads
    // nothing.
    void eachUploadReloadsItsTab_data()
    {
        // The kind is not the tab: "youtube" adds to the videos tab, and its sheet reports through
        // onAdded where the other two use onUploaded.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("tab");
        QTest::newRow("photos") << "photos" << "GalleryPhotosUploadDropupWidget" << "onUploaded" << "photos";
        QTest::newRow("video files") << "videos" << "GalleryVideosUploadDropupWidget" << "onUploaded" << "videos";
        QTest::newRow("a video link") << "youtube" << "GalleryYouTubeVideosUploadDropupWidget" << "onAdded" << "videos";
    }
    void eachUploadReloadsItsTab()
    {
        QFETCH(QString, kind);
        QFETCH(QString, view);
        QFETCH(QString, callback);
        QFETCH(QString, tab);
        const QString path = pathOf(ProfileEndpoints::getProfileGallery());
        m_platform.on("GET", path, ScriptedReply::json(page(photos(1, 3))));
        GalleryScreenModel gallery;
        open(gallery);
        // The videos tab is opened first for the two video kinds, because these sheets reload the
        // tab they add to. The wait also looks at the last request's type, since "not loading"
        // alone could still describe the photos page.
        if (tab == "videos") {
            gallery.selectTab("videos");
            QTRY_VERIFY(!gallery.loading() && m_platform.lastRequest(path).queryValue("gallery_type") == "videos");
        }
        gallery.openUpload(nullptr, kind);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), view);
        // The test calls this property itself, in place of the sheet's own QML, so the upload is
        // left out and just its effect on the gallery is checked.
        const QVariant reload = sheet->properties().value(callback);
        QVERIFY(reload.isValid());
        // Done twice to show that the callback can be used again: a sheet that stays open reports
        // each item it adds, and each report reads the tab again from offset 0.
        for (int added = 1; added <= 2; ++added) {
            const int before = m_platform.requestCount(path);
            QVERIFY(QCoro::waitFor(DropupActions::awaitCallback(nullptr, reload)));
            QTRY_VERIFY(m_platform.requestCount(path) == before + 1 && !gallery.loading());
            QCOMPARE(m_platform.lastRequest(path).queryValue("gallery_type"), tab);
            QCOMPARE(m_platform.lastRequest(path).queryValue("offset"), "0");
            QVERIFY(SheetPresenter::instance().anyOpen());
        }
        // Counted again after both uploads, so that a reload caused by closing the sheet would
        // show.
        const int before = m_platform.requestCount(path);
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_platform.requestCount(path), before);
    }

    // The delete control asks first; only the confirm button deletes, and
    // the toast names what went.
    void aDeleteIsConfirmedFirst_data()
    {
        // The button texts are compared letter by letter, and their case differs: "Delete Photo"
        // but "Delete video". The toast column is empty for "not now" because that row returns
        // before any toast is read.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::newRow("photo, confirmed") << "photos" << true << "Delete Photo?" << "Delete Photo" << "Photo deleted";
        QTest::newRow("photo, not now") << "photos" << false << "Delete Photo?" << "Delete Photo" << "";
        QTest::newRow("video, confirmed") << "videos" << true << "Delete Video?" << "Delete video" << "Video deleted";
    }
    // Follows a delete from the question to the toast. The platform answers "Gallery item
    // removed", while the toast must read "Photo deleted" or "Video deleted", so the words have to
    // come from the model and not from the reply.
    void aDeleteIsConfirmedFirst()
    {
        QFETCH(QString, tab);
        QFETCH(bool, confirmed);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        const bool photo = tab == QLatin1String("photos");
        // The video has id 1, like the first photo, so the path ending in "/1" fits both tabs.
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
        // Opening the question must not send anything yet.
        QCOMPARE(m_platform.requestCount(base + "1"), 0);
        if (!confirmed) {
            sheet->dismiss();
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            QCOMPARE(m_platform.requestCount(base + "1"), 0);
            return;
        }
        // Passes on the callback stored in the sheet, as the confirm button does. The result is
        // true once the delete has gone through, so the request can be counted without polling.
        QVERIFY(QCoro::waitFor(ConfirmationDropupModel::confirm(sheet, nullptr, sheet->properties().value("confirmCallback"))));
        QCOMPARE(m_platform.requestCount(base + "1"), 1);
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.last().title, "Success");
        QCOMPARE(m_toasts.last().message, toast);
    }

    // The title sheet: the item's title to start, a blank title refused
    // here, a trimmed one sent; on success the videos are read again before
    // the sheet closes; a refusal keeps it open.
    void theTitleSheetSavesATrimmedTitle_data()
    {
        // The second video has no title at all, and its sheet must start with an empty text.
        QTest::addColumn<QJsonObject>("video");
        QTest::addColumn<QString>("startTitle");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("saved") << QJsonObject{{"id", 51}, {"title", "Old"}, {"is_s3_video", true}} << "Old" << true;
        QTest::newRow("no title, refused") << QJsonObject{{"id", 51}, {"embed_id", "abc"}} << "" << false;
    }
    // Saves twice through the same sheet: first a blank title, which must stop before the
    // platform, then one with spaces around it, which the platform accepts or refuses. The sheet
    // has to survive the first attempt for the second to make sense.
    void theTitleSheetSavesATrimmedTitle()
    {
        QFETCH(QJsonObject, video);
        QFETCH(bool, accepted);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(QJsonArray{video})));
        m_platform.onPrefix("POST", pathOf(ProfileEndpoints::galleryVideo()) + "/", [accepted](const RecordedRequest &) {
            return accepted ? ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Title saved"}})
                            : ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not yours"}}, 403);
        });
        GalleryScreenModel gallery;
        open(gallery);
        gallery.selectTab("videos");
        QTRY_VERIFY(!gallery.loading() && gallery.list().count() == 1);
        gallery.openTitleSheet(nullptr, 0);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), GalleryMediaTitleEditDropupModel::view());
        const QVariant item = sheet->properties().value("item");
        // The gallery puts this callback into the sheet, and save() receives it so that the videos
        // can be read again after a title has been accepted.
        const QVariant onUpdated = sheet->properties().value("onUpdated");
        QTEST(GalleryMediaTitleEditDropupModel::initialTitle(item), "startTitle");

        QVERIFY(!QCoro::waitFor(GalleryMediaTitleEditDropupModel::save(sheet, nullptr, QJsonObject::fromVariantMap(item.toMap()), "   ", onUpdated)));
        QCOMPARE(m_toasts.last().title, "Error");
        QCOMPARE(m_toasts.last().message, "Title cannot be empty");
        QCOMPARE(m_toasts.last().durationMs, 3000);
        // Three spaces count as blank, so no request was made. The error toast comes from the
        // check in save() and stays for 3000 ms, where the platform's refusal below stays for
        // 5000.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::galleryVideo()) + "/51"), 0);

        // Taken after the blank attempt, so the one further read expected on success belongs to
        // the accepted title.
        const int reads = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery()));
        QCOMPARE(QCoro::waitFor(GalleryMediaTitleEditDropupModel::save(sheet, nullptr, QJsonObject::fromVariantMap(item.toMap()),
                                                                       "  Live at the docks ", onUpdated)),
                 accepted);
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::galleryVideo()) + "/51").field("title"), "Live at the docks");
        if (accepted) {
            // Read again before the sheet closed.
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), reads + 1);
            QCOMPARE(m_toasts.last().title, "Success");
            QCOMPARE(m_toasts.last().message, "Title saved");
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        } else {
            QCOMPARE(m_toasts.last().title, "Oops");
            QCOMPARE(m_toasts.last().message, "Not yours");
            QCOMPARE(m_toasts.last().durationMs, 5000);
            // A refused title leaves the sheet open and the list unread, so the user can change
            // the text and try again.
            QVERIFY(DropupActions::isOpen(sheet));
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileGallery())), reads);
            sheet->dismiss();
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        }
    }

    // The set-as-picture sheet: success shows the platform's message, closes
    // the sheet and reads the signed-in profile once from the network; a
    // refusal shows its message and the sheet stays.
    void thePictureSheetSetsAndReloadsTheProfile_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    // The gallery belongs to another profile, which shows that the sheet is open to a visitor too.
    // The platform decides: 200 leads to the success path, 422 to the refusal.
    void thePictureSheetSetsAndReloadsTheProfile()
    {
        QFETCH(bool, accepted);
        // Ids 7 and 8: the first photo's id differs from its index 0, so the "7" in the request
        // proves that the id was sent.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(7, 2))));
        m_platform.on("POST", pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture()),
                      accepted ? ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Profile picture updated"}})
                               : ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not your photo"}}, 422));
        m_platform.on("GET", pathOf(ProfileEndpoints::getUser()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"view", QJsonObject{{"img_path", "/media/me.png"}}}}));
        GalleryScreenModel gallery;
        open(gallery, "the-harbor-lights");
        gallery.openSetPictureSheet(nullptr, 0);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        // Earlier steps may already have read the signed-in profile, so the reload is measured as
        // a difference.
        const int reads = m_platform.requestCount(pathOf(ProfileEndpoints::getUser()));
        QCOMPARE(QCoro::waitFor(SetGalleryPhotoAsProfilePictureDropupModel::setPicture(
                     sheet, QJsonValue::fromVariant(sheet->properties().value("photoId")))),
                 accepted);
        QCOMPARE(m_platform.lastRequest(pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture())).field("photo_id"), "7");
        if (accepted) {
            QCOMPARE(m_toasts.last().title, "Success");
            QCOMPARE(m_toasts.last().message, "Profile picture updated");
            QCOMPARE(m_toasts.last().durationMs, 3000);
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            // Polled, because the profile may still be on its way to being read when setPicture()
            // has already answered.
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getUser())), reads + 1);
        } else {
            QCOMPARE(m_toasts.last().title, "Oops");
            QCOMPARE(m_toasts.last().message, "Not your photo");
            QCOMPARE(m_toasts.last().durationMs, 5000);
            QVERIFY(DropupActions::isOpen(sheet));
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getUser())), reads);
            sheet->dismiss();
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        }
        // One request in either row: a refused picture is not sent a second time.
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::setGalleryPhotoAsProfilePicture())), 1);
    }

    // A linked video's card gets the video service's thumbnail once it is
    // known; an uploaded one has none to look up; the views line only when
    // the item has a count.
    void videoRowsCarryThumbnailsAndViews()
    {
        const QJsonArray videos{QJsonObject{{"id", 1}, {"embed_id", "abcdefghijk"}, {"view_count", 1}},
                                QJsonObject{{"id", 2}, {"is_s3_video", true}, {"s3_video_url", "/media/v/2.mp4"}}};
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(videos)));
        // The thumbnail host is this platform; its maximum-resolution picture is missing.
        qputenv("ONDRIX_YOUTUBE_THUMBNAIL_ORIGIN", m_platform.origin().toUtf8());
        GalleryScreenModel gallery;
        open(gallery);
        gallery.selectTab("videos");
        QTRY_VERIFY(!gallery.loading() && gallery.list().count() == 2);
        QAbstractListModel *rows = gallery.rows();
        // The lookup runs after the rows are in, so the role is polled. The platform has no
        // maximum-resolution picture, and the row must settle on hqdefault.jpg instead.
        QTRY_COMPARE(rows->index(0).data(GalleryItemRows::ThumbnailRole).toString(),
                     m_platform.origin() + "/vi/abcdefghijk/hqdefault.jpg");
        QCOMPARE(rows->index(0).data(GalleryItemRows::HasViewCountRole).toBool(), true);
        QCOMPARE(rows->index(0).data(GalleryItemRows::ViewCountRole).toInt(), 1);
        // A missing count has its own role, so the view can hide the line where a plain number
        // would have shown 0 views.
        QCOMPARE(rows->index(1).data(GalleryItemRows::HasViewCountRole).toBool(), false);
        QCOMPARE(rows->index(1).data(GalleryItemRows::StoredVideoRole).toBool(), true);
        QCOMPARE(rows->index(1).data(GalleryItemRows::ThumbnailRole).toString(), QString());
        // The reply gives a path without a host. The check looks at the end alone, which leaves
        // room for the origin in front of it.
        QVERIFY(rows->index(1).data(GalleryItemRows::VideoUrlRole).toString().endsWith("/media/v/2.mp4"));
    }

    void thePageDrawsInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 820;
    }
    // The page is given a keyword and no profile map, so the profile has to be read before the
    // owner's bar can show. The keyword is the signed-in one, so the bar must be visible in both
    // widths.
    void thePageDrawsInBothLayouts()
    {
        QFETCH(int, width);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), ScriptedReply::json(page(photos(1, 12))));
        servePictures(m_platform, "/media/p/");
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profile("nova-lumen")}}));
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *view = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nGalleryScreenWidget { profileKeyword: \"nova-lumen\" }", QSize(width, 800));
        QVERIFY(view);
        QTRY_VERIFY(testsupport::findItem(view, "galleryCard_0"));
        QTRY_VERIFY(testsupport::findItem(view, "galleryOwnerBar")->isVisible());
        // Checked while the page still stands, after the cards and the owner's bar have been
        // found, so that warnings from drawing them are included.
        CHECK_NO_MESSAGES(*m_harness);
        delete view;
    }
};

// As the class is declared in this .cpp file, its meta-object code has to be included after it,
// which the line below does.
ONDRIX_TEST_MAIN(TestGalleryScreen)
#include "tst_gallery_screen.moc"
