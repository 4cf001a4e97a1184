// The full-window gallery viewers: previous and next by the rules of the
// list's ends, load-more asked on reaching the last item (twice by the next
// button, once by a swipe, never on opening there), each answer the list
// from then on and the ring while one is out; the video viewer's drags and
// its player's fields; the caller told once as the viewer opens and once as
// it closes, and the floating player hidden meanwhile; the pages drawn and
// stepped by the arrow keys; opened through the router over the frame.
#include "common/notifiers/music_play_state.h"
#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "ff/nav/app_router.h"
#include "ff/nav/route_names.h"
#include "pages/shared/gallery_viewers/gallery_viewer_pages.h"
#include "pages/shared/gallery_viewers/swipeable_gallery_viewer_model.h"
#include "support/api_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QJsonArray images(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{{"id", i}, {"path", QStringLiteral("/media/p/%1.png").arg(i)}});
    return out;
}

QJsonArray videos(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{{"id", 500 + i}, {"is_s3_video", i % 2 == 1}, {"owner", i == 1},
                               {"s3_video_url", QStringLiteral("https://cdn.test/v/%1.mp4").arg(i)}});
    return out;
}

// The caller's side: what it answers, how often it was asked, what it was told.
class Caller : public QObject {
    Q_OBJECT
public:
    QJsonArray answer;
    int asked = 0;
    // While set, an answer waits for release().
    bool hold = false;
    QList<bool> told;

    std::shared_ptr<GalleryViewerSession> session(GalleryViewerSession::Kind kind, const QJsonArray &items, int at)
    {
        auto s = std::make_shared<GalleryViewerSession>();
        s->kind = kind;
        s->items = items;
        s->initialIndex = at;
        QPointer<Caller> self(this);
        s->loadMore = [self]() { return load(self); };
        s->viewerOpen = [self](bool open) {
            if (self)
                self->told.append(open);
        };
        return s;
    }

Q_SIGNALS:
    void release();

private:
    static QCoro::Task<std::optional<QJsonArray>> load(QPointer<Caller> self)
    {
        ++self->asked;
        if (self->hold) {
            Caller *caller = self.data();
            co_await qCoro(caller, &Caller::release);
        }
        if (!self)
            co_return std::nullopt;
        const QJsonArray answer = self->answer;
        co_return answer;
    }
};

} // namespace

