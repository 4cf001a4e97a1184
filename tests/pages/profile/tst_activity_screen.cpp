// The activity screen against the local platform: the feed paged on the one
// pager (no page ends it, a failed page is asked for again, an item
// already shown is not added twice), the status entry for the owner only,
// the status sheet's check and post, the reload after a post and none after
// a sheet closed otherwise, and the screen drawn in both layouts.
#include "common/services/endpoints.h"
#include "common/utils/utils_grids.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "pages/profile/activity_screen_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// The entity id is 55 whatever the keyword, so the owner's and the visitor's rows differ in
// nothing but the keyword and the title made from it.
QJsonObject feedProfile(const QString &keyword)
{
    return {{"title", keyword.toUpper()}, {"entity", QJsonObject{{"type", "profile"}, {"id", 55}, {"keyword", keyword}}}};
}

// The same id gives an equal object, which is what lets the overlap case send an item the list
// already holds.
QJsonObject feedSong(int id)
{
    return {{"title", QStringLiteral("Song %1").arg(id)}, {"entity", QJsonObject{{"type", "song"}, {"id", id}}}};
}

// Songs from..to (inclusive) as one feed reply.
QJsonObject feedPage(int from, int to)
{
    // With from greater than to the loop adds nothing and the reply is a successful, empty feed:
    // feedPage(2, 1) holds no songs.
    QJsonArray feed;
    for (int id = from; id <= to; ++id)
        feed.append(feedSong(id));
    return {{"success", true}, {"feed", feed}};
}

} // namespace

// One platform, one toast recorder and one QML harness serve the whole run. Several tests compare
// whole request counts (1, 2 or 3) and not differences, so they rely on init() leaving the
// platform with no requests counted.
class TestActivityScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    // Made in initTestCase(), once the platform runs. As the last member it is destroyed first,
    // before the toast recorder and the platform.
    std::unique_ptr<QmlHarness> m_harness;

    const QString feedPath() { return pathOf(ProfileEndpoints::getProfileActivityFeed()); }

    // Starts the screen with the given profile and returns when its first page is in. The request
    // count is part of the wait because "not loading" could also hold before the first request has
    // gone out. A failed wait leaves this helper alone; the calling test still runs on, marked as
    // failed.
    void open(ActivityScreenModel &screen, const QString &keyword)
    {
        screen.setProfileJSON(feedProfile(keyword));
        screen.init(nullptr);
        QTRY_VERIFY(m_platform.requestCount(feedPath()) >= 1 && !screen.isLoading());
    }

