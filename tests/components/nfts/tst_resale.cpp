// The resale of collectibles against the local platform: fee arithmetic in
// whole units (unknown rates stay unknown), a fee request for each serial
// and their total, a fee reply of an earlier sale type dropped, the listing
// checks in their order and the listing itself, a private drop's saved
// password sent in the query of the media reads,
// the owners tab paging with a failed page given back, a stale page dropped
// and a refusal asking for a logout only told, "Sell NFT" on one's own rows only, the
// relist-all and event panels, and every view in both layouts without QML
// warnings.

#include "common/notifiers/wallet_state.h"
#include "common/notifiers/user_session.h"
#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/drop_platform.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/resale_routes.h"

#include "common/notifiers/app_state.h"
#include "common/services/api_service.h"
#include "common/utils/utils_preferences.h"
#include "components/nfts/view_drop/tier_widgets/owner_models.h"
#include "components/nfts/view_drop/tier_widgets/resale_fees.h"
#include "components/nfts/view_drop/tier_widgets/resell_sheet_model.h"
#include "components/nfts/view_drop/view_drop_views.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/view_registry.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Counts recorded requests where both method and path match, as each true comparison adds 1. The
// paths carry no query, so a fee read counts the same whatever nft_type it asked for. The log is
// cut by clearRequests(), so a count covers only what came since the last cut.
int resaleRequests(FakePlatform &platform, const QByteArray &method, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : platform.requests())
        n += r.method == method && r.path == path;
    return n;
}

// Returns a copy of the newest request on the path, whatever its method, or nullopt when there was
// none. The loop keeps overwriting its result, so with several posts to one route only the final
// one is looked at.
std::optional<RecordedRequest> lastResaleRequest(FakePlatform &platform, const QString &path)
{
    std::optional<RecordedRequest> last;
    for (const RecordedRequest &r : platform.requests())
        if (r.path == path)
            last = r;
    return last;
}

} // namespace

// One platform, one window and one signed-in user serve all cases. init() puts them back to a
// known state before each case and each data row, so a case may change drops, prices or the
// profile freely. cleanup() then removes what the case left in the window and checks that QML
// stayed quiet.
class TestResale : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built over *m_h, so it is declared after the harness and goes away before it.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    DropPlatform m_drops;
    RouterFixture m_routes;
    ToastRecorder m_toasts;

    // The tier record the drop page hands its panels, as the platform shows it to Nova.
    QJsonObject tier(const QString &tokenId)
    {
        // This wipes the log of earlier requests, so any count taken after a tier() call starts
        // from here. Cases that need the log without this read itself clear it once more
        // afterwards.
        m_platform.clearRequests();
        const QJsonValue reply = await(APIService::getRequest(
            m_platform.origin() + QStringLiteral("/api/v1/nft/nft-by-token-id"), true,
            ApiMap{{QStringLiteral("token_id"), tokenId}}));
        // A reply that is not an object, or has no "nft", ends as an empty object here and not as
        // an error. The case then fails later, on the values it expects.
        return reply.toObject().value("nft").toObject();
    }

    // Opens the sheet and hands back its model. A single listing passes "tokenId/serial", as in
    // "0.0.7101/3"; relisting all passes an empty token with relistAll true, and the sheet then
    // works from the serials in the tier record.
    ResellNFTDropupModel *openSheet(const QJsonObject &nft, const QString &token, bool relistAll)
    {
        auto *model = modelOf<ResellNFTDropupModel>(
            m_sheets->open(ResellNFTDropupModel::widget(Tier::fromJson(nft), token, relistAll), 0.9 * 720));
        return model;
    }

    // Creates a panel on the window's page area, whose child items cleanup() deletes, so the
    // caller does not delete it. The cast gives null when the created object is no visual item.
    QQuickItem *embed(const QString &view, const QVariantMap &properties)
    {
        return qobject_cast<QQuickItem *>(
            ViewRegistry::instance().createView(&m_h->engine(), view, properties, m_sheets->pages()));
    }

    // Adds Gold serials that belong to someone other than Nova, counting up from serial 10 and id
    // 100 to stay clear of the low serials the cases name. Call it before the owners are read,
    // since it only changes the platform's state.
    void addGoldOwners(int count)
    {
        // QJsonObject hands out its array as a value, so the rows are added to a copy, and the
        // insert below is what makes the platform see them.
        QJsonArray minted = m_drops.state().value("minted_nfts").toArray();
        for (int i = 0; i < count; ++i)
            minted.append(QJsonObject{{"id", 100 + i}, {"tier_id", 9101}, {"serial", 10 + i},
                                      {"owner_keyword", "sam-rivers"}, {"can_claim", false}});
        m_drops.state().insert("minted_nfts", minted);
    }