class TestGalleryViewers : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    std::unique_ptr<QmlHarness> m_harness;
    AppRouter *m_router = nullptr;

    std::unique_ptr<SwipeableGalleryViewerModel> open(Caller &caller, GalleryViewerSession::Kind kind,
                                                      const QJsonArray &items, int at)
    {
        auto model = std::make_unique<SwipeableGalleryViewerModel>();
        model->setViewerSession(GalleryViewers::put(caller.session(kind, items, at), &caller));
        model->init(nullptr);
        return model;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        ApiTestSupport::servePictures(m_platform, "/media/p/");
        m_harness = std::make_unique<QmlHarness>();
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        GalleryViewerPages::install();
    }
    void init() { m_harness->clearMessages(); }

    // Where the buttons show, and what next asks for, by list length and start.
    void theEndsDecideTheButtons_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("one item") << 1 << 0 << false << false;
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("opened at the last") << 3 << 2 << true << false;
        QTest::newRow("an index past the end stays inside") << 3 << 7 << true << false;
    }
    void theEndsDecideTheButtons()
    {
        QFETCH(int, count);
        QFETCH(int, at);
        Caller caller;
        caller.answer = images(count);
        auto model = open(caller, GalleryViewerSession::Kind::Images, images(count), at);
        QTEST(model->showPrevious(), "previous");
        QTEST(model->showNext(), "next");
        // Opening at the last item asks for nothing.
        QCOMPARE(caller.asked, 0);
        if (!model->showNext()) {
            const int index = model->selectedIndex();
            model->selectNext();
            QCOMPARE(model->selectedIndex(), index);
            QCOMPARE(caller.asked, 0);
        }
    }

    // Next onto the last image jumps there and asks twice (the button and the
    // pager's page change); the ring shows on next until both are answered,
    // and next stays only when the answer brought more.
    void nextOntoTheLastImageAsksForMore_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<bool>("nextAfter");
        QTest::newRow("a longer list") << 5 << true;
        QTest::newRow("the same list") << 3 << false;
    }
    void nextOntoTheLastImageAsksForMore()
    {
        QFETCH(int, answered);
        Caller caller;
        caller.hold = true;
        caller.answer = images(answered);
        auto model = open(caller, GalleryViewerSession::Kind::Images, images(3), 1);
        QSignalSpy jumps(model.get(), &SwipeableGalleryViewerModel::jumpTo);
        model->selectNext();
        QCOMPARE(model->selectedIndex(), 2);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.at(0).at(0).toInt(), 2);
        QVERIFY(jumps.at(0).at(1).toBool());
        // The pager reports the page it jumped to.
        model->pageChanged(2);
        QCOMPARE(caller.asked, 2);
        QVERIFY(model->loading());
        QVERIFY(model->showNext());
        // A tap on the ring does nothing while more load.
        model->selectNext();
        QCOMPARE(model->selectedIndex(), 2);
        Q_EMIT caller.release();
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->count(), answered);
        QCOMPARE(model->selectedIndex(), 2);
        QTEST(model->showNext(), "nextAfter");
        // The pages shown stay; a longer list only adds rows.
        QCOMPARE(model->pages()->rowCount(), answered);
    }

    // A swipe onto the last page asks once; one elsewhere asks nothing.
    void aSwipeOntoTheLastPageAsksOnce()
    {
        Caller caller;
        caller.answer = images(4);
        auto model = open(caller, GalleryViewerSession::Kind::Images, images(4), 0);
        model->pageChanged(1);
        QCOMPARE(caller.asked, 0);
        QCOMPARE(model->selectedIndex(), 1);
        model->pageChanged(3);
        QCOMPARE(caller.asked, 1);
        QTRY_VERIFY(!model->loading());
        model->selectPrevious();
        QCOMPARE(model->selectedIndex(), 2);
        QCOMPARE(caller.asked, 1);
    }

    // An answer that is not the list shown grows makes the pages anew and
    // puts the pager back on the page shown, without reporting it.
    void aDifferentListKeepsThePageShown()
    {
        Caller caller;
        QJsonArray other = images(2);
        other.append(QJsonObject{{"id", 99}, {"path", "https://cdn.test/p/other.png"}});
        other.append(QJsonObject{{"id", 98}, {"path", "https://cdn.test/p/more.png"}});
        caller.answer = other;
        auto model = open(caller, GalleryViewerSession::Kind::Images, images(3), 1);
        QSignalSpy jumps(model.get(), &SwipeableGalleryViewerModel::jumpTo);
        QSignalSpy resets(model->pages(), &QAbstractItemModel::modelReset);
        model->selectNext();
        QTRY_VERIFY(!model->loading());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->selectedIndex(), 2);
        QCOMPARE(jumps.constLast().at(0).toInt(), 2);
        QVERIFY(!jumps.constLast().at(1).toBool());
        QCOMPARE(model->count(), 4);
    }

    // A missing path, or one without an image's extension, shows the default artwork.
    void pagesWithoutAnImageShowTheDefault_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("svg");
        QTest::newRow("image") << QJsonObject{{"path", "https://cdn.test/a.JPG"}} << "https://cdn.test/a.JPG" << false;
        QTest::newRow("vector") << QJsonObject{{"path", "https://cdn.test/a.svg"}} << "https://cdn.test/a.svg" << true;
        QTest::newRow("no path") << QJsonObject{{"id", 1}} << "" << false;
        QTest::newRow("null path") << QJsonObject{{"path", QJsonValue::Null}} << "" << false;
        QTest::newRow("no image extension") << QJsonObject{{"path", "https://cdn.test/a.mp4"}} << "" << false;
    }
    void pagesWithoutAnImageShowTheDefault()
    {
        QFETCH(QJsonObject, item);
        Caller caller;
        auto model = open(caller, GalleryViewerSession::Kind::Images, QJsonArray{item}, 0);
        const QModelIndex row = model->pages()->index(0, 0);
        QTEST(row.data(GalleryViewerImageRows::AddressRole).toString(), "address");
        QTEST(row.data(GalleryViewerImageRows::SvgRole).toBool(), "svg");
    }

    // A drag to the right goes back, to the left on; none at the ends, none
    // without a velocity. The player takes the selected video's fields.
    void dragsSelectVideos_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("index");
        QTest::newRow("left goes on") << 0 << -300.0 << 1;
        QTest::newRow("right goes back") << 1 << 300.0 << 0;
        QTest::newRow("right at the first") << 0 << 300.0 << 0;
        QTest::newRow("left at the last") << 2 << -300.0 << 2;
        QTest::newRow("no velocity") << 1 << 0.0 << 1;
    }
    void dragsSelectVideos()
    {
        QFETCH(int, at);
        QFETCH(double, velocity);
        Caller caller;
        caller.answer = videos(3);
        auto model = open(caller, GalleryViewerSession::Kind::Videos, videos(3), at);
        model->dragEnded(velocity);
        QTEST(model->selectedIndex(), "index");
        QCOMPARE(model->pages()->rowCount(), 0);
        const int index = model->selectedIndex();
        QCOMPARE(model->videoId(), QString::number(501 + index));
        QCOMPARE(model->videoOwner(), index == 0);
        // Odd ones are uploaded files; the others the video service's, with no address.
        QCOMPARE(model->videoFromService(), index % 2 == 1);
        QCOMPARE(model->videoUrl(), index % 2 == 1 ? QString() : QStringLiteral("https://cdn.test/v/%1.mp4").arg(index + 1));
        // Reaching the last by a drag asks for more; opening there did not.
        QCOMPARE(caller.asked, at != 2 && index == 2 ? 1 : 0);
    }

    // One true as it opens, one false as it closes; the floating player is
    // hidden on its page meanwhile; the session goes with the viewer.
    void theCallerIsToldAndThePlayerHidden()
    {
        QVERIFY(m_router->go(NavRequest::profile("nova-lumen")));
        Caller caller;
        const QString handle = GalleryViewers::put(caller.session(GalleryViewerSession::Kind::Images, images(2), 0), &caller);
        QVERIFY(NavRequest::galleryImagesViewer(handle).push());
        const QString location = m_router->location();
        QCOMPARE(location, RouteNames::path(RouteNames::galleryImagesViewer()));
        auto model = std::make_unique<SwipeableGalleryViewerModel>();
        model->setViewerSession(handle);
        model->init(nullptr);
        QCOMPARE(caller.told, QList<bool>{true});
        QVERIFY(MusicPlayState::instance().listOfScreensToHideMobileBottomPlayer().contains(location));
        QVERIFY(MusicPlayState::bottomPlayerHiddenOnThisPage(location, MusicPlayState::instance().listOfScreensToHideMobileBottomPlayer()));
        // Another screen put the same location there: closing takes every one.
        MusicPlayState::instance().addRouteToListOfScreensToHideMobileBottomPlayer(location);
        model->dispose();
        QCOMPARE(caller.told, (QList<bool>{true, false}));
        QVERIFY(!MusicPlayState::instance().listOfScreensToHideMobileBottomPlayer().contains(location));
        QVERIFY(!GalleryViewers::find(handle));
        m_router->pop();
    }

    // A handle that names nothing (a stale location) shows nothing and tells no one.
    void anUnknownHandleShowsNothing()
    {
        SwipeableGalleryViewerModel model;
        model.setViewerSession("no-such-session");
        model.init(nullptr);
        QCOMPARE(model.count(), 0);
        QVERIFY(!model.showNext());
        QVERIFY(!model.showPrevious());
        model.selectNext();
        model.pageChanged(0);
        model.dispose();
    }

    // The caller gone: its load-more answers nothing and the list stays.
    void aGoneCallerLeavesTheList()
    {
        auto caller = std::make_unique<Caller>();
        std::shared_ptr<GalleryViewerSession> session = caller->session(GalleryViewerSession::Kind::Images, images(2), 0);
        session->loadMore = [] () -> QCoro::Task<std::optional<QJsonArray>> { co_return std::nullopt; };
        auto model = std::make_unique<SwipeableGalleryViewerModel>();
        model->setViewerSession(GalleryViewers::put(session, nullptr));
        model->init(nullptr);
        caller.reset();
        model->selectNext();
        QTRY_VERIFY(!model->loading());
        QCOMPARE(model->count(), 2);
        QCOMPARE(model->selectedIndex(), 1);
        model->dispose();
    }

    // The images page: its pages drawn, the arrow keys and the buttons step,
    // the ring on next while more load; the videos page with its player.
    void thePagesDrawAndStep()
    {
        Caller caller;
        caller.hold = true;
        caller.answer = images(4);
        const QString handle = GalleryViewers::put(caller.session(GalleryViewerSession::Kind::Images, images(3), 0), &caller);
        QQuickItem *view = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Shared\nSwipeableGalleryImagesViewWidget { viewerSession: \"" + handle.toUtf8()
                + "\" }",
            QSize(1280, 800));
        QVERIFY2(view, qPrintable(testsupport::joined(m_harness->messages())));
        QTRY_VERIFY(testsupport::findItem(view, "galleryViewerPage_0"));
        QQuickItem *pager = testsupport::findItem(view, "galleryViewerPager");
        QVERIFY(!testsupport::findItem(view, "galleryViewerPrevious")->isVisible());
        QTRY_VERIFY(view->hasActiveFocus() || view->window()->activeFocusItem());
        view->forceActiveFocus();
        QTest::keyClick(view->window(), Qt::Key_Right);
        QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);
        auto *model = view->property("model").value<SwipeableGalleryViewerModel *>();
        QCOMPARE(model->selectedIndex(), 1);
        QVERIFY(testsupport::findItem(view, "galleryViewerPrevious")->isVisible());
        // The next button onto the last: the ring shows while more load.
        QVERIFY(QMetaObject::invokeMethod(model, "selectNext"));
        QTRY_COMPARE(pager->property("currentIndex").toInt(), 2);
        QTRY_VERIFY(testsupport::findItem(view, "galleryViewerNextLoading")->isVisible());
        Q_EMIT caller.release();
        QTRY_VERIFY(!model->loading());
        QCOMPARE(pager->property("count").toInt(), 4);
        QCOMPARE(pager->property("currentIndex").toInt(), 2);
        QVERIFY(testsupport::findItem(view, "galleryViewerNext")->isVisible());
        QTest::keyClick(view->window(), Qt::Key_Left);
        QTRY_COMPARE(model->selectedIndex(), 1);
        // A drag to the left swipes on to the next page.
        {
            const QPoint from(900, 400), to(300, 400);
            QTest::mousePress(view->window(), Qt::LeftButton, {}, from);
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(view->window(), from + (to - from) * i / 8);
            QTest::mouseRelease(view->window(), Qt::LeftButton, {}, to);
            QTRY_COMPARE(pager->property("currentIndex").toInt(), 2);
            QTRY_VERIFY(!pager->property("moving").toBool());
            QCOMPARE(model->selectedIndex(), 2);
        }
        CHECK_NO_MESSAGES(*m_harness);
        delete view;
        QCOMPARE(caller.told, (QList<bool>{true, false}));

        Caller videoCaller;
        const QString videoHandle
            = GalleryViewers::put(videoCaller.session(GalleryViewerSession::Kind::Videos, videos(2), 1), &videoCaller);
        QQuickItem *videoView = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Shared\nSwipeableGalleryVideosViewWidget { viewerSession: \""
                + videoHandle.toUtf8() + "\" }",
            QSize(820, 800));
        QVERIFY2(videoView, qPrintable(testsupport::joined(m_harness->messages())));
        QQuickItem *player = testsupport::findItem(videoView, "galleryVideoPlayer");
        QVERIFY(player);
        QTRY_COMPARE(player->property("videoId").toString(), QStringLiteral("502"));
        QVERIFY(player->property("isYouTubeVideo").toBool());
        QVERIFY(testsupport::findItem(videoView, "galleryViewerPrevious")->isVisible());
        QVERIFY(!testsupport::findItem(videoView, "galleryViewerNext")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
        delete videoView;

        // The player keeps Space to itself and lets the back keys pass on.
        QQuickItem *host = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nItem { property var passed: []; focus: true\n"
            "Keys.onPressed: event => passed = passed.concat([event.key])\n"
            "GalleryVideoPlayerWidget { anchors.fill: parent; isYouTubeVideo: true; videoId: \"5\" } }",
            QSize(400, 300));
        QVERIFY2(host, qPrintable(testsupport::joined(m_harness->messages())));
        QQuickItem *hostPlayer = testsupport::findItem(host, "galleryVideoPlayer");
        hostPlayer->forceActiveFocus();
        QTRY_VERIFY(hostPlayer->hasActiveFocus());
        QTest::keyClick(host->window(), Qt::Key_Space);
        QTest::keyClick(host->window(), Qt::Key_A);
        QTest::keyClick(host->window(), Qt::Key_Escape);
        QCOMPARE(host->property("passed").toList(), QVariantList{int(Qt::Key_Escape)});
        CHECK_NO_MESSAGES(*m_harness);
        delete host;
    }
};

ONDRIX_TEST_MAIN(TestGalleryViewers)
#include "tst_gallery_viewers.moc"
