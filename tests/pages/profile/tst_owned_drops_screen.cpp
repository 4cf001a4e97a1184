// The owned drops and collectibles screen against the local platform: the
// drops paged by offset and the wallet's collectibles paged by the cursor of
// the last serial received, both on the one pager (the drops have no end,
// the server's flag ends the collectibles, a failed page is asked for again, an item
// already shown is not added twice); the wallet id looked up once, a profile
// without one shown empty without a request or a toast; a pull to refresh
// from the start; the mint button for the own profile's drops only; the
// screen drawn in both views and both layouts.
#include "common/services/endpoints.h"
#include "ff/window_metrics.h"
#include "pages/profile/owned_drops_collectibles_screen_model.h"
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

// The signed-in profile is "nova-lumen": its map says it is own.
QJsonObject ownedProfile(const QString &keyword)
{
    // The own flag follows from the keyword alone, so "nova-lumen" gives the user's own profile
    // and any other, such as "harbor", someone else's. The entity id is 55 for both and can't tell
    // them apart.
    return {{"title", keyword.toUpper()},
            {"own", keyword == "nova-lumen"},
            {"entity", QJsonObject{{"type", "profile"}, {"id", 55}, {"keyword", keyword}}}};
}

QJsonObject dropListing(int id)
{
    // Title and slug both come from the id, so two pages that share an id carry the very same
    // drop, which the overlap row relies on.
    return {{"title", QStringLiteral("Drop %1").arg(id)},
            {"entity", QJsonObject{{"type", "drop"}, {"id", id}, {"slug", QStringLiteral("drop-%1").arg(id)}}}};
}

QJsonObject dropsPage(int from, int to)
{
    QJsonArray drops;
    // Both ends are included, and a range with to below from gives an empty page: dropsPage(2, 1),
    // the second page when the page size is 1, holds no drops.
    for (int id = from; id <= to; ++id)
        drops.append(dropListing(id));
    return {{"success", true}, {"drops", drops}};
}

// Serials from..to of one token.
QJsonObject nftsPage(int from, int to, bool more)
{
    QJsonArray nfts;
    // An empty page is written as nftsPage(1, 0, more). The flag is set apart from the number of
    // serials, so a page can be empty and still say that more is to come.
    for (int serial = from; serial <= to; ++serial)
        nfts.append(QJsonObject{{"token_id", "0.0.777"}, {"serial_number", serial},
                                {"metadata", QJsonObject{{"name", QStringLiteral("Serial %1").arg(serial)}}}});
    return {{"success", true}, {"nfts", nfts}, {"has_more_data", more}};
}

} // namespace

