// Token trading against the local platform: the money arithmetic as a table
// (decimals 0/6/8, long digit strings, unknown rates, the swap minimum
// rounded down), the options sheet's reads in order, the swap screen's
// estimates both ways, its route asked after each pick only (the platform's
// route reply carries no quote), a stale route reply dropped, its checks in
// order, the minimum from the To estimate sent at once, no retry after a
// time-out, the buy screen's conversions
// and checks (only an empty amount is refused; limits are shown), a payment
// method picked while a currency's methods load kept when they land, its
// checkout link opened over https only, and the sell screen's four checks
// with the amount sent as typed.
#include "common/models/trade_values.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/endpoints.h"
#include "common/utils/ui_timing.h"
#include "components/buy_sell/buy_sell_options_model.h"
#include "pages/buy_sell/buy_token_screen_model.h"
#include "pages/buy_sell/sell_token_screen_model.h"
#include "pages/buy_sell/swap_tokens_screen_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// The two ids join the wallet, the exchange's token list and the route's path, so the replies must
// use the same ones.
const QString kPlim = QStringLiteral("0.0.731861");
const QString kUsdc = QStringLiteral("0.0.456858");

// The balance is a JSON value rather than a double, so a test can pass text when a number would
// lose digits. The name doubles as the symbol, and it alone decides isPlim.
QJsonObject asset(const QString &name, const QString &id, const QJsonValue &balance, int decimals)
{
    return {{"type", "FUNGIBLE_COMMON"}, {"assetName", name}, {"tokenId", id}, {"symbol", name},
            {"balance", balance}, {"decimals", decimals}, {"isPlim", name == QLatin1String("PLIM")}};
}

// Two fungible tokens and one collection. The screens are expected to list two wallet tokens from
// it, so the collection tests the filtering, and the balances of 12.5 PLIM and 3 USDC set the
// bounds the checks below work with.
QJsonObject walletReply()
{
    return {{"success", true},
            {"hedera_account_id", "0.0.4801"},
            {"assets", QJsonArray{asset("PLIM", kPlim, 12.5, 8), asset("USDC", kUsdc, 3, 6),
                                  QJsonObject{{"type", "NON_FUNGIBLE_UNIQUE"}, {"assetName", "Gold"}, {"tokenId", "0.0.7101"}, {"balance", 2}}}}};
}

// The prices make one PLIM worth 2.0 / 0.5 = 4 USDC. The estimates expected from the swap screens
// served by serveSwap follow from this ratio.
QJsonArray exchangeTokens()
{
    return {QJsonObject{{"id", kPlim}, {"symbol", "PLIM"}, {"decimals", 8}, {"priceUsd", 2.0}},
            QJsonObject{{"id", kUsdc}, {"symbol", "USDC"}, {"decimals", 6}, {"priceUsd", 0.5}}};
}

// Gives nothing when the text does not parse. The callers that dereference the result at once rely
// on rows with well-formed amounts.
std::optional<Money> money(const QString &text, int decimals) { return Money::parse(text, decimals); }

} // namespace

