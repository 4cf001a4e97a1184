// Listing grids, small preferences (the real stores), the identity-
// verification gate, the page on screen, scrolling a view into sight and the
// version text.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/discover_state.h"
#include "support/api_test_support.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "ff/nav/app_router.h"
#include "main/internet_connection_checker.h"
#include "support/fake_platform.h"
#include "common/services/secure_storage_service.h"
#include "common/services/standard_storage_service.h"
#include "ff/frame_scheduler.h"
#include "common/utils/patch_version_utils.h"
#include "common/utils/utils.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

namespace {

// Its coroutine has no suspension point, so the patch number given to the constructor is ready as
// soon as the call returns; versionText() uses it to get a known patch without reading an
// installed one.
class FixedPatchReader : public CodePushPatchReader {
public:
    explicit FixedPatchReader(std::optional<int> number) : m_number(number) {}
    QCoro::Task<std::optional<int>> currentPatchNumber() override { co_return m_number; }

private:
    std::optional<int> m_number;
};

// Sets the measurements that the grid arithmetic and the sheet heights are compared against. The
// window height is fixed at 800, which is where the 0.6 * 800 and 800.0 in the sheet tests come
// from; the flush lets work queued for the frame finish before the caller compares.
void layout(double windowWidth, double pageWidth, double pageHeight)
{
    WindowMetrics::instance().setWindowSize(QSizeF(windowWidth, 800));
    WindowMetrics::instance().setPageContainerWidth(pageWidth);
    WindowMetrics::instance().setPageContainerHeight(pageHeight);
    FrameScheduler::flush();
}

// Runs a nested event loop until the task ends, so timers, sockets and other coroutines go on
// meanwhile. The task is moved in and can't be used afterwards.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
// For a void task this plain function is preferred over the template by overload resolution.
inline void await(QCoro::Task<void> &&task) { QCoro::waitFor(std::move(task)); }

} // namespace

