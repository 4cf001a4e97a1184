// The drop pages' state against the local platform: money in integer units
// (a table), the load order, the first tier opened by every load, refreshes
// asked while a load runs made once after it, the private password (a wrong one never
// replaces one that works; a right one is kept in the credential store and
// unblurs), replies that say "success" false, the purchase sent once more
// after the top-up sheet and never a third time, the three claims, the identity gate, the
// countdown, and header checks that carry no token.

#include "support/test_registry.h"
#include "support/api_test_support.h"
#include "support/drop_platform.h"
#include "support/onboarding_test_support.h"

#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "components/nfts/view_drop/collectible_price.h"
#include "components/nfts/view_drop/collectible_requests.h"
#include "components/nfts/view_drop/drop_header_models.h"
#include "components/nfts/view_drop/drop_visual_item_model.h"
#include "components/nfts/view_drop/purchase_models.h"
#include "components/nfts/view_drop/tier_container_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"
#include "pages/nfts/view_drop_screen/view_drop_screen_model.h"
#include "pages/nfts/view_minted_nft_screen/view_minted_nft_screen_model.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Puts an account into the credential store: one valid token in each token slot and the profile
// keyword that belongs to the same subject. Tests call it again to change account midway, and the
// keyword has to move with the tokens, or the app would act for one account while taking itself
// for another.
void dropSignInAs(const QByteArray &sub)
{
    storeTokens(validJwt(sub), validJwt(sub));
    store(QStringLiteral("userProfileKeyword"), DropPlatform::keywordOf(sub));
}

// Lets queued frame callbacks and events run without waiting for a condition. Work done in one
// round may queue more for the next, hence three rounds instead of one. It gives no promise that a
// network reply has arrived, so checks that depend on a reply use the QTRY macros.
void dropSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
    }
}

// Returns a copy of the first tier with this name, so the caller may keep it after the model is
// replaced. An unknown name yields a default Tier, not a failure, so a misspelled name only shows
// up in a later check.
Tier tierOf(const ViewDropScreenModel &model, const QString &tierName)
{
    for (const Tier &tier : model.tiers()) {
        if (tier.tierName == tierName)
            return tier;
    }
    return {};
}

// Opens a sheet by name and hands back its panel.
QPointer<DropupRoute> openSheet(const DropupWidget &widget)
{
    // The panel is read from the presenter straight after the call, so this counts on the sheet
    // being on top by the time showDropup returns. The QPointer turns null once the route is
    // destroyed, which is why callers test it before closing the sheet.
    DropupUtils::showDropup(widget, nullptr, 500);
    return QPointer<DropupRoute>(SheetPresenter::instance().top());
}

} // namespace