private Q_SLOTS:
    // Qt Test runs no test function after a failure here, so init() can use m_harness without a
    // null check.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    // Runs before each row of data, not just each test. The window size is set again because the
    // turn test leaves it at 800 by 1280 and the drawing test at 1280 or 420 wide.
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        m_toasts.clear();
        m_harness->clearMessages();
    }

    // What the next arrival at the end of the list asks for, page by page. The
    // page size follows the window, so the replies are made to the size asked.
    void theFeedPagesOnThePager_data()
    {
        // "second" names the script the handler follows after the first page, "pages" counts the
        // loads including the one init() makes, and in "offsets" P stands for one page size, which
        // is known only once the first request is in.
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("shownLessThanTwoPages");
        QTest::addColumn<QStringList>("offsets");
        QTest::newRow("neither a short nor an empty page ends the feed") << "short" << 3 << 1 << QStringList{"0", "P", "2P"};
        QTest::newRow("a failed page is asked for again") << "failed" << 3 << 1 << QStringList{"0", "P", "P"};
        QTest::newRow("an item already shown is not added twice") << "overlap" << 2 << 1 << QStringList{"0", "P"};
    }
    // Worked through with a page size of 20: the short case gets songs 1 to 20, then 21 to 39,
    // then none, so 39 are shown (2 * 20 - 1) and the offsets are 0, 20, 40. The third is 40 and
    // not 39: the offset moves by the size asked for, not by the number received.
    void theFeedPagesOnThePager()
    {
        QFETCH(QString, second);
        QFETCH(int, pages);
        QFETCH(int, shownLessThanTwoPages);
        QFETCH(QStringList, offsets);
        // The platform keeps the handler and outlives this function, so the handler shares
        // ownership of the counter and holds no reference to a local.
        auto calls = std::make_shared<int>(0);
        m_platform.on("GET", feedPath(), [calls, second](const RecordedRequest &r) {
            const int n = r.queryValue("count").toInt();
            const int call = ++*calls;
            if (call == 1)
                return ScriptedReply::json(feedPage(1, n));
            if (second == "failed" && call == 2)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Feed down"}}, 500);
            // Starts at song n, the last of the first page. With 20 asked for, songs 20 to 39 come
            // back, one is dropped as already shown, and 39 remain.
            if (second == "overlap")
                return ScriptedReply::json(feedPage(n, 2 * n - 1));
            if (second == "short" && call >= 3)
                return ScriptedReply::json(QJsonObject{{"success", true}, {"feed", QJsonArray()}});
            // Serves the second page of the short case and also the third call of the failed case,
            // where the repeated request gets the page that failed before. Both add n - 1 songs.
            return ScriptedReply::json(feedPage(n + 1, 2 * n - 1));
        });
        ActivityScreenModel screen;
        screen.setProfileJSON(feedProfile("harbor"));
        screen.init(nullptr);
        QTRY_VERIFY(m_platform.requestCount(feedPath()) == 1 && !screen.isLoading());
        const QString pageSize = m_platform.lastRequest(feedPath()).queryValue("count");
        const int n = pageSize.toInt();
        // A missing "count" would read as 0, and then the offsets for P and 2P could not be told
        // from the start.
        QVERIFY(n >= 1);
        // init() has loaded the first page, so this runs pages - 1 times. Requiring exactly one
        // more request per turn also proves that a failed page is not asked for again until the
        // list's end is reached once more.
        for (int i = 1; i < pages; ++i) {
            const int before = m_platform.requestCount(feedPath());
            screen.loadMoreData();
            QTRY_VERIFY(m_platform.requestCount(feedPath()) == before + 1 && !screen.isLoading());
        }
        QCOMPARE(screen.listings()->count(), 2 * n - shownLessThanTwoPages);
        // The feed has no end of its own: the end of the list asks again.
        QVERIFY(!screen.paged().ended());
        // Qt's views ask canFetchMore() before they call fetchMore(), so a false here would stop
        // the feed even though the pager has not ended.
        QVERIFY(screen.listings()->canFetchMore(QModelIndex()));
        QStringList asked;
        for (const RecordedRequest &r : m_platform.requests(feedPath())) {
            const int offset = r.queryValue("offset").toInt();
            // An offset that is none of the expected ones stays a plain number, so a failing
            // comparison shows what was really asked for.
            asked.append(offset == 0 ? "0" : offset == n ? "P" : offset == 2 * n ? "2P" : r.queryValue("offset"));
        }
        QCOMPARE(asked, offsets);
        // The failed page gives exactly one toast; short, empty and overlapping pages give none.
        QCOMPARE(m_toasts.count(), second == "failed" ? 1 : 0);
    }

    void theStatusEntryIsTheOwners_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("owner");
        QTest::newRow("own profile") << "nova-lumen" << true;
        QTest::newRow("another profile") << "harbor" << false;
    }
    // Both profiles carry id 55 and the same feed is served for both, so the keyword, matched with
    // the signed-in "nova-lumen", has to decide.
    void theStatusEntryIsTheOwners()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, owner);
        m_platform.on("GET", feedPath(), ScriptedReply::json(feedPage(1, 3)));
        ActivityScreenModel screen;
        open(screen, keyword);
        QTRY_COMPARE(screen.isOwner(), owner);
    }

    void aStatusIsCheckedThenPostedTrimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::newRow("blank") << " \n\t " << false;
        QTest::newRow("with white space around") << "  Back in the studio \n" << true;
    }
    // post() gets a null sheet, so the check and the request are tested without anything to close.
    // The blank text has to be refused before the platform is reached: the result is false and the
    // request count stays 0.
    void aStatusIsCheckedThenPostedTrimmed()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        m_platform.on("POST", pathOf(ProfileEndpoints::postStatusUpdate()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Posted"}}));
        QCOMPARE(QCoro::waitFor(PostStatusUpdateDropupModel::post(QPointer<DropupRoute>(), QJsonValue(55), text)), sent);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::postStatusUpdate())), sent ? 1 : 0);
        if (sent) {
            const RecordedRequest r = m_platform.lastRequest(pathOf(ProfileEndpoints::postStatusUpdate()));
            QCOMPARE(r.field("status_update"), "Back in the studio");
            // The id goes in as the number 55 and arrives as the form text "55".
            QCOMPARE(r.field("profile_id"), "55");
        }
    }

    // Only a sheet that closed with "refresh" reloads the feed from its start.
    void aPostReloadsTheFeed_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("posted") << QVariant(QStringLiteral("refresh")) << true;
        QTest::newRow("dismissed") << QVariant() << false;
    }
    void aPostReloadsTheFeed()
    {
        QFETCH(QVariant, result);
        QFETCH(bool, reloads);
        // Answers with exactly the range asked for: with a count of 20, offset 0 gives songs 1 to
        // 20 and offset 20 gives 21 to 40.
        m_platform.on("GET", feedPath(), [](const RecordedRequest &r) {
            const int offset = r.queryValue("offset").toInt();
            return ScriptedReply::json(feedPage(offset + 1, offset + r.queryValue("count").toInt()));
        });
        ActivityScreenModel screen;
        open(screen, "nova-lumen");
        // A second page is loaded first so that a reload can be told from the next page: a reload
        // asks for offset 0, the next page would ask for two page sizes.
        screen.loadMoreData();
        QTRY_VERIFY(m_platform.requestCount(feedPath()) == 2 && !screen.isLoading());
        // The count is compared right after this without polling, so the task must not finish
        // before the reload's request has gone out.
        QCoro::waitFor(screen.afterStatusSheet(result));
        QCOMPARE(m_platform.requestCount(feedPath()), reloads ? 3 : 2);
        if (reloads)
            QCOMPARE(m_platform.lastRequest(feedPath()).queryValue("offset"), "0");
    }

    // A turn of the window sizes the pages anew; a feed shorter than the new
    // page asks for the next page, a longer one waits.
    void aTurnOfTheWindowSizesThePagesAnew_data()
    {
        QTest::addColumn<bool>("shortFeed");
        QTest::newRow("a feed shorter than a page asks for more") << true;
        QTest::newRow("a full page asks for nothing") << false;
    }
    // The replies ignore the count asked for: 3 songs stand for a feed shorter than a page, 200
    // for one longer than the page after the turn.
    void aTurnOfTheWindowSizesThePagesAnew()
    {
        QFETCH(bool, shortFeed);
        m_platform.on("GET", feedPath(), [shortFeed](const RecordedRequest &r) {
            const int offset = r.queryValue("offset").toInt();
            return ScriptedReply::json(feedPage(offset + 1, offset + (shortFeed ? 3 : 200)));
        });
        WindowMetrics &metrics = WindowMetrics::instance();
        // WindowMetrics is shared by the whole process and init() resets just the window size, so
        // the page area is kept here and put back at the end.
        const double width = metrics.pageContainerWidth();
        const double height = metrics.pageContainerHeight();
        // Set before the screen exists, so its first page is sized for landscape at 1200 by 700
        // and the later change of orientation is the one it has to react to.
        metrics.setDeviceOrientationWithoutNotice(WindowMetrics::DeviceOrientation::Landscape);
        metrics.setPageContainerWidth(1200);
        metrics.setPageContainerHeight(700);
        ActivityScreenModel screen;
        open(screen, "harbor");
        const int landscapeCount = screen.pageSize();
        WindowMetrics::instance().setWindowSize(QSizeF(800, 1280));
        metrics.setPageContainerWidth(700);
        metrics.setPageContainerHeight(1200);
        // Comes after the new sizes, so whatever acts on the turn already works out its page from
        // 700 by 1200.
        WindowMetrics::instance().setDeviceOrientation(WindowMetrics::DeviceOrientation::Portrait);
        // The turn is told after the frame, and the screen acts after the next.
        FrameScheduler::flush();
        FrameScheduler::flush();
        const int count = Utils::calculateDefaultListingsCountForGrid();
        QTRY_COMPARE(screen.pageSize(), count);
        // If both layouts gave the same count, the comparison above would pass without the page
        // size having changed.
        QVERIFY(count != landscapeCount);
        if (shortFeed) {
            QTRY_VERIFY(m_platform.requestCount(feedPath()) == 2 && !screen.isLoading());
            // The next page starts where the first ended, so no item is skipped.
            QCOMPARE(m_platform.lastRequest(feedPath()).queryValue("offset"), QString::number(landscapeCount));
            QCOMPARE(m_platform.lastRequest(feedPath()).queryValue("count"), QString::number(count));
        } else {
            // Checked once the new page size is in place, so the screen has already handled the
            // turn and chosen not to ask.
            QCOMPARE(m_platform.requestCount(feedPath()), 1);
        }
        metrics.setDeviceOrientationWithoutNotice(WindowMetrics::DeviceOrientation::Landscape);
        metrics.setPageContainerWidth(width);
        metrics.setPageContainerHeight(height);
    }

    void theScreenDrawsInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("desktop owner") << 1280 << "nova-lumen";
        QTest::newRow("narrow visitor") << 420 << "harbor";
    }
    void theScreenDrawsInBothLayouts()
    {
        QFETCH(int, width);
        QFETCH(QString, keyword);
        m_platform.on("GET", feedPath(), ScriptedReply::json(feedPage(1, 3)));
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        // JSON is also a valid JavaScript object literal, so the profile can be pasted into the
        // QML source. The parentheses around it make QML read it as a value and not as a block.
        const QByteArray profile = QJsonDocument(feedProfile(keyword)).toJson(QJsonDocument::Compact);
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nActivityScreenWidget { profileJSON: (" + profile + ") }", QSize(width, 800));
        QVERIFY(page);
        auto *model = page->property("model").value<ActivityScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(model->listings()->count() == 3);
        QQuickItem *entry = testsupport::findItem(page, "activityPostStatus");
        QVERIFY(entry);
        // The entry is present for owner and visitor alike and differs in visibility, so the
        // lookup above must succeed in both rows.
        QTRY_COMPARE(entry->isVisible(), keyword == "nova-lumen");
        model->toggleListingsViewStyle();
        QTRY_VERIFY(testsupport::findItem(page, "activityGridView"));
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        // Deleted before the sheet is built. The messages are not cleared in between, so the last
        // check also covers warnings given while the page is torn down.
        delete page;
        const QByteArray sheet = "import QtQuick\nimport Ondrix.Pages.Profile\nPostStatusUpdateDropupWidget { anchors.fill: parent; profileId: 55 }";
        QQuickItem *statusSheet = m_harness->createInWindow(sheet, QSize(width, 800));
        QVERIFY(statusSheet && testsupport::findItem(statusSheet, "postStatusButton"));
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        delete statusSheet;
    }
};

ONDRIX_TEST_MAIN(TestActivityScreen)
#include "tst_activity_screen.moc"