// Qt Test runs the private slots in declaration order, with each _data slot feeding the slot of
// the same name once per row. They share the singletons, the stores and one fake platform, none of
// which is reset between slots, so a test that depends on the layout, a stored value or the
// request count has to set or clear it first.
class TestUtilsApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before the first use of the stores: the next line clears them, and test mode
        // keeps Qt's writable data and settings folders apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(SecureStorageService::clearAllData()));
        QVERIFY(m_platform.start());
        // The origin is read after start(), once the fake server is running, and put in the
        // environment before a test asks for an endpoint address.
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_platform.origin().toUtf8());
        // bottomSnackbar() needs this, as toasts need a root navigator.
        TestViews::setRootNavigatorShown(true);
    }
    void cleanupTestCase() { await(SecureStorageService::clearAllData()); }
    // Runs after every test function and every data row, also when a check failed and returned
    // early. Without the loop a sheet left open by one case would still be there when the next one
    // asks for top() or checks anyOpen().
    void cleanup()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        FrameScheduler::flush();
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("pageHeight");
        // An empty value leaves the item width to the layout: the expected numbers use 160 in the
        // 1400 wide window and 110 in the 800 wide one.
        QTest::addColumn<std::optional<double>>("itemWidth");
        QTest::addColumn<int>("columns");
        // Doesn't depend on itemWidth, because the call that works it out takes no argument.
        QTest::addColumn<int>("defaultCount");
        // floor((1280 - 40 - 7) / 160) = 7; 7 x ceil(900 / 160) = 42
        QTest::newRow("large") << 1400.0 << 1280.0 << 900.0 << std::optional<double>() << 7 << 42;
        // floor((700 - 32 - 7) / 110) = 6; 6 x ceil(500 / 110) = 30
        QTest::newRow("narrow") << 800.0 << 700.0 << 500.0 << std::optional<double>() << 6 << 30;
        // floor((1280 - 40 - 7) / 200) = 6 columns, while the default count keeps to the layout's
        // own 160 and stays at 7 x 6 = 42.
        QTest::newRow("given item width") << 1400.0 << 1280.0 << 900.0 << std::optional<double>(200) << 6 << 42;
        // Before the page area is measured a grid still gets one column and one listing.
        QTest::newRow("unmeasured") << 1400.0 << 0.0 << 0.0 << std::optional<double>() << 1 << 1;
        // (120 - 32 - 7) / 110 is about 0.74, which floors to 0 and is raised to 1; ceil(50 / 110)
        // = 1 row, so one listing.
        QTest::newRow("narrower than one item") << 800.0 << 120.0 << 50.0 << std::optional<double>() << 1 << 1;
        // A width of 0 can't be divided by, so the result falls back to one column; the default
        // count is again 42.
        QTest::newRow("zero item width") << 1400.0 << 1280.0 << 900.0 << std::optional<double>(0) << 1 << 42;
    }
    void gridColumns()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, pageWidth);
        QFETCH(double, pageHeight);
        QFETCH(std::optional<double>, itemWidth);
        QFETCH(int, columns);
        QFETCH(int, defaultCount);
        // Needed before both calls, since they take the window and page sizes from the shared
        // metrics and not as arguments.
        layout(windowWidth, pageWidth, pageHeight);
        QCOMPARE(Utils::calculateListingGridCrossAxisCount(itemWidth), columns);
        QCOMPARE(Utils::calculateDefaultListingsCountForGrid(), defaultCount);
    }

    void cardAspectRatios()
    {
        // Ratios are width over height. In the wide layout a card is 160 by 220, and the first
        // argument adds 42 to the height, giving 262. The second argument makes the card square,
        // but has no effect once the first is set. QCOMPARE compares doubles with a relative
        // tolerance, so the divisions needn't match to the last bit.
        layout(1400, 1280, 900);
        QCOMPARE(Utils::calculateListingCardGridChildAspectRatio(), 160.0 / 220.0);
        QCOMPARE(Utils::calculateListingCardGridChildAspectRatio(true), 160.0 / 262.0);
        QCOMPARE(Utils::calculateListingCardGridChildAspectRatio(false, true), 1.0);
        QCOMPARE(Utils::calculateListingCardGridChildAspectRatio(true, true), 160.0 / 262.0);
        // The narrow layout has its own height as well as its own width: 110 / 154 is about 0.714,
        // against 160 / 220 at about 0.727.
        layout(800, 700, 500);
        QCOMPARE(Utils::calculateListingCardGridChildAspectRatio(), 110.0 / 154.0);
    }

    void listingMode_data()
    {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<QString>("mode");
        QTest::newRow("absent") << QString() << "gridView";
        QTest::newRow("list") << "listView" << "listView";
        // The stored text is matched exactly, without trimming, so one trailing blank is enough to
        // fall back to the grid.
        QTest::newRow("list and a blank") << "listView " << "gridView";
        QTest::newRow("grid") << "gridView" << "gridView";
        QTest::newRow("blank") << "  " << "gridView";
        QTest::newRow("other") << "tiles" << "gridView";
    }
    void listingMode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, mode);
        // The rows share one store, so "absent" would otherwise find whatever had been written
        // before it.
        await(SecureStorageService::clearAllData());
        // Tests for null, not for empty, so that a row can tell "nothing stored" from a stored
        // blank text.
        if (!stored.isNull())
            await(SecureStorageService::writeData(QStringLiteral("listingMode"), stored));
        QCOMPARE(await(Utils::getListingMode()), mode);
    }

    void preferencesRoundTrip()
    {
        await(Utils::setListingMode(true));
        // Reads the standard store directly to show where the mode ends up;
        // dropPasswordsStayInTheCredentialStore() checks the opposite for passwords.
        QCOMPARE(StandardStorageService::readDataNow(QStringLiteral("listingMode")), QStringLiteral("listView"));
        QCOMPARE(await(Utils::getListingMode()), QStringLiteral("listView"));
        await(Utils::setListingMode(false));
        QCOMPARE(await(Utils::getListingMode()), QStringLiteral("gridView"));

        // Starts from an empty store because a choice never made must read as no value, which
        // callers can tell apart from the "0" stored for false.
        await(SecureStorageService::clearAllData());
        QCOMPARE(await(Utils::getHideZeroBalanceAssets()), std::optional<QString>());
        await(Utils::setHideZeroBalanceAssets(true));
        QCOMPARE(await(Utils::getHideZeroBalanceAssets()), std::optional<QString>(QStringLiteral("1")));
        await(Utils::setHideZeroBalanceAssets(false));
        QCOMPARE(await(Utils::getHideZeroBalanceAssets()), std::optional<QString>(QStringLiteral("0")));
    }

    void dropPasswordsStayInTheCredentialStore()
    {
        QCOMPARE(await(Utils::getDropPrivateAccessPassword(QStringLiteral("42"))), std::optional<QString>());
        await(Utils::storeDropPrivateAccessPassword(QStringLiteral("42"), QStringLiteral("s3cret pass")));
        // A second drop with another password shows that entries are kept per drop: the reads
        // below still find "s3cret pass" for 42 and "other" for 43.
        await(Utils::storeDropPrivateAccessPassword(QStringLiteral("43"), QStringLiteral("other")));
        QCOMPARE(await(Utils::getDropPrivateAccessPassword(QStringLiteral("42"))),
                 std::optional<QString>(QStringLiteral("s3cret pass")));
        // A password must not be found in the standard store under its key; an empty optional is
        // what makes this pass.
        QVERIFY(!StandardStorageService::readDataNow(QStringLiteral("dropPassword-42")));

        // As a new process reads them: from the keyring.
        SecureStorageService::reloadForTesting();
        QCOMPARE(await(Utils::getDropPrivateAccessPassword(QStringLiteral("43"))),
                 std::optional<QString>(QStringLiteral("other")));
        // Clearing has to cover the credential store too, or passwords would outlive a wipe of the
        // user's data.
        await(SecureStorageService::clearAllData());
        QCOMPARE(await(Utils::getDropPrivateAccessPassword(QStringLiteral("42"))), std::optional<QString>());
    }

    void dataFolders()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The expected path is put into native form because the result uses the platform's own
        // separators, which are backslashes on Windows.
        QCOMPARE(await(Utils::getHiveStorageDataSavePath()),
                 QDir::toNativeSeparators(documents + QStringLiteral("/ondrix_documents/collectibles")));
    }

    void identityVerificationGate_data()
    {
        // Approval takes a JSON object whose "kyc_approved" is the boolean true. The text "true",
        // a missing entry, null and an array that merely contains true all count as not approved,
        // so malformed data closes the gate.
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<bool>("approved");
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("approved") << QJsonValue(QJsonObject{{"kyc_approved", true}, {"level", 2}}) << true;
        QTest::newRow("not approved") << QJsonValue(QJsonObject{{"kyc_approved", false}}) << false;
        QTest::newRow("entry missing") << QJsonValue(QJsonObject{{"level", 1}}) << false;
        QTest::newRow("text true") << QJsonValue(QJsonObject{{"kyc_approved", "true"}}) << false;
        QTest::newRow("not an object") << QJsonValue(QJsonArray{true}) << false;
    }
    void identityVerificationGate()
    {
        QFETCH(QJsonValue, data);
        QFETCH(bool, approved);
        UserSession::instance().setUserKYCData(data);
        QCOMPARE(Utils::userIsKYCApproved(), approved);
    }

    // The outer view shows 200 of a column that is 400 + 100 + 600 + 50 = 1150 high. The target
    // lies 700 into the inner view's row, and the inner view lies 400 down the column, so bringing
    // the target into sight takes one move in each view.
    void scrollsViewIntoSight()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Flickable {
                width: 300; height: 200
                contentWidth: 300; contentHeight: outerColumn.height
                Column {
                    id: outerColumn
                    Item { width: 300; height: 400 }
                    Flickable {
                        objectName: "inner"
                        width: 300; height: 100
                        contentWidth: row.width; contentHeight: 100
                        Row {
                            id: row
                            Item { width: 700; height: 100 }
                            Rectangle { objectName: "target"; width: 50; height: 100 }
                            Item { width: 1000; height: 100 }
                        }
                    }
                    Item { width: 300; height: 600 }
                    Rectangle { objectName: "last"; width: 300; height: 50 }
                }
            }
        )", QUrl());
        // Declared after the engine and the component, so it is destroyed before them. The
        // pointers found below belong to this tree and are valid only while it lives.
        std::unique_ptr<QObject> outer(component.create());
        QVERIFY2(outer, qPrintable(component.errorString()));
        auto *inner = outer->findChild<QObject *>(QStringLiteral("inner"));
        auto *target = outer->findChild<QQuickItem *>(QStringLiteral("target"));
        auto *last = outer->findChild<QQuickItem *>(QStringLiteral("last"));
        QVERIFY(inner && target && last);

        // Both scrollables move, each along the axis it scrolls.
        await(Utils::scrollToWidget(target));
        // The target is brought to the leading edge, not just barely into view. 700 can be reached
        // because the row is 700 + 50 + 1000 = 1750 wide and the inner view can scroll to 1750 -
        // 300 = 1450.
        QCOMPARE(inner->property("contentX").toDouble(), 700.0);
        QCOMPARE(outer->property("contentY").toDouble(), 400.0);
        QCOMPARE(outer->property("contentX").toDouble(), 0.0);

        // Near the end a scrollable stops at its end: 1150 of content, 200 shown.
        await(Utils::scrollToWidget(last));
        // The last item starts at 400 + 100 + 600 = 1100, but the furthest position is 1150 - 200
        // = 950.
        QCOMPARE(outer->property("contentY").toDouble(), 950.0);

        // There is no result to compare: a null view just has to let the task finish.
        await(Utils::scrollToWidget(nullptr));
    }

    void identityVerificationSheet()
    {
        layout(1400, 1280, 900);
        QObject screen;
        bool closed = false;
        // The lambda is kept in a named variable because a coroutine lambda finds its captures
        // through the closure object. Calling a temporary one would leave them dangling once the
        // coroutine had suspended.
        auto open = [&]() -> QCoro::Task<void> {
            co_await Utils::showKYCRequiredDropup(&screen, false);
            closed = true;
        };
        // A QCoro task starts running when it is called, so the sheet is already on top in the
        // next line, with no flush in between. The coroutine then waits inside co_await until the
        // sheet closes.
        auto task = open();
        DropupRoute *sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), QStringLiteral("KYCRequiredDropupWidget"));
        QCOMPARE(sheet->properties().value("isErrorAlert"), QVariant(false));
        // 0.6 of the window height of 800 set by layout(), which is 480.
        QCOMPARE(sheet->requestedHeight(), 0.6 * 800);
        QVERIFY(!closed);
        // The value passed to close() goes nowhere, as the task returns void. What matters is that
        // closing resumes the waiting coroutine, which QTRY_VERIFY allows to happen in a later
        // turn of the event loop.
        sheet->close(QStringLiteral("ignored"));
        QTRY_VERIFY(closed);
    }

    void singleEntityQuickViews_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("widget"); // empty: nothing shown
        QTest::newRow("song") << "song" << "SingleSongViewDropupWidget";
        QTest::newRow("album") << "album" << "SingleAlbumViewDropupWidget";
        QTest::newRow("playlist") << "playlist" << "SinglePlaylistViewDropupWidget";
        QTest::newRow("profile") << "profile" << "SingleProfileViewDropupWidget";
        QTest::newRow("drop") << "drop" << "SingleDropViewDropupWidget";
        // A type without a quick view: the empty widget name sends the test down its early-return
        // branch.
        QTest::newRow("video") << "video" << "";
    }
    void singleEntityQuickViews()
    {
        QFETCH(QString, type);
        QFETCH(QString, widget);
        layout(1400, 1280, 900);
        QObject screen;
        int closedCalls = 0;
        const QJsonObject entity{{"keyword", "k1"}, {"title", "One"}};
        // Built from the same entity, so the list holds one entry and the index expected below is
        // 0.
        const PlayPage playable = PlayPages::fromJson(QJsonArray{entity});
        auto task = Utils::showSingleEntityViewDropup(&screen, true, entity, type, QVariant(QStringLiteral("more")),
                                                      playable, [&] { ++closedCalls; });
        // Not during the call: after the current frame.
        QVERIFY(!SheetPresenter::instance().anyOpen());
        // Ends the frame the call was waiting for; until then no sheet may exist.
        FrameScheduler::flush();
        // With an unsupported type the task still has to finish, and the closed callback isn't run
        // because nothing was ever opened.
        if (widget.isEmpty()) {
            QTRY_VERIFY(task.isReady());
            QVERIFY(!SheetPresenter::instance().anyOpen());
            QCOMPARE(closedCalls, 0);
            return;
        }
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        DropupRoute *sheet = SheetPresenter::instance().top();
        QCOMPARE(sheet->view(), widget);
        // The full window height, unlike the verification sheet's 0.6.
        QCOMPARE(sheet->requestedHeight(), 800.0);
        const QVariantMap props = sheet->properties();
        QCOMPARE(props.value("entity").toMap().value("keyword"), QVariant(QStringLiteral("k1")));
        // The drop view is handed the entity and nothing else, so the size check would catch
        // playback properties leaking into it.
        if (type == QLatin1String("drop")) {
            QCOMPARE(props.size(), 1);
        } else {
            QCOMPARE(props.value("playFromPageList"), QVariant(true));
            QCOMPARE(props.value("pageType"), QVariant(QStringLiteral("discover")));
            QCOMPARE(props.value("index"), QVariant(0));
            // The page as it was handed, not a list to read again.
            QCOMPARE(props.value("playableEntities").value<PlayPageValue>().entities, playable);
            QCOMPARE(props.value("loadMoreCallback"), QVariant(QStringLiteral("more")));
        }
        QCOMPARE(closedCalls, 0);
        // The callback belongs to the closing and not to the opening: the count is still 0 just
        // above and reaches 1 only after the dismissal.
        sheet->dismiss();
        QTRY_COMPARE(closedCalls, 1);
    }

    // Covers the gap between the call and the frame in which the sheet would open. The task has to
    // notice that its screen was destroyed meanwhile, then finish without a sheet and without the
    // closed callback.
    void quickViewOfAScreenThatIsGone()
    {
        auto *screen = new QObject;
        bool closed = false;
        auto task = Utils::showSingleEntityViewDropup(screen, false, {}, QStringLiteral("song"), {}, {},
                                                      [&] { closed = true; });
        // Has to stand between the call and the flush; deleted any later, the screen would still
        // exist when the sheet is due.
        delete screen;
        FrameScheduler::flush();
        QTRY_VERIFY(task.isReady());
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QVERIFY(!closed);
    }

    void discoverAppLinkData()
    {
        AppRouter router;
        // Registers a router that lives on this function's stack, so it is unregistered again near
        // the end, before it is destroyed.
        AppRouter::setCurrent(&router);
        DiscoverFiltersModel filters;
        DiscoverState::instance().setLocalDiscoverFiltersModel(filters);
        QVERIFY(router.goNamed(QStringLiteral("DiscoverScreen")));
        QCOMPARE(router.location(), QStringLiteral("/DiscoverScreen"));
        // Three things are needed for true: the discover page on screen, a keyword to load, and
        // the type found for that keyword. The steps below add them one at a time, and the changed
        // filters are handed over again after each edit.
        QVERIFY(!Utils::isOnDiscoverPageAndAppLinkingDataLoaded());

        filters.appLinkingEntityKeywordToLoad = QStringLiteral("night-drive");
        DiscoverState::instance().setLocalDiscoverFiltersModel(filters);
        QVERIFY(!Utils::isOnDiscoverPageAndAppLinkingDataLoaded());
        filters.appLinkingEntityTypeForLoadedKeyword = QStringLiteral("song");
        DiscoverState::instance().setLocalDiscoverFiltersModel(filters);
        QVERIFY(Utils::isOnDiscoverPageAndAppLinkingDataLoaded());

        // The filters still hold both the keyword and the type, so leaving the page is what turns
        // the answer to false.
        QVERIFY(router.goNamed(QStringLiteral("HomeScreen")));
        QVERIFY(!Utils::isOnDiscoverPageAndAppLinkingDataLoaded());
        AppRouter::setCurrent(nullptr);
        // Without a current router there is no page to ask about, and the answer is false.
        QVERIFY(!Utils::isOnDiscoverPageAndAppLinkingDataLoaded());
    }

    void appUseReport()
    {
        // The fake platform matches requests by path, so the path is cut out of the full endpoint
        // address.
        const QString path = QUrl(ProfileEndpoints::recordAppUse()).path();
        // The flag is stored per profile: this key is made from the keyword "nova", which is also
        // stored as the logged-in user's below.
        const QString usedKey = SharedPreferenceUtils::getAppUseSharedPreferencesKey(QStringLiteral("nova"));
        m_platform.clearRequests();
        m_platform.on("POST", path, ScriptedReply::json(QJsonObject{{"success", true}}));

        // Logged out: nothing is reported.
        await(SecureStorageService::clearAllData());
        await(Utils::saveAppUseDetailsToAPI());
        QCOMPARE(m_platform.requestCount(path), 0);

        ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova"));

        // A profile without the flag reports each time it is applied. The
        // reports run on their own: each one's last step is storing the flag,
        // so a case waits for that before the next one starts.
        await(Utils::processAppUseDetailsFromProfileJSON(QJsonObject{{"keyword", "nova"}}));
        QVERIFY(m_platform.waitForRequest(path, 1));
        QTRY_COMPARE(StandardStorageService::readDataNow(usedKey), std::optional<QString>(QStringLiteral("1")));
        // Puts the flag back to "0". Otherwise the wait after the second report would be satisfied
        // at once by the "1" left over from the first.
        await(SecureStorageService::writeData(usedKey, QStringLiteral("0")));
        await(Utils::processAppUseDetailsFromProfileJSON(QJsonObject{{"has_used_desktop_app", false}}));
        QVERIFY(m_platform.waitForRequest(path, 2));
        const RecordedRequest sent = m_platform.lastRequest(path);
        QCOMPARE(sent.field(QStringLiteral("is_desktop_app")), QStringLiteral("true"));
        QVERIFY(sent.header("Authorization").startsWith("Bearer "));
        QTRY_COMPARE(StandardStorageService::readDataNow(usedKey), std::optional<QString>(QStringLiteral("1")));

        // A failed report keeps nothing.
        await(SecureStorageService::writeData(usedKey, QStringLiteral("0")));
        // Replaces the successful reply with a 400. The report is awaited directly this time, so
        // the flag can be compared right after it without a retry loop.
        m_platform.on("POST", path, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "no"}}, 400));
        await(Utils::saveAppUseDetailsToAPI());
        QCOMPARE(StandardStorageService::readDataNow(usedKey), std::optional<QString>(QStringLiteral("0")));

        // Once a profile says so, the flag holds and nothing more is sent.
        await(Utils::processAppUseDetailsFromProfileJSON(QJsonObject{{"has_used_desktop_app", true}}));
        QVERIFY(UserSession::instance().userHasUsedDesktopApp());
        // This profile says nothing about the flag, which triggered a report earlier; now the flag
        // held in the session prevents one.
        await(Utils::processAppUseDetailsFromProfileJSON(QJsonObject{}));
        // A round trip after them: a report started meanwhile would be here by now.
        m_platform.on("GET", "/ping", ScriptedReply::json(QJsonObject{{"success", true}}));
        await(APIService::getRequest(m_platform.origin() + "/ping", false));
        // Two reports that succeeded and one that failed. Neither the logged-out call nor the last
        // two profiles added to the count.
        QCOMPARE(m_platform.requestCount(path), 3);
        await(SecureStorageService::clearAllData());
    }

    void internetCheck()
    {
        AppState &state = AppState::instance();
        // Without a checker the answer is false, but that means "can't tell", so the stored state
        // set to true here must not be overwritten.
        state.setConnectionCheckerInstance(nullptr);
        state.setDeviceHasInternetConnection(true);
        FrameScheduler::flush();
        m_platform.clearRequests();
        QVERIFY(!await(Utils::isDeviceConnectedToInternet()));
        QVERIFY(state.deviceHasInternetConnection()); // untouched

        // Offline: nothing listens at the probe address.
        QTcpServer closed;
        // Listening without naming a port lets the system pick a free one. Closing the server
        // again leaves an address on this machine where a connection is refused, so the offline
        // case needs no real network failure.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/probe").arg(closed.serverPort()));
        closed.close();
        InternetConnectionChecker checker;
        checker.setProbeUrl(unreachable);
        state.setConnectionCheckerInstance(&checker);
        QVERIFY(!await(Utils::isDeviceConnectedToInternet()));
        QVERIFY(!state.deviceHasInternetConnection());
        checker.setProbeUrl(QUrl(m_platform.origin() + "/probe"));
        m_platform.on("HEAD", "/probe", ScriptedReply::text("", 200));
        QVERIFY(await(Utils::isDeviceConnectedToInternet()));
        QVERIFY(state.deviceHasInternetConnection());
        QVERIFY(await(Utils::isDeviceConnectedToInternet()));
        // One probe for each of the two successful calls, so an earlier answer isn't reused. The
        // offline probe went to another port and isn't counted here.
        QCOMPARE(m_platform.requestCount("/probe"), 2);
        // The checker is a local object, so the shared state must let go of it before this
        // function returns.
        state.setConnectionCheckerInstance(nullptr);
        FrameScheduler::flush();
    }

    void bottomSnackbar()
    {
        Utils::showBottomSnackbar(QStringLiteral("Copied"), 1500);
        // The toast is looked at only after the frame has been run.
        FrameScheduler::flush();
        ToastPresenter &toast = ToastPresenter::instance();
        QVERIFY(toast.isVisible());
        QCOMPARE(toast.title(), QStringLiteral("Copied"));
        // The single text given becomes the title, and the message stays unset.
        QVERIFY(!toast.hasMessage());
        QCOMPARE(toast.durationMs(), 1500);
        QCOMPARE(toast.kind(), SnackBarType::typeInfo());
        // cleanup() closes sheets but not toasts, so this one is taken down here.
        toast.dismiss();
    }

    void versionText()
    {
        // Pins the build's version text, from which the literals below follow: the part before "+"
        // is the version, and the part after it goes in brackets. A version change has to be made
        // in all three.
        QCOMPARE(QString::fromUtf8(ONDRIX_VERSION_TEXT), QStringLiteral("1.1.6+143"));
        PatchVersionUtils::instance().setPatchReader(std::make_shared<FixedPatchReader>(3));
        QCOMPARE(await(Utils::getVersionBuildAndPatchNumbers()), QStringLiteral("1.1.6 (143) patch 3"));
        // Asking for the text also publishes the patch number to the shared state, and the later
        // call without a patch has to empty it again instead of leaving 3 behind.
        QCOMPARE(AppState::instance().currentPatchVersion(), std::optional<int>(3));

        // This build's own reader: no patch installed.
        PatchVersionUtils::instance().setPatchReader(nullptr);
        QCOMPARE(await(Utils::getVersionBuildAndPatchNumbers()), QStringLiteral("1.1.6 (143)"));
        QCOMPARE(AppState::instance().currentPatchVersion(), std::optional<int>());
        FrameScheduler::flush();
    }

private:
    // One server for the whole run, since its origin is put in the environment once. Replies and
    // recorded requests carry over between tests, so those that count requests clear them first.
    FakePlatform m_platform;
};

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT parts to be defined.
ONDRIX_TEST_MAIN(TestUtilsApp)
#include "tst_utils_app.moc"