// Qt Test runs initTestCase once and init before every data row, so the platform, the toast
// recorder and the harness are shared by the rows, while handlers and counts are set up afresh for
// each one.
class TestOwnedDropsScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    std::unique_ptr<QmlHarness> m_harness;

    const QString dropsPath() { return pathOf(ProfileEndpoints::getProfileNFTDrops()); }
    const QString walletPath() { return pathOf(ProfileEndpoints::getProfileUserWalletId()); }
    const QString nftsPath() { return pathOf(NFTEndpoints::getHederaAccountNFTDetails()); }

    // The handlers must be registered before this call, as init starts the loading. The path names
    // the request to wait for: normally the one of the chosen view, but the wallet lookup when no
    // collectibles request is expected.
    void open(OwnedDropsCollectiblesScreenModel &screen, const QString &keyword, bool dropsView, const QString &path)
    {
        screen.setDropsView(dropsView);
        screen.setPageTitle(dropsView ? "Collectible Drops" : "Owned Collectibles");
        screen.setProfile(ownedProfile(keyword));
        screen.init(nullptr);
        // Both halves are needed: a screen that has not asked yet may also be not loading, and a
        // request already counted may still be waiting for its reply.
        QTRY_VERIFY(m_platform.requestCount(path) >= 1 && !screen.isLoading());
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
        // The drawing test changes the window width and the page size follows it, so each row
        // begins from the same desktop size.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        // The default wallet for the collectibles tests. The test of a profile without a wallet
        // registers its own handler for this path over it.
        m_platform.on("GET", walletPath(), ScriptedReply::json(QJsonObject{{"success", true}, {"wallet_id", "0.0.4802"}}));
        m_toasts.clear();
        m_harness->clearMessages();
    }

    // Each arrival at the end of the grid, page by page; the replies are made
    // to the page size asked, which follows the window.
    void theDropsPageByOffset_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("pages");
        // The page size is known only at run time, so the row gives the distance from two full
        // pages: with a page size of 10, a value of 1 means 19 drops shown.
        QTest::addColumn<int>("shownLessThanTwoPages");
        // Offsets are written in page sizes: "P" is one page and "2P" two, matched to real numbers
        // once the first request shows the size asked.
        QTest::addColumn<QStringList>("offsets");
        // The second page is one drop short, yet the third request asks from 2P: the offset moves
        // by the page size, not by the number received. With a size of 10, 19 drops are shown and
        // the next offset is 20.
        QTest::newRow("neither a short nor an empty page ends the list") << "short" << 3 << 1 << QStringList{"0", "P", "2P"};
        QTest::newRow("a failed page is asked for again") << "failed" << 3 << 1 << QStringList{"0", "P", "P"};
        QTest::newRow("a drop already shown is not added twice") << "overlap" << 2 << 1 << QStringList{"0", "P"};
    }
    void theDropsPageByOffset()
    {
        QFETCH(QString, second);
        QFETCH(int, pages);
        QFETCH(int, shownLessThanTwoPages);
        QFETCH(QStringList, offsets);
        // The count is held by a shared pointer because the handler stays with the platform and
        // its lambda can't change a plain captured value.
        auto calls = std::make_shared<int>(0);
        m_platform.on("GET", dropsPath(), [calls, second](const RecordedRequest &r) {
            const int n = r.queryValue("count").toInt();
            const int call = ++*calls;
            if (call == 1)
                return ScriptedReply::json(dropsPage(1, n));
            // Only the second call fails. The third falls through to the last reply, which is the
            // page that should have come the first time.
            if (second == "failed" && call == 2)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Drops down"}}, 500);
            // Starts at the last drop of the first page: with a size of 10 it sends 10 to 19, of
            // which 10 is already shown, so nine are added.
            if (second == "overlap")
                return ScriptedReply::json(dropsPage(n, 2 * n - 1));
            if (second == "short" && call >= 3)
                return ScriptedReply::json(QJsonObject{{"success", true}, {"drops", QJsonArray()}});
            return ScriptedReply::json(dropsPage(n + 1, 2 * n - 1));
        });
        OwnedDropsCollectiblesScreenModel screen;
        open(screen, "harbor", true, dropsPath());
        const RecordedRequest first = m_platform.lastRequest(dropsPath());
        QCOMPARE(first.queryValue("keyword"), "harbor");
        const QString pageSize = first.queryValue("count");
        const int n = pageSize.toInt();
        // A missing count reads as 0, which would make every page empty and leave "0", "P" and
        // "2P" the same offset.
        QVERIFY(n >= 1);
        // Starts at 1 because open has already fetched the first page. Each step must send exactly
        // one request and finish before the next; a failed page also ends the loading, so the loop
        // goes on to the retry.
        for (int i = 1; i < pages; ++i) {
            const int before = m_platform.requestCount(dropsPath());
            screen.loadMoreData();
            QTRY_VERIFY(m_platform.requestCount(dropsPath()) == before + 1 && !screen.isLoading());
        }
        QCOMPARE(screen.items()->count(), 2 * n - shownLessThanTwoPages);
        // The drops have no end of their own: the end of the grid asks again.
        QVERIFY(!screen.pager().atEnd());
        QVERIFY(screen.items()->canFetchMore(QModelIndex()));
        QStringList asked;
        for (const RecordedRequest &r : m_platform.requests(dropsPath())) {
            const int offset = r.queryValue("offset").toInt();
            // An offset that is no multiple listed here is kept as its raw number, so a mismatch
            // shows what was really asked.
            asked.append(offset == 0 ? "0" : offset == n ? "P" : offset == 2 * n ? "2P" : r.queryValue("offset"));
        }
        QCOMPARE(asked, offsets);
        // The failed page gives one toast, and the retry that succeeds adds none.
        QCOMPARE(m_toasts.count(), second == "failed" ? 1 : 0);
        // The drops are asked for by keyword, so this view never looks up the wallet.
        QCOMPARE(m_platform.requestCount(walletPath()), 0);
    }

    // The cursor each page is asked with: "0" and "0" first, then the token
    // and serial of the last collectible received.
    void theCollectiblesPageByCursor_data()
    {
        QTest::addColumn<QString>("second");
        // Each entry is token/serial for one request. A "-" stands for a call to load more that
        // must send nothing.
        QTest::addColumn<QStringList>("cursors");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ended");
        QTest::newRow("the server's end flag stops the list")
            << "last" << QStringList{"0/0", "0.0.777/3", "-"} << 5 << true;
        QTest::newRow("more to come asks from the last serial")
            << "more" << QStringList{"0/0", "0.0.777/3", "0.0.777/5"} << 7 << false;
        // The empty page still says that more is to come, so it is the lack of items that ends the
        // list here, not the server's flag.
        QTest::newRow("an empty page leaves the cursor and ends")
            << "empty" << QStringList{"0/0", "0.0.777/3", "-"} << 3 << true;
        QTest::newRow("a failed page is asked for again from the same cursor")
            << "failed" << QStringList{"0/0", "0.0.777/3", "0.0.777/3"} << 5 << false;
        // The second page brings serials 3 to 5. Serial 3 is skipped, the cursor moves to 5, and
        // the third page adds 6 and 7, making seven.
        QTest::newRow("a serial already shown is not added twice")
            << "overlap" << QStringList{"0/0", "0.0.777/3", "0.0.777/5"} << 7 << false;
    }
    void theCollectiblesPageByCursor()
    {
        QFETCH(QString, second);
        QFETCH(QStringList, cursors);
        QFETCH(int, shown);
        QFETCH(bool, ended);
        auto calls = std::make_shared<int>(0);
        // Replies go by call number and ignore the cursor sent; the cursors are checked afterwards
        // from the recorded requests.
        m_platform.on("GET", nftsPath(), [calls, second](const RecordedRequest &) {
            const int call = ++*calls;
            if (call == 1)
                return ScriptedReply::json(nftsPage(1, 3, true));
            if (call == 2 && second == "last")
                return ScriptedReply::json(nftsPage(4, 5, false));
            if (call == 2 && second == "empty")
                return ScriptedReply::json(nftsPage(1, 0, true));
            if (call == 2 && second == "failed")
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Mirror node down"}}, 502);
            if (call == 2 && second == "overlap")
                return ScriptedReply::json(nftsPage(3, 5, true));
            // The page after serial 5, or the failed page asked for again.
            if (call == 3 && second != "failed")
                return ScriptedReply::json(nftsPage(6, 7, true));
            // Reached by the second call of the "more" row and the third call of the "failed" row.
            // In the "last" and "empty" rows no third call is expected.
            return ScriptedReply::json(nftsPage(4, 5, true));
        });
        OwnedDropsCollectiblesScreenModel screen;
        open(screen, "harbor", false, nftsPath());
        // The account asked for is the wallet id from the lookup that init set up, not anything in
        // the profile map.
        QCOMPARE(m_platform.lastRequest(nftsPath()).queryValue("accountId"), "0.0.4802");
        for (int i = 1; i < cursors.size(); ++i) {
            const int before = m_platform.requestCount(nftsPath());
            screen.loadMoreData();
            if (cursors.at(i) == "-") {
                // At the end of the list nothing is sent, so there is no reply to wait for and the
                // count is compared at once.
                QCOMPARE(m_platform.requestCount(nftsPath()), before);
                continue;
            }
            QTRY_VERIFY(m_platform.requestCount(nftsPath()) == before + 1 && !screen.isLoading());
        }
        QStringList asked;
        for (const RecordedRequest &r : m_platform.requests(nftsPath()))
            asked.append(r.queryValue("lastNftId") + "/" + r.queryValue("lastNftSerial"));
        QStringList expected = cursors;
        // The "-" entries left no request behind, so they are dropped before comparing with what
        // was recorded.
        expected.removeAll("-");
        QCOMPARE(asked, expected);
        // A failure is not an end: the "failed" row expects the list to stay open after its retry.
        QCOMPARE(screen.pager().atEnd(), ended);
        QCOMPARE(m_toasts.count(), second == "failed" ? 1 : 0);
        QCOMPARE(screen.items()->count(), shown);
        // The wallet id is looked up once for the screen.
        QCOMPARE(m_platform.requestCount(walletPath()), 1);
    }

    // A profile without a wallet: no request, no toast, the empty state; a
    // pull to refresh looks again and, once found, keeps it.
    void aProfileWithoutAWalletShowsEmpty()
    {
        auto hasWallet = std::make_shared<bool>(false);
        m_platform.on("GET", walletPath(), [hasWallet](const RecordedRequest &) {
            // A missing wallet is a successful reply with a null id, not an error, which is why no
            // toast is expected. The shared flag lets the test give the profile a wallet later.
            return ScriptedReply::json(
                QJsonObject{{"success", true}, {"wallet_id", *hasWallet ? QJsonValue("0.0.4803") : QJsonValue(QJsonValue::Null)}});
        });
        m_platform.on("GET", nftsPath(), ScriptedReply::json(nftsPage(1, 2, false)));
        OwnedDropsCollectiblesScreenModel screen;
        // Waits on the wallet lookup, since the collectibles request would never come and the wait
        // would time out.
        open(screen, "harbor", false, walletPath());
        QCOMPARE(m_platform.requestCount(nftsPath()), 0);
        QVERIFY(screen.showEmptyState());
        QCOMPARE(screen.emptyMessage(), "No Owned Collectibles");
        QCOMPARE(m_toasts.count(), 0);
        *hasWallet = true;
        // Runs the event loop until the refresh has finished, so the checks after it need no
        // retrying.
        QCoro::waitFor(screen.refresh());
        QCOMPARE(m_platform.requestCount(walletPath()), 2);
        QCOMPARE(screen.items()->count(), 2);
        // The id found by the previous refresh is reused: the lookup count stays at 2 while the
        // collectibles are asked for again.
        QCoro::waitFor(screen.refresh());
        QCOMPARE(m_platform.requestCount(walletPath()), 2);
        // The list had reached serial 2, but a refresh drops that cursor and begins from "0"
        // again.
        QCOMPARE(m_platform.lastRequest(nftsPath()).queryValue("lastNftId"), "0");
        QCOMPARE(m_platform.lastRequest(nftsPath()).queryValue("accountId"), "0.0.4803");
    }

    // A refresh that fails keeps what is shown; a reply of the list before a
    // refresh does not land over the refreshed one.
    void aRefreshKeepsTheGridUntilItsPageLands()
    {
        auto fail = std::make_shared<bool>(false);
        m_platform.on("GET", dropsPath(), [fail](const RecordedRequest &r) {
            if (*fail)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Drops down"}}, 500);
            const int offset = r.queryValue("offset").toInt();
            // Full pages at any offset: offset 10 with a count of 10 gives drops 11 to 20.
            return ScriptedReply::json(dropsPage(offset + 1, offset + r.queryValue("count").toInt()));
        });
        OwnedDropsCollectiblesScreenModel screen;
        open(screen, "harbor", true, dropsPath());
        const int shown = screen.items()->count();
        QVERIFY(shown > 0);
        *fail = true;
        QCoro::waitFor(screen.refresh());
        // The old drops are still there after the failed refresh; clearing the grid before the
        // reply would leave it empty here.
        QCOMPARE(screen.items()->count(), shown);
        QCOMPARE(m_toasts.count(), 1);
        // Shows that the failed request was the refresh from the start and not the next page.
        QCOMPARE(m_platform.lastRequest(dropsPath()).queryValue("offset"), "0");
    }

    void theMintButtonIsForTheOwnProfilesDrops_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("dropsView");
        QTest::addColumn<bool>("shown");
        // The only row that meets both conditions, an own profile and the drops view. Each of the
        // other two breaks one of them.
        QTest::newRow("own drops") << "nova-lumen" << true << true;
        QTest::newRow("own collectibles") << "nova-lumen" << false << false;
        QTest::newRow("another profile's drops") << "harbor" << true << false;
    }
    void theMintButtonIsForTheOwnProfilesDrops()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, dropsView);
        QFETCH(bool, shown);
        m_platform.on("GET", dropsPath(), ScriptedReply::json(dropsPage(1, 2)));
        m_platform.on("GET", nftsPath(), ScriptedReply::json(nftsPage(1, 2, false)));
        OwnedDropsCollectiblesScreenModel screen;
        open(screen, keyword, dropsView, dropsView ? dropsPath() : nftsPath());
        // A button that should appear is waited for, as it may follow the load; one that should
        // not is checked once, after open has seen the loading end.
        if (shown)
            QTRY_VERIFY(screen.showMintButton());
        else
            QVERIFY(!screen.showMintButton());
    }

    void theScreenDrawsInBothViewsAndLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dropsView");
        QTest::addColumn<bool>("empty");
        QTest::newRow("desktop drops") << 1280 << true << false;
        QTest::newRow("narrow collectibles") << 420 << false << false;
        QTest::newRow("desktop collectibles, none") << 1280 << false << true;
    }
    void theScreenDrawsInBothViewsAndLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, dropsView);
        QFETCH(bool, empty);
        m_platform.on("GET", dropsPath(), ScriptedReply::json(dropsPage(1, 3)));
        m_platform.on("GET", nftsPath(), ScriptedReply::json(empty ? nftsPage(1, 0, false) : nftsPage(1, 3, false)));
        // Set before the page is created, so the layout and the first page size are worked out for
        // this width and not for the one from init.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        const QByteArray profile = QJsonDocument(ownedProfile("nova-lumen")).toJson(QJsonDocument::Compact);
        // The profile's JSON is put in as a JavaScript object. The parentheses matter: without
        // them QML would read the opening brace as the start of a block of statements.
        const QByteArray qml = "import QtQuick\nimport Ondrix.Pages.Profile\nOwnedDropsCollectiblesScreenWidget { profileJSON: ("
            + profile + "); isDropsView: " + (dropsView ? "true" : "false") + "; pageTitle: \""
            + (dropsView ? "Collectible Drops" : "Owned Collectibles") + "\" }";
        QQuickItem *page = m_harness->createInWindow(qml, QSize(width, 800));
        QVERIFY(page);
        // The value is null if the property is missing or holds another type, so it is verified
        // before use.
        auto *model = page->property("model").value<OwnedDropsCollectiblesScreenModel *>();
        QVERIFY(model);
        // The page starts loading by itself when created, so this waits as open does: a request
        // made and nothing still loading.
        QTRY_VERIFY(!model->isLoading() && m_platform.requestCount(dropsView ? dropsPath() : nftsPath()) >= 1);
        QTRY_COMPARE(model->items()->count(), empty ? 0 : 3);
        if (empty) {
            QTRY_VERIFY(testsupport::findItem(page, "ownedDropsEmptyState")->isVisible());
        } else {
            // The card's name differs by view, so finding it also shows that the right view was
            // drawn.
            const QString card = dropsView ? "ownedDropCard_0" : "ownedCollectibleCard_0";
            QTRY_VERIFY(testsupport::findItem(page, card));
        }
        // The button must exist in every row and only its visibility changes. The profile is
        // always the user's own here, so that follows the view alone.
        QQuickItem *mint = testsupport::findItem(page, "ownedDropsMintButton");
        QVERIFY(mint);
        QTRY_COMPARE(mint->isVisible(), dropsView);
        // init cleared the messages, so whatever is listed came from this row; the text is printed
        // when the check fails.
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        // The test deletes the page itself, after the last use of the model and the items found in
        // it.
        delete page;
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
ONDRIX_TEST_MAIN(TestOwnedDropsScreen)
#include "tst_owned_drops_screen.moc"