// Each test scripts replies on the shared local platform, drives a screen model as a user would,
// and then compares the model's texts, the recorded toasts and the fields the platform received.
// The platform and the toast recorder live for the whole run, so init puts the session back before
// every test and every data row, and cleanup restores the one static setting a test changes.
// Replies can be held or reset to fix the order of events. Most waits poll, because the models
// answer through the event loop.
class TestTrading : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    // Shared by all tests and cleared in init; a test clears it again just before the step whose
    // message it reads, so that last() cannot return an older toast.
    ToastRecorder m_toasts;

    // Replies are registered and requests counted under the same reduced path, so both sides go
    // through this helper.
    QString path(const QString &endpoint) const { return pathOf(endpoint); }

    // The route reply as the platform gives it: version, path and fee only.
    void serveSwap()
    {
        m_platform.on("GET", path(WalletEndpoints::getWallet()), ScriptedReply::json(walletReply()));
        m_platform.on("GET", path(TradePlimEndpoints::getSaucerSwapTokens()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"tokens", exchangeTokens()}}));
        // With no quote in the reply, the To amount has to come from the two USD prices. The fee
        // of 0.3 is what the summary's fee title shows.
        m_platform.on("POST", path(TradePlimEndpoints::determineSaucerSwapSwapPath()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"swap_version", "v2"},
                                                      {"swap_path", kPlim + "," + kUsdc}, {"percentage_swap_fee", 0.3}}));
    }

    // A swap screen with PLIM -> USDC chosen and `amount` typed, its route answered.
    std::unique_ptr<SwapTokensScreenModel> swapScreen(const QString &amount)
    {
        // The order is that of a user: platform, wallet, both picks, then the amount. The route is
        // asked on the second pick, when the pair is complete, and the helper returns once it is
        // answered, so callers start with a known request count of one.
        auto screen = std::make_unique<SwapTokensScreenModel>();
        screen->setSelectedPlatform("saucerswap");
        screen->init(nullptr);
        // The QTRY macros leave the function with a bare return, which does not compile where a
        // pointer is returned, so each sits in its own lambda. A failed wait is still recorded as
        // a failure, but the helper goes on.
        [&] { QTRY_COMPARE(screen->walletTokens().size(), 2); }();
        screen->selectFrom(kPlim);
        screen->selectTo(kUsdc);
        screen->fromEdited(amount);
        [&] { QTRY_VERIFY(!screen->loadingRoute()); }();
        return screen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs the interface's timings at a tenth of their length, to keep the polling short.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
    }
    void init()
    {
        // Runs before each data row as well as each plain test. The exact request counts below
        // rely on starting from a clean platform.
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        // An approved user, so that identity approval does not stand in the way of the trading
        // screens.
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", true}});
        // Drops the wallet a previous test left in the shared state, so a screen has to read it
        // from the platform.
        WalletState::instance().setUserWallet(QJsonValue::Null);
        m_toasts.clear();
    }
    // The timeout is static, so the short one set by swapSendsOnceAndNeverRetries would leak into
    // later tests. QtTest runs cleanup after a failed test too, which a reset at the end of the
    // test itself would miss.
    void cleanup() { SwapTokensScreenModel::setReplyTimeoutMs(60000); }

    // ---- arithmetic ----

    void conversionsStayInUnits_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("amountDecimals");
        QTest::addColumn<QJsonValue>("fromPrice");
        QTest::addColumn<QJsonValue>("toPrice");
        QTest::addColumn<int>("toDecimals");
        QTest::addColumn<QString>("expected"); // "" for none
        // 10 x 2.0 / 0.5 = 40, and the plain text of a whole amount keeps one decimal, as in 40.0.
        QTest::newRow("8 to 6 places") << "10" << 8 << QJsonValue(2.0) << QJsonValue(0.5) << 6 << "40.0";
        QTest::newRow("to 0 places rounds half up") << "1.25" << 8 << QJsonValue(1) << QJsonValue(1) << 0 << "1.0";
        // The product with the price is 0.000000000125. Rounding that to eight places before the
        // division would give zero, so the single unit survives only if the division comes first
        // in precision.
        QTest::newRow("smallest unit kept") << "0.00000001" << 8 << QJsonValue("0.0125") << QJsonValue("0.0125") << 8 << "0.00000001";
        // In units this is 9223372036854775, an odd number above 2^53, which a double cannot hold
        // exactly. A conversion through floating point would change the last digit.
        QTest::newRow("long digit string") << "92233720.36854775" << 8 << QJsonValue("1") << QJsonValue("1") << 8 << "92233720.36854775";
        // This row and the three after it give no result at all rather than a zero amount: a rate
        // must be a positive number, whether it comes as a JSON number or as text.
        QTest::newRow("price zero is unknown") << "10" << 8 << QJsonValue(0) << QJsonValue(1) << 6 << "";
        QTest::newRow("price missing is unknown") << "10" << 8 << QJsonValue() << QJsonValue(1) << 6 << "";
        QTest::newRow("price text that is no number") << "10" << 8 << QJsonValue("n/a") << QJsonValue(1) << 6 << "";
        QTest::newRow("divisor zero is unknown") << "10" << 8 << QJsonValue(1) << QJsonValue("0.0") << 6 << "";
        // 10 at 18 places is 10^19 units, already past a signed 64-bit integer.
        QTest::newRow("18 to 8 places") << "10" << 18 << QJsonValue(2.0) << QJsonValue(0.5) << 8 << "40.0";
        // Here it is the result that outgrows 64 bits: 40 at 18 places is 4 x 10^19 units.
        QTest::newRow("8 to 18 places") << "10" << 8 << QJsonValue(2.0) << QJsonValue(0.5) << 18 << "40.0";
        // The result uses all 18 places and is cut there, with 24 significant digits, so both the
        // width and the last place are tested.
        QTest::newRow("a million at 18 places, a third") << "1000000" << 18 << QJsonValue(1) << QJsonValue(3) << 18
                                                         << "333333.333333333333333333";
        // In units this is 2^127 - 1, the largest signed 128-bit value. Equal prices must give it
        // back unchanged, although a product with a scaled price no longer fits in 128 bits.
        QTest::newRow("the largest at 18 places") << "170141183460469231731.687303715884105727" << 18 << QJsonValue(1)
                                                  << QJsonValue(1) << 18 << "170141183460469231731.687303715884105727";
        // 7 x 1 / 4 = 1.75: the source has no places, so the fraction can only come from the
        // target's decimals.
        QTest::newRow("0 places to 18") << "7" << 0 << QJsonValue(1) << QJsonValue(4) << 18 << "1.75";
    }
    void conversionsStayInUnits()
    {
        QFETCH(QString, amount);
        QFETCH(int, amountDecimals);
        QFETCH(QJsonValue, fromPrice);
        QFETCH(QJsonValue, toPrice);
        QFETCH(int, toDecimals);
        QFETCH(QString, expected);
        // Both prices pass through positiveRate first, which is where zero, missing and unreadable
        // ones become unknown. The amount is dereferenced unchecked, so every row must hold one
        // that parses.
        const std::optional<Money> result = TradeValues::convertByPrice(
            *money(amount, amountDecimals), TradeValues::positiveRate(fromPrice), TradeValues::positiveRate(toPrice), toDecimals);
        // An absent result and an empty text compare equal here, which is how the rows express
        // that no conversion is possible.
        QCOMPARE(result ? result->toPlainText() : QString(), expected);
        // The text drops trailing zeros, so 40.0 looks the same at 6 and at 18 places; the scale
        // needs its own check.
        if (result)
            QCOMPARE(result->decimals(), toDecimals);
    }

    void swapStartsWithTheOnlyWalletToken()
    {
        // Registers the usual replies first; the wallet reply set below then takes the place of
        // the one registered here.
        serveSwap();
        QJsonObject wallet = walletReply();
        wallet["assets"] = QJsonArray{asset("PLIM", kPlim, 12.5, 8),
                                      QJsonObject{{"type", "NON_FUNGIBLE_UNIQUE"}, {"assetName", "Gold"}, {"tokenId", "0.0.7101"}, {"balance", 2}}};
        m_platform.on("GET", path(WalletEndpoints::getWallet()), ScriptedReply::json(wallet));
        auto screen = std::make_unique<SwapTokensScreenModel>();
        screen->setSelectedPlatform("saucerswap");
        screen->init(nullptr);
        // The collection does not count as a wallet token, which leaves PLIM as the single entry.
        QTRY_COMPARE(screen->walletTokens().size(), 1);
        // The one token is chosen, not only drawn: its balance and shares show.
        QVERIFY(screen->fromChoice().isChosen());
        QCOMPARE(screen->fromChoice().id, kPlim);
        QVERIFY(!screen->balanceText().isEmpty());
        screen->choosePercentage(100);
        QCOMPARE(screen->fromText(), "12.5");
        // A later pick of the To token asks the route for the pair.
        screen->selectTo(kUsdc);
        QTRY_VERIFY(!screen->loadingRoute());
        // 12.5 PLIM at 4 USDC each. The share was chosen before there was a To token, so the
        // estimate has to be filled in once the pair is complete.
        QCOMPARE(screen->toText(), "50.0");
        QVERIFY(screen->summaryVisible());
    }

    void swapMinimumRoundsDown_data()
    {
        // Slippage is given in tenths of a percent, so 50 is 5.0%. The minimum is the quote times
        // (1000 - tenths) / 1000, rounded down to the quote's own unit.
        QTest::addColumn<QString>("quote");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("slippageTenths");
        QTest::addColumn<QString>("minimum");
        QTest::newRow("5% of 100") << "100" << 6 << 50 << "95.0";
        // 19 units x 0.95 = 18.05, so 18 units remain.
        QTest::newRow("down, never up") << "0.000019" << 6 << 50 << "0.000018";
        // 7 x 0.995 = 6.965. With no decimal places this drops to 6, where rounding to the nearest
        // would give 7.
        QTest::newRow("0 places") << "7" << 0 << 5 << "6.0";
        // One unit less any slippage is under one unit, so the minimum becomes zero. It is a valid
        // result and not a missing one.
        QTest::newRow("one unit left") << "0.00000001" << 8 << 5 << "0.0";
        // 500 tenths are 50%, so half of the quote is left.
        QTest::newRow("largest slippage") << "1" << 8 << 500 << "0.5";
        QTest::newRow("18 places") << "1000" << 18 << 50 << "950.0";
        QTest::newRow("down at 18 places") << "0.000000000000000019" << 18 << 50 << "0.000000000000000018";
        // The quote is 2^127 - 1 units, so multiplying by 995 before dividing by 1000 needs more
        // than 128 bits. The exact result ends in ...198.365 units and is cut to ...198.
        QTest::newRow("the largest at 18 places") << "170141183460469231731.687303715884105727" << 18 << 5
                                                  << "169290477543166885573.028867197304685198";
    }
    void swapMinimumRoundsDown()
    {
        QFETCH(QString, quote);
        QFETCH(int, decimals);
        QFETCH(int, slippageTenths);
        QFETCH(QString, minimum);
        // Dereferenced without a check, so a row whose minimum could not be computed would not
        // fail cleanly; each row here has one.
        QCOMPARE(TradeValues::minimumToReceive(*money(quote, decimals), slippageTenths)->toPlainText(), minimum);
    }

    void banxaRatesFallBackToTheInverse_data()
    {
        // The first quote turns fiat into tokens and the second tokens into fiat. Each row varies
        // the second one and shows which values then come from the first.
        QTest::addColumn<bool>("secondSucceeds");
        QTest::addColumn<QJsonValue>("fiatAmount");
        QTest::addColumn<QString>("fiatPerToken");
        QTest::addColumn<QString>("tokenMin"); // limits 20..15000
        // With no second quote, the 4 tokens of the first give a rate of 1 / 4 = 0.25, and the
        // lower limit of 20 becomes 20 / 0.25 = 80 tokens.
        QTest::newRow("second failed") << false << QJsonValue() << "0.25" << "80.0";
        // The two results part ways: a fiat amount of zero is no rate, so 0.25 comes from the
        // inverse, while the limit still uses the second quote's price with fee, 20 / 0.3 =
        // 66.66666667 at eight places.
        QTest::newRow("fiat amount 0") << true << QJsonValue(0) << "0.25" << "66.66666667";
        QTest::newRow("both given") << true << QJsonValue("0.3") << "0.3" << "66.66666667";
    }
    void banxaRatesFallBackToTheInverse()
    {
        QFETCH(bool, secondSucceeds);
        QFETCH(QJsonValue, fiatAmount);
        QFETCH(QString, fiatPerToken);
        QFETCH(QString, tokenMin);
        const QJsonArray first{QJsonObject{{"payment_method_id", "m"}, {"coin_amount", 4}}};
        const QJsonArray second{QJsonObject{{"payment_method_id", "m"}, {"fiat_amount", fiatAmount}, {"spot_price_including_fee", "0.3"}}};
        // The success flag and the price are passed separately; a failed second quote comes with
        // no price at all.
        const BanxaRates rates = BanxaRates::fromQuotes(BanxaPrice::forMethod(first, "m"), secondSucceeds,
                                                        secondSucceeds ? BanxaPrice::forMethod(second, "m") : std::nullopt,
                                                        money("20", 8), money("15000", 8));
        QCOMPARE(rates.fiatPerToken->toPlainText(), fiatPerToken);
        QCOMPARE(rates.tokenMinLimit->toPlainText(), tokenMin);
    }

    // ---- the options sheet ----

    void optionsSheetReadsInOrder()
    {
        m_platform.on("GET", path(TradePlimEndpoints::getBuyPlatforms()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"allowed_buy_plim_services", QJsonArray{"banxa", "stripe"}},
                                                      {"logos", QJsonObject{{"banxa", "/media/banxa.png"}}}}));
        m_platform.on("GET", path(TradePlimEndpoints::getSellPlatforms()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"allowed_sell_plim_services", QJsonArray{"c14"}}}));
        // Fails with both an error status and a message, in the middle of the sequence, so the
        // exchanges read after it shows that one failure does not stop the rest.
        m_platform.on("GET", path(TradePlimEndpoints::getSwapPlatforms()),
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Swaps are paused"}}, 500));
        m_platform.on("GET", path(TradePlimEndpoints::getExchanges()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"exchanges", QJsonArray{QJsonObject{{"name", "MEXC"}, {"enabled", false}, {"link", "https://mexc.example"}}}}}));
        // Both kinds of sheet run against the same replies, with requests and toasts cleared at
        // the start of each pass so that the counts are per sheet.
        for (bool withSell : {false, true}) {
            m_platform.clearRequests();
            m_toasts.clear();
            BuySellOptionsDropupModel sheet;
            sheet.setShowSellOptions(withSell);
            sheet.init(nullptr);
            // Waiting for the exchanges request first makes sure that reading has begun; isLoading
            // being false could otherwise also mean that nothing has started yet.
            QTRY_COMPARE(m_platform.requestCount(path(TradePlimEndpoints::getExchanges())), 1);
            QTRY_VERIFY(!sheet.isLoading());
            // The sell platforms are not asked for at all when the sheet does not offer selling,
            // rather than asked for and hidden.
            QCOMPARE(m_platform.requestCount(path(TradePlimEndpoints::getSellPlatforms())), withSell ? 1 : 0);
            QStringList keys;
            for (const BuySellSection &section : sheet.sections())
                keys << section.key;
            // The failed swap read shows its message and leaves no section; the rest still came.
            QCOMPARE(keys, withSell ? QStringList({"buy", "sell", "exchanges"}) : QStringList({"buy", "exchanges"}));
            // This is still the latest toast, so the reads after the failed one added no message.
            QCOMPARE(m_toasts.last().message, "Swaps are paused");
            const QList<BuySellTile> tiles = sheet.sections().first().tiles;
            // The reply's path is relative and the tile's URL is checked by its end only, as the
            // host's address varies. Stripe has no logo in the reply and gets an empty URL.
            QVERIFY(tiles.at(0).logoUrl.endsWith("/media/banxa.png"));
            QCOMPARE(tiles.at(1).logoUrl, QString());
            // A disabled exchange opens nothing.
            QCoro::waitFor(sheet.tap("exchanges", 0));
            QCOMPARE(m_toasts.last().message, "Exchange disabled");
        }
    }

    // ---- the swap screen ----

    void swapEstimatesBothWays()
    {
        // The wait on the route is in swapScreen; every edit after that is compared without
        // polling, since estimates are worked out at once from prices already read.
        serveSwap();
        auto screen = swapScreen("10");
        QCOMPARE(screen->toText(), "40.0");
        // The unit price is always shown with four places, here 2.0 / 0.5.
        QCOMPARE(screen->priceText(), QString::fromUtf8("1 PLIM \u2248 4.0000 USDC"));
        // The To side typed: the From side follows.
        screen->toEdited("1");
        // The same ratio turned round: 1 x 0.5 / 2.0 = 0.25 PLIM.
        QCOMPARE(screen->fromText(), "0.25");
        // Clearing a side empties the other.
        screen->fromEdited("");
        QCOMPARE(screen->toText(), QString());
        QVERIFY(!screen->summaryVisible());
        // MAX is the whole balance; 25% rounds down to the unit.
        screen->choosePercentage(100);
        QCOMPARE(screen->fromText(), "12.5");
        screen->choosePercentage(25);
        // 12.5 x 0.25 = 3.125. The shares are taken from the balance, not from the 12.5 that MAX
        // left in the field, which here happen to be equal.
        QCOMPARE(screen->fromText(), "3.125");
        // The From menu never offers the To token, nor the collection.
        QCOMPARE(screen->fromOptions().size(), 1);
        // The wallet holds two tokens and USDC is taken by the To side, so PLIM is the only entry
        // left.
        QCOMPARE(screen->fromOptionIds(), QStringList{kPlim});
        QCOMPARE(screen->fromOptionLabels(), QStringList{screen->fromOptions().first().label()});
        // Nor the To menu the From token; the menus' ids and texts go in one order.
        QVERIFY(!screen->toOptionIds().isEmpty() && !screen->toOptionIds().contains(kPlim));
        QCOMPARE(screen->toOptionLabels().size(), screen->toOptionIds().size());
        // A menu looks up the chosen id by the position of the picked text, so a difference in
        // order would select another token than the one shown.
        for (qsizetype i = 0; i < screen->toOptions().size(); ++i) {
            QCOMPARE(screen->toOptionIds().at(i), screen->toOptions().at(i).id);
            QCOMPARE(screen->toOptionLabels().at(i), screen->toOptions().at(i).label());
        }
        QCOMPARE(screen->fromChoice().id, kPlim);
        QCOMPARE(screen->toChoice().id, kUsdc);
        // The route's tokens in the path's order.
        const QList<SwapTokenOption> hops = screen->routeHops();
        // The hops come from splitting the reply's comma-separated path and finding each id among
        // the known tokens.
        QCOMPARE(hops.size(), 2);
        QCOMPARE(hops.at(0).id, kPlim);
        QCOMPARE(hops.at(1).id, kUsdc);
    }

    void theRouteIsAskedAfterEachPickOnly()
    {
        serveSwap();
        const QString route = path(TradePlimEndpoints::determineSaucerSwapSwapPath());
        // Picking the From token alone sends nothing, because a route needs both sides.
        auto screen = swapScreen("10");
        // One request for the pair: the second pick; amounts typed ask nothing.
        QCOMPARE(m_platform.requestCount(route), 1);
        QStringList sent = m_platform.lastRequest(route).fieldNames();
        // This field goes along with the platform's requests in general and is no part of the
        // route's own fields, so it is taken out before the comparison. The remaining names are
        // compared in order.
        sent.removeAll(QStringLiteral("is_mobile_app"));
        QCOMPARE(sent, (QStringList{"fromTokenId", "toTokenId", "fromTokenSymbol", "toTokenSymbol"}));
        const RecordedRequest asked = m_platform.lastRequest(route);
        QCOMPARE(asked.field("fromTokenId"), kPlim);
        QCOMPARE(asked.field("toTokenId"), kUsdc);
        QCOMPARE(asked.field("fromTokenSymbol"), "PLIM");
        QCOMPARE(asked.field("toTokenSymbol"), "USDC");
        // Three kinds of change to the amount, in both fields and by share, to show that none of
        // them reaches the route endpoint.
        screen->fromEdited("20");
        screen->toEdited("3");
        screen->choosePercentage(50);
        QCOMPARE(m_platform.requestCount(route), 1);
        // The summary follows the To estimate with no quote in the reply.
        QVERIFY(screen->summaryVisible());
        // Half of 12.5 is 6.25 PLIM, which at 4 USDC each makes 25.
        QCOMPARE(screen->toText(), "25.0");
        // 25 less the default slippage of 5% is 23.75, padded to four places for display.
        QCOMPARE(screen->minReceiveText(), "23.7500 USDC");
        QCOMPARE(screen->feeTitle(), "Fees (0.3%)");
        QVERIFY(screen->check().isEmpty());
        // A pick of the same token asks again.
        screen->selectTo(kUsdc);
        // The old path is emptied as the pick is made, before the new reply comes, so a swap
        // cannot go out with a route that belongs to an earlier choice.
        QVERIFY(screen->swapPath().isEmpty());
        QTRY_COMPARE(m_platform.requestCount(route), 2);
        QTRY_COMPARE(screen->swapPath(), (QStringList{kPlim, kUsdc}));
    }

    // A token at 18 places, a balance past 64 bits of units: its whole
    // balance and shares of it and the other side's estimate.
    void swapTakesEighteenPlaces()
    {
        // A token that the shared replies do not contain, so this test registers its own wallet,
        // token list and route.
        const QString weth = QStringLiteral("0.0.9018");
        m_platform.on("GET", path(WalletEndpoints::getWallet()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"hedera_account_id", "0.0.4801"},
                                                      {"assets", QJsonArray{asset("WETH", weth, "1000000.123456789012345678", 18),
                                                                            asset("USDC", kUsdc, 3, 6)}}})
                          // The platform sends a number; as text it keeps every place a double would lose.
                          .offTheContract());
        // The same prices as PLIM and USDC have elsewhere, so the ratio stays 4 and only the
        // number of places is new.
        m_platform.on("GET", path(TradePlimEndpoints::getSaucerSwapTokens()),
                      ScriptedReply::json(QJsonObject{
                          {"success", true},
                          {"tokens", QJsonArray{QJsonObject{{"id", weth}, {"symbol", "WETH"}, {"decimals", 18}, {"priceUsd", 2.0}},
                                                QJsonObject{{"id", kUsdc}, {"symbol", "USDC"}, {"decimals", 6}, {"priceUsd", 0.5}}}}}));
        const QString route = path(TradePlimEndpoints::determineSaucerSwapSwapPath());
        m_platform.on("POST", route,
                      ScriptedReply::json(QJsonObject{{"success", true}, {"swap_version", "v2"}, {"swap_path", weth + "," + kUsdc},
                                                      {"percentage_swap_fee", 0.3}}));
        // Built by hand, since swapScreen picks PLIM.
        SwapTokensScreenModel screen;
        screen.setSelectedPlatform("saucerswap");
        screen.init(nullptr);
        QTRY_COMPARE(screen.walletTokens().size(), 2);
        screen.selectFrom(weth);
        screen.selectTo(kUsdc);
        // Estimates keep their places whatever the token's decimals (USDC has 6).
        screen.fromEdited("1000000.123456789012345678");
        // Exactly four times the amount typed, with all 18 places kept, although the target token
        // has 6.
        QCOMPARE(screen.toText(), "4000000.493827156049382712");
        QTRY_VERIFY(!screen.loadingRoute());
        screen.choosePercentage(100);
        QCOMPARE(screen.fromText(), "1000000.123456789012345678");
        screen.choosePercentage(25);
        // A quarter is 250000.0308641972530864195, cut to 18 places. Rounding the last 5 up would
        // end in 420 and could ask for more than the share.
        QCOMPARE(screen.fromText(), "250000.030864197253086419");
        screen.toEdited("1");
        // The To side drives a From token of 18 places: 1 x 0.5 / 2.0.
        QCOMPARE(screen.fromText(), "0.25");
        screen.fromEdited("0.000000000000000001");
        // Four units of 10^-18, far below the smallest USDC unit. It is kept and written with an
        // exponent instead of becoming zero.
        QCOMPARE(screen.toText(), "4e-18");
        screen.dispose();
    }

    void aStaleRouteReplyIsDropped()
    {
        serveSwap();
        // Loads the pair with the ordinary route first, so the two requests below are later picks
        // of a complete pair.
        auto screen = swapScreen("1");
        const QString route = path(TradePlimEndpoints::determineSaucerSwapSwapPath());
        // A baseline, because the setup has already asked once.
        const int before = m_platform.requestCount(route);
        int asked = 0;
        // Replaces the ordinary route reply. The first request from here on gets v1 and is held,
        // the second gets v3 at once, so the replies arrive in the opposite order to the requests.
        m_platform.on("POST", route, [&](const RecordedRequest &) {
            const bool first = asked++ == 0;
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}, {"swap_version", first ? "v1" : "v3"},
                                                                  {"swap_path", kPlim + "," + kUsdc}});
            if (first)
                reply.held();
            return reply;
        });
        screen->selectTo(kUsdc);
        // Only when the platform holds the first request is the second pick made. Without this
        // wait the order of the two requests would be left to chance.
        QVERIFY(m_platform.waitForHeld(1));
        // Picking the same token again is enough to ask a new route and to make the held one out
        // of date.
        screen->selectFrom(kPlim);
        QTRY_COMPARE(screen->swapVersion(), "v3");
        m_platform.releaseHeld();
        // Waiting for the counter proves that the late reply did arrive and was discarded.
        // Checking the version alone would also pass while it was still under way.
        QTRY_COMPARE(screen->staleRoutesDropped(), 1);
        QCOMPARE(screen->swapVersion(), "v3");
        QCOMPARE(screen->swapPath(), (QStringList{kPlim, kUsdc}));
        // Both picks reached the platform; the older one was dropped on its reply and not kept
        // from being sent.
        QCOMPARE(m_platform.requestCount(route), before + 2);
    }

    void swapChecksInOrder_data()
    {
        // Every failing row breaks one rule and meets the others, so the message names the check
        // that stopped it. An empty message means that all checks passed.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no From token") << "" << kUsdc << "1" << "Please select token to swap from";
        QTest::newRow("no amount") << kPlim << kUsdc << "" << "Please enter PLIM amount";
        // A point with no digits counts as no amount, so it gets the same words as an empty field
        // and not those for zero.
        QTest::newRow("a lone point") << kPlim << kUsdc << "." << "Please enter PLIM amount";
        // The token's own places are not held to: the platform is sent what was typed.
        QTest::newRow("more places than the token has") << kPlim << kUsdc << "0.123456789" << "";
        // The balance is 12.5, and the eighth place is PLIM's smallest unit, so this is the
        // narrowest amount that has to be refused.
        QTest::newRow("over the balance by one unit") << kPlim << kUsdc << "12.50000001" << "PLIM amount exceeds available balance";
        QTest::newRow("zero") << kPlim << kUsdc << "0.0" << "Amount cannot be 0";
        QTest::newRow("no To token") << kPlim << "" << "1" << "Please select token to swap to";
        // The balance itself is allowed; together with the row one unit above it, this fixes the
        // bound on both sides.
        QTest::newRow("the whole balance passes") << kPlim << kUsdc << "12.5" << "";
    }
    void swapChecksInOrder()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        serveSwap();
        SwapTokensScreenModel screen;
        screen.setSelectedPlatform("saucerswap");
        screen.init(nullptr);
        QTRY_COMPARE(screen.walletTokens().size(), 2);
        // With two wallet tokens the screen chooses none by itself, so leaving out the pick really
        // leaves the side empty.
        if (!from.isEmpty())
            screen.selectFrom(from);
        if (!to.isEmpty())
            screen.selectTo(to);
        screen.fromEdited(amount);
        // Passes at once in the rows without a full pair, as no route is asked for them.
        QTRY_VERIFY(!screen.loadingRoute());
        QCOMPARE(screen.check(), message);
    }

    // Amounts are never rounded to a token's decimals (PLIM 8, USDC 6),
    // neither in the fields nor on the wire; tiny ones take an exponent.
    void swapAmountsKeepWhatWasTypedOrComputed_data()
    {
        // Each row follows one amount through the estimate to the two values in the request. The
        // factor is 4 for the estimate and 0.95 for the minimum.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<QString>("sentFrom");
        QTest::addColumn<QString>("sentMinimum");
        // 0.12345678912 x 4 = 0.49382715648, and 95% of that is 0.469135798656. None of the values
        // is cut to the 8 or 6 places of its token.
        QTest::newRow("more places than PLIM has") << "0.12345678912" << "0.49382715648" << "0.12345678912" << "0.469135798656";
        // The typed text is normalised before it is sent: 0.0000001 goes out as 1e-7. Its minimum
        // of 3.8e-7 would be zero if it were rounded down to USDC's six places.
        QTest::newRow("below a USDC unit") << "0.0000001" << "4e-7" << "1e-7" << "3.8e-7";
        // A whole amount gains one decimal on the wire, so 3 is sent as 3.0.
        QTest::newRow("whole") << "3" << "12.0" << "3.0" << "11.4";
    }
    void swapAmountsKeepWhatWasTypedOrComputed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, estimate);
        QFETCH(QString, sentFrom);
        QFETCH(QString, sentMinimum);
        serveSwap();
        auto screen = swapScreen(typed);
        QCOMPARE(screen->toText(), estimate);
        const QString swap = path(TradePlimEndpoints::swapTokens());
        // Registered after the screen is ready, since no swap can be sent before submit.
        m_platform.on("POST", swap, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Swapped."}}));
        screen->submit();
        QTRY_COMPARE(m_platform.requestCount(swap), 1);
        QCOMPARE(m_platform.lastRequest(swap).field("fromTokenAmount"), sentFrom);
        QCOMPARE(m_platform.lastRequest(swap).field("toTokenAmount"), sentMinimum);
        // Waits until the reply has been handled, so the screen is not destroyed in the middle of
        // a swap.
        QTRY_VERIFY(!screen->swapping());
    }

    void swapSendsTheMinimumAtOnce()
    {
        serveSwap();
        auto screen = swapScreen("1");
        // A To amount of 100 at 5% slippage: 95 at least.
        screen->toEdited("100");
        // 100 x 0.5 / 2.0 = 25 PLIM, twice the balance. An estimate is not bounded by the balance;
        // that is left to the check before sending.
        QCOMPARE(screen->fromText(), "25.0");
        QCOMPARE(screen->minReceiveText(), "95.0000 USDC");
        // Slippage is held to one decimal, so 12.54 becomes 12.5% and the minimum is 100 x 0.875 =
        // 87.5. Using the unrounded value would give 87.46.
        screen->setSlippage(12.54);
        QCOMPARE(screen->slippageText(), "12.5%");
        QCOMPARE(screen->minReceiveText(), "87.5000 USDC");
        // Back to the default, as the amounts expected in the request are worked out at 5%.
        screen->setSlippage(5);
        // 20 USDC asks for 5 PLIM, within the balance.
        screen->toEdited("20");
        QCOMPARE(screen->minReceiveText(), "19.0000 USDC");
        const QString swap = path(TradePlimEndpoints::swapTokens());
        m_platform.on("POST", swap, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Swapped."}}));
        // Cleared so that the success message read below can only come from this swap.
        m_toasts.clear();
        // "Swap" sends at once: no sheet in between.
        screen->submit();
        QTRY_COMPARE(m_platform.requestCount(swap), 1);
        const RecordedRequest sent = m_platform.lastRequest(swap);
        QStringList names = sent.fieldNames();
        names.removeAll(QStringLiteral("is_mobile_app"));
        // The names are compared as an ordered list, so an added, missing or moved field fails.
        // The slippage itself is not sent; the platform sees it only through the minimum.
        QCOMPARE(names, (QStringList{"fromTokenId", "toTokenId", "fromTokenSymbol", "toTokenSymbol", "fromTokenAmount",
                                     "toTokenAmount", "swapName", "swapVersion"}));
        // The From amount is the one derived from the To side: 20 USDC / 4 = 5 PLIM.
        QCOMPARE(sent.field("fromTokenAmount"), "5.0");
        // toTokenAmount carries the least the user accepts, 20 x 0.95, and not the estimate of 20.
        QCOMPARE(sent.field("toTokenAmount"), "19.0");
        QCOMPARE(sent.field("swapName"), "saucerswap");
        // The version is not chosen by the screen; it is handed on from the route's reply.
        QCOMPARE(sent.field("swapVersion"), "v2");
        QTRY_VERIFY(!screen->swapping());
        QCOMPARE(m_toasts.last().message, "Swapped.");
        // Cleared for the next swap; the pair and its route stay.
        QCOMPARE(screen->fromText(), QString());
        QCOMPARE(screen->toText(), QString());
        QVERIFY(!screen->summaryVisible());
        QCOMPARE(screen->slippageText(), "5%");
        QCOMPARE(screen->fromChoice().id, kPlim);
        QCOMPARE(screen->toChoice().id, kUsdc);
        // The path is still there without another route request, so a second swap of the same pair
        // can follow by typing an amount.
        QCOMPARE(screen->swapPath(), (QStringList{kPlim, kUsdc}));
        QCOMPARE(m_platform.requestCount(swap), 1);
        // A small estimate keeps a minimum above zero.
        screen->toEdited("0.000001");
        // 0.000001 x 0.95 = 0.00000095. At USDC's six places this would round down to zero and
        // accept any outcome; the estimate's finer scale prevents that.
        QCOMPARE(screen->minimumToReceive()->toPlainText(), "0.00000095");
    }

    void swapSendsOnceAndNeverRetries()
    {
        serveSwap();
        auto screen = swapScreen("10");
        // The minimum below shows that the rounded value is used in the arithmetic too: 40 x 0.95
        // = 38, where 5.04% would give 37.984.
        screen->setSlippage(5.04); // one decimal: 5.0%
        QCOMPARE(screen->slippageText(), "5%");
        QCOMPARE(screen->minReceiveText(), "38.0000 USDC");
        const QString swap = path(TradePlimEndpoints::swapTokens());
        // Held, so the platform has the swap while the screen gets no answer.
        m_platform.on("POST", swap, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Swapped."}}).held());
        // Shortened only now, after the wallet and route reads, so that they keep the long
        // timeout. Set before submit, since this is the request that has to run into it.
        SwapTokensScreenModel::setReplyTimeoutMs(2000);
        m_toasts.clear();
        screen->submit();
        // Running out of time ends the swapping state but is not reported as a failure: the
        // platform may have carried the swap out.
        QTRY_VERIFY(screen->resultUnknown());
        QVERIFY(!screen->swapping());
        QCOMPARE(m_toasts.last().message, SwapTokensScreenModel::unknownResultText());
        const RecordedRequest sent = m_platform.lastRequest(swap);
        QCOMPARE(sent.field("fromTokenAmount"), "10.0");
        QCOMPARE(sent.field("toTokenAmount"), "38.0");
        QCOMPARE(sent.field("swapVersion"), "v2");
        const QString wallet = path(WalletEndpoints::getWallet());
        // Taken before the reply is released, so that the later read can be told from the one made
        // as the screen opened.
        const int walletReads = m_platform.requestCount(wallet);
        // A copy to compare with after the wallet has been read again.
        const QList<SwapWalletToken> shownTokens = screen->walletTokens();
        // The request outlives the screen's timeout, so its reply is still received and acted on.
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // The late answer still tells its outcome and clears the form as a
        // success does; it sends nothing again, and the From tokens stay the
        // ones read as the screen opened while the wallet is read again.
        QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Swapped."));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // The late answer settles the question, so the unknown state is lifted.
        QVERIFY(!screen->resultUnknown());
        QCOMPARE(screen->fromText(), QString());
        QCOMPARE(screen->toText(), QString());
        QVERIFY(!screen->summaryVisible());
        // Compared with greater-than rather than an exact count, as more than one part of the
        // program may read the wallet after a success.
        QTRY_VERIFY(m_platform.requestCount(wallet) > walletReads);
        QCOMPARE(screen->walletTokens().size(), shownTokens.size());
        QCOMPARE(screen->walletTokens().first().balance, shownTokens.first().balance);
        // Counted at the very end, after the timeout and the late reply, the two moments when a
        // second send could happen.
        QCOMPARE(m_platform.requestCount(swap), 1);
    }

    // The platform reads the swap whole and resets the connection: it got one
    // swap, and the screen says the result is unknown.
    void swapOnAResetConnectionIsSentOnce()
    {
        serveSwap();
        auto screen = swapScreen("10");
        const QString swap = path(TradePlimEndpoints::swapTokens());
        // The reply is a success that never reaches the client, which is the case where sending
        // again could swap twice.
        m_platform.on("POST", swap, ScriptedReply::json(QJsonObject{{"success", true}}).reset());
        m_toasts.clear();
        screen->submit();
        QTRY_VERIFY(!screen->swapping());
        // A reset is treated like the timeout: the request may have been carried out, so the
        // screen claims neither success nor failure.
        QVERIFY(screen->resultUnknown());
        QCOMPARE(m_toasts.last().message, SwapTokensScreenModel::unknownResultText());
        // The count covers the network layer as well as the screen, since a resend on a new
        // connection would also show up here.
        QCOMPARE(m_platform.requestCount(swap), 1);
    }

    // ---- the buy screen ----

    void buyConvertsAndChecksInOrder_data()
    {
        // The rate is 0.0125 USD for one PLIM. The amount typed is PLIM in token mode and USD in
        // fiat mode, and plimSent is the whole number of PLIM the order carries.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("fiatMode");
        QTest::addColumn<QString>("equivalent");
        QTest::addColumn<QString>("message"); // the first failing check with a full address
        QTest::addColumn<QString>("plimSent");
        // 100 x 0.0125 = 1.25 USD.
        QTest::newRow("token mode") << "100" << false << "1.25 USD" << "" << "100";
        // 5 / 0.0125 = 400 PLIM. The equivalent is shown with two places but sent without any.
        QTest::newRow("fiat mode") << "5" << true << "400.00 PLIM" << "" << "400";
        // The field's filter is the only check of the amount's form: the provider refuses the rest.
        QTest::newRow("a lone point") << "." << false << "" << "" << ".";
        // Zero is let through here, unlike on the swap screen, and has an equivalent of its own.
        QTest::newRow("zero") << "0" << false << "0.00 USD" << "" << "0";
        // Read with every place typed; the PLIM sent is the whole part of the equivalent shown.
        QTest::newRow("fiat, more places than cents") << "5.001" << true << "400.08 PLIM" << "" << "400";
        // 5.01245 / 0.0125 = 400.996, shown as 401.00. The order sends 401, so it agrees with what
        // the user saw; cutting the exact value would have sent 400.
        QTest::newRow("fiat, shown rounded up") << "5.01245" << true << "401.00 PLIM" << "" << "401";
        // Nothing can be worked out from a lone point, so the PLIM amount falls back to 0.
        QTest::newRow("fiat point, no equivalent") << "." << true << "" << "" << "0";
        QTest::newRow("empty") << "" << true << "" << "Please enter USD amount" << "";
    }
    void buyConvertsAndChecksInOrder()
    {
        QFETCH(QString, amount);
        QFETCH(bool, fiatMode);
        QFETCH(QString, equivalent);
        QFETCH(QString, message);
        QFETCH(QString, plimSent);
        BuyTokenScreenModel screen;
        screen.setSelectedPlatform("stripe");
        // The currency and its rate are listed under the provider's own key, so the platform has
        // to be selected first. The country is taken from the billing address, which is why the
        // address map below has none.
        screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"stripe", QJsonArray{QJsonObject{{"fiat_code", "usd"}, {"rate", "0.0125"}}}}}},
            {"countries", QJsonArray{"Portugal"}},
            {"billing_address", QJsonObject{{"billing_country", "Portugal"}}}})));
        screen.setDebounceTimer(nullptr); // recomputed at once
        screen.init(nullptr);
        QCOMPARE(screen.currency(), "USD"); // Stripe's codes in capitals
        // The screen opens in token mode, so one toggle gives fiat mode.
        if (fiatMode)
            screen.toggleAmountType();
        screen.amountEdited(amount);
        QCOMPARE(screen.equivalentText(), equivalent);
        const QVariantMap address{{"city", "Lisbon"}, {"line1", "Rua 1"}, {"line2", ""}, {"district", "Lisboa"}, {"postalCode", "1200"}};
        QCOMPARE(screen.check(address, true), message);
        // A row with a message ends here, since an order that fails its check is not submitted.
        if (!message.isEmpty())
            return;
        // The disclaimer is looked at after the rest: the same address and amount pass when it is
        // accepted.
        QCOMPARE(screen.check(address, false), "Please agree to the disclaimer");
        const QString secret = path(TradePlimEndpoints::getStripeClientSecret());
        m_platform.on("POST", secret, ScriptedReply::json(QJsonObject{{"success", true}, {"client_secret", "pi_x"}}));
        QCoro::waitFor(screen.submitOrder(address, true));
        const RecordedRequest sent = m_platform.lastRequest(secret);
        QCOMPARE(sent.field("plim_amount"), plimSent);
        // The typed amount goes out unchanged, as source_amount in fiat mode and as target_amount
        // in token mode. The other name must be absent, because it tells the platform which side
        // was fixed.
        QCOMPARE(sent.field(fiatMode ? "source_amount" : "target_amount"), amount);
        QVERIFY(!sent.hasField(fiatMode ? "target_amount" : "source_amount"));
        // The address is sent as JSON text, and an empty second line stays in it as an empty
        // string.
        QVERIFY(sent.field("billingDetails").contains("\"line2\":\"\""));
        // The secret from the reply has been picked up by the time submitOrder finishes.
        QCOMPARE(screen.clientSecretState(), "taken");
    }

    // The amount handed over is filled in as its shortest text, never
    // rounded to PLIM's eight places.
    void buyStartsWithTheAmountHandedOver_data()
    {
        // A QVariant, so that a row can hand over nothing at all as well as a number.
        QTest::addColumn<QVariant>("handed");
        QTest::addColumn<QString>("filled");
        QTest::newRow("whole") << QVariant(25.0) << "25.0";
        QTest::newRow("more places than PLIM has") << QVariant(0.123456789) << "0.123456789";
        // An invalid variant leaves the field empty, not at zero, so the prompt can show.
        QTest::newRow("none") << QVariant() << "";
    }
    void buyStartsWithTheAmountHandedOver()
    {
        QFETCH(QVariant, handed);
        QFETCH(QString, filled);
        BuyTokenScreenModel screen;
        screen.setSelectedPlatform("c14");
        // Set before init, which is what copies the amount into the field.
        screen.setDefaultPLIMToBuy(handed);
        screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"c14", QJsonArray{QJsonObject{{"fiat_code", "USD"}}}}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        QCOMPARE(screen.amountText(), filled);
        QCOMPARE(screen.amountPrompt(), "Enter PLIM amount");
    }

    void buyBanxaSendsTheAmountAsTypedWithinNoClientLimits()
    {
        const QString methods = path(TradePlimEndpoints::getBanxaPaymentMethods());
        // PLIM stands second among the method's coins, so picking simply the first would choose
        // HBAR. The limits are in fiat.
        m_platform.on("POST", methods, ScriptedReply::json(QJsonObject{{"success", true}, {"fiatPaymentMethods", QJsonArray{
            QJsonObject{{"id", "m"}, {"name", "Card"}, {"supported_coin", QJsonArray{"HBAR", "PLIM"}},
                        {"transaction_limits", QJsonArray{QJsonObject{{"min", "20"}, {"max", "15000"}}}}}}}}));
        // Both directions use one endpoint and differ in their source. From USD the reply says 4
        // tokens for one dollar, the other way 0.25 dollars for one token, so the two quotes
        // agree.
        m_platform.on("POST", path(TradePlimEndpoints::getBanxaSpotPrice()), [](const RecordedRequest &r) {
            const bool fiatToToken = r.field("source") == QLatin1String("USD");
            QJsonObject price{{"payment_method_id", "m"}};
            price.insert(fiatToToken ? "coin_amount" : "fiat_amount", fiatToToken ? "4" : "0.25");
            price.insert("spot_price_including_fee", "0.25");
            return ScriptedReply::json(QJsonObject{{"success", true}, {"prices", QJsonArray{price}}});
        });
        const QString banxa = path(TradePlimEndpoints::buyPlimWithBanxa());
        // A plain http link, so the order succeeds on the platform while its page must stay
        // closed.
        m_platform.on("POST", banxa, ScriptedReply::json(QJsonObject{{"success", true}, {"link", "http://checkout.example/pay"}}));
        BuyTokenScreenModel screen;
        screen.setSelectedPlatform("banxa");
        screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"banxa", QJsonArray{QJsonObject{{"fiat_code", "USD"}}}}}},
            {"billing_address", QJsonObject{{"billing_country", "Portugal"}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        QTRY_COMPARE(screen.paymentMethodName(), "Card");
        // The quotes follow the payment methods, so the rate is waited for on its own; the limits
        // and equivalents below depend on it.
        QTRY_VERIFY(screen.rates().fiatPerToken.has_value());
        QCOMPARE(screen.token(), "PLIM"); // preferred though not first
        // The fiat limits are divided by the rate: 20 / 0.25 = 80 and 15000 / 0.25 = 60000.
        QCOMPARE(screen.limitText(), "80.00 - 60,000.00"); // token mode: 20 and 15000 at 0.25 a token
        const QVariantMap address{{"city", "Lisbon"}, {"line1", "Rua 1"}, {"district", "Lisboa"}, {"postalCode", "1200"}};
        // The limits are shown, not enforced: below them the order still goes, as typed.
        screen.amountEdited("79.99999999");
        QCOMPARE(screen.check(address, true), QString());
        screen.amountEdited("100");
        // 100 x 0.25 = 25 USD.
        QCOMPARE(screen.equivalentText(), "25.00 USD");
        QCOMPARE(screen.check(address, true), QString());
        // A checkout link outside https (and off loopback) is never opened.
        m_toasts.clear();
        QCoro::waitFor(screen.submitOrder(address, true));
        // The user is shown the address that was not opened, so the order does not end in silence.
        QCOMPARE(m_toasts.last().message, "Could not launch http://checkout.example/pay");
        const RecordedRequest sent = m_platform.lastRequest(banxa);
        // Sent in token mode, so the amount is a target. The three absences and presences below
        // separate this request from Stripe's, which carries plim_amount and no payment method.
        QCOMPARE(sent.field("target_amount"), "100");
        QCOMPARE(sent.field("paymentMethodId"), "m");
        QCOMPARE(sent.field("crypto_currency"), "PLIM");
        QCOMPARE(sent.field("fiat_currency"), "USD");
        QVERIFY(!sent.hasField("plim_amount"));
        QVERIFY(!sent.hasField("source_amount"));
    }

    // A new currency's methods land after the user picked a method from the
    // list still shown: the pick stays when the new list holds it, else (or
    // when picked before the currency changed) the first method is chosen.
    void aMethodPickedWhileTheMethodsLoadStays_data()
    {
        // The new currency's list and the moment of the pick decide the outcome; each row changes
        // one of the two.
        QTest::addColumn<bool>("pickWhileLoading");
        QTest::addColumn<QStringList>("eurMethods");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("chosenId");
        QTest::newRow("picked while loading, offered") << true << QStringList{"Card", "Apple Pay"} << "Apple Pay" << "apple pay";
        // Apple Pay is not in the new list, so keeping it would leave a method chosen that the
        // currency does not offer.
        QTest::newRow("picked while loading, not offered") << true << QStringList{"Card", "SEPA"} << "Card" << "card";
        // The pick belongs to the old currency's list and was made before the new one was asked
        // for, so it does not carry over even though the new list has the same name.
        QTest::newRow("picked before the currency changed") << false << QStringList{"Card", "Apple Pay"} << "Card" << "card";
    }
    void aMethodPickedWhileTheMethodsLoadStays()
    {
        QFETCH(bool, pickWhileLoading);
        QFETCH(QStringList, eurMethods);
        QFETCH(QString, chosen);
        QFETCH(QString, chosenId);
        // The ids are the names in lower case, so a test can check which entry was chosen as well
        // as its label.
        const auto methodsOf = [](const QStringList &names) {
            QJsonArray list;
            for (const QString &name : names)
                list.append(QJsonObject{{"id", name.toLower()}, {"name", name}, {"supported_coin", QJsonArray{"PLIM"}},
                                        {"transaction_limits", QJsonArray{QJsonObject{{"min", "20"}, {"max", "15000"}}}}});
            return ScriptedReply::json(QJsonObject{{"success", true}, {"fiatPaymentMethods", list}});
        };
        const QString methods = path(TradePlimEndpoints::getBanxaPaymentMethods());
        // The handler stays registered on the platform after this test returns, so it captures
        // copies and no references. Only the EUR list is held, and only when the pick has to fall
        // into its loading time.
        m_platform.on("POST", methods, [methodsOf, eurMethods, pickWhileLoading](const RecordedRequest &r) {
            if (r.field("source") != QLatin1String("EUR"))
                return methodsOf({"Card", "Apple Pay"});
            ScriptedReply reply = methodsOf(eurMethods);
            if (pickWhileLoading)
                reply.held();
            return reply;
        });
        // No prices: the choice of a method must not depend on a quote being available.
        m_platform.on("POST", path(TradePlimEndpoints::getBanxaSpotPrice()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"prices", QJsonArray{}}}));
        BuyTokenScreenModel screen;
        screen.setSelectedPlatform("banxa");
        screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"banxa", QJsonArray{QJsonObject{{"fiat_code", "USD"}}, QJsonObject{{"fiat_code", "EUR"}}}}}},
            {"billing_address", QJsonObject{{"billing_country", "Portugal"}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        QTRY_COMPARE(screen.paymentMethodName(), "Card");
        QTRY_VERIFY(!screen.loadingPaymentMethods());
        // Counted after the first list has settled, so the two currency changes below can be told
        // apart as +1 and +2.
        const int asked = m_platform.requestCount(methods);
        if (!pickWhileLoading)
            screen.selectPaymentMethod("Apple Pay");
        screen.selectCurrency("EUR");
        if (pickWhileLoading) {
            // Makes sure that the EUR request has reached the platform before the pick, so the
            // pick certainly falls between the request and its reply.
            QVERIFY(m_platform.waitForHeld(1));
            QVERIFY(screen.loadingPaymentMethods());
            screen.selectPaymentMethod("Apple Pay");
            // The old list is still on screen and the pick takes effect in it at once, before it
            // is known whether the new list has the method.
            QCOMPARE(screen.paymentMethodName(), "Apple Pay");
            m_platform.releaseHeld();
        }
        QTRY_COMPARE(m_platform.requestCount(methods), asked + 1);
        QTRY_VERIFY(!screen.loadingPaymentMethods());
        QCOMPARE(screen.paymentMethodNames(), eurMethods);
        QCOMPARE(screen.paymentMethodName(), chosen);
        QVERIFY(screen.paymentMethod().has_value());
        // The id shows that the name is backed by an entry of the new list and not only by
        // leftover text.
        QCOMPARE(screen.paymentMethod()->id, chosenId);
        // The next currency's list, with no pick while it loads, chooses its first again.
        screen.selectCurrency("USD");
        // Apple Pay is offered for USD too, so choosing Card again shows that an earlier pick made
        // during loading is forgotten once its list has landed.
        QTRY_COMPARE(m_platform.requestCount(methods), asked + 2);
        QTRY_VERIFY(!screen.loadingPaymentMethods());
        QCOMPARE(screen.paymentMethodName(), "Card");
    }

    void buyWithAnUnknownProviderGoesToTheStripeEndpoint()
    {
        const QString secret = path(TradePlimEndpoints::getStripeClientSecret());
        m_platform.on("POST", secret, ScriptedReply::json(QJsonObject{{"success", true}, {"client_secret", "pi_x"}}));
        BuyTokenScreenModel screen;
        // A provider other than those with an endpoint of their own in these tests; it stands for
        // any name the platform may add.
        screen.setSelectedPlatform("moonpay");
        screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"moonpay", QJsonArray{QJsonObject{{"fiat_code", "eur"}}}}}},
            {"billing_address", QJsonObject{{"billing_country", "Portugal"}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        QCOMPARE(screen.currency(), "eur"); // as listed: capitals are Stripe's only
        // The token picker and the amount are both offered, so the form can be filled in for a
        // provider the screen has no special case for.
        QVERIFY(screen.showTokenPicker());
        QVERIFY(screen.showAmount());
        screen.amountEdited("12");
        const QVariantMap address{{"city", "Lisbon"}, {"line1", "Rua 1"}, {"district", "Lisboa"}, {"postalCode", "1200"}};
        QCOMPARE(screen.check(address, true), QString());
        QCoro::waitFor(screen.submitOrder(address, true));
        const RecordedRequest sent = m_platform.lastRequest(secret);
        // Shares the endpoint with Stripe but not the fields: the amount goes as typed, and no
        // whole-PLIM amount is worked out.
        QCOMPARE(sent.field("target_amount"), "12");
        QVERIFY(!sent.hasField("plim_amount"));
        QVERIFY(!sent.hasField("paymentMethodId"));
    }

    // A provider order whose connection is reset after the platform read it:
    // one order, and the screen shows the failure.
    void providerOrdersOnAResetConnectionAreSentOnce()
    {
        const QString secret = path(TradePlimEndpoints::getStripeClientSecret());
        m_platform.on("POST", secret, ScriptedReply::json(QJsonObject{{"success", true}, {"client_secret", "pi_x"}}).reset());
        {
            BuyTokenScreenModel screen;
            screen.setSelectedPlatform("moonpay");
            screen.setBuyPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
                {"fiat_currencies", QJsonObject{{"moonpay", QJsonArray{QJsonObject{{"fiat_code", "eur"}}}}}},
                {"billing_address", QJsonObject{{"billing_country", "Portugal"}}}})));
            screen.setDebounceTimer(nullptr);
            screen.init(nullptr);
            screen.amountEdited("12");
            const QVariantMap address{{"city", "Lisbon"}, {"line1", "Rua 1"}, {"district", "Lisboa"}, {"postalCode", "1200"}};
            m_toasts.clear();
            QCoro::waitFor(screen.submitOrder(address, true));
            // Counted once submitOrder has finished, so a resend after the reset would already be
            // included.
            QCOMPARE(m_platform.requestCount(secret), 1);
            // Unlike the swap, an order that lost its reply is shown as an ordinary error, with no
            // unknown state.
            QCOMPARE(m_toasts.last().kind, "error");
            QCOMPARE(m_toasts.last().message, "An error occurred, please try again");
        }
        const QString sell = path(TradePlimEndpoints::sellTokenWithC14());
        // The sell screen reads the wallet first, which the buy part above does not need.
        m_platform.on("GET", path(WalletEndpoints::getWallet()), ScriptedReply::json(walletReply()));
        m_platform.on("POST", sell, ScriptedReply::json(QJsonObject{{"success", true}}).reset());
        SellTokenScreenModel screen;
        screen.setSelectedPlatform("c14");
        screen.setSellPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"c14", QJsonArray{QJsonObject{{"fiat_code", "usd"}}}}}},
            {"supported_tokens", QJsonObject{{"c14", QJsonArray{kUsdc, kPlim}}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        // The token to sell comes from the wallet, so the amount is entered only when that has
        // been read.
        QTRY_VERIFY(!screen.loadingWallet());
        screen.amountEdited("12.5");
        m_toasts.clear();
        QCoro::waitFor(screen.submitSale());
        // The sale has its own endpoint and its own count, and the same rule of one request holds.
        QCOMPARE(m_platform.requestCount(sell), 1);
        QCOMPARE(m_toasts.last().kind, "error");
        QCOMPARE(m_toasts.last().message, "An error occurred, please try again");
    }

    // ---- the sell screen ----

    // Exactly four checks, in order; the amount is the provider's to judge
    // (places, zero, the balance, its limits) and goes as typed, trimmed.
    void sellChecksFourThingsAndSendsTheAmountAsTyped()
    {
        m_platform.on("GET", path(WalletEndpoints::getWallet()), ScriptedReply::json(walletReply()));
        const QString sale = path(TradePlimEndpoints::sellTokenWithC14());
        // The sale is accepted, but its page has an http link, which covers the refusal to open it
        // below.
        m_platform.on("POST", sale, ScriptedReply::json(QJsonObject{{"success", true}, {"link", "http://c14.example/sell/1"}}));
        SellTokenScreenModel screen;
        screen.setSelectedPlatform("c14");
        screen.setSellPlatformsJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"fiat_currencies", QJsonObject{{"c14", QJsonArray{QJsonObject{{"fiat_code", "usd"}}}}}},
            {"supported_tokens", QJsonObject{{"c14", QJsonArray{kUsdc, kPlim}}}}})));
        screen.setDebounceTimer(nullptr);
        screen.init(nullptr);
        QTRY_VERIFY(!screen.loadingWallet());
        // PLIM comes first although supported_tokens lists USDC first, so the order is not that of
        // the provider's list.
        QCOMPARE(screen.tokenSymbols(), QStringList({"PLIM", "USDC"}));
        QCOMPARE(screen.token(), "PLIM");
        QCOMPARE(screen.currency(), "USD");
        // Moves away from the preselected PLIM, so the fields sent below show that the pick is
        // used.
        screen.selectToken("USDC");
        screen.amountEdited("");
        // The same words whatever the token.
        QCOMPARE(screen.check(), "Please enter PLIM amount");
        // In turn: far above the 3 USDC held, a little above the PLIM balance, zero, a point
        // without digits, and more places than either token has. None of them is stopped on the
        // client.
        for (const char *typed : {"1000", "12.50000001", "0", ".", "0.1234567891"}) {
            screen.amountEdited(QString::fromLatin1(typed));
            QCOMPARE(screen.check(), QString());
        }
        screen.amountEdited("1000");
        m_toasts.clear();
        QCoro::waitFor(screen.submitSale());
        QCOMPARE(m_platform.requestCount(sale), 1);
        const RecordedRequest sent = m_platform.lastRequest(sale);
        // Sent in the form it was typed, as 1000, where the swap screen would have sent 1000.0.
        QCOMPARE(sent.field("source_amount"), "1000");
        QCOMPARE(sent.field("source"), "USDC");
        QCOMPARE(sent.field("target"), "USD");
        // The id has to match the symbol picked, as the wallet holds both tokens the provider
        // supports.
        QCOMPARE(sent.field("tokenId"), kUsdc);
        // The sale page goes over https only: this one is not opened.
        QCOMPARE(m_toasts.last().message, "Could not launch http://c14.example/sell/1");
        // The provider is changed on the open screen with a valid amount still in the field, so
        // the only thing left to refuse is the provider. Its name is capitalised for the message.
        screen.setSelectedPlatform("paypal");
        QCOMPARE(screen.check(), "Selling PLIM with Paypal is not enabled at the moment");
    }
};

ONDRIX_TEST_MAIN(TestTrading)
#include "tst_trading.moc"