// Each test drives the page models directly, with no widgets: it sets their inputs, calls
// init(nullptr), waits for the replies and then checks model state, recorded requests and toasts.
// Session, wallet, window and sheet state live in process-wide singletons, so init() and cleanup()
// put them back around each test and each data row.
class DropPageTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Holds the seeded drops, tiers, wallets and minted collectibles that the platform answers
    // from. Tests edit this state, or use setShape to alter single replies; reset() in init()
    // undoes the edits before the next test.
    DropPlatform m_drops;
    // Created once for the whole run and only cleared between tests, so last() and count() in a
    // test speak of toasts shown since its init().
    std::unique_ptr<ToastRecorder> m_toasts;
    // Rebuilt for each test, so a route opened in one test is not there in the next.
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;

    // Starts a page and returns without waiting for the load to end. Slug and creator have to be
    // set before init(), which starts the load from them. Used directly where the load is held
    // back, fails, or is to be watched while it runs.
    std::unique_ptr<ViewDropScreenModel> openDrop(const QString &slug)
    {
        auto model = std::make_unique<ViewDropScreenModel>();
        model->setDropSlug(slug);
        model->setDropCreatorProfileKeyword(QStringLiteral("the-harbor-lights"));
        model->init(nullptr);
        dropSettle();
        return model;
    }

    // For tests that need the finished page: waits until a tier is selected and no load is
    // running. A drop that yields no tier would run into the timeout here, so such tests use
    // openDrop.
    std::unique_ptr<ViewDropScreenModel> openLoaded(const QString &slug)
    {
        auto model = openDrop(slug);
        // QTRY_VERIFY leaves its function with a bare return, which does not compile in a function
        // returning a pointer, so it sits in a lambda. On a timeout only the lambda is left: the
        // failure is recorded, but the caller still gets the model and goes on.
        [&] { QTRY_VERIFY(model->hasSelectedNFT() && !model->loadInFlight()); }();
        return model;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
    }

    // Qt Test runs this before each test function and each data row. Order matters: the session is
    // reset before the sign-in, which would otherwise be wiped, and recorded requests are cleared
    // so that the absolute counts in the tests start at zero.
    void init()
    {
        resetSession(m_platform);
        m_drops.reset();
        m_drops.install(m_platform);
        m_platform.clearRequests();
        UserSession::instance().setUserKYCData(QJsonValue::Null);
        WalletState::instance().setUserWallet(QJsonValue::Null);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        dropSignInAs(DropPlatform::kNova);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_toasts->clear();
    }

    // Runs after a failed test too, so sheets left open by an early return are closed here. They
    // go before the router they were shown with.
    void cleanup()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        // The minting test shrinks all UI delays to a hundredth; without this the tests after it
        // would run with that scale.
        UiTiming::setScale(1);
        m_router.reset();
    }

    // ---- money ----

    void moneyInUnits_data()
    {
        // Price and rate are raw JSON values because the platform may send a number, numeric text
        // or null for either, and the conversion from each form is part of what is checked.
        QTest::addColumn<QJsonValue>("plim");
        QTest::addColumn<QJsonValue>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("plimText");
        QTest::addColumn<QString>("usdText"); // "-": no dollar line

        // 12.5 at a rate of 0.02 is 0.25 dollars. This row and the next differ only in the number
        // of decimals printed, two for the panel and eight for the sheet.
        QTest::newRow("mint price, panel") << QJsonValue(12.5) << QJsonValue(0.02) << 2 << "\u2C63 12.50" << "$ 0.25";
        QTest::newRow("mint price, sheet") << QJsonValue(12.5) << QJsonValue(0.02) << 8 << "\u2C63 12.50000000"
                                           << "$ 0.25000000";
        // 1234 × 0.0125 = 15.425. The thousands separator appears in the whole part, and the
        // fraction is padded with zeros to eight digits.
        QTest::newRow("thousands") << QJsonValue(1234) << QJsonValue(0.0125) << 8 << "\u2C63 1,234.00000000"
                                   << "$ 15.42500000";
        // Neither 0.3 nor 0.1 has an exact binary form, yet the product has to read exactly 0.03
        // to the eighth digit.
        QTest::newRow("no binary rounding") << QJsonValue(0.3) << QJsonValue(0.1) << 8 << "\u2C63 0.30000000"
                                            << "$ 0.03000000";
        // 3.75 × 0.5 = 1.875, which at two decimals becomes 1.88. Text holding a number counts the
        // same as a number.
        QTest::newRow("numeric text") << QJsonValue("3.75") << QJsonValue("0.5") << 2 << "\u2C63 3.75" << "$ 1.88";
        // The ninth decimal is a 5, so 0.123456785 lies halfway between ...678 and ...679. Half
        // away from zero gives ...679; rounding half to even would keep ...678. The rate of 1
        // shows the dollar line rounding the same way.
        QTest::newRow("eighth decimal rounds half away") << QJsonValue(0.123456785) << QJsonValue(1) << 8
                                                         << "\u2C63 0.12345679" << "$ 0.12345679";
        // Null, zero, text that is no number and a negative rate are all treated as no rate: the
        // PLIM text stays and the dollar line is left out, so a price of 0 or below is never shown
        // as dollars.
        QTest::newRow("rate unknown") << QJsonValue(12.5) << QJsonValue(QJsonValue::Null) << 2 << "\u2C63 12.50" << "-";
        QTest::newRow("rate zero") << QJsonValue(12.5) << QJsonValue(0) << 2 << "\u2C63 12.50" << "-";
        QTest::newRow("rate not a number") << QJsonValue(12.5) << QJsonValue("n/a") << 2 << "\u2C63 12.50" << "-";
        QTest::newRow("negative rate") << QJsonValue(12.5) << QJsonValue(-1) << 2 << "\u2C63 12.50" << "-";
        // Without a price there is nothing to print: the PLIM text is empty and the dollar line is
        // absent although the rate is known.
        QTest::newRow("no price") << QJsonValue(QJsonValue::Null) << QJsonValue(0.02) << 2 << "" << "-";
    }

    void moneyInUnits()
    {
        QFETCH(QJsonValue, plim);
        QFETCH(QJsonValue, rate);
        QFETCH(int, decimals);
        QFETCH(QString, plimText);
        QFETCH(QString, usdText);
        QCOMPARE(CollectiblePrice::plimText(plim, decimals), plimText);
        // usdText returns an optional. Mapping its empty state to "-" keeps "no dollar line" apart
        // from an empty string, so a row would fail if the function returned "" instead of
        // nothing.
        QCOMPARE(CollectiblePrice::usdText(plim, Money::fromJson(rate, Money::kRateDecimals), decimals).value_or(QStringLiteral("-")), usdText);
    }

    void theBlocksShowThePriceAndTheDollarLineOnceTheRateIsKnown()
    {
        // The rate sits in a singleton, so it is cleared first; a rate left there would fill the
        // dollar line before the test sets one.
        WalletState::instance().setPlimPrice(QJsonValue::Null);
        TierPriceBlockModel block;
        block.setNft(Tier::fromJson(QJsonObject{{"drop_sale_price_value", 12.5}}));
        QCOMPARE(block.priceText(), QStringLiteral("\u2C63 12.50"));
        QCOMPARE(block.usdText(), QString());
        // The spy has to exist before the rate is set, or a signal sent at once would be missed.
        QSignalSpy changed(&block, &TierPriceBlockModel::changed);
        WalletState::instance().setPlimPrice(0.02);
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(block.usdText(), QStringLiteral("$ 0.25"));
        // The top-up text of a missing amount.
        QCOMPARE(BuyNFTDropupModel::topUpSubtitle(QJsonValue(12.5)), QStringLiteral("Please top up 12.5000 PLIM to continue"));
        // With no amount to name, the sentence drops the number altogether instead of showing
        // 0.0000.
        QCOMPARE(BuyNFTDropupModel::topUpSubtitle(QJsonValue()), QStringLiteral("Please top up PLIM to continue"));
    }

    // The stock left reads the same whether the platform sends a number or its
    // text; the buy button shows only while some are left, and a dollar-priced
    // tier shows its price as written.
    void theBuyBlockCountsTheStockLeft_data()
    {
        // The stock is raw JSON as well. Undefined in this column stands for a tier whose map has
        // no such key at all.
        QTest::addColumn<QJsonValue>("left");
        QTest::addColumn<bool>("buyButton");
        QTest::addColumn<QString>("supply");
        QTest::newRow("a number") << QJsonValue(3) << true << "3/10";
        QTest::newRow("its text") << QJsonValue("3") << true << "3/10";
        QTest::newRow("none left") << QJsonValue(0) << false << "0/10";
        // A missing count is not read as zero: the text shows nothing before the slash, while a
        // real 0 shows "0/10". The buy button is hidden in both cases. Text that is no number, in
        // the next row, behaves like a missing count.
        QTest::newRow("not sent") << QJsonValue(QJsonValue::Undefined) << false << "/10";
        QTest::newRow("not a count") << QJsonValue("many") << false << "/10";
    }
    void theBuyBlockCountsTheStockLeft()
    {
        QFETCH(QJsonValue, left);
        QFETCH(bool, buyButton);
        QFETCH(QString, supply);
        QJsonObject tier{{"max_supply", 10}, {"drop_usd_based", true}, {"drop_usd_price", 12.5}};
        if (!left.isUndefined())
            tier.insert("listing_stock_left", left);
        TierPriceBlockModel block;
        block.setNft(Tier::fromJson(tier));
        QCOMPARE(block.showBuyButton(), buyButton);
        QCOMPARE(block.supplyText(), supply);
        QVERIFY(block.usdPegged());
        QCOMPARE(block.usdPriceText(), QStringLiteral("12.5"));
        // A whole dollar price prints without a decimal part, and 12.5 above keeps its single
        // digit: the value is not padded to two decimals as the PLIM price is. Setting another
        // tier on the same block replaces the earlier texts.
        block.setNft(Tier::fromJson(QJsonObject{{"drop_usd_price", 20.0}}));
        QCOMPARE(block.usdPriceText(), QStringLiteral("20"));
    }

    // ---- loading and refreshing ----

    void theDropLoadsThenItsAccessThenItsTiers()
    {
        // A loaded page is the starting point for all the checks here: the tier called Gold is
        // selected without any click, and the tab title joins the drop's title and the tier's
        // name.
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        QCOMPARE(model->title(), QStringLiteral("Harbor Nights"));
        QVERIFY(model->mintProcessed());
        QVERIFY(!model->accessDenied());
        QCOMPARE(model->tiers().size(), 3);
        QCOMPARE(model->selectedNFT().tierName, QStringLiteral("Gold"));
        QCOMPARE(model->tabTitles().first(), QStringLiteral("Harbor Nights (Gold)"));
        QStringList order;
        // Only requests under the drop prefix are gathered, so wallet or profile reads that may
        // come in between do not disturb the comparison.
        for (const RecordedRequest &r : m_platform.requests()) {
            if (r.path.startsWith("/api/v1/nft/drop"))
                order.append(r.path);
        }
        // The whole list is compared, so a repeated or extra drop request fails as well as a wrong
        // order.
        QCOMPARE(order, QStringList({DropRoutes::kDropDetails, DropRoutes::kAccessStatus, DropRoutes::kDropNfts}));
        const RecordedRequest details = m_platform.lastRequest(DropRoutes::kDropDetails);
        QCOMPARE(details.field("drop_slug"), QStringLiteral("harbor-nights"));
        QCOMPARE(details.field("drop_creator_profile_keyword"), QStringLiteral("the-harbor-lights"));
        // The page was given only a slug and a creator keyword, so the id 9001 has to come from
        // the details reply. That is one reason the tiers cannot be asked for before the details
        // are in.
        QCOMPARE(m_platform.lastRequest(DropRoutes::kDropNfts).queryValue("drop_id"), QStringLiteral("9001"));
    }

    void anUnknownDropShowsThePlatformsMessage()
    {
        // openLoaded would time out here since no tier ever arrives, so the end of the load is
        // awaited through isLoading().
        auto model = openDrop(QStringLiteral("no-such-drop"));
        QTRY_VERIFY(!model->isLoading());
        QVERIFY(!model->hasDrop());
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("Drop not found."));
        // A failed details request ends the load: with no drop there is nothing to ask access for.
        QCOMPARE(m_platform.requestCount(DropRoutes::kAccessStatus), 0);
    }

    void everyLoadOpensTheFirstTierAgain()
    {
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        QCOMPARE(model->selectedIndex(), 0);
        // Index 2 is the third tab. Leaving the first one is needed, or the check that the refresh
        // goes back to index 0 would pass with no refresh at all.
        model->selectNFTTab(2);
        QCOMPARE(model->selectedNFT().tierName, QStringLiteral("Backstage"));
        const int before = m_platform.requestCount(DropRoutes::kDropNfts);
        model->refreshDrop();
        // Both parts are needed: the count goes up when the request reaches the platform, which is
        // before the page has handled the reply and reset the selection.
        QTRY_VERIFY(m_platform.requestCount(DropRoutes::kDropNfts) == before + 1 && !model->loadInFlight());
        QCOMPARE(model->selectedIndex(), 0);
        QCOMPARE(model->selectedNFT().tierName, QStringLiteral("Gold"));
    }

    void refreshesAskedWhileALoadRunsComeOnceAfterIt_data()
    {
        QTest::addColumn<bool>("duringFirstLoad");
        // The end of the sale seen while the page is still loading.
        QTest::newRow("during the first load") << true;
        // A minting tick while the previous refresh is out.
        QTest::newRow("during a refresh") << false;
    }

    void refreshesAskedWhileALoadRunsComeOnceAfterIt()
    {
        QFETCH(bool, duringFirstLoad);
        // Holds back the details reply, the first of a load's three requests, so the load stays in
        // flight for as long as the test wants. The other routes answer as usual.
        const auto holdDetails = [this] {
            m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
                if (r.path == DropRoutes::kDropDetails)
                    reply.held();
                return reply;
            });
        };
        std::unique_ptr<ViewDropScreenModel> model;
        if (duringFirstLoad) {
            holdDetails();
            // Has to be openDrop: the first load cannot finish while its reply is held, so
            // openLoaded would wait in vain.
            model = openDrop(QStringLiteral("harbor-nights"));
        } else {
            model = openLoaded(QStringLiteral("harbor-nights"));
            holdDetails();
            model->refreshDrop();
        }
        // Waits until the held request has really arrived. Counting earlier could miss it, and the
        // later "before + 1" would then be met by the held load itself.
        QVERIFY(m_platform.waitForHeld(1));
        const int before = m_platform.requestCount(DropRoutes::kDropDetails);
        QVERIFY(model->loadInFlight());
        // Two asks by two routes, one on the page and one through the handle that its child models
        // use. Both have to end up in the same pending refresh.
        model->refreshDrop();
        model->handle()->refreshDrop();
        // Gives a wrongly overlapping request the time to be sent before the count is compared;
        // without it the check could pass too early.
        dropSettle();
        // Nothing overlaps the running load.
        QCOMPARE(m_platform.requestCount(DropRoutes::kDropDetails), before);
        // What the platform says after the change the refresh was asked for.
        m_drops.setShape(nullptr);
        // The change is made while the first reply is held. That reply was already built when the
        // shape received it, so the new name can reach the page only through the follow-up load.
        // The hold is lifted before that, or the follow-up would be held as well.
        QJsonArray drops = m_drops.state().value("drops").toArray();
        for (qsizetype i = 0; i < drops.size(); ++i) {
            // QJsonObject and QJsonArray are values: the drop is a copy, so it has to be written
            // back into the array and the array back into the state, or the platform would keep
            // the old name.
            QJsonObject drop = drops.at(i).toObject();
            if (drop.value("slug").toString() == QLatin1String("harbor-nights")) {
                drop.insert("name", QStringLiteral("Harbor Nights (sold out)"));
                drops[i] = drop;
            }
        }
        m_drops.state().insert("drops", drops);
        m_platform.releaseHeld();
        QTRY_VERIFY(m_platform.requestCount(DropRoutes::kDropDetails) == before + 1 && !model->loadInFlight());
        QTRY_COMPARE(model->title(), QStringLiteral("Harbor Nights (sold out)"));
        // A second follow-up would start only after the first has ended, so events run once more
        // before the count is checked again.
        dropSettle();
        // The two asks made one refresh.
        QCOMPARE(m_platform.requestCount(DropRoutes::kDropDetails), before + 1);
        QVERIFY(!model->loadInFlight());
    }

    void aDropStillMintingRefreshesUntilItIsMinted()
    {
        // A second tier for the minting drop.
        QJsonArray tiers = m_drops.state().value("drop_tiers").toArray();
        // The loop walks a copy because it appends to the array itself; growing the array being
        // walked could invalidate the iterators.
        for (const QJsonValue &value : QJsonArray(tiers)) {
            QJsonObject second = value.toObject();
            if (second.value("drop_id").toInteger() != 9003)
                continue;
            // The copy of the tier needs an id of its own; adding 1000 keeps it apart from the
            // tier it was made from. The drop_id stays, so both belong to drop 9003.
            second.insert("id", second.value("id").toInteger() + 1000);
            second.insert("tier_name", "Second");
            tiers.append(second);
            break;
        }
        m_drops.state().insert("drop_tiers", tiers);
        // Set before the page and header start, so that their delays are already a hundredth of
        // the usual length and the minting refreshes follow quickly.
        UiTiming::setScale(0.01);
        auto model = openDrop(QStringLiteral("tide-demos"));
        QTRY_VERIFY(model->hasDrop());
        QVERIFY(!model->mintProcessed());
        DropDetailsModel header;
        // Wires the header by hand as the page would: the handle lets it ask the page for a
        // refresh, and the drop tells it whether minting is still going on. Both are set before
        // init(), which decides whether the timer starts.
        header.setHandle(model->handle());
        header.setDrop(model->drop());
        // This closes the circle: the header's timer asks for a refresh, the page loads the drop,
        // and the header gets the new one, which in the end stops the timer. The header is the
        // connection's context object, so the lambda is cut off when the header is destroyed.
        QObject::connect(model.get(), &ViewDropScreenModel::dropChanged, &header, [&] { header.setDrop(model->drop()); });
        header.init(nullptr);
        QVERIFY(header.refreshTimerActive());
        // A tick of the minting refresh opens the first tier again.
        QTRY_VERIFY(model->tiers().size() == 2);
        // Possible only once the second tier is loaded, hence the wait above.
        model->selectNFTTab(1);
        QCOMPARE(model->selectedIndex(), 1);
        const int reads = m_platform.requestCount(DropRoutes::kDropNfts);
        // No refresh is asked for by the test here; the extra tier request has to come from the
        // header's timer.
        QTRY_VERIFY(m_platform.requestCount(DropRoutes::kDropNfts) > reads && !model->loadInFlight());
        QTRY_COMPARE(model->selectedIndex(), 0);
        // Minting ends only after several refreshes, so this wait is longer than the five seconds
        // QTRY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(model->mintProcessed(), 10000);
        // Once the drop is minted the header must stop asking, or the page would reload for as
        // long as it is open and keep jumping back to the first tab.
        QTRY_VERIFY(!header.refreshTimerActive());
        // Minted: the tier now has its token and is no longer blurred.
        QTRY_VERIFY(model->selectedNFT().tokenId.has_value());
    }

    // ---- private drops ----

    // Each row: the password saved before the page opens (empty: none), the
    // one typed in the sheet, and whether the platform opens the drop with it.
    // The sheet never checks it: any typed password is saved as typed, the
    // page loads again and the sheet closes; the access status decides.
    void theAccessPasswordCases_data()
    {
        // An empty "earlier" means that nothing is stored, not that an empty password is stored.
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << QString() << QStringLiteral("harbor-vip") << true;
        QTest::newRow("right over a wrong one") << QStringLiteral("guess") << QStringLiteral("harbor-vip") << true;
        QTest::newRow("wrong") << QString() << QStringLiteral("guess") << false;
        // The earlier password works and the typed one does not. The typed one still takes its
        // place in the store, so the page that was open before ends up withheld.
        QTest::newRow("wrong after a right one") << QStringLiteral("harbor-vip") << QStringLiteral("guess") << false;
        QTest::newRow("blanks only, sent as typed") << QString() << QStringLiteral("   ") << false;
        // The same word as in the first row with one blank in front. It is neither trimmed by the
        // sheet nor accepted by the platform, so the drop stays closed.
        QTest::newRow("right with a leading blank") << QString() << QStringLiteral(" harbor-vip") << false;
        QTest::newRow("empty") << QStringLiteral("guess") << QString() << false;
    }
    void theAccessPasswordCases()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        // The key carries the drop's id, so passwords of different drops do not overwrite each
        // other. The drop opened below as lighthouse-vip has the id 9002.
        const QString key = QStringLiteral("dropPassword-9002");
        if (!earlier.isEmpty())
            store(key, earlier);
        // An optional, so that the empty row can tell "still not stored" from "stored as an empty
        // string" later on.
        const std::optional<QString> before = earlier.isEmpty() ? std::nullopt : std::optional<QString>(earlier);
        const bool openBefore = earlier == QLatin1String("harbor-vip");

        auto model = openLoaded(QStringLiteral("lighthouse-vip"));
        QCOMPARE(model->accessDenied(), !openBefore);
        // The stored password goes out with the first access request already, without a sheet.
        // With none stored the value sent reads as empty.
        QCOMPARE(m_platform.lastRequest(DropRoutes::kAccessStatus).queryValue("access_password"), earlier);

        // The tier panel as the page binds it: the flags and the open tier follow the page.
        TierContainerModel tier;
        tier.setNft(model->selectedNFT());
        tier.setMintProcessed(model->mintProcessed());
        tier.setAccessDenied(model->accessDenied());
        // Both flags are passed on at each change because one signal covers them both. The panel
        // is declared after the model and so destroyed before it, which ends these connections
        // first.
        connect(model.get(), &ViewDropScreenModel::flagsChanged, &tier, [&] {
            tier.setMintProcessed(model->mintProcessed());
            tier.setAccessDenied(model->accessDenied());
        });
        connect(model.get(), &ViewDropScreenModel::selectionChanged, &tier,
                [&] { tier.setNft(model->selectedNFT()); });
        tier.init(nullptr);
        dropSettle();
        QTRY_VERIFY(!tier.isLoadingVisuals());
        QCOMPARE(tier.blurContent(), !openBefore);
        QCOMPARE(tier.visuals().size(), openBefore ? 1 : 0); // withheld without the password

        // Counts taken before the sheet acts. The checks after it compare with these, since the
        // first load has already sent the same requests.
        const int asked = m_platform.requestCount(DropRoutes::kAccessStatus);
        const int tiersAsked = m_platform.requestCount(DropRoutes::kDropNfts);
        const int toasts = m_toasts->count();
        QPointer<DropupRoute> sheet = openSheet(DropupWidget::named(DropPrivateAccessPasswordDropupModel::view()));
        // The result tells whether the password was taken and the reload asked for, not whether it
        // was right: a wrong one gives true as well. Only an empty one gives false.
        QCOMPARE(await(DropPrivateAccessPasswordDropupModel::getPrivateAccessToDrop(sheet, model->handle(),
                                                                                    QStringLiteral("9002"), typed)),
                 !typed.isEmpty());

        if (typed.isEmpty()) {
            // Refused here: nothing sent or saved, the sheet stays.
            QVERIFY(DropupActions::isOpen(sheet));
            QCOMPARE(m_toasts->last().message, QStringLiteral("Please enter private access password"));
            QCOMPARE(m_platform.requestCount(DropRoutes::kAccessStatus), asked);
            QCOMPARE(stored(key), before);
            return;
        }
        // Saved as typed and the sheet closed before the page's replies are in.
        QVERIFY(!DropupActions::isOpen(sheet));
        QCOMPARE(stored(key), std::optional<QString>(typed));
        QTRY_VERIFY(m_platform.requestCount(DropRoutes::kAccessStatus) > asked);
        // Waits for the tier request too, the last of the load, since the access flag alone may
        // change before the selected tier is replaced.
        QTRY_VERIFY(!model->loadInFlight() && m_platform.requestCount(DropRoutes::kDropNfts) > tiersAsked);
        QCOMPARE(m_platform.lastRequest(DropRoutes::kAccessStatus).queryValue("access_password"), typed);
        QCOMPARE(model->accessDenied(), !opens);
        QTRY_COMPARE(tier.blurContent(), !opens);
        QTRY_VERIFY(!tier.isLoadingVisuals());
        // When the drop opens, the panel has to load its media again, now with the new password;
        // the visuals withheld earlier would otherwise stay missing.
        if (opens) {
            QTRY_COMPARE(tier.visuals().size(), 1);
            QCOMPARE(m_platform.lastRequest(DropRoutes::kVisuals).queryValue("access_password"), typed);
        }
        // The sheet says nothing of its own, right or wrong.
        QCOMPARE(m_toasts->count(), toasts);
    }

    // ---- the tier panel ----

    void theTierPanelFollowsTheMapAndTheFlags()
    {
        // The drop itself is minted and open. The panel's flags are set by hand and not bound to
        // the page, so each can be turned on its own.
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        TierContainerModel tier;
        tier.setNft(tierOf(*model, "Gold"));
        tier.setMintProcessed(false);
        tier.setAccessDenied(false);
        tier.init(nullptr);
        dropSettle();
        // Gold with minting not done is blurred even though access is allowed: either flag is
        // enough to blur a tier.
        QTRY_VERIFY(tier.blurContent());
        QCOMPARE(tier.saleType(), QStringLiteral("FIXED_PRICE"));
        QVERIFY(tier.showMintNow());
        QVERIFY(!tier.showBuy());
        QCOMPARE(tier.tierColor(), QColor(0xD1, 0xB0, 0x00));
        // The text colour depends on the tier's colour: white on this dark yellow, black on pure
        // white below, and white again when the tier names no colour.
        QCOMPARE(tier.tierTextColor(), QColor(Qt::white));
        TierContainerModel white;
        white.setNft(Tier::fromJson(QJsonObject{{"tier_color", "#FFFFFF"}}));
        QCOMPARE(white.tierTextColor(), QColor(Qt::black));
        white.setNft(Tier::fromJson(QJsonObject{{"tier_color", ""}}));
        QVERIFY(!white.hasTierColor());
        QCOMPARE(white.tierTextColor(), QColor(Qt::white));
        // The flags: the mint done clears the tier and its media load; a
        // withheld drop blurs it again.
        QTRY_VERIFY(!tier.isLoadingVisuals());
        // Taken after the first media load has ended, so that a later request can only be the
        // reload caused by the flag.
        const int visualsAsked = m_platform.requestCount(DropRoutes::kVisuals);
        tier.setMintProcessed(true);
        QVERIFY(!tier.blurContent());
        QTRY_VERIFY(m_platform.requestCount(DropRoutes::kVisuals) > visualsAsked && !tier.isLoadingVisuals());
        tier.setAccessDenied(true);
        QVERIFY(tier.blurContent());
        tier.setAccessDenied(false);
        QVERIFY(!tier.blurContent());

        // Silver: sold out at mint, bought from its listing.
        tier.selectTierInfoTab(QStringLiteral("Owners"));
        tier.setNft(tierOf(*model, "Silver"));
        dropSettle();
        // The Owners tab was open on the tier before. A change of tier goes back to Details.
        QTRY_COMPARE(tier.selectedTierInfoTab(), QStringLiteral("Details"));
        QVERIFY(!tier.blurContent());
        // Access is denied while Silver is shown, then the tier changes: Gold has to come up
        // blurred, and Silver clear once access is back. The blur has to be worked out anew from
        // the flags at each change of tier, not carried over from the last one.
        tier.setAccessDenied(true);
        tier.setNft(tierOf(*model, "Gold"));
        QTRY_VERIFY(tier.blurContent());
        tier.setAccessDenied(false);
        tier.setNft(tierOf(*model, "Silver"));
        QTRY_VERIFY(!tier.blurContent());
        QVERIFY(!tier.showMintNow());
        QVERIFY(tier.showBuy());
        QVERIFY(tier.hasListingsTab());
        // Backstage: an auction without drop_sale_type counts as one even with a listing.
        Tier backstage = tierOf(*model, "Backstage");
        // Works on a copy, so the tier in the model keeps its sale type. With the field gone the
        // type has to come from the tier's other data, and hasListing must not turn it into a
        // fixed price.
        backstage.dropSaleType.reset();
        backstage.hasListing = true;
        QCOMPARE(backstage.saleTypeName(), QStringLiteral("AUCTION"));
        // Colour names that QColor itself would accept are refused here.
        QVERIFY(!TierContainerModel::readTierColor(QStringLiteral("red")).isValid());
        // The creator sees the claim block.
        QVERIFY(!tier.showClaim());
    }

    // ---- replies that say they failed ----

    // A 2xx is a purchase or claim done whatever its body, unless its map
    // says "success" is not true.
    void twoHundredRepliesAreReadByTheirStatus_data()
    {
        // "done" decides three things at once: the value returned, whether the sheet closes and
        // which toast title appears. The two message columns belong to the purchase and the claim.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        // A purchase or claim done says the platform's message as it is, none included.
        QTest::addColumn<QString>("replyMessage");
        const QString fallback = QStringLiteral("An error occurred, please try again");
        QTest::newRow("2xx, success false") << QByteArray("{\"success\":false,\"message\":\"Sale paused.\"}")
                                           << QByteArray("application/json") << false << "Sale paused." << "Sale paused.";
        QTest::newRow("2xx, success false, no message")
            << QByteArray("{\"success\":false}") << QByteArray("application/json") << false << fallback << fallback;
        // A body that is no map cannot say "success" false, so the status alone counts and the
        // purchase is done. The text shown is the general error text even though the title reads
        // Success.
        QTest::newRow("empty body") << QByteArray() << QByteArray("application/json") << true << fallback << fallback;
        QTest::newRow("markup") << QByteArray("<html><body>Gateway</body></html>") << QByteArray("text/html") << true
                                << fallback << fallback;
        QTest::newRow("message alone") << QByteArray("{\"message\":\"Collectible bought.\"}")
                                       << QByteArray("application/json") << true << "Collectible bought."
                                       << "Collectible bought.";
        // Here a map did arrive, only without a message, so the toast text is empty. Compare the
        // empty body above, which gets the fallback.
        QTest::newRow("no message") << QByteArray("{\"success\":true}") << QByteArray("application/json") << true
                                    << "" << "";
    }

    void twoHundredRepliesAreReadByTheirStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(bool, done);
        QFETCH(QString, message);
        QFETCH(QString, replyMessage);
        // Body and type are captured by value because the shape stays installed after this
        // function returns, until it is replaced or the next reset.
        m_drops.setShape([body, type](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == DropRoutes::kBuy || r.path == DropRoutes::kClaimAll) {
                ScriptedReply shaped = ScriptedReply::text(body, 200, type);
                // The platform answers a map; an empty body or a page is the client's to survive.
                if (!QJsonDocument::fromJson(body).isObject())
                    shaped.offTheContract();
                return shaped;
            }
            return reply;
        });
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        BuyNFTDropupModel buy;
        buy.setNft(tierOf(*model, "Gold"));
        buy.setIsMint(true);
        buy.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(BuyNFTDropupModel::widget({}, buy.nft(), true));
        QCOMPARE(await(buy.buyNFT(sheet)), done);
        // The sheet stays open exactly when the attempt failed, so the user can try again.
        QCOMPARE(DropupActions::isOpen(sheet), !done);
        QCOMPARE(m_toasts->last().title, done ? QStringLiteral("Success") : QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, message);
        if (sheet)
            sheet->close();

        // The signed-in account is not the one used for creator claims elsewhere in these tests.
        // That does not matter here: the shape replaces the platform's own answer before it is
        // sent.
        ClaimNFTDropupModel claim;
        claim.setNft(tierOf(*model, "Gold"));
        claim.init(nullptr);
        sheet = openSheet(ClaimNFTDropupModel::widget({}, claim.nft()));
        QCOMPARE(await(claim.claimNFT(sheet)), done);
        QCOMPARE(DropupActions::isOpen(sheet), !done);
        QCOMPARE(m_toasts->last().title, done ? QStringLiteral("Success") : QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, replyMessage);
        QVERIFY(!claim.isClaiming());
        if (sheet)
            sheet->close();
    }

    // The platform reads a mint, purchase or claim whole and resets the
    // connection: it got one, and the sheet stays open saying it failed.
    void purchasesAndClaimsOnAResetConnectionAreSentOnce()
    {
        // Covers the three routes that move money or collectibles. Sending such a request again
        // after a lost reply could buy or claim twice, so the client may not retry by itself.
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == DropRoutes::kBuy || r.path == DropRoutes::kClaimAll || r.path == DropRoutes::kClaimOne)
                return std::move(reply).reset();
            return reply;
        });
        const QString fallback = QStringLiteral("An error occurred, please try again");
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        // A copy, since the model it comes from is replaced further down while this tier is still
        // in use.
        const Tier gold = tierOf(*model, "Gold");
        // Presses buy once and checks that exactly one request went out and that the model can be
        // used again. A failing check leaves only this lambda; the test body goes on.
        auto buyOnce = [&](BuyNFTDropupModel &buy, QPointer<DropupRoute> sheet) {
            const int before = m_platform.requestCount(DropRoutes::kBuy);
            QVERIFY(!await(buy.buyNFT(sheet)));
            QCOMPARE(m_platform.requestCount(DropRoutes::kBuy), before + 1);
            QVERIFY(DropupActions::isOpen(sheet));
            QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
            QCOMPARE(m_toasts->last().message, fallback);
            QVERIFY(!buy.isBusy());
            sheet->close();
        };
        BuyNFTDropupModel mint;
        mint.setNft(gold);
        mint.setIsMint(true);
        mint.init(nullptr);
        buyOnce(mint, openSheet(BuyNFTDropupModel::widget({}, gold, true)));
        BuyNFTDropupModel purchase;
        purchase.setNft(gold);
        // A listing makes this a purchase from another holder instead of a mint. The same rule has
        // to hold for both, as they share one route.
        purchase.setListing(MarketListing::fromJson(QJsonObject{{"id", 2}, {"price", 20}, {"minted_nft", "0.0.7101/2"}}));
        purchase.setListingIndex(0);
        purchase.setIsMint(false);
        purchase.init(nullptr);
        buyOnce(purchase, openSheet(BuyNFTDropupModel::widget(purchase.listing(), gold, false, 0)));

        dropSignInAs(DropPlatform::kHarbor);
        // Loaded again after the change of account, so that the tier's data, with its creator and
        // claim flags, is the one the platform gives this account.
        model = openLoaded(QStringLiteral("harbor-nights"));
        ClaimNFTDropupModel all;
        all.setNft(tierOf(*model, "Gold"));
        all.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(ClaimNFTDropupModel::widget({}, all.nft()));
        QVERIFY(!await(all.claimNFT(sheet)));
        QCOMPARE(m_platform.requestCount(DropRoutes::kClaimAll), 1);
        QVERIFY(DropupActions::isOpen(sheet));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, fallback);
        sheet->close();

        dropSignInAs(DropPlatform::kNova);
        ClaimNFTDropupModel one;
        one.setNft(gold);
        // With an auction set, the claim is for one serial and goes to the other claim route. Its
        // lookup is not among the shaped routes and still works, so the reset hits the claim
        // itself.
        one.setAuction(Auction::fromJson(QJsonObject{{"id", 77}, {"token_id", "0.0.7401/1"}}));
        one.init(nullptr);
        sheet = openSheet(ClaimNFTDropupModel::widget(one.auction(), gold));
        QVERIFY(!await(one.claimNFT(sheet)));
        QCOMPARE(m_platform.requestCount(DropRoutes::kClaimOne), 1);
        QVERIFY(DropupActions::isOpen(sheet));
        QCOMPARE(m_toasts->last().message, fallback);
        QVERIFY(!one.isClaiming());
        sheet->close();
        m_drops.setShape(nullptr);
    }

    void theSignUpToastFollowsTheReply()
    {
        auto model = openLoaded(QStringLiteral("lighthouse-vip"));
        QObject view;
        await(DropNotificationModel::signUpForDropNotification(&view, model->drop()));
        QCOMPARE(m_toasts->last().kind, QStringLiteral("success"));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Message"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("You will be notified when the drop starts."));
        const RecordedRequest signUp = m_platform.lastRequest(DropRoutes::kSignUp);
        QCOMPARE(signUp.field("drop"), QStringLiteral("9002"));
        // The email field has to be present but empty: a request without the field would also read
        // as an empty value, so its presence is checked on its own.
        QVERIFY(signUp.hasField("email"));
        QCOMPARE(signUp.field("email"), QString());
        // The same call again: the platform remembers the first sign-up and refuses, and the toast
        // changes from success to error.
        await(DropNotificationModel::signUpForDropNotification(&view, model->drop()));
        QCOMPARE(m_toasts->last().kind, QStringLiteral("error"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("You have already signed up for this drop."));
    }

    // ---- buying ----

    void aMintIsSentOnceAndTakesThePrice()
    {
        // The balance compared at the end counts in units of 1/100,000,000 PLIM: 1,250.75 - 12.5 =
        // 1,238.25, that is 123825000000. The integer comparison would show an error of a single
        // unit.
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        BuyNFTDropupModel buy;
        buy.setNft(tierOf(*model, "Gold"));
        buy.setIsMint(true);
        buy.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(BuyNFTDropupModel::widget({}, buy.nft(), true));
        QVERIFY(await(buy.buyNFT(sheet)));
        QVERIFY(!DropupActions::isOpen(sheet));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        const RecordedRequest sent = m_platform.lastRequest(DropRoutes::kBuy);
        QCOMPARE(sent.fieldNames(), QStringList({"listing", "nft", "is_mobile_app"}));
        // A mint has no listing and sends 0 in that field; a purchase sends the listing's own id.
        QCOMPARE(sent.field("listing"), QStringLiteral("0"));
        QCOMPARE(sent.field("nft"), QStringLiteral("9101"));
        // 1,250.75 - 12.5 PLIM, to the unit.
        QCOMPARE(m_drops.wallets().value("nova-lumen").toObject().value("plim_balance").toInteger(), qint64(123825000000));
    }

    void aShortBalanceOpensTheTopUpThenBuysOnceMore_data()
    {
        // In both rows the purchase is sent a second time once the top-up sheet closes; the
        // balance at that moment decides how it ends.
        QTest::addColumn<bool>("bought");
        QTest::newRow("PLIM bought") << true;
        QTest::newRow("closed without buying") << false;
    }
    void aShortBalanceOpensTheTopUpThenBuysOnceMore()
    {
        QFETCH(bool, bought);
        dropSignInAs(DropPlatform::kRay);
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        BuyNFTDropupModel buy;
        buy.setNft(tierOf(*model, "Gold"));
        buy.setIsMint(true);
        buy.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(BuyNFTDropupModel::widget({}, buy.nft(), true));
        // Read before the press, so the later checks can show that closing the top-up sheet caused
        // fresh reads.
        const int balanceReads = m_platform.requestCount("/api/v1/wallet/plim-balance");
        const int walletReads = m_platform.requestCount("/api/v1/wallet/wallet");
        // Kept and not awaited: the coroutine runs up to the top-up sheet and waits there.
        // Awaiting it here would block, as the test itself has to close that sheet.
        QCoro::Task<bool> press = buy.buyNFT(sheet);
        QTRY_VERIFY(SheetPresenter::instance().top() && SheetPresenter::instance().top()->view() == "BuySellOptionsDropupWidget");
        const QVariantMap topUp = SheetPresenter::instance().top()->properties();
        QCOMPARE(topUp.value("title").toString(), QStringLiteral("Top up PLIM"));
        // The missing amount as the platform tells it, below the price of 12.5 because the wallet
        // is not quite empty, written with four decimals.
        QCOMPARE(topUp.value("subtitle").toString(), QStringLiteral("Please top up 12.4800 PLIM to continue"));
        QCOMPARE(topUp.value("showSellOptions").toBool(), false);
        QVERIFY(buy.isBusy());
        // A second press while the first is out sends nothing.
        QVERIFY(!await(buy.buyNFT(sheet)));
        QCOMPARE(m_platform.requestCount(DropRoutes::kBuy), 1);
        // Stands in for a completed top-up by raising the balance in the platform's state:
        // 5000000000 units are 50 PLIM, more than the 12.5 needed. The maps are copies and have to
        // be written back level by level.
        if (bought) {
            QJsonObject wallets = m_drops.wallets();
            QJsonObject ray = wallets.value("ray-lowe").toObject();
            ray.insert("plim_balance", qint64(5000000000));
            wallets.insert("ray-lowe", ray);
            m_drops.wallets() = wallets;
        }
        // Cleared so that the title checked at the end belongs to the second attempt and not to
        // the first.
        m_toasts->clear();
        SheetPresenter::instance().pop();
        // The first press ends with false even when the second attempt then succeeds. That attempt
        // runs apart from the task returned to the caller, so its outcome has to be read from the
        // sheet, the toast and isBusy().
        QVERIFY(!QCoro::waitFor(std::move(press)));
        // Sent once more at once, the balance and wallet read beside it.
        QTRY_COMPARE(m_platform.requestCount(DropRoutes::kBuy), 2);
        QTRY_VERIFY(m_platform.requestCount("/api/v1/wallet/plim-balance") > balanceReads);
        QTRY_VERIFY(m_platform.requestCount("/api/v1/wallet/wallet") > walletReads);
        // A press while the second attempt is out sends nothing either.
        if (buy.isBusy())
            QVERIFY(!await(buy.buyNFT(sheet)));
        // The returned task is already over, so the busy flag is the only sign that the second
        // attempt has ended.
        QTRY_VERIFY(!buy.isBusy());
        if (bought) {
            QVERIFY(!DropupActions::isOpen(sheet));
            QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        } else {
            // Still short: told, with no second top-up.
            QVERIFY(DropupActions::isOpen(sheet));
            QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
            QVERIFY(SheetPresenter::instance().top()->view() != QLatin1String("BuySellOptionsDropupWidget"));
        }
        // Exactly two in both rows: the first try and the one after the sheet. A third would mean
        // that the top-up can loop.
        QCOMPARE(m_platform.requestCount(DropRoutes::kBuy), 2);
    }

    void nobodyBuysTheirOwnListing()
    {
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        const Tier gold = tierOf(*model, "Gold");
        BuyNFTDropupModel buy;
        buy.setNft(gold);
        // This listing belongs to the signed-in account on the platform; the map given here holds
        // no seller, so the model has nothing to compare it with.
        buy.setListing(MarketListing::fromJson(QJsonObject{{"id", 2}, {"price", 20}, {"minted_nft", "0.0.7101/2"}}));
        buy.setListingIndex(0);
        buy.setIsMint(false);
        buy.init(nullptr);
        QCOMPARE(buy.serialText(), QStringLiteral("0.0.7101/2"));
        QPointer<DropupRoute> sheet = openSheet(BuyNFTDropupModel::widget(buy.listing(), gold, false, 0));
        QVERIFY(!await(buy.buyNFT(sheet)));
        QCOMPARE(m_toasts->last().message, QStringLiteral("You cannot buy your own listing."));
        // The request did go out with the listing's id, so the refusal is the platform's answer
        // and not a check made in the sheet.
        QCOMPARE(m_platform.lastRequest(DropRoutes::kBuy).field("listing"), QStringLiteral("2"));
    }

    void theIdentityGateComesBeforeTheBuySheet()
    {
        dropSignInAs(DropPlatform::kSam);
        // init() leaves the identity data null; here it is present and says not approved, which
        // brings up the identity sheet.
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", false}});
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        // Not awaited, as it waits on the identity sheet that the test closes below.
        QCoro::Task<bool> opened = TierPriceBlockModel::openBuySheet(nullptr, tierOf(*model, "Gold"), true);
        QTRY_VERIFY(SheetPresenter::instance().top());
        QCOMPARE(SheetPresenter::instance().top()->view(), QStringLiteral("KYCRequiredDropupWidget"));
        SheetPresenter::instance().pop();
        QVERIFY(!QCoro::waitFor(std::move(opened)));
        // Closing the identity sheet ends the whole attempt: the buy sheet must not follow it, and
        // nothing is sent.
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_platform.requestCount(DropRoutes::kBuy), 0);
    }

    // ---- claiming ----

    void aRefusedClaimSaysWhy_data()
    {
        // The rows walk the order in which a text is chosen. Status 502 with markup has no map to
        // read, so "Bad Gateway" is shown; status 400 with a map that lacks a message gives the
        // default and not "Bad Request".
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("markup page: the reason phrase") << 502 << QByteArray("<html>upstream</html>")
                                                        << QByteArray("text/html") << "Bad Gateway";
        QTest::newRow("no body: the reason phrase") << 503 << QByteArray() << QByteArray() << "Service Unavailable";
        QTest::newRow("the platform's message") << 400 << QByteArray(R"({"success":false,"message":"Not yours."})")
                                                << QByteArray("application/json") << "Not yours.";
        QTest::newRow("JSON without a message: the default") << 400 << QByteArray(R"({"detail":"x"})")
                                                             << QByteArray("application/json")
                                                             << "An error occurred, please try again";
    }

    // A claim the platform refuses shows why: its message, else the reply's
    // reason phrase when the body is no JSON map, else the default text.
    void aRefusedClaimSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(QString, message);
        dropSignInAs(DropPlatform::kHarbor);
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        // Captured by value for the same reason as in the other shapes: it outlives the local
        // variables if a check returns early.
        m_drops.setShape([=](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path != DropRoutes::kClaimAll)
                return reply;
            // Built from nothing, not from the platform's reply, so that no header or body of the
            // real answer gets mixed in.
            ScriptedReply refused;
            refused.status = status;
            refused.body = body;
            refused.contentType = type;
            return refused;
        });
        ClaimNFTDropupModel all;
        all.setNft(tierOf(*model, "Gold"));
        all.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(ClaimNFTDropupModel::widget({}, all.nft()));
        QVERIFY(!await(all.claimNFT(sheet)));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, message);
        QVERIFY(DropupActions::isOpen(sheet));
        sheet->close();
        m_drops.setShape(nullptr);
    }

    void theThreeClaims()
    {
        // All minted collectibles of a tier, by its creator.
        dropSignInAs(DropPlatform::kHarbor);
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        const Tier gold = tierOf(*model, "Gold");
        // The claim flags depend on who is signed in, so the sign-in comes before the page is
        // loaded.
        QVERIFY(gold.isClaimable && gold.isCreatedByMe);
        ClaimNFTDropupModel all;
        all.setNft(gold);
        all.init(nullptr);
        // Without an auction the sheet claims for the whole tier; with one, further down, it names
        // the single serial.
        QCOMPARE(all.subtitle(), QStringLiteral("All Tokens"));
        QPointer<DropupRoute> sheet = openSheet(ClaimNFTDropupModel::widget({}, gold));
        QVERIFY(await(all.claimNFT(sheet)));
        QCOMPARE(m_platform.lastRequest(DropRoutes::kClaimAll).field("nft_id"), QStringLiteral("9101"));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        // Backstage's delivery fails: 2xx with success false keeps the sheet open.
        ClaimNFTDropupModel failing;
        failing.setNft(tierOf(*model, "Backstage"));
        failing.init(nullptr);
        sheet = openSheet(ClaimNFTDropupModel::widget({}, failing.nft()));
        QVERIFY(!await(failing.claimNFT(sheet)));
        QVERIFY(DropupActions::isOpen(sheet));
        QCOMPARE(m_toasts->last().message, QStringLiteral("Delivery to your account failed. Please try again later."));
        sheet->close();

        // One serial of an auction: looked up by its token, then claimed by its owner.
        dropSignInAs(DropPlatform::kNova);
        ClaimNFTDropupModel one;
        // The tier copied under the other account is used again; the serial comes from the
        // auction, not from the tier.
        one.setNft(gold);
        one.setAuction(Auction::fromJson(QJsonObject{{"id", 77}, {"token_id", "0.0.7401/1"}, {"token_url", "javascript:alert(1)"}}));
        one.init(nullptr);
        // The serial is the part after the slash: "0.0.7401/1" gives 1.
        QCOMPARE(one.subtitle(), QStringLiteral("Serial #1"));
        sheet = openSheet(ClaimNFTDropupModel::widget(one.auction(), gold));
        QVERIFY(await(one.claimNFT(sheet)));
        QCOMPARE(m_platform.lastRequest(DropRoutes::kMintedNfts).queryValue("token"), QStringLiteral("0.0.7401/1"));
        // The id sent is that of the minted collectible found by the lookup, 4, and not the
        // auction's id 77. The claim therefore cannot be sent before the lookup has answered.
        QCOMPARE(m_platform.lastRequest(DropRoutes::kClaimOne).field("mintednft_id"), QStringLiteral("4"));
        // A serial nobody minted.
        one.setAuction(Auction::fromJson(QJsonObject{{"id", 78}, {"token_id", "0.0.7401/99"}}));
        sheet = openSheet(ClaimNFTDropupModel::widget(one.auction(), gold));
        // Taken before the attempt to show that a lookup without a result stops there: the count
        // stays the same because no claim is sent.
        const int claims = m_platform.requestCount(DropRoutes::kClaimOne);
        QVERIFY(!await(one.claimNFT(sheet)));
        QCOMPARE(m_toasts->last().message, QStringLiteral("Collectible not found"));
        QCOMPARE(m_platform.requestCount(DropRoutes::kClaimOne), claims);
        sheet->close();

        // The minted collectible page: a failed delivery after the drop's end stays claimable.
        m_drops.state() = [&] {
            QJsonObject state = m_drops.state();
            QJsonArray minted = state.value("minted_nfts").toArray();
            // Picks the serial by its position in the seeded array, not by its token, so a change
            // in the order of the seeds would flag another collectible.
            QJsonObject serial = minted.at(3).toObject();
            serial.insert("can_claim", true);
            minted[3] = serial;
            state.insert("minted_nfts", minted);
            return state;
        }();
        ViewMintedNFTScreenModel page;
        page.setTokenIdWithSerial(QStringLiteral("0.0.7401/1"));
        page.init(nullptr);
        QTRY_VERIFY(page.hasOwner());
        // The page takes token and serial as one text and asks with the token alone: "0.0.7401/1"
        // is sent as "0.0.7401".
        QCOMPARE(m_platform.lastRequest(DropRoutes::kNftByTokenId).queryValue("token_id"), QStringLiteral("0.0.7401"));
        // The wallet arrives by a request of its own; the owner's buttons are checked only after
        // it is there.
        QTRY_VERIFY(WalletState::instance().hasWallet());
        QVERIFY(page.showClaim());
        QTRY_VERIFY(page.showSell());
        QVERIFY(await(page.claimThisNFT()));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        // Claimed already: the platform refuses, and that is an error.
        QVERIFY(!await(page.claimThisNFT()));
        QCOMPARE(m_toasts->last().message, QStringLiteral("This collectible was already delivered."));
    }

    void onlyTheCreatorClaimsAllAndOnlyTheOwnerClaimsASerial()
    {
        dropSignInAs(DropPlatform::kSam);
        auto model = openLoaded(QStringLiteral("harbor-nights"));
        ClaimNFTDropupModel all;
        all.setNft(tierOf(*model, "Gold"));
        all.init(nullptr);
        QPointer<DropupRoute> sheet = openSheet(ClaimNFTDropupModel::widget({}, all.nft()));
        QVERIFY(!await(all.claimNFT(sheet)));
        QCOMPARE(m_toasts->last().message, QStringLiteral("Only the drop's creator can claim its collectibles."));
        sheet->close();
        ViewMintedNFTScreenModel page;
        page.setTokenIdWithSerial(QStringLiteral("0.0.7401/1"));
        page.init(nullptr);
        QTRY_VERIFY(page.hasOwner());
        // Needed before the two checks below: as long as the page does not know who is looking,
        // hidden buttons would prove nothing.
        QTRY_VERIFY(page.myProfileKeyword().has_value());
        QVERIFY(!page.showSell());
        QVERIFY(!page.showClaim());
        // Calls the claim although its button is hidden, so the refusal does not rest on the
        // button alone.
        QVERIFY(!await(page.claimThisNFT()));
        QCOMPARE(m_toasts->last().message, QStringLiteral("You do not own this collectible."));
    }

    // ---- countdown ----

    void theCountdown()
    {
        // Whole seconds, as the platform's times are.
        const QDateTime epoch = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        DropTimeLeftModel countdown;
        // Offsets are in hours from the fixed moment. 26 h + 3 min + 4 s is one day, 2 hours, 3
        // minutes and 4 seconds, the four values expected below.
        countdown.setDrop(Drop::fromJson(QJsonObject{{"available_from", DropRoutes::dropTime(epoch, -1)},
                                                     {"available_to", DropRoutes::dropTime(epoch, 26.0 + 3.0 / 60 + 4.0 / 3600)},
                                                     {"is_live", true},
                                                     {"has_active_sales", true}}));
        QVERIFY(!countdown.hasActiveSales()); // live wins
        // The moment is passed in, so the result does not depend on how long the test takes. It is
        // given in local time while the drop's times were built from UTC, so the difference has to
        // be right across time zones.
        countdown.updateCountdown(epoch.toLocalTime());
        QVERIFY(countdown.hasStarted());
        QCOMPARE(QStringList({countdown.days(), countdown.hours(), countdown.minutes(), countdown.seconds()}),
                 QStringList({"1", "2", "3", "4"}));
        QCOMPARE(countdown.badgeText(), QStringLiteral("LIVE DROP"));
        QCOMPARE(countdown.headings(), QStringList({"TIME LEFT"}));

        // Not live, sales open before the start: both headings; after the end the sales one alone.
        DropTimeLeftModel early;
        early.setDrop(Drop::fromJson(QJsonObject{{"available_from", DropRoutes::dropTime(epoch, 1)},
                                                 {"available_to", DropRoutes::dropTime(epoch, 2)},
                                                 {"is_live", false},
                                                 {"has_active_sales", true}}));
        early.updateCountdown(epoch.toLocalTime());
        QCOMPARE(early.headings(), QStringList({"TIME TO START", "COLLECTIBLES FOR SALE"}));
        QCOMPARE(early.badgeText(), QStringLiteral("DROP NOT STARTED"));
        // The end lies two hours after the fixed moment, so three hours after it the start heading
        // has to go while the sales one stays.
        early.updateCountdown(epoch.addSecs(3 * 3600).toLocalTime());
        QCOMPARE(early.headings(), QStringList({"COLLECTIBLES FOR SALE"}));
        QCOMPARE(early.badgeText(), QStringLiteral("SALE"));

        // Ended: one refresh of the page.
        auto model = openLoaded(QStringLiteral("summer-shore"));
        DropTimeLeftModel ended;
        ended.setHandle(model->handle());
        ended.setDrop(model->drop());
        // Read after the page has loaded and before init(), which is what notices the end and asks
        // for the refresh.
        const int reads = m_platform.requestCount(DropRoutes::kDropDetails);
        ended.init(nullptr);
        dropSettle();
        QVERIFY(ended.hasEnded());
        QCOMPARE(ended.badgeText(), QStringLiteral("SALE"));
        QVERIFY(!ended.timerActive());
        QTRY_COMPARE(m_platform.requestCount(DropRoutes::kDropDetails), reads + 1);
        // The timer is off, so one more tick is made by hand. The end has already been reported,
        // and reporting it on each tick would make the page reload again and again.
        ended.updateCountdown(QDateTime::currentDateTime());
        dropSettle();
        QCOMPARE(m_platform.requestCount(DropRoutes::kDropDetails), reads + 1);
    }

    // ---- media and links ----

    void headerChecksCarryNoTokenAndLinksAreWebOnly()
    {
        // A second server on its own origin, to see what is sent to a host that is not the
        // platform.
        FakePlatform mediaHost;
        QVERIFY(mediaHost.start());
        // These paths have no file extension, so the kind of media can be learned only from the
        // content type in the reply.
        mediaHost.on("GET", "/art/picture", ScriptedReply::text("x", 200, "image/png"));
        mediaHost.on("GET", "/art/reel", ScriptedReply::text("x", 200, "video/mp4"));

        DropVisualItemModel offOrigin;
        offOrigin.setVisual(CollectibleVisual::fromJson(QJsonObject{{"visual_url", mediaHost.origin() + "/art/picture"}}));
        offOrigin.init(nullptr);
        QTRY_VERIFY(!offOrigin.isLoading());
        QVERIFY(offOrigin.isImage());
        DropVisualItemModel video;
        video.setVisual(CollectibleVisual::fromJson(QJsonObject{{"visual_url", mediaHost.origin() + "/art/reel"}}));
        video.init(nullptr);
        QTRY_VERIFY(!video.isLoading());
        QVERIFY(video.isVideo());
        QVERIFY(!video.isImage());
        // Goes over whatever this host recorded, so the rule is not tied to one kind of request or
        // to one of the two paths.
        for (const RecordedRequest &r : mediaHost.requests())
            QVERIFY2(!r.hasHeader("authorization"), qPrintable(r.path));

        // On the platform's own origin too the check sends no token.
        DropVisualItemModel onOrigin;
        onOrigin.setVisual(CollectibleVisual::fromJson(QJsonObject{{"visual_url", "/media/drops/harbor-clip"}}));
        onOrigin.init(nullptr);
        QTRY_VERIFY(!onOrigin.isLoading());
        QVERIFY(onOrigin.isVideo());
        QVERIFY(!m_platform.lastRequest("/media/drops/harbor-clip").hasHeader("authorization"));

        // A known extension decides without asking; the placeholder is no thumbnail.
        const int asked = mediaHost.requestCount("/art/picture");
        DropVisualItemModel byExtension;
        byExtension.setVisual(CollectibleVisual::fromJson(QJsonObject{{"visual_url", mediaHost.origin() + "/art/known.jpg"}}));
        byExtension.init(nullptr);
        QTRY_VERIFY(!byExtension.isLoading());
        QVERIFY(byExtension.isImage());
        // The host has no reply set up for this path, and none is needed: ".jpg" settles the kind,
        // so no request is made.
        QCOMPARE(mediaHost.requestCount("/art/known.jpg"), 0);
        QCOMPARE(mediaHost.requestCount("/art/picture"), asked);

        // Only http and https pass. Script, file and mail links are refused, and so is an empty
        // text, which has no scheme at all.
        QVERIFY(CollectibleRequests::isWebLink("https://hashscan.io/mainnet/token/0.0.7101"));
        QVERIFY(CollectibleRequests::isWebLink("http://example.org/a"));
        QVERIFY(!CollectibleRequests::isWebLink("javascript:alert(1)"));
        QVERIFY(!CollectibleRequests::isWebLink("file:///etc/passwd"));
        QVERIFY(!CollectibleRequests::isWebLink("mailto:a@b.c"));
        QVERIFY(!CollectibleRequests::isWebLink(""));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included at the end, after the class is complete.
ONDRIX_TEST_MAIN(DropPageTest)
#include "tst_drop_page.moc"