private Q_SLOTS:
    // Runs once before all cases. The view sets are installed before the harness is built. A
    // failed check here makes Qt Test skip every case, so a platform that did not start shows up
    // as one failure and not as many.
    void initTestCase()
    {
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        DropupViews::install();
        ViewDropViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        // The order matters from here on: the platform and routes are reset first, then the drop
        // state is renewed and installed on that platform, and only then does Nova sign in against
        // it.
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        m_drops.reset();
        m_drops.install(m_platform);
        signInAs(DropPlatform::kNova, QStringLiteral("nova-lumen"));
        AppState &state = AppState::instance();
        // The expected texts of the fee cases are worked out from these two rates. Changing 0.0125
        // or 0.071 changes 0.1243, 0.3728, 29.8200 and 0.1563 further down.
        WalletState::instance().setPlimPrice(QJsonValue(0.0125));
        WalletState::instance().setHbarPrice(QJsonValue(0.071));
        WalletState::instance().setPLIMBalance(QJsonValue(qint64(125075000000)));
        // These texts stand in for the platform's constants; the disclaimer is looked up word for
        // word in the sheet by viewsInBothLayouts.
        state.setNFTConstants(CollectibleConstants::fromJson(QJsonObject{{"resellFeesDescription", "Each serial pays a listing fee."},
                                                                    {"resellDisclaimer", "Listing fees are not refunded."},
                                                                    {"relistAllNFTsDescription", "Relist every serial you hold."}}));
        // The account id is what marks owner rows as one's own, so the profile needs it beside the
        // keyword.
        UserSession::instance().setUserProfile(QJsonObject{{"keyword", "nova-lumen"}, {"hedera_account_id", "0.0.4801"}});
        m_sheets->resize(1280);
        // Toasts and QML messages are cleared last, so whatever the setup above caused is not
        // counted against the case.
        m_toasts.clear();
        m_h->clearMessages();
    }
    void cleanup()
    {
        // Sheets close first, then the embedded panels go, then pending frame work runs. The
        // message check comes at the very end, so a warning raised while views are torn down fails
        // the case too.
        m_sheets->closeAll();
        // childItems() returns a list of its own, so deleting the children does not disturb the
        // loop.
        for (QQuickItem *child : m_sheets->pages()->childItems())
            delete child;
        FrameScheduler::flush();
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        // The sheet window was made from the harness and has to be gone before it.
        m_sheets.reset();
        m_h.reset();
    }

    // ---- fees ----

    void feeArithmetic_data()
    {
        QTest::addColumn<QJsonValue>("quote");
        QTest::addColumn<QJsonValue>("hbarPrice");
        QTest::addColumn<QJsonValue>("plimPrice");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("usd");
        QTest::addColumn<QString>("plim");
        // The quote times the HBAR rate gives dollars, and dollars over the PLIM rate give PLIM: 2
        // x 0.25 is 0.5, and 0.5 / 0.01 is 50. The next row has the same quote as text, which must
        // come out the same.
        QTest::newRow("number") << QJsonValue(2) << QJsonValue(0.25) << QJsonValue(0.01) << 1 << "0.5000" << "50.0000";
        QTest::newRow("text") << QJsonValue("2") << QJsonValue(0.25) << QJsonValue(0.01) << 1 << "0.5000" << "50.0000";
        // 0.1 + 0.2 in binary floating point is not 0.3; in units it is.
        QTest::newRow("three copies exact") << QJsonValue("0.1") << QJsonValue(3) << QJsonValue("0.3") << 3
                                            << "0.9000" << "3.0000";
        // 1500 x 0.071 is 106.5 dollars a copy and 213 for two; 213 / 0.0125 is 17040. The row
        // also fixes the comma between thousands.
        QTest::newRow("thousands") << QJsonValue(1500) << QJsonValue(0.071) << QJsonValue(0.0125) << 2
                                   << "213.0000" << "17,040.0000";
        // The dollar figure does not need the PLIM rate, so it stays known while the PLIM one
        // turns unknown. A zero rate must not be divided by, and it counts the same as a missing
        // one.
        QTest::newRow("zero plim price") << QJsonValue(2) << QJsonValue(0.25) << QJsonValue(0) << 1 << "0.5000" << "unknown";
        QTest::newRow("missing plim price") << QJsonValue(2) << QJsonValue(0.25) << QJsonValue() << 1 << "0.5000" << "unknown";
        // Without dollars there is nothing to turn into PLIM, so a missing HBAR rate makes both
        // unknown even though the PLIM rate is there.
        QTest::newRow("missing hbar price") << QJsonValue(2) << QJsonValue() << QJsonValue(0.01) << 1 << "unknown" << "unknown";
        // A rate below zero is treated like a missing one and never yields a negative fee.
        QTest::newRow("negative rate") << QJsonValue(2) << QJsonValue(-0.25) << QJsonValue(0.01) << 1 << "unknown" << "unknown";
    }
    void feeArithmetic()
    {
        QFETCH(QJsonValue, quote);
        QFETCH(QJsonValue, hbarPrice);
        QFETCH(QJsonValue, plimPrice);
        QFETCH(int, copies);
        QFETCH(QString, usd);
        QFETCH(QString, plim);
        const std::optional<Money> cost = ResaleFees::hbarCost(quote);
        QVERIFY(cost);
        // A rate that cannot be used travels on as an optional, and the conversion has to cope
        // with that. Only the quote itself must be readable, which is checked above.
        const std::optional<Money> perHbar = Money::fromJson(hbarPrice, Money::kRateDecimals);
        const std::optional<Money> perPlim = Money::fromJson(plimPrice, Money::kRateDecimals);
        const ResaleFees::Fee fee = ResaleFees::times(ResaleFees::convert(*cost, perHbar, perPlim), copies);
        QCOMPARE(ResaleFees::text(fee.usd), usd);
        // The PLIM figure is taken from the dollars after they were multiplied by the copies, not
        // from one copy's PLIM. Without dollars, nullopt goes in and the text becomes "unknown".
        QCOMPARE(ResaleFees::text(fee.usd ? ResaleFees::plimOfUsd(*fee.usd, perPlim) : std::nullopt), plim);
    }

    void relistAllAsksAFeeForEachSerial()
    {
        // Nova holds Gold #2 and #3, and one more for the table.
        QJsonArray minted = m_drops.state().value("minted_nfts").toArray();
        minted.append(QJsonObject{{"id", 50}, {"tier_id", 9101}, {"serial", 7}, {"owner_keyword", "nova-lumen"}, {"can_claim", false}});
        m_drops.state().insert("minted_nfts", minted);
        const QJsonObject gold = tier(QStringLiteral("0.0.7101"));
        // The platform derives the serials from the minted rows whose owner is the signed-in user,
        // so the row added above must turn up here before the sheet can ask about it.
        QCOMPARE(gold.value("owned_nft_serials").toArray(), (QJsonArray{2, 3, 7}));
        m_platform.clearRequests();
        ResellNFTDropupModel *sheet = openSheet(gold, QString(), true);
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->isLoadingFee());
        QCOMPARE(resaleRequests(m_platform, "GET", ResaleRoutes::kFees), 3);
        // Each request asks for a supply of 1. The total is therefore the sheet's own sum over the
        // serials, not one quote for three.
        for (const RecordedRequest &fees : m_platform.requests(ResaleRoutes::kFees)) {
            QCOMPARE(fees.queryValue("nft_type"), QStringLiteral("FIXED_PRICE"));
            QCOMPARE(fees.queryValue("supply"), QStringLiteral("1"));
        }
        // Money counts whole units with eight decimals, so 175000000 stands for 1.75 HBAR.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sheet->feeHbarOf(i), std::optional<Money>(Money::plim(175000000)));
        const QList<ResaleFeeRow> rows = sheet->feeRows();
        QCOMPARE(rows.size(), 3);
        QStringList tokens;
        for (const ResaleFeeRow &row : rows)
            tokens << row.tokenText;
        QCOMPARE(tokens, (QStringList{"0.0.7101/2", "0.0.7101/3", "0.0.7101/7"}));
        // 1.75 HBAR at 0.071 is 0.12425 dollars a serial; three are 0.37275,
        // which at 0.0125 a PLIM is 29.82 PLIM.
        QCOMPARE(rows.first().usdText, QStringLiteral("0.1243"));
        QCOMPARE(sheet->totalUsdText(), QStringLiteral("$ 0.3728"));
        QCOMPARE(sheet->totalPlimText(), QStringLiteral("~Ᵽ 29.8200"));
        QVERIFY(sheet->balanceSufficient());
        // Relisting all stays at a fixed price.
        QCOMPARE(sheet->saleType(), QStringLiteral("FIXED_PRICE"));
        // selectSaleType() returns the reason for a refusal and an empty text when the choice was
        // taken. In a relist-all sheet even picking the type already set brings a reason.
        QCOMPARE(sheet->selectSaleType(QStringLiteral("AUCTION")), QStringLiteral("Selection disabled"));
        QCOMPARE(sheet->selectSaleType(QStringLiteral("FIXED_PRICE")),
                 QStringLiteral("Fixed Price is the default sale type and unchangeable"));
        QCOMPARE(sheet->saleType(), QStringLiteral("FIXED_PRICE"));
        // Still three requests: a refused choice must not ask for the fees again.
        QCOMPARE(resaleRequests(m_platform, "GET", ResaleRoutes::kFees), 3);
    }

    void feeOfAnEarlierSaleTypeIsDropped()
    {
        // The auction quote is held until the fixed-price one has landed.
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            // Only the auction quote is held back, so the fixed-price reply can overtake it.
            if (r.path == ResaleRoutes::kFees && r.queryValue("nft_type") == QLatin1String("AUCTION"))
                reply.holdOpen = true;
            return reply;
        });
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        QVERIFY(sheet);
        // A sheet for one serial starts as an auction, and that is why the first quote asked for
        // is the one being held.
        QCOMPARE(sheet->saleType(), QStringLiteral("AUCTION"));
        // Waiting for the held request proves that the auction quote is under way before the type
        // changes. Without this the switch could come first and there would be no late reply to
        // drop.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        QVERIFY(sheet->selectSaleType(QStringLiteral("FIXED_PRICE")).isEmpty());
        QTRY_COMPARE(sheet->feeHbarOf(0), std::optional<Money>(Money::plim(175000000)));
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // Give the late reply every chance to land.
        QTRY_COMPARE(resaleRequests(m_platform, "GET", ResaleRoutes::kFees), 2);
        // Lets events already waiting run, so that a wrongly accepted reply would have changed the
        // rows before they are compared.
        QCoreApplication::processEvents();
        QCOMPARE(sheet->feeHbarOf(0), std::optional<Money>(Money::plim(175000000)));
        QCOMPARE(sheet->feeRows().first().saleTypeLabel, QStringLiteral("Fixed price"));
        QVERIFY(!sheet->isLoadingFee());
    }

    void unknownPlimPriceShowsUnknown()
    {
        // The platform's rate says 0 a PLIM.
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == QLatin1String("/api/v1/trade-plim/price"))
                return ScriptedReply::json(QJsonObject{{"plim_price", 0}, {"plim_per_minute", 0.05}, {"hbar_price", 0.071}});
            return reply;
        });
        // init() had stored 0.0125, so the stored rate is set to zero along with the platform's
        // reply. That way no usable rate remains from either side.
        WalletState::instance().setPlimPrice(QJsonValue(0));
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        // The HBAR fee itself needs no rate and must still arrive; only the amounts that depend on
        // PLIM become unknown.
        QTRY_VERIFY(sheet->feeHbarOf(0).has_value());
        QCOMPARE(sheet->totalPlimText(), QStringLiteral("~Ᵽ unknown"));
        QCOMPARE(sheet->feeRows().first().plimText, QStringLiteral("unknown"));
        QCOMPARE(sheet->priceUsd(), QStringLiteral("$ unknown"));
        // An unknown fee is never called more than the balance.
        QVERIFY(sheet->balanceSufficient());
    }

    // ---- listing ----

    void listingChecks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("increase");
        QTest::addColumn<int>("startHours");
        QTest::addColumn<int>("endHours");
        QTest::addColumn<QString>("message");
        // Marks a date that is left unset. listingChecks() compares with the same -1000, so the
        // two must change together.
        const int none = -1000;
        // Everything is missing in this row, and the message is still the one about the price,
        // which shows that the price is checked before the increase and the dates.
        QTest::newRow("empty price first") << "AUCTION" << "" << "" << none << none << "Price cannot be less than 0 or equal to 0";
        QTest::newRow("only a point") << "FIXED_PRICE" << "." << "" << 1 << 2 << "Price cannot be less than 0 or equal to 0";
        QTest::newRow("zero increase") << "AUCTION" << "5" << "0" << 1 << 2
                                       << "Minimum bid increase amount cannot be less than 0 or equal to 0";
        // The same "0" that stops an auction in the row above is passed over for a fixed price, so
        // the next check, the missing start date, speaks instead.
        QTest::newRow("fixed ignores increase") << "FIXED_PRICE" << "5" << "0" << none << 2 << "Please enter start date";
        QTest::newRow("no end") << "FIXED_PRICE" << "5" << "" << 1 << none << "Please enter end date";
        // Start at 13:00 and end at 12:00 on the same day. The row after it has 12:00 for both,
        // which is refused as well but with a message of its own.
        QTest::newRow("start after end") << "FIXED_PRICE" << "5" << "" << 3 << 2 << "Start date cannot be higher than end date";
        QTest::newRow("start equals end") << "AUCTION" << "5" << "1" << 2 << 2 << "End date should be higher than start date";
    }
    void listingChecks()
    {
        QFETCH(QString, type);
        QFETCH(QString, price);
        QFETCH(QString, increase);
        QFETCH(int, startHours);
        QFETCH(int, endHours);
        QFETCH(QString, message);
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        QVERIFY(sheet);
        sheet->selectSaleType(type);
        sheet->setPriceText(price);
        sheet->setBidIncreaseText(increase);
        // Tomorrow at ten keeps the offsets of one to three hours within a single day, from 11:00
        // to 13:00.
        const QDateTime base = QDateTime(QDate::currentDate().addDays(1), QTime(10, 0), Qt::LocalTime);
        if (startHours != -1000)
            sheet->setStartDateTime(base.addSecs(startHours * 3600));
        if (endHours != -1000)
            sheet->setEndDateTime(base.addSecs(endHours * 3600));
        m_platform.clearRequests();
        // Cleared after the fields are filled, so the last toast can only come from the
        // submission.
        m_toasts.clear();
        // submitTask() gives false when nothing was listed. Together with the count of zero posts
        // below, this shows that the checks run before anything is sent.
        QVERIFY(!await(sheet->submitTask(DropupActions::routeOf(m_sheets->content()))));
        QCOMPARE(m_toasts.last().message, message);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
        QCOMPARE(resaleRequests(m_platform, "POST", ResaleRoutes::kSell), 0);
        // The submitting state must be left on a refusal too, or the sheet could not be sent again
        // after the input is corrected.
        QVERIFY(!sheet->isSubmitting());
    }

    void priceFieldFiltersAndWarns()
    {
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        // The letter and the second point must not reach the price, which has to remain a plain
        // decimal number.
        sheet->setPriceText(QStringLiteral("12.5a.3"));
        QCOMPARE(sheet->priceText(), QStringLiteral("12.5"));
        // 12.5 x 0.0125 is 0.15625, which rounds up to the 0.1563 expected below.
        sheet->setPriceText(QStringLiteral("12.5"));
        // 12.5 PLIM at 0.0125 dollars.
        QCOMPARE(sheet->priceUsd(), QStringLiteral("$ 0.1563"));
        QVERIFY(!sheet->priceIsZero());
        sheet->setPriceText(QStringLiteral("."));
        // A lone point counts as a zero price, while an empty field does not, so an untouched
        // field shows no warning. On submission both are refused with the same message, as
        // listingChecks shows.
        QVERIFY(sheet->priceIsZero());
        sheet->setPriceText(QString());
        QVERIFY(!sheet->priceIsZero());
    }

    void sellingOneSerialListsItAndOpensTheDrop()
    {
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        QVERIFY(sheet);
        // The sheet starts as an auction, so the type is chosen before the price; an empty answer
        // means the choice was accepted.
        QVERIFY(sheet->selectSaleType(QStringLiteral("FIXED_PRICE")).isEmpty());
        sheet->setPriceText(QStringLiteral("42.5"));
        const QDateTime start(QDate(2027, 1, 10), QTime(9, 30), Qt::LocalTime);
        sheet->setStartDateTime(start);
        sheet->setEndDateTime(start.addDays(30));
        m_platform.clearRequests();
        QVERIFY(await(sheet->submitTask(DropupActions::routeOf(m_sheets->content()))));
        const auto sent = lastResaleRequest(m_platform, ResaleRoutes::kSell);
        QVERIFY(sent);
        QCOMPARE(sent->field("token_id"), QStringLiteral("0.0.7101/3"));
        QCOMPARE(sent->field("nft_type"), QStringLiteral("FIXED_PRICE"));
        QCOMPARE(sent->field("nft_price"), QStringLiteral("42.5"));
        // Dates are picked in local time but sent in UTC with milliseconds and a closing Z. At one
        // hour ahead of UTC, 09:30 goes out as 08:30:00.000Z. The expected value is converted the
        // same way, so the case holds in any time zone.
        QCOMPARE(sent->field("available_from"), start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000")) + "Z");
        // A fixed price fills nft_price only, and the auction's reserve price goes out as null.
        QVERIFY(sent->field("auction_reserve_price").isNull());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QTRY_COMPARE(m_sheets->openCount(), 0);
        QTRY_VERIFY(m_routes.router()->location().startsWith(QStringLiteral("/ViewDropScreen")));
        QVERIFY2(m_routes.router()->currentLocation().contains(QStringLiteral("dropSlug=harbor-nights")),
                 qPrintable(m_routes.router()->currentLocation()));
        // Looks into the platform's own state, because a success toast and a new page alone would
        // not prove that the serial has an active listing.
        bool listed = false;
        for (const QJsonValue &v : m_drops.state().value("drop_listings").toArray())
            listed = listed || (v.toObject().value("minted_nft") == QJsonValue("0.0.7101/3") && v.toObject().value("active").toBool());
        QVERIFY(listed);
        // The same serial a second time is refused, and the sheet stays with its input.
        sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        sheet->selectSaleType(QStringLiteral("FIXED_PRICE"));
        sheet->setPriceText(QStringLiteral("10"));
        sheet->setStartDateTime(start);
        sheet->setEndDateTime(start.addDays(1));
        QVERIFY(!await(sheet->submitTask(DropupActions::routeOf(m_sheets->content()))));
        QCOMPARE(m_toasts.last().message, QStringLiteral("This collectible is already listed."));
        QCOMPARE(m_sheets->openCount(), 1);
        QCOMPARE(sheet->priceText(), QStringLiteral("10"));
    }

    void aResaleOnAResetConnectionIsSentOnce_data()
    {
        QTest::addColumn<bool>("relistAll");
        QTest::newRow("one serial") << false;
        QTest::newRow("relist all") << true;
    }
    // The platform reads the listing whole and resets the connection: it got
    // one, and the sheet stays open with its input, saying it failed.
    void aResaleOnAResetConnectionIsSentOnce()
    {
        QFETCH(bool, relistAll);
        const QString route = relistAll ? ResaleRoutes::kRelistAll : ResaleRoutes::kSell;
        m_drops.setShape([route](const RecordedRequest &r, ScriptedReply reply) {
            return r.path == route ? std::move(reply).reset() : reply;
        });
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")),
                                                relistAll ? QString() : QStringLiteral("0.0.7101/3"), relistAll);
        // The fee reads should be done before the log is cleared, so that what follows belongs to
        // the submission.
        QTRY_VERIFY(!sheet->isLoadingFee());
        // A relist-all sheet answers even the fixed-price choice with a reason, so the empty
        // answer is only asked for when selling one serial.
        QVERIFY(sheet->selectSaleType(QStringLiteral("FIXED_PRICE")).isEmpty() || relistAll);
        sheet->setPriceText(QStringLiteral("42.5"));
        const QDateTime start = QDateTime::currentDateTime().addDays(1);
        sheet->setStartDateTime(start);
        sheet->setEndDateTime(start.addDays(30));
        m_platform.clearRequests();
        QVERIFY(!await(sheet->submitTask(DropupActions::routeOf(m_sheets->content()))));
        // Exactly one post, because a lost reply does not tell whether the listing was made.
        // Sending it again could list the same serials twice.
        QCOMPARE(m_platform.requestCount(route), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred, please try again"));
        QCOMPARE(m_sheets->openCount(), 1);
        QCOMPARE(sheet->priceText(), QStringLiteral("42.5"));
        m_drops.setShape(nullptr);
    }

    void auctionOfSomeoneElsesSerialIsRefused()
    {
        // Gold #1 belongs to the creator, not to Nova. The type stays at the auction the sheet
        // starts with, which is why a bid increase is filled in.
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/1"), false);
        sheet->setPriceText(QStringLiteral("5"));
        sheet->setBidIncreaseText(QStringLiteral("0.5"));
        const QDateTime start = QDateTime::currentDateTime().addDays(1);
        sheet->setStartDateTime(start);
        sheet->setEndDateTime(start.addDays(2));
        m_platform.clearRequests();
        QVERIFY(!await(sheet->submitTask(DropupActions::routeOf(m_sheets->content()))));
        const auto sent = lastResaleRequest(m_platform, ResaleRoutes::kSell);
        // The typed "5" goes out as "5.0", while "0.5" stays as it is. The fixed price is null
        // here, the reverse of a fixed-price listing.
        QCOMPARE(sent->field("auction_reserve_price"), QStringLiteral("5.0"));
        QCOMPARE(sent->field("auction_minimum_bid_increase"), QStringLiteral("0.5"));
        QVERIFY(sent->field("nft_price").isNull());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("You do not own this collectible."));
    }

    void closedSheetShowsNoLateToast()
    {
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == ResaleRoutes::kSell)
                reply.holdOpen = true;
            return reply;
        });
        ResellNFTDropupModel *sheet = openSheet(tier(QStringLiteral("0.0.7101")), QStringLiteral("0.0.7101/3"), false);
        sheet->selectSaleType(QStringLiteral("FIXED_PRICE"));
        sheet->setPriceText(QStringLiteral("8"));
        const QDateTime start = QDateTime::currentDateTime().addDays(1);
        sheet->setStartDateTime(start);
        sheet->setEndDateTime(start.addDays(2));
        QPointer<ResellNFTDropupModel> watched(sheet);
        // submit() is used in place of submitTask(), since the case has to go on while the request
        // is still open.
        sheet->submit(m_sheets->content());
        // The post must have reached the platform before the sheet closes; otherwise there would
        // be no late reply to ignore.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        m_toasts.clear();
        m_sheets->closeAll();
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(m_toasts.count(), 0);
        // A finished listing normally opens the drop page. A sheet that is gone must not move the
        // user there either.
        QVERIFY(!m_routes.router()->location().startsWith(QStringLiteral("/ViewDropScreen")));
    }

    void accessPasswordTravelsInTheQuery()
    {
        QJsonObject vip = tier(QStringLiteral("0.0.7101"));
        QJsonObject drop = vip.value("drop").toObject();
        QJsonObject entity = drop.value("entity").toObject();
        // The saved password is looked up by the drop's id, so the record gets the id 9001 under
        // which it is stored below. Nested JSON objects are copies, so the changes are put back
        // from the inside out.
        entity.insert("drop_id", 9001);
        drop.insert("entity", entity);
        vip.insert("drop", drop);
        await(Utils::storeDropPrivateAccessPassword(QStringLiteral("9001"), QStringLiteral("door-secret")));
        // The platform withholds a private drop's media without its password.
        QJsonArray drops = m_drops.state().value("drops").toArray();
        for (qsizetype i = 0; i < drops.size(); ++i) {
            QJsonObject d = drops.at(i).toObject();
            d.insert("is_private", true);
            d.insert("access_password", "door-secret");
            drops.replace(i, d);
        }
        m_drops.state().insert("drops", drops);
        // The tier read itself goes to a path that starts with "/api/v1/nft/nft-". Left in the
        // log, it would be counted among the reads below and would have no password.
        m_platform.clearRequests();
        ResellNFTDropupModel *sheet = openSheet(vip, QStringLiteral("0.0.7101/3"), false);
        QTRY_VERIFY(!sheet->isLoadingVisuals() && !sheet->isLoadingSongs() && !sheet->isLoadingUnlockables());
        int reads = 0;
        for (const RecordedRequest &r : m_platform.requests()) {
            if (!r.path.startsWith(QLatin1String("/api/v1/nft/nft-")))
                continue;
            ++reads;
            QCOMPARE(r.queryValue("access_password"), QStringLiteral("door-secret"));
            QCOMPARE(r.queryValue("token_id"), QStringLiteral("0.0.7101"));
            // The password may travel in the query only, so every header of each read is searched
            // for it.
            for (const auto &[name, value] : r.headers)
                QVERIFY2(!value.contains("door-secret"), name.constData());
        }
        // One read each for visuals, songs and unlockables. The count also keeps the loop from
        // passing when it found nothing to check.
        QCOMPARE(reads, 3);
        // The private drop's sections came: the platform took the password.
        QVERIFY(!sheet->visuals().isEmpty());
        QVERIFY(m_toasts.last().title != QLatin1String("Oops"));
        // The password lies in the stored preferences, which outlast the case, so it is emptied
        // for the ones that follow.
        await(Utils::storeDropPrivateAccessPassword(QStringLiteral("9001"), QString()));
    }

    // ---- owners ----

    void ownersPageWithAFailedPage()
    {
        addGoldOwners(20);
        OwnersTabModel owners;
        owners.setNft(Tier::fromJson(tier(QStringLiteral("0.0.7101"))));
        m_platform.clearRequests();
        owners.init(nullptr);
        FrameScheduler::flush();
        // Gold has 3 owners of its own and 20 were added, 23 in all. The first page brings 15 and
        // leaves 8 for the second.
        QTRY_COMPARE(owners.count(), 15);
        const auto first = lastResaleRequest(m_platform, ResaleRoutes::kOwners);
        QCOMPARE(first->field("page_num"), QStringLiteral("1"));
        QCOMPARE(first->field("count"), QStringLiteral("15"));
        QCOMPARE(first->field("max_supply"), QStringLiteral("10"));
        // Page 2 fails once: it is given back, asked for again, and lands.
        bool failOnce = true;
        m_drops.setShape([&failOnce](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == ResaleRoutes::kOwners && r.field("page_num") == QLatin1String("2") && failOnce) {
                failOnce = false;
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Owners are unavailable."}}, 503);
            }
            return reply;
        });
        m_toasts.clear();
        owners.loadMore();
        QTRY_VERIFY(!owners.isLoading());
        // The rows already shown stay when a later page fails, and the toast carries the
        // platform's message.
        QCOMPARE(owners.count(), 15);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Owners are unavailable."));
        owners.loadMore();
        QTRY_COMPARE(owners.count(), 23);
        QVERIFY(owners.pager().atEnd());
        // The count is taken at the end of the list. A further loadMore() must leave it unchanged,
        // so scrolling at the bottom sends nothing.
        const int asked = resaleRequests(m_platform, "POST", ResaleRoutes::kOwners);
        owners.loadMore();
        QCoreApplication::processEvents();
        QCOMPARE(resaleRequests(m_platform, "POST", ResaleRoutes::kOwners), asked);
        QStringList pages;
        for (const RecordedRequest &r : m_platform.requests())
            if (r.path == ResaleRoutes::kOwners)
                pages << r.field("page_num");
        // Page 2 stands here twice and page 3 not at all: the failure gave its number back, so the
        // 8 rows behind it were not skipped.
        QCOMPARE(pages, (QStringList{"1", "2", "2"}));
    }

    void ownersOfAnEarlierTierAreDropped()
    {
        m_drops.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == ResaleRoutes::kOwners && r.field("token_id") == QLatin1String("0.0.7102"))
                reply.holdOpen = true;
            return reply;
        });
        OwnersTabModel owners;
        owners.setNft(Tier::fromJson(tier(QStringLiteral("0.0.7102"))));
        owners.init(nullptr);
        FrameScheduler::flush();
        // The first tier's request must be open before the tier changes, so that its reply is sure
        // to come after the switch.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        owners.setNft(Tier::fromJson(tier(QStringLiteral("0.0.7101"))));
        FrameScheduler::flush();
        QTRY_COMPARE(owners.count(), 3);
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(owners.count(), 3);
        // The count alone could match by chance, so every row is also checked to belong to the new
        // tier.
        for (const NFTOwnerRow &row : owners.owners())
            QVERIFY(row.tokenId.startsWith(QLatin1String("0.0.7101/")));
        // The same record again does not reload.
        const QJsonObject again = tier(QStringLiteral("0.0.7101"));
        owners.setNft(Tier::fromJson(again));
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        // The tier() call just above emptied the log, so zero means that no owners request
        // followed the second setNft(). The record was read afresh, so equality goes by its
        // content and not by the object.
        QCOMPARE(resaleRequests(m_platform, "POST", ResaleRoutes::kOwners), 0);
    }

    // The owners request goes straight on the shared client: a refusal's
    // "logoutUser" is only told, the session stays; a refusal without a map
    // tells its HTTP reason phrase.
    void ownersRefusalNeverEndsTheSession_data()
    {
        QTest::addColumn<ScriptedReply>("refusal");
        QTest::addColumn<QString>("toast");
        QTest::newRow("logoutUser") << ScriptedReply::json(QJsonObject{{"success", false}, {"logoutUser", true},
                                                                        {"message", "Session ended."}}, 403)
                                    << "Session ended.";
        ScriptedReply markup = ScriptedReply::text("<html>bad gateway</html>", 502, "text/html");
        markup.offContract = true;
        QTest::newRow("no map") << markup << "Bad Gateway";
    }
    void ownersRefusalNeverEndsTheSession()
    {
        QFETCH(ScriptedReply, refusal);
        QFETCH(QString, toast);
        int ends = 0;
        // The handler only counts and hands back the one installed before. It refers to a local
        // variable, so the earlier handler is put back at the end of the case.
        std::function<void()> installed = APIService::setSessionEndHandler([&ends] { ++ends; });
        m_drops.setShape([refusal](const RecordedRequest &r, ScriptedReply reply) {
            return r.path == ResaleRoutes::kOwners ? refusal : reply;
        });
        OwnersTabModel owners;
        owners.setNft(Tier::fromJson(tier(QStringLiteral("0.0.7101"))));
        owners.init(nullptr);
        FrameScheduler::flush();
        QTRY_COMPARE(m_toasts.last().message, toast);
        QVERIFY(!owners.isLoading());
        // After a refused first page the tab shows its empty state and does not keep on loading.
        QVERIFY(owners.showEmpty());
        QCOMPARE(ends, 0);
        APIService::setSessionEndHandler(std::move(installed));
    }

    void sellOnOwnRowsOnly_data()
    {
        QTest::addColumn<QJsonValue>("profile");
        QTest::addColumn<QStringList>("mine");
        QTest::newRow("nova") << QJsonValue(QJsonObject{{"hedera_account_id", "0.0.4801"}})
                              << QStringList{"0.0.7101/2", "0.0.7101/3"};
        // Ownership goes by the account id alone: the keyword matches Nova here, yet no row counts
        // as hers.
        QTest::newRow("no account id") << QJsonValue(QJsonObject{{"keyword", "nova-lumen"}}) << QStringList{};
        QTest::newRow("signed out") << QJsonValue() << QStringList{};
    }
    void sellOnOwnRowsOnly()
    {
        QFETCH(QJsonValue, profile);
        QFETCH(QStringList, mine);
        OwnersTabModel owners;
        owners.setNft(Tier::fromJson(tier(QStringLiteral("0.0.7101"))));
        owners.init(nullptr);
        FrameScheduler::flush();
        QTRY_COMPARE(owners.count(), 3);
        // The profile changes after the rows have loaded, so the marks have to follow the current
        // session and not the one at loading time.
        UserSession::instance().setUserProfile(profile);
        QStringList own;
        for (const NFTOwnerRow &row : owners.owners())
            if (row.isMine)
                own << row.tokenId;
        QCOMPARE(own, mine);
    }

    // ---- views ----

    void viewsInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("mobile") << 800;
    }
    void viewsInBothLayouts()
    {
        QFETCH(int, width);
        // The width is set before the views are made, so each is built in the layout under test.
        m_sheets->resize(width);
        const QJsonObject gold = tier(QStringLiteral("0.0.7101"));
        // The relist-all panel needs this flag. Checking it here tells a wrong record apart from a
        // broken panel.
        QVERIFY(gold.value("can_bulk_relist").toBool());

        QQuickItem *tab = embed(OwnersTabModel::view(), {{"nft", QVariant::fromValue(Tier::fromJson(gold))}});
        QVERIFY(tab);
        FrameScheduler::flush();
        QTRY_COMPARE(tab->property("model").value<OwnersTabModel *>()->count(), 3);
        // Gold #1 is the creator's row, #2 Nova's own.
        QQuickItem *rows = testsupport::findItem(tab, QStringLiteral("ownerRows"));
        QQuickItem *creatorRow = nullptr;
        QQuickItem *ownRow = nullptr;
        // itemAt is called by name through the meta-object. If the call fails, the pointers stay
        // null and the check below catches it.
        QMetaObject::invokeMethod(rows, "itemAt", Q_RETURN_ARG(QQuickItem *, creatorRow), Q_ARG(int, 0));
        QMetaObject::invokeMethod(rows, "itemAt", Q_RETURN_ARG(QQuickItem *, ownRow), Q_ARG(int, 1));
        QVERIFY(creatorRow && ownRow);
        // The sell button exists in every row and is only hidden where the serial is someone
        // else's, so it can be found and asked for its visibility in both rows.
        QVERIFY(!testsupport::findItem(creatorRow, QStringLiteral("ownerSellButton"))->isVisible());
        QVERIFY(testsupport::findItem(ownRow, QStringLiteral("ownerSellButton"))->isVisible());

        QQuickItem *relist = embed(RelistAllNFTsModel::view(), {{"nft", QVariant::fromValue(Tier::fromJson(gold))}});
        QVERIFY(relist);
        QVERIFY(testsupport::findItem(relist, QStringLiteral("relistAllDescription"))->isVisible());

        const QJsonObject backstage = tier(QStringLiteral("0.0.7103"));
        QQuickItem *event = embed(NFTEventModel::view(), {{"nft", QVariant::fromValue(Tier::fromJson(backstage))}});
        QVERIFY(event);
        QVERIFY(testsupport::findItem(event, QStringLiteral("viewTicketButton"))->isVisible());
        auto *eventModel = event->property("model").value<NFTEventModel *>();
        // Nova may see the ticket, but the scan address is for the creator, as
        // creatorSharesTheScanAddress shows from the other side.
        QVERIFY(!eventModel->showShareScanUrl());

        QQuickItem *content = m_sheets->open(ResellNFTDropupModel::widget(Tier::fromJson(gold), QString(), true), 0.9 * 720);
        auto *sheet = modelOf<ResellNFTDropupModel>(content);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->feeHbarOf(0).has_value());
        QTRY_VERIFY(testsupport::findItem(content, QStringLiteral("resellBody"))->isVisible());
        QCOMPARE(testsupport::findItem(content, QStringLiteral("resellHeading"))->property("text").toString(),
                 QStringLiteral("Create a listing to resell all your collectibles"));
        QCOMPARE(testsupport::findItem(content, QStringLiteral("resellDisclaimer"))->property("text").toString(),
                 QStringLiteral("Listing fees are not refunded."));
        // Nova holds Gold #2 and #3 here, so there are two rows. The bid increase field stays
        // hidden because relisting all is done at a fixed price.
        QTRY_COMPARE(testsupport::findItem(content, QStringLiteral("resellFeeRows"))->property("count").toInt(), 2);
        QVERIFY(!testsupport::findItem(content, QStringLiteral("resellBidIncreaseField"))->isVisible());
    }

    void creatorSharesTheScanAddress()
    {
        // Takes the place of Nova's sign-in from init(). It has to come before the tier read,
        // since the platform fills the record for whoever is signed in.
        signInAs(DropPlatform::kHarbor, QStringLiteral("the-harbor-lights"));
        const QJsonObject backstage = tier(QStringLiteral("0.0.7103"));
        NFTEventModel event;
        event.setNft(Tier::fromJson(backstage));
        QVERIFY(event.showShareScanUrl());
        QVERIFY(event.showViewTicket());
        QCOMPARE(event.scanUrl(), m_platform.origin()
                                      + QStringLiteral("/ScanNFTTicketScreen?signature=harbor-backstage-door-7f3a&tokenId=0.0.7103"));
        QQuickItem *content = nullptr;
        event.shareScanUrl(m_sheets->pages());
        // The sheet opens some time after the call, so the content is fetched anew at each try,
        // and the assignment keeps the pointer for the check below.
        QTRY_VERIFY((content = m_sheets->content()));
        QCOMPARE(content->property("url").toString(), event.scanUrl());
    }

    void relistAllButtonIgnoresASecondTap()
    {
        const QJsonObject gold = tier(QStringLiteral("0.0.7101"));
        RelistAllNFTsModel relist;
        relist.setNft(Tier::fromJson(gold));
        relist.relistAll(m_sheets->pages());
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QVERIFY(relist.sheetOpen());
        relist.relistAll(m_sheets->pages());
        // Runs pending frame work first, so a second sheet waiting to open would be counted.
        FrameScheduler::flush();
        QCOMPARE(m_sheets->openCount(), 1);
        m_sheets->closeAll();
        // Closing the sheet must clear the flag, or the button would ignore taps from then on.
        QTRY_VERIFY(!relist.sheetOpen());
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for it is included
// below, after the class it needs to see in full.
ONDRIX_TEST_MAIN(TestResale)
#include "tst_resale.moc"
