// The market parts of the drop pages against the local platform: PLIM
// amounts in whole units, the bid sheet (minimum, replies that say they
// failed, the bid sent once more after the top-up), paging with a failed load-more,
// delisting, the bid history, the details tab, links and collectible media,
// and every market view in both layouts without QML warnings.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/client_replies.h"
#include "support/collectible_market_platform.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"

#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "components/nfts/view_drop/auction_item_models.h"
#include "components/nfts/view_drop/collectible_songs_model.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/nfts/view_drop/collectible_market_views.h"
#include "components/nfts/view_drop/view_drop_views.h"
#include "components/nfts/view_drop/details_tab_models.h"
#include "components/nfts/view_drop/listing_item_model.h"
#include "components/nfts/view_drop/market_paged_tab_model.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/music/song_item_model.h"
#include "components/shared/nfts/nft_listing_card_model.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/view_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

#include <limits>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// These paths are compared for equality with RecordedRequest::path, which comes without the query
// string: the paging tests match on kAuctions and read the page number apart, through
// queryValue("page").
const QString kBids = QStringLiteral("/api/v1/bids");
const QString kAuctions = QStringLiteral("/api/v1/auctions");
const QString kDelist = QStringLiteral("/api/v1/nft/delist-nft");
const QString kListingsPage = QStringLiteral("/api/v1/listings");

// An Undefined winnerAmount means that nobody has bid yet and gives winner_bid null. Wrapping
// Undefined would leave an empty winner object instead, because QJsonObject drops a key whose
// value is Undefined.
QJsonObject marketTestAuction(const QJsonValue &reserve, const QJsonValue &winnerAmount)
{
    QJsonObject auction{{"id", 8101}, {"token_id", "0.0.7101/1"}, {"reserve_price", reserve}};
    auction.insert("winner_bid", winnerAmount.isUndefined() ? QJsonValue() : QJsonValue(QJsonObject{{"amount_value", winnerAmount}}));
    return auction;
}

// Replaces the tier's whole auction object, so of the auction terms just these two keys are left.
// The tier's reserve of 0.1 differs on purpose from most reserves in the auction rows: the hint of
// 1.00 for an auction reserve of 1 shows that the bid minimum reads the auction's reserve and not
// the tier's.
QJsonObject marketTestTier(const QJsonValue &increase)
{
    QJsonObject tier = CollectibleMarketPlatform::auctionTier();
    tier.insert("auction", QJsonObject{{"reserve_price", 0.1}, {"minimum_bid_increase", increase}});
    return tier;
}

// Counts by method as well as by path, so that a GET to the same address is not taken for a sent
// bid or a delisting.
int marketRequestCount(FakePlatform &platform, const QByteArray &method, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : platform.requests())
        n += r.method == method && r.path == path;
    return n;
}

} // namespace

// The fixture for the market tests. The QML engine, the window and the local platform live for the
// whole run, while init() puts session, wallet, routes, toasts and platform data back before each
// test and each data row. Model tests build a model on the stack and drive it directly; sheet and
// view tests go through m_sheets, so that cleanup() can close and delete what they opened.
class TestCollectibleMarket : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built on *m_h, so it is declared after it: members are destroyed in reverse order, and the
    // window has to go before the engine it uses.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    CollectibleMarketPlatform m_market;
    RouterFixture m_routes;
    ToastRecorder m_toasts;

    // Session and wallet have to name the same user. The account id is looked up in the platform's
    // profiles by the subject's keyword, so m_market must be reset before this is called, as
    // init() does.
    void signIn(const QByteArray &subject)
    {
        signInAs(subject, CollectibleMarketPlatform::keywordOf(subject));
        const QJsonObject profile =
            m_market.market().value("profiles").toObject().value(CollectibleMarketPlatform::keywordOf(subject)).toObject();
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", profile.value("hedera_account_id")}});
    }

    // Returns the platform's auction as a viewer with no news of any bid would hold it: winner_bid
    // is set to null whatever the platform knows. A sheet opened with it takes the reserve as its
    // minimum, and a test that needs a winning bid inserts one. An unknown id gives an empty
    // object.
    QJsonObject auction(qint64 id)
    {
        for (const QJsonValue &a : m_market.market().value("auctions").toArray())
            if (a.toObject().value("id").toInteger() == id) {
                QJsonObject view = a.toObject();
                view.insert("winner_bid", QJsonValue());
                return view;
            }
        return {};
    }
    // Turns a stored listing into the shape the models read. The stored row names its seller by
    // keyword; take() removes that key, and a creator object with profile and account id is built
    // from the seller's profile. A listing without a seller gets creator null, which the "no
    // seller" row of delist_data() needs. An unknown id gives an empty object.
    QJsonObject listing(qint64 id)
    {
        const QJsonObject market = m_market.market();
        for (const QJsonValue &l : market.value("listings").toArray())
            if (l.toObject().value("id").toInteger() == id) {
                QJsonObject view = l.toObject();
                const QString seller = view.take("seller").toString();
                const QJsonObject profile = market.value("profiles").toObject().value(seller).toObject();
                view.insert("creator", seller.isEmpty() ? QJsonValue()
                                                        : QJsonValue(QJsonObject{{"profile", QJsonObject{{"name", profile.value("name")}, {"keyword", seller}}},
                                                                                 {"hedera_account_id", profile.value("hedera_account_id")}}));
                return view;
            }
        return {};
    }

    // Opens the sheet through SheetWindow, so that openCount() and cleanup() know of it. The
    // sheet's minimum comes from the auction and tier handed in here, not from the platform, so a
    // test can make the two disagree.
    PlaceBidDropupModel *openBidSheet(const QJsonObject &auction, const QJsonObject &tier)
    {
        return modelOf<PlaceBidDropupModel>(m_sheets->open(
            DropupWidget::named(PlaceBidDropupModel::view(), {{"auction", QVariant::fromValue(Auction::fromJson(auction))}, {"nft", QVariant::fromValue(Tier::fromJson(tier))}}),
            0.9 * 720));
    }

    // Creates a registered view among the pages() items, whose children cleanup() deletes, so
    // callers do not free the result. A view that could not be made, or that is no QQuickItem,
    // comes back as null; callers check for that.
    QQuickItem *embed(const QString &view, const QVariantMap &properties)
    {
        QObject *made = ViewRegistry::instance().createView(&m_h->engine(), view, properties, m_sheets->pages());
        return qobject_cast<QQuickItem *>(made);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        // The platform starts and the views are registered before the engine is built. The harness
        // comes before SheetWindow, which takes it by reference, and the wait for exposure makes
        // sure that the window can be drawn and typed into before the first test.
        QVERIFY(startPlatform(m_platform));
        DropupViews::install();
        // The drop pages bring the top-up sheet a short balance opens.
        ViewDropViews::install();
        CollectibleMarketViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    // The order matters. The platform and routes are reset first, then the market data is restored
    // and its routes installed, and then signIn() reads a profile out of that data. Toasts and QML
    // messages are cleared last, so that nothing the set-up itself caused is counted against the
    // test.
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        m_market.reset();
        m_market.install(m_platform);
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", true}});
        // One PLIM costs 0.25 dollars unless a test sets another price. The item test relies on
        // it: 0.10 PLIM gives 0.025, shown as $ 0.03.
        WalletState::instance().setPlimPrice(QJsonValue(0.25));
        signIn(CollectibleMarketPlatform::kNova);
        m_sheets->resize(1280);
        m_toasts.clear();
        m_h->clearMessages();
    }
    // Qt Test runs this after a failed test too, so sheets and views left by an early return do
    // not reach the next one. Sheets close first, then the embedded views go.
    void cleanup()
    {
        m_sheets->closeAll();
        // childItems() returns its list by value, so deleting a child while walking it does not
        // disturb the loop.
        for (QQuickItem *child : m_sheets->pages()->childItems())
            delete child;
        // Checked after the teardown, so that a binding that complains while its view is being
        // closed or deleted fails the test as well. This is the check the view tests rely on for
        // their warnings.
        CHECK_NO_MESSAGES(*m_h);
    }
    // Frees the window before the engine, while the application object still exists, instead of
    // leaving both to the destructor.
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // ---- money in whole units ----

    void minimumBid_data()
    {
        QTest::addColumn<QJsonValue>("reserve");
        QTest::addColumn<QJsonValue>("winner");
        QTest::addColumn<QJsonValue>("increase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("hint");
        // marketTestAuction() turns this into winner_bid null, an auction without bids.
        const QJsonValue none(QJsonValue::Undefined);
        // In doubles 0.1 + 0.2 is 0.30000000000000004, which would refuse a bid of 0.3. In units
        // of 10^-8 PLIM it is 10,000,000 + 20,000,000 = 30,000,000, exactly what 0.3 reads as.
        QTest::newRow("0.1 + 0.2 accepts 0.3") << QJsonValue(0.05) << QJsonValue(0.1) << QJsonValue(0.2) << "0.3" << true << "";
        QTest::newRow("0.1 + 0.2 as texts") << QJsonValue(0.05) << QJsonValue("0.1") << QJsonValue("0.2") << "0.30" << true << "";
        // 29,999,999 units against 30,000,000: one unit short is enough to refuse.
        QTest::newRow("just below 0.3") << QJsonValue(0.05) << QJsonValue(0.1) << QJsonValue(0.2) << "0.29999999" << false
                                        << "Bid amount cannot be less than Ᵽ 0.30";
        // Without a winning bid the reserve alone is the minimum. If the step of 1 were added
        // here, 10 would be refused in favour of 11.
        QTest::newRow("reserve equal") << QJsonValue(10) << none << QJsonValue(1) << "10" << true << "";
        // Higher than the winning bid but less than a full step above it: 10 + 1 = 11 is the least
        // that counts.
        QTest::newRow("winner 10 + 1 refuses 10.5") << QJsonValue(5) << QJsonValue(10) << QJsonValue(1) << "10.5" << false
                                                    << "Bid amount cannot be less than Ᵽ 11.00";
        QTest::newRow("winner 10 + 1 accepts 11") << QJsonValue(5) << QJsonValue(10) << QJsonValue(1) << "11" << true << "";
        QTest::newRow("12.5 + 0.5 is 13") << QJsonValue(5) << QJsonValue(12.5) << QJsonValue(0.5) << "13" << true << "";
        // The second point and what follows it are dropped while typing, which leaves 12.5, equal
        // to the reserve. The test also reads the field's text back for this row.
        QTest::newRow("typed 12.5.3 keeps 12.5") << QJsonValue(12.5) << none << QJsonValue(1) << "12.5.3" << true << "";
        // A point without digits counts as an amount of 0 and not as a missing one, so the hint
        // about the minimum appears.
        QTest::newRow("a lone point is 0") << QJsonValue(1) << none << QJsonValue(1) << "." << false
                                           << "Bid amount cannot be less than Ᵽ 1.00";
        QTest::newRow("thousands") << QJsonValue(1234.5) << none << QJsonValue(1) << "1234" << false
                                   << "Bid amount cannot be less than Ᵽ 1,234.50";
    }
    void minimumBid()
    {
        QFETCH(QJsonValue, reserve);
        QFETCH(QJsonValue, winner);
        QFETCH(QJsonValue, increase);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, hint);
        // The model works without a sheet or a view here. Auction, tier and text are set as the
        // sheet would set them, and the results are read from its properties.
        PlaceBidDropupModel model;
        model.setAuction(Auction::fromJson(marketTestAuction(reserve, winner)));
        model.setNft(Tier::fromJson(marketTestTier(increase)));
        model.setAmountText(typed);
        // The minimum is optional because it can overflow, as minimumBidAtTheLimit shows, so it is
        // checked before the next line dereferences it.
        QVERIFY(model.minimumUnits().has_value());
        // The comparison is made in whole units. The hint has to agree with it: each accepted row
        // expects an empty one.
        QCOMPARE(model.enteredUnits() >= *model.minimumUnits(), accepted);
        QCOMPARE(model.minimumHint(), hint);
        if (typed == "12.5.3")
            QCOMPARE(model.amountText(), QStringLiteral("12.5"));
    }

    // The winning bid plus the step past the 128-bit limit has no minimum
    // instead of a wrapped, negative one; past 64 bits it has one.
    void minimumBidAtTheLimit_data()
    {
        QTest::addColumn<QJsonValue>("winner");
        QTest::addColumn<QJsonValue>("increase");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<Int128>("minimum");
        // The largest Int128 is 2^127 - 1, or 1701411834604692317316873037158.84105727 PLIM at
        // eight decimals. The winner is one unit below it and the step is one unit, so the sum
        // lands exactly on the limit. The amounts are sent as texts because a double holds only
        // about 16 digits.
        QTest::newRow("reaches the limit") << QJsonValue("1701411834604692317316873037158.84105726")
                                           << QJsonValue("0.00000001") << true << Int128::max();
        // The winner is already the largest value, so one more unit does not fit. The zero at the
        // end of this row is a filler: the test does not compare the minimum when fits is false.
        QTest::newRow("one unit past it") << QJsonValue("1701411834604692317316873037158.84105727")
                                          << QJsonValue("0.00000001") << false << Int128(0);
        // Each side is 5 * 10^18 units and still fits 64 bits; the sum, 10^19, is above the 64-bit
        // limit of about 9.22 * 10^18.
        QTest::newRow("past 64 bits") << QJsonValue("50000000000") << QJsonValue("50000000000") << true
                                      << *Int128::pow10(19);
        // Both sides are 10^38 units and fit by themselves, but 2 * 10^38 is above the limit of
        // about 1.7 * 10^38. The overflow has to be found in the addition, not while reading the
        // amounts.
        QTest::newRow("large step") << QJsonValue("1000000000000000000000000000000")
                                    << QJsonValue("1000000000000000000000000000000") << false << Int128(0);
        // The winner is the smallest Int128, and a step of minus one unit would wrap round to a
        // large positive minimum.
        QTest::newRow("negative step near the bottom")
            << QJsonValue("-1701411834604692317316873037158.84105728") << QJsonValue("-0.00000001") << false << Int128(0);
    }
    void minimumBidAtTheLimit()
    {
        QFETCH(QJsonValue, winner);
        QFETCH(QJsonValue, increase);
        QFETCH(bool, fits);
        QFETCH(Int128, minimum);
        const std::optional<Int128> read =
            CollectibleMarket::minimumBidUnits(Auction::fromJson(marketTestAuction(QJsonValue(1), winner)), Tier::fromJson(marketTestTier(increase)));
        QCOMPARE(read.has_value(), fits);
        if (fits)
            QCOMPARE(*read, minimum);
    }

    void amounts_data()
    {
        QTest::addColumn<QJsonValue>("plim");
        QTest::addColumn<QJsonValue>("rate");
        QTest::addColumn<QString>("plimText");
        QTest::addColumn<QString>("usdText");
        QTest::addColumn<QString>("field");
        // 1234.5 * 0.25 = 308.625, and the half cent rounds up to 308.63. The last column is the
        // text for an input field: no thousands separators, trailing zeros cut, but at least one
        // decimal kept.
        QTest::newRow("rate known") << QJsonValue(1234.5) << QJsonValue(0.25) << "1,234.50" << "308.63" << "1234.5";
        // Missing, null and zero rates all mean that the price is not known. The dollar text is
        // then left out, rather than showing a value of 0.00.
        QTest::newRow("rate missing") << QJsonValue(10) << QJsonValue(QJsonValue::Undefined) << "10.00" << "" << "10.0";
        QTest::newRow("rate null") << QJsonValue(10) << QJsonValue() << "10.00" << "" << "10.0";
        QTest::newRow("rate zero") << QJsonValue(10) << QJsonValue(0) << "10.00" << "" << "10.0";
        QTest::newRow("rate text") << QJsonValue("0.3") << QJsonValue("0.1") << "0.30" << "0.03" << "0.3";
        // One unit, the smallest amount there is. The display text rounds it away to 0.00, while
        // the field text keeps all eight decimals, so that an amount put into a field stays the
        // same amount.
        QTest::newRow("tiny") << QJsonValue(0.00000001) << QJsonValue(2) << "0.00" << "0.00" << "0.00000001";
        // The dollar value is past 64 bits in units of 10^-16 dollars.
        QTest::newRow("1e8 PLIM at $1000") << QJsonValue(100000000) << QJsonValue(1000) << "100,000,000.00"
                                           << "100,000,000,000.00" << "100000000.0";
        // The amount is 2^63 - 1 units, the most 64 bits hold, and the rate lifts the dollars to
        // that same figure in whole dollars. Both have to come out digit for digit, which doubles
        // could not do.
        QTest::newRow("dollars past 64 bits") << QJsonValue("92233720368.54775807") << QJsonValue(100000000)
                                              << "92,233,720,368.55" << "9,223,372,036,854,775,807.00"
                                              << "92233720368.54775807";
        // The amount itself fits and is shown, but its value is about 1.7 * 10^38 dollars, and in
        // cents that is a hundred times too large for 128 bits. No dollar text is given instead of
        // a wrapped one.
        QTest::newRow("dollars beyond 128 bits") << QJsonValue("1701411834604692317316873037158.84105727")
                                                 << QJsonValue(100000000) << "1,701,411,834,604,692,317,316,873,037,158.84"
                                                 << "" << "1701411834604692317316873037158.84105727";
        // 100,000,000 * 0.0000123449 = 1,234.49. A rate cut to eight decimals, 0.00001234, would
        // give 1,234.00, so the rate needs more places than an amount does.
        QTest::newRow("rate to ten places") << QJsonValue(100000000) << QJsonValue("0.0000123449")
                                            << "100,000,000.00" << "1,234.49" << "100000000.0";
    }
    void amounts()
    {
        QFETCH(QJsonValue, plim);
        QFETCH(QJsonValue, rate);
        QFETCH(QString, plimText);
        QFETCH(QString, usdText);
        QFETCH(QString, field);
        const std::optional<Int128> units = CollectibleMarket::unitsFromPlim(plim);
        QVERIFY(units);
        QCOMPARE(CollectibleMarket::plimText(*units), plimText);
        // usdText() gives no value when the rate is unknown or the result does not fit. value_or()
        // turns that into an empty text, which is how the rows write it.
        QCOMPARE(CollectibleMarket::usdText(*units, Money::fromJson(rate, Money::kRateDecimals)).value_or(QString()), usdText);
        QCOMPARE(CollectibleMarket::plimFieldText(*units), field);
    }

    // A tier shows its terms with dollars only while the rate is known.
    void pricesFollowTheRate()
    {
        // The rate is taken away before the models are made. They are not set again when it
        // arrives further down, so the dollar texts there show that they follow WalletState by
        // themselves.
        WalletState::instance().setPlimPrice(QJsonValue());
        AuctionPriceModel price;
        price.setNft(Tier::fromJson(marketTestTier(0.2)));
        QCOMPARE(price.reservePlim(), QStringLiteral("Ᵽ 0.10"));
        QCOMPARE(price.reserveUsd(), QString());
        BidItemModel bid;
        // A bid's amount is sent in whole units, unlike the reserve and the step, which are in
        // PLIM: 150000000 units are 1.50 PLIM.
        bid.setBid(Bid::fromJson(QJsonObject{{"amount", 150000000}, {"timestamp", "1704450030.25"}}));
        QCOMPARE(bid.amountPlim(), QStringLiteral("Ᵽ 1.50"));
        QCOMPARE(bid.amountUsd(), QString());
        // At 2 dollars, the step of 0.2 PLIM becomes $ 0.40 and the bid of 1.5 PLIM becomes $
        // 3.00.
        WalletState::instance().setPlimPrice(QJsonValue(2));
        QCOMPARE(price.increaseUsd(), QStringLiteral("$ 0.40"));
        QCOMPARE(bid.amountUsd(), QStringLiteral("$ 3.00"));
        // The timestamp 1704450030.25 is 10:20:30 UTC on 5 January 2024, with the fraction not
        // shown. The expected text is converted to local time here as well, so the test holds in
        // whatever time zone it runs.
        const QString local = QLocale(QLocale::English).toString(
            QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30), QTimeZone::utc()).toLocalTime(), "MMM dd yyyy HH:mm:ss");
        QCOMPARE(bid.time(), local);
    }

    // ---- the bid against the platform ----

    void bidAtTheExactMinimumIsTaken()
    {
        signIn(CollectibleMarketPlatform::kSam); // 0.3 PLIM exactly
        QJsonObject live = auction(8101);
        // auction() took the winning bid out, so it is put back: 0.1 plus the tier's step of 0.2
        // makes 0.3 the minimum on the sheet, the same as on the platform.
        live.insert("winner_bid", QJsonObject{{"amount_value", 0.1}});
        PlaceBidDropupModel *model = openBidSheet(live, CollectibleMarketPlatform::auctionTier());
        QVERIFY(model);
        model->setAmountText("0.3");
        QVERIFY(QCoro::waitFor(model->placeBid()));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Bid sent! Your bid will show up after Hedera network verifies it."));
        // The sheet closes with an animation, so it can still be open for a moment after
        // placeBid() has returned.
        QTRY_COMPARE(m_sheets->openCount(), 0);
        const QList<RecordedRequest> requests = m_platform.requests();
        const auto post = std::find_if(requests.begin(), requests.end(), [](const RecordedRequest &r) { return r.method == "POST" && r.path == kBids; });
        QVERIFY(post != requests.end());
        // The amount goes out as PLIM text and not in units; the platform turns it into the
        // 30000000 units checked below.
        QCOMPARE(post->field("amount"), QStringLiteral("0.3"));
        QCOMPARE(post->field("auction"), QStringLiteral("8101"));
        QCOMPARE(post->field("is_mobile_app"), QStringLiteral("true"));
        QVERIFY(post->header("authorization").startsWith("Bearer "));
        const QJsonArray bids = m_market.market().value("bids").toArray();
        QCOMPARE(bids.last().toObject().value("amount").toInteger(), 30000000);
        QCOMPARE(bids.last().toObject().value("bidder").toString(), QStringLiteral("sam-rivers"));
    }

    // A minimum read before another bid arrived: the platform refuses, the sheet stays.
    void bidUnderThePlatformsMinimumIsRefused()
    {
        // auction() leaves out the winning bid the platform knows of, which makes the sheet's own
        // check pass, so that the bid really reaches the platform.
        PlaceBidDropupModel *model = openBidSheet(auction(8101), CollectibleMarketPlatform::auctionTier());
        QVERIFY(model);
        model->setAmountText("0.2"); // the sheet's minimum is the reserve, 0.1; the platform's 0.3
        QVERIFY(!QCoro::waitFor(model->placeBid()));
        QCOMPARE(m_toasts.last().kind, QStringLiteral("error"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Bid amount cannot be less than 0.30 PLIM"));
        // The sheet stays and the busy flag is down again, so that the user can correct the amount
        // and press once more.
        QCOMPARE(m_sheets->openCount(), 1);
        QVERIFY(!model->isPlacingBid());
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Blanks alone count as no amount. This row and the next are told apart by message: an
        // amount that was typed but is too low names the minimum instead.
        QTest::newRow("empty") << "  " << "Please enter bid amount";
        QTest::newRow("below") << "0.05" << "Bid amount cannot be less than 0.10 PLIM";
    }
    void checksBeforeSending()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PlaceBidDropupModel *model = openBidSheet(auction(8101), CollectibleMarketPlatform::auctionTier());
        model->setAmountText(typed);
        QVERIFY(!QCoro::waitFor(model->placeBid()));
        // A check made on the sheet shows an "info" toast titled "Error", while a refusal by the
        // platform shows an "error" toast titled "Oops". Together with the request count of zero,
        // this proves that the amount was stopped before it was sent.
        QCOMPARE(m_toasts.last().kind, QStringLiteral("info"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts.last().message, message);
        QCOMPARE(marketRequestCount(m_platform, "POST", kBids), 0);
    }

    void replyVerdict_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        const QString fallback = QStringLiteral("An error occurred, please try again");
        // A 2xx status alone does not settle it: a body with success false turns the reply into a
        // refusal, and its message is what the user sees.
        QTest::newRow("2xx success false") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Auction paused"}}) << false
                                           << "Auction paused";
        // Any other 2xx is a sent bid: its body is not read.
        QTest::newRow("2xx empty body") << ScriptedReply::text("", 200) << true << "";
        QTest::newRow("201 no body") << ScriptedReply::text("", 201) << true << "";
        QTest::newRow("204 no body") << ScriptedReply::text("", 204) << true << "";
        QTest::newRow("2xx markup") << ScriptedReply::text("<html><body>Gateway</body></html>", 200, "text/html") << true << "";
        QTest::newRow("2xx list") << ScriptedReply::json(QJsonArray{1}) << true << "";
        QTest::newRow("2xx message alone") << ScriptedReply::json(QJsonObject{{"message", "Queued"}}, 202) << true << "";
        // An error status is a refusal without a success key in the body, and the body's message
        // is still shown.
        QTest::newRow("error status") << ScriptedReply::json(QJsonObject{{"message", "Not allowed"}}, 403) << false << "Not allowed";
        QTest::newRow("2xx map without success") << ScriptedReply::json(QJsonObject{{"id", 5}}, 201) << true << "";
        QTest::newRow("2xx success true") << ScriptedReply::json(QJsonObject{{"success", true}}) << true << "";
        // Read whole, then the connection reset: one bid reached the platform, and the sheet says it failed.
        QTest::newRow("connection reset") << ScriptedReply::json(QJsonObject{{"success", true}}).reset() << false << fallback;
    }
    void replyVerdict()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        // Takes the place of the market's own bid route, so the reply is the row's and does not
        // depend on auction, bids or balance.
        m_platform.on("POST", kBids, reply);
        PlaceBidDropupModel *model = openBidSheet(auction(8102), CollectibleMarketPlatform::auctionTier());
        // Has to be at or above the minimum of auction 8102. A lower amount would be stopped on
        // the sheet, and the request count below would be 0.
        model->setAmountText("10");
        QCOMPARE(QCoro::waitFor(model->placeBid()), taken);
        // One request in every row, the reset connection included: the platform may have taken the
        // bid already, and sending it again by itself could place it twice.
        QCOMPARE(m_platform.requestCount(kBids), 1);
        QCOMPARE(m_toasts.last().title, taken ? QStringLiteral("Success") : QStringLiteral("Oops"));
        if (!taken) {
            QCOMPARE(m_toasts.last().message, message);
            QCOMPARE(m_sheets->openCount(), 1);
        } else {
            QTRY_COMPARE(m_sheets->openCount(), 0);
        }
    }

    // After the top-up sheet the balance is read again and the bid goes once
    // more at once: two bids in all, never a third.
    void theBidIsSentOnceMoreAfterTheTopUp_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::newRow("PLIM bought") << true;
        QTest::newRow("closed without buying") << false;
    }
    void theBidIsSentOnceMoreAfterTheTopUp()
    {
        QFETCH(bool, bought);
        PlaceBidDropupModel *model = openBidSheet(auction(8104), CollectibleMarketPlatform::auctionTier());
        QVERIFY(model);
        // Nova holds 50 PLIM, so this bid is 950 short, the figure the top-up sheet has to name
        // and to offer as its default amount.
        model->setAmountText("1000");
        QSignalSpy refreshed(model, &PlaceBidDropupModel::balanceRefreshStarted);
        bool done = false;
        // placeBid() does not finish until the top-up sheet is closed, so waiting for it here
        // would block the test. The coroutine starts at once and goes on after its Task is
        // dropped. Model and flag are passed as parameters because a capture would die with the
        // temporary lambda, while parameters are kept in the coroutine's frame. The flag refers to
        // the local above.
        [](PlaceBidDropupModel *m, bool &flag) -> QCoro::Task<void> {
            co_await m->placeBid();
            flag = true;
        }(model, done);
        // The bid sheet stays open below, so the top-up is the second sheet.
        QQuickItem *topUp = m_sheets->waitForSheets(2);
        QVERIFY(topUp);
        QCOMPARE(topUp->property("title").toString(), QStringLiteral("Top up PLIM"));
        QCOMPARE(topUp->property("subtitle").toString(), QStringLiteral("Please top up 950.0000 PLIM to continue"));
        QCOMPARE(topUp->property("defaultPLIMToBuy").toDouble(), 950.0);
        QVERIFY(model->isPlacingBid());
        // The shortage is found by the platform: the first bid has been sent and refused by the
        // time the top-up opens.
        QCOMPARE(marketRequestCount(m_platform, "POST", kBids), 1);
        // A press while the top-up is open sends nothing.
        QVERIFY(!QCoro::waitFor(model->placeBid()));
        QCOMPARE(marketRequestCount(m_platform, "POST", kBids), 1);
        if (bought)
            m_market.setBalance("nova-lumen", 2000 * 100000000LL);
        // From here on the toasts belong to the second bid, so a message about the first cannot
        // satisfy the checks below.
        m_toasts.clear();
        // Both rows close the top-up in the same way. What sends the bid again is the closing;
        // whether PLIM was bought shows only in the balance set above.
        SheetPresenter::instance().pop();
        QTRY_VERIFY(done);
        QCOMPARE(refreshed.count(), 1);
        // The balance and wallet reads are checked with at least one and by waiting, since other
        // parts may ask for them too. The number of bids has to be exact.
        QTRY_VERIFY(marketRequestCount(m_platform, "GET", "/api/v1/wallet/plim-balance") >= 1);
        QTRY_VERIFY(marketRequestCount(m_platform, "GET", "/api/v1/wallet/wallet") >= 1);
        QTRY_COMPARE(marketRequestCount(m_platform, "POST", kBids), 2);
        // The same amount both times.
        QStringList amounts;
        for (const RecordedRequest &r : m_platform.requests(kBids))
            amounts << r.field("amount");
        QCOMPARE(amounts.size(), 2);
        QCOMPARE(amounts.first(), amounts.last());
        if (bought) {
            QTRY_COMPARE(m_sheets->openCount(), 0);
            QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        } else {
            // Still short: told, no second top-up, the sheet stays.
            QTRY_VERIFY(m_toasts.count() > 0);
            QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
            QCOMPARE(m_sheets->openCount(), 1);
            QVERIFY(!model->isPlacingBid());
        }
        // Repeated at the end for both rows: no second top-up on top of the bid sheet, and still
        // two bids after everything has settled.
        QVERIFY(m_sheets->openCount() < 2);
        QCOMPARE(marketRequestCount(m_platform, "POST", kBids), 2);
    }

    // ---- paging ----

    void failedLoadMoreGivesItsPageBack()
    {
        AuctionsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::auctionTier()));
        tab.init(nullptr);
        // init() leaves its first load to the frame scheduler. flush() runs it now instead of
        // waiting for a frame, and the tests below do the same after init() or setNft().
        FrameScheduler::flush();
        QTRY_COMPARE(tab.count(), 3);
        QCOMPARE(tab.totalPages(), 2);
        QCOMPARE(tab.page(), 1);
        // Kept before the route is replaced, so that installAll() can put the platform's real
        // answers back later in the test.
        const CollectibleMarketCatalogue catalogue = m_market.catalogue();
        m_platform.on("GET", kAuctions, ScriptedReply::json(QJsonObject{{"detail", "Server error"}}, 500));
        QCoro::waitFor(tab.loadMoreTask());
        // Page 2 was asked for and failed, so the counter has to return to 1. If it stayed at 2,
        // the next load would ask for page 3 and the rows of page 2 would be missing from the
        // list.
        QCOMPARE(tab.page(), 1);
        QCOMPARE(tab.count(), 3);
        QVERIFY(!tab.isLoading());
        QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred. Please try again"));
        CollectibleMarketRoutes::installAll(m_platform, catalogue);
        QCoro::waitFor(tab.loadMoreTask());
        QCOMPARE(tab.page(), 2);
        QCOMPARE(tab.count(), 4);
        QCoro::waitFor(tab.loadMoreTask()); // no page 3
        QStringList pages;
        for (const RecordedRequest &r : m_platform.requests())
            if (r.path == kAuctions)
                pages << r.queryValue("page");
        // The first load, the failed page 2 and page 2 once more. The last loadMoreTask() is not
        // in the list, since page 2 of 2 was already shown.
        QCOMPARE(pages, (QStringList{"1", "2", "2"}));
    }

    // A refresh while a page is out: that page's late reply is dropped, and
    // a row the list shows already is not added again.
    void aRefreshDropsThePageStillOut()
    {
        AuctionsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::auctionTier()));
        tab.init(nullptr);
        FrameScheduler::flush();
        QTRY_COMPARE(tab.count(), 3);
        const CollectibleMarketCatalogue catalogue = m_market.catalogue();
        // A row id that the platform does not have, so that it can be recognised if the dropped
        // page finds its way into the list.
        const QJsonObject stale{{"success", true},
                                {"total_pages", 2},
                                {"results", QJsonArray{QJsonObject{{"id", 987654}}}}};
        // A held reply is not sent until releaseHeld(). That is why loadMore() is called below and
        // not waited for: its task could not finish.
        m_platform.on("GET", kAuctions, ScriptedReply::json(stale).held());
        tab.loadMore();
        // The request has to be at the platform before the real routes return, or it would be
        // answered by them instead of the held reply.
        QVERIFY(m_platform.waitForHeld(1));
        CollectibleMarketRoutes::installAll(m_platform, catalogue);
        QCoro::waitFor(tab.refresh());
        QCOMPARE(tab.count(), 3);
        // Created before the release, so that it cannot miss the reply. Waiting until the client
        // has received it matters: otherwise the count would be checked before the late page had a
        // chance to do harm.
        ClientReplies replies;
        m_platform.releaseHeld();
        QVERIFY(replies.waitFor(kAuctions));
        QCOMPARE(tab.count(), 3);
        QVERIFY(!tab.isLoading());
        for (const Auction &row : tab.items())
            QVERIFY(row.id != QStringLiteral("987654"));

        // The next page repeats a row that is already shown, as happens when rows move between
        // pages, and brings one new row. The list grows from 3 to 4 and not to 5.
        const QString shown = tab.items().first().id;
        m_platform.on("GET", kAuctions,
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"total_pages", 2},
                                                      {"results", QJsonArray{QJsonObject{{"id", shown}}, QJsonObject{{"id", 55555}}}}}));
        QCoro::waitFor(tab.loadMoreTask());
        QCOMPARE(tab.count(), 4);
        QCOMPARE(tab.items().last().id, QStringLiteral("55555"));
        // Page 2 of 2 was the last.
        const int asked = m_platform.requestCount(kAuctions);
        QCoro::waitFor(tab.loadMoreTask());
        QCOMPARE(m_platform.requestCount(kAuctions), asked);
    }

    // The page count counts sent as a number or as its text; a count that
    // is no number, or none, means one page.
    void pageCountAsSent_data()
    {
        QTest::addColumn<QJsonValue>("totalPages");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QJsonValue(2) << 2;
        QTest::newRow("text") << QJsonValue("2") << 2;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 1;
        QTest::newRow("not a number") << QJsonValue("two") << 1;
    }
    void pageCountAsSent()
    {
        QFETCH(QJsonValue, totalPages);
        QFETCH(int, expected);
        QJsonObject page{{"success", true}, {"results", QJsonArray{QJsonObject{{"id", 4401}}}}};
        // Undefined stands for a reply without the key, not for a key holding null.
        if (!totalPages.isUndefined())
            page.insert("total_pages", totalPages);
        ScriptedReply reply = ScriptedReply::json(page);
        // A count as text is none the platform sends; the tab reads it all the same.
        if (totalPages.isString())
            reply.offTheContract();
        m_platform.on("GET", kAuctions, reply);
        AuctionsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::auctionTier()));
        tab.init(nullptr);
        FrameScheduler::flush();
        QTRY_COMPARE(tab.count(), 1);
        QCOMPARE(tab.totalPages(), expected);
        const int asked = m_platform.requestCount(kAuctions);
        QCoro::waitFor(tab.loadMoreTask());
        // With two pages loadMoreTask() asks once more. With one page it sends nothing, so a count
        // that cannot be read does not lead to requests for pages that do not exist.
        QCOMPARE(m_platform.requestCount(kAuctions), asked + (expected > 1 ? 1 : 0));
    }

    void listingsPageAndEmptyTexts()
    {
        ListingsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        tab.init(nullptr);
        FrameScheduler::flush();
        QTRY_COMPARE(tab.count(), 3);
        QCoro::waitFor(tab.loadMoreTask());
        QCOMPARE(tab.count(), 4);
        QJsonObject tier = CollectibleMarketPlatform::listingTier();
        // A second tier in the same tab. The count is 0 right after setNft(), before the new load
        // has run, so the rows of the old tier do not stay visible under the new one. The text for
        // the empty list then comes from listing_stock_left being 0.
        tier.insert("id", 1); // no listings
        tier.insert("listing_stock_left", 0);
        tab.setNft(Tier::fromJson(tier));
        QCOMPARE(tab.count(), 0);
        FrameScheduler::flush();
        QTRY_VERIFY(!tab.isLoading() && tab.emptyText() == QStringLiteral("Out of stock"));
    }

    // ---- delisting ----

    void delist_data()
    {
        QTest::addColumn<QByteArray>("viewer");
        QTest::addColumn<qint64>("listing");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("non-owner refused") << CollectibleMarketPlatform::kNova << qint64(9101) << "buy" << false
                                           << "You can only delist your own collectibles.";
        // The same listing as in the row above, seen by its seller: the offered action changes
        // from buying to delisting.
        QTest::newRow("owner") << CollectibleMarketPlatform::kHarbor << qint64(9101) << "delist" << true << "";
        // A listing without a seller belongs to nobody, so no action is offered, and the platform
        // refuses the request when it is made all the same.
        QTest::newRow("no seller") << CollectibleMarketPlatform::kHarbor << qint64(9104) << "" << false
                                   << "You can only delist your own collectibles.";
    }
    void delist()
    {
        QFETCH(QByteArray, viewer);
        QFETCH(qint64, listing);
        QFETCH(QString, action);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        signIn(viewer);
        ListingsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        ListingItemModel item;
        // this-> is needed because the fetched column named listing hides the method of that name.
        item.setListing(MarketListing::fromJson(this->listing(listing)));
        item.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        // The tab has not been loaded, since init() is not called. The three rows expected after a
        // successful delisting can therefore only come from the reload that the item asks its tab
        // for.
        item.setTab(&tab);
        QCOMPARE(item.action(), action);
        QCOMPARE(QCoro::waitFor(item.delistNFT()), removed);
        bool present = false;
        for (const QJsonValue &l : m_market.market().value("listings").toArray())
            present |= l.toObject().value("id").toInteger() == listing;
        // Looks into the platform's own data and not at the toast, so that a message of success
        // without a removal would fail.
        QCOMPARE(present, !removed);
        QCOMPARE(m_toasts.last().title, removed ? QStringLiteral("Success") : QStringLiteral("Oops"));
        if (!removed)
            QCOMPARE(m_toasts.last().message, message);
        else
            QTRY_VERIFY(tab.count() == 3 && !tab.isLoading());
        // Sent once in each row, also when action() offers no delisting: delistNFT() leaves the
        // question of ownership to the platform.
        QCOMPARE(marketRequestCount(m_platform, "POST", kDelist), 1);
    }

    void delistThroughTheSheetReloadsPageOne_data()
    {
        QTest::addColumn<QByteArray>("viewer");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("reloads");
        // Two reloads: one from the delisting that went through and one from the closing of the
        // sheet. The other two rows have just the second.
        QTest::newRow("delisted") << CollectibleMarketPlatform::kHarbor << true << true << 2;
        QTest::newRow("refused") << CollectibleMarketPlatform::kNova << true << false << 1;
        QTest::newRow("not now") << CollectibleMarketPlatform::kHarbor << false << false << 1;
    }
    // However the sheet ends, page 1 is asked for when it has closed; a
    // delist that went through has asked for it once before.
    void delistThroughTheSheetReloadsPageOne()
    {
        QFETCH(QByteArray, viewer);
        QFETCH(bool, confirm);
        QFETCH(bool, removed);
        QFETCH(int, reloads);
        signIn(viewer);
        ListingsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        ListingItemModel item;
        item.setListing(MarketListing::fromJson(listing(9101)));
        item.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        item.setTab(&tab);
        m_platform.clearRequests();
        bool done = false;
        // confirmDelist() finishes when the sheet has closed, so it runs beside the test and
        // reports through the flag, in the same way as placeBid() in the top-up test.
        [](ListingItemModel *m, bool &flag) -> QCoro::Task<void> {
            co_await m->confirmDelist();
            flag = true;
        }(&item, done);
        QVERIFY(m_sheets->waitForSheets(1));
        // A QPointer, because the route may be deleted when the sheet closes and would then leave
        // a dangling pointer.
        QPointer<DropupRoute> sheet(SheetPresenter::instance().top());
        QVERIFY(sheet);
        if (confirm) {
            QObject owner;
            // Runs the callback the sheet was opened with, read from the sheet's own properties,
            // so the test takes the path of the confirm button without having to click it. Popping
            // the sheet in the other branch is the "not now" answer.
            QCoro::waitFor(ConfirmationDropupModel::confirm(sheet, &owner, sheet->properties().value("confirmCallback")));
        } else {
            SheetPresenter::instance().pop();
        }
        QTRY_VERIFY(done);
        // Waits until at least the expected reloads are there. The flush and the event pass that
        // follow give one reload too many the chance to appear before the exact count.
        QTRY_VERIFY(!tab.isLoading() && marketRequestCount(m_platform, "GET", kListingsPage) >= reloads);
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCOMPARE(marketRequestCount(m_platform, "GET", kListingsPage), reloads);
        QCOMPARE(marketRequestCount(m_platform, "POST", kDelist), confirm ? 1 : 0);
        bool present = false;
        for (const MarketListing &l : tab.items())
            present |= l.id == QStringLiteral("9101");
        QCOMPARE(present, !removed);
    }

    // ---- the bid history and the item ----

    void bidHistoryShowsOpenAndOutbidRows()
    {
        ViewBidsDropupModel *model = modelOf<ViewBidsDropupModel>(m_sheets->open(
            DropupWidget::named(ViewBidsDropupModel::view(), {{"auction", QVariant::fromValue(Auction::fromJson(auction(8101)))},
                                                              {"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::auctionTier()))}}),
            0.9 * 720));
        QVERIFY(model);
        QTRY_VERIFY(!model->isLoading() && model->bidList().size() == 2);
        // The highest bid comes first and has no status text; the one below it has been outbid.
        QCOMPARE(model->bidList().at(0).status, QString());
        QCOMPARE(model->bidList().at(1).status, QStringLiteral("Higher bid received"));
        QCOMPARE(model->emptyText(), QString());
        QCOMPARE(model->serial(), QStringLiteral("1"));
    }

    void auctionItemCountdownAndActions()
    {
        TokenAuctionItemModel item;
        QJsonObject a = auction(8101);
        QDateTime end = QDateTime::currentDateTimeUtc().addDays(3);
        // The platform's time text has no fraction. Milliseconds left in end would put the
        // countdown up to a second off the expected figures.
        end.setTime(QTime(end.time().hour(), end.time().minute(), end.time().second())); // the text keeps whole seconds
        a.insert("available_to", end.toString("yyyy-MM-ddTHH:mm:ss"));
        // A failed auction can be claimed back by its creator even before its end; further down,
        // CLOSED takes that away both before and after the end.
        a.insert("status", "ERROR");
        a.insert("is_created_by_me", true);
        item.setAuction(Auction::fromJson(a));
        item.setNft(Tier::fromJson(CollectibleMarketPlatform::auctionTier()));
        item.init(nullptr);
        // The current time is passed in, so the result does not depend on the clock. It lies 86400
        // + 3600 + 61 seconds before the end, which is one day, one hour, one minute and one
        // second.
        item.updateCountdown(end.toLocalTime().addSecs(-(86400 + 3600 + 61)));
        QCOMPARE((QStringList{item.days(), item.hours(), item.minutes(), item.seconds()}), (QStringList{"1", "1", "1", "1"}));
        QVERIFY(!item.ended());
        QVERIFY(item.canClaim());
        QCOMPARE(item.winnerName(), QStringLiteral("No bids"));
        // Without a winning bid the item shows the reserve as its price: 0.10 PLIM, and at 0.25
        // dollars that is 0.025, rounded up to $ 0.03.
        QCOMPARE(item.pricePlim(), QStringLiteral("Ᵽ 0.10"));
        QCOMPARE(item.priceUsd(), QStringLiteral("$ 0.03"));
        a.insert("status", "CLOSED");
        item.setAuction(Auction::fromJson(a));
        QVERIFY(!item.canClaim());
        // One second past the end is enough for ended().
        item.updateCountdown(end.toLocalTime().addSecs(1));
        QVERIFY(item.ended());
        QVERIFY(!item.canClaim());
    }

    // ---- details, perks, token details ----

    void detailsTabLoadsSongsAndPerks()
    {
        DetailsTabModel tab;
        tab.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        tab.init(nullptr);
        FrameScheduler::flush();
        QTRY_VERIFY(!tab.isLoadingPerks() && tab.unlockables().size() == 2 && tab.songs()->count() == 2);
        // Nova owns only the second perk's content.
        QVERIFY(!tab.unlockables().at(0).lockedContent);
        QVERIFY(tab.unlockables().at(1).lockedContent);
        const QList<RecordedRequest> requests = m_platform.requests();
        const auto perks = std::find_if(requests.begin(), requests.end(),
                                        [](const RecordedRequest &r) { return r.path == "/api/v1/nft/nft-unlockables"; });
        QVERIFY(perks != requests.end());
        QCOMPARE(perks->queryValue("token_id"), QStringLiteral("0.0.7102"));

        // A tier without a token id has no songs or perks to ask for. The request list is cleared
        // first, and the flush gives a load that should not happen the chance to run.
        QJsonObject unminted = CollectibleMarketPlatform::listingTier();
        unminted.insert("token_id", QJsonValue());
        m_platform.clearRequests();
        tab.setNft(Tier::fromJson(unminted));
        FrameScheduler::flush();
        QVERIFY(!tab.hasToken());
        QCOMPARE(m_platform.requests().size(), 0);

        // A map without a token while the perks of the one before are still
        // on their way: that load's spinner goes with its map.
        DetailsTabModel switched;
        switched.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        switched.init(nullptr);
        FrameScheduler::flush();
        // Waits for the moment when the perks are on their way. The checks after the switch do not
        // wait, because the flag has to fall together with the change of tier and not when the old
        // reply arrives.
        QTRY_VERIFY(switched.isLoadingPerks());
        switched.setNft(Tier::fromJson(unminted));
        QVERIFY(!switched.isLoadingPerks());
        QVERIFY(switched.unlockables().isEmpty());

        OverviewDetailsModel overview;
        overview.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        QCOMPARE(overview.totalSupply(), QStringLiteral("25"));
        QCOMPARE(overview.streamingRoyalty(), QString());
        QCOMPARE(overview.creatorRoyalty(), QStringLiteral("5%"));
        QCOMPARE(overview.memo(), QStringLiteral("First pressing"));
    }

    // A royalty shows as the platform wrote its figure, and only above zero.
    void royaltyLines_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << QJsonValue(10) << "10%";
        QTest::newRow("whole number as a real") << QJsonValue(10.0) << "10%";
        QTest::newRow("fraction") << QJsonValue(2.5) << "2.5%";
        QTest::newRow("text") << QJsonValue("7.25") << "7.25%";
        QTest::newRow("zero") << QJsonValue(0) << "";
        QTest::newRow("below zero") << QJsonValue(-1) << "";
        QTest::newRow("not a number") << QJsonValue("ten") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
    }
    void royaltyLines()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shown);
        OverviewDetailsModel overview;
        // Both royalties get the same value, so each row checks that the two lines follow one
        // rule.
        overview.setNft(Tier::fromJson(QJsonObject{{"streaming_royalty_percentage", sent}, {"sales_royalty_percentage", sent}}));
        QCOMPARE(overview.streamingRoyalty(), shown);
        QCOMPARE(overview.creatorRoyalty(), shown);
    }

    void perkRevealAndRequiredEntries()
    {
        TierUnlockableItemModel perk;
        perk.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        // Taken straight from the platform's data and not from its reply, so locked_content is
        // present whoever is signed in. Removing that key further down turns the same perk into a
        // locked one.
        QJsonObject map = m_market.market().value("unlockables").toObject().value("0.0.7102").toArray().at(0).toObject();
        perk.setUnlockable(CollectiblePerk::fromJson(map));
        QVERIFY(perk.isUnlocked());
        perk.viewUnlockedContent();
        QVERIFY(perk.revealed());
        // A second press hides the content again.
        perk.viewUnlockedContent();
        QVERIFY(!perk.revealed());
        const QList<RequiredCollectibleRow> required = perk.requiredNfts();
        QCOMPARE(required.size(), 3);
        // The first row is the collectible being viewed, the second can be opened, and the third
        // has its link hidden. openRequired() takes the index in this list, so 1 leads to token
        // 0.0.7205.
        QVERIFY(required.at(0).isThisCollectible);
        QVERIFY(!required.at(1).hideLink);
        QVERIFY(required.at(2).hideLink);
        perk.openRequired(1);
        QCOMPARE(m_routes.topRoute(), QStringLiteral("ViewNFTScreen"));
        QCOMPARE(m_routes.topQuery("nftTokenId"), QStringLiteral("0.0.7205"));
        map.remove("locked_content");
        perk.setUnlockable(CollectiblePerk::fromJson(map));
        perk.viewUnlockedContent();
        QVERIFY(!perk.revealed());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Sorry"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("You need to own this collectible to view unlocked content"));
    }

    void tokenDetailsRows()
    {
        TokenDetailsModel details;
        details.setNft(Tier::fromJson(CollectibleMarketPlatform::listingTier()));
        CollectibleSongsModel songs;
        details.setSongs(&songs);
        // Created after setSongs(), when the song list is still empty, so the one signal counted
        // is from the songs arriving: one change for the whole list and not one for each song.
        QSignalSpy rowsChanged(&details, &TokenDetailsModel::rowsChanged);
        // The rows follow the songs once they came.
        songs.setSongs(CollectibleSong::listFromJson(m_market.market().value("songs").toObject().value("0.0.7102")));
        QCOMPARE(rowsChanged.size(), 1);
        // The second address is no web link but still gets its row and its number. Having a row
        // does not mean that the address may be opened; onlyWebLinksOpen tests that rule.
        details.setVisuals({CollectibleVisual::fromJson(QJsonObject{{"visual_metadata_url", "https://ipfs.example/v1.json"}}),
                            CollectibleVisual::fromJson(QJsonObject{{"visual_metadata_url", "javascript:alert(1)"}})});
        QStringList labels;
        for (const TokenDetailRow &row : details.rows())
            labels << row.label;
        // The order is part of the check: the token's own rows, then one row for each song under
        // its title, then the visuals numbered from 1.
        QCOMPARE(labels, (QStringList{"Token ID", "Mint Date", "Mint Address", "Metadata", "Audio Metadata - Night Tide",
                                      "Audio Metadata - Lantern Row", "Visual Metadata - 1", "Visual Metadata - 2"}));
        const QString local = QLocale(QLocale::English).toString(
            QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30), QTimeZone::utc()).toLocalTime(), "MMM dd yyyy HH:mm:ss");
        QCOMPARE(details.rows().at(1).value, local);
        QVERIFY(details.rows().at(0).showLinkIcon);
        details.tapRow(0);
        QCOMPARE(m_routes.topRoute(), QStringLiteral("ViewNFTScreen"));
        QCOMPARE(m_routes.topQuery("nftTokenId"), QStringLiteral("0.0.7102"));
        details.setHideLinks(true);
        QVERIFY(!details.rows().at(0).showLinkIcon);
    }

    void onlyWebLinksOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://hashscan.io/mainnet/token/0.0.7101/1" << true;
        QTest::newRow("http") << "http://example.com/a" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:someone@example.com" << false;
        QTest::newRow("telephone") << "tel:+123" << false;
        // The scheme alone is not enough: an address without a host is refused too.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebLinksOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(CollectibleMarket::isWebLink(address), web);
        // Only the refused addresses are passed to openWebLink(), so the test does not start a
        // browser.
        if (!web)
            QVERIFY(!QCoro::waitFor(CollectibleMarket::openWebLink(nullptr, address)));
    }

    // ---- collectible card media ----

    void cardMediaNeverCarriesTheToken()
    {
        // A second server with its own origin plays a foreign media host. The session is signed in
        // by init(), so there is a token that could be sent along by mistake.
        FakePlatform elsewhere;
        QVERIFY(elsewhere.start());
        elsewhere.on("GET", "/clip", ScriptedReply::text("x", 200, "video/mp4"));
        m_platform.on("GET", "/media/clip", ScriptedReply::text("x", 200, "video/mp4"));
        // One absolute address on the foreign host and one relative path, which is resolved
        // against the platform as /media/clip. Neither has a file extension, so that it is a video
        // has to come from the content type of the reply.
        for (const QString &address : {elsewhere.origin() + "/clip", QStringLiteral("media/clip")}) {
            NFTListingCardModel card;
            card.setNft(QJsonObject{{"token_id", "0.0.7102"}, {"serial_number", 12},
                                    {"metadata", QJsonObject{{"name", "Lantern Row #12"}, {"image", address}}}});
            QCoro::waitFor(card.initNFTMedia());
            QVERIFY(card.hasMedia());
            QVERIFY(card.isVideo());
            QCOMPARE(card.tokenIdWithSerialText(), QStringLiteral("0.0.7102/12"));
        }
        // The foreign host was asked once, and without the session's token. The platform's own
        // media request is held to the same rule below.
        QCOMPARE(elsewhere.requests().size(), 1);
        QVERIFY(!elsewhere.requests().constFirst().hasHeader("authorization"));
        for (const RecordedRequest &r : m_platform.requests())
            if (r.path == "/media/clip")
                QVERIFY(!r.hasHeader("authorization"));
        NFTListingCardModel other;
        // An address that gives no media, and no serial number: the card then has no token text
        // and a tap opens nothing, so the route is still the HomeScreen set by init().
        other.setNft(QJsonObject{{"token_id", "0.0.7102"}, {"metadata", QJsonObject{{"image", "ipfs://bafy/x.png"}}}});
        QCoro::waitFor(other.initNFTMedia());
        QVERIFY(!other.hasMedia());
        QVERIFY(!other.tokenIdWithSerial());
        other.tap();
        QCOMPARE(m_routes.topRoute(), QStringLiteral("HomeScreen"));
    }

    // ---- the views in both layouts ----

    void viewsLoadWithoutWarnings_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 600;
    }
    void viewsLoadWithoutWarnings()
    {
        QFETCH(int, width);
        // Sized before the views are made, so that they are built in the layout under test.
        // Warnings are not checked in this method: cleanup() does it after everything has been
        // opened and torn down.
        m_sheets->resize(width);
        // Stands in for the page that hosts the tabs. They watch its position to know when to load
        // more, and the height of 4000 leaves room to scroll.
        QQuickItem *flick = qobject_cast<QQuickItem *>(m_h->create("import QtQuick\nFlickable { contentHeight: 4000 }"));
        const QVariantMap auctionTier{{"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::auctionTier()))},
                                      {"scrollController", QVariant::fromValue<QObject *>(flick)}};
        const QVariantMap listingTier{{"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::listingTier()))},
                                      {"scrollController", QVariant::fromValue<QObject *>(flick)}};
        QQuickItem *auctions = embed("AuctionsTabWidget", auctionTier);
        QQuickItem *listings = embed("ListingsTabWidget", listingTier);
        QQuickItem *details = embed("DetailsTabWidget", {{"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::listingTier()))},
                                                         {"visuals", QVariant::fromValue(QList<CollectibleVisual>{CollectibleVisual::fromJson(QJsonObject{{"visual_metadata_url", "https://ipfs.example/v"}})})},
                                                         {"hideLinks", false}});
        QQuickItem *token = embed("TokenDetailsWidget", {{"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::listingTier()))},
                                                         {"visuals", QVariant::fromValue(QList<CollectibleVisual>{})}, {"hideLinks", true}});
        QQuickItem *perks = embed("NFTUnlockablesWidget", {{"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::listingTier()))},
                                                           {"unlockables", QVariant::fromValue(CollectiblePerk::listFromJson(m_market.market().value("unlockables").toObject().value("0.0.7102")))}});
        // The image is null on purpose: a card without media has to load without warnings too. The
        // tile below goes further and has no metadata at all.
        QQuickItem *card = embed("NFTListingCardWidget", {{"nft", QVariantMap{{"token_id", "0.0.7102"}, {"serial_number", 3},
                                                                               {"metadata", QVariantMap{{"name", "Lantern Row #3"}, {"image", QVariant()}}}}}});
        QQuickItem *tile = embed("NFTListingTileWidget", {{"nft", QVariantMap{{"token_id", "0.0.7102"}, {"serial_number", 3}}}});
        for (QQuickItem *item : {auctions, listings, details, token, perks, card, tile})
            QVERIFY(item);
        FrameScheduler::flush();
        auto *auctionsModel = qobject_cast<AuctionsTabModel *>(auctions->property("model").value<QObject *>());
        auto *listingsModel = qobject_cast<ListingsTabModel *>(listings->property("model").value<QObject *>());
        auto *detailsModel = qobject_cast<DetailsTabModel *>(details->property("model").value<QObject *>());
        QTRY_COMPARE(auctionsModel->count(), 3);
        QTRY_COMPARE(listingsModel->count(), 3);
        QTRY_VERIFY(!detailsModel->isLoadingPerks() && detailsModel->unlockables().size() == 2);
        // The tab's songs reach its token details: a metadata row a song.
        QTRY_COMPARE(detailsModel->songs()->count(), 2);
        QQuickItem *tokenSection = testsupport::findItem(details, "tokenDetailsSection");
        QVERIFY(tokenSection);
        // The section fills its item property later than it is found, so the test waits before
        // reading the model behind it.
        QTRY_VERIFY(tokenSection->property("item").value<QQuickItem *>());
        auto *tokenModel = tokenSection->property("item").value<QQuickItem *>()->property("model").value<TokenDetailsModel *>();
        QVERIFY(tokenModel);
        QStringList tokenLabels;
        for (const TokenDetailRow &row : tokenModel->rows())
            tokenLabels << row.label;
        QVERIFY2(tokenLabels.contains("Audio Metadata - Night Tide") && tokenLabels.contains("Audio Metadata - Lantern Row"),
                 qPrintable(tokenLabels.join(", ")));
        // The audio section shows a song row a song, each row reading its listing from the list.
        CollectibleSongsModel songs;
        songs.setSongs(CollectibleSong::listFromJson(m_market.market().value("songs").toObject().value("0.0.7102")));
        QQuickItem *audio = embed("NFTAudioDetailsWidget", {{"songs", QVariant::fromValue<QObject *>(&songs)}});
        QVERIFY(audio);
        QStringList titles;
        QTRY_VERIFY(testsupport::findItem(audio, "audioRows"));
        // Children without a SongItemModel are passed over, so that the titles hold just the song
        // rows, in the order they are shown.
        for (QQuickItem *child : testsupport::findItem(audio, "audioRows")->childItems()) {
            if (auto *row = child->property("model").value<SongItemModel *>())
                titles << row->title();
        }
        QCOMPARE(titles, (QStringList{"Night Tide", "Lantern Row"}));
        QTRY_VERIFY(testsupport::findItem(auctions, "auctionItems") != nullptr);
        // The hosting page reaches its end: the tabs ask for page 2.
        flick->setProperty("contentY", 4000 - flick->height());
        QTRY_COMPARE(auctionsModel->count(), 4);
        QTRY_COMPARE(listingsModel->count(), 4);

        m_sheets->open(DropupWidget::named(ViewBidsDropupModel::view(), {{"auction", QVariant::fromValue(Auction::fromJson(auction(8101)))},
                                                                         {"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::auctionTier()))}}),
                       0.9 * 720);
        // Opened on top of the bid history, and the top-up comes on top of both, so that stacked
        // sheets are covered in each layout.
        QQuickItem *bid = m_sheets->open(DropupWidget::named(PlaceBidDropupModel::view(), {{"auction", QVariant::fromValue(Auction::fromJson(auction(8101)))},
                                                                                            {"nft", QVariant::fromValue(Tier::fromJson(CollectibleMarketPlatform::auctionTier()))}}),
                                         0.9 * 720);
        QVERIFY(bid);
        QQuickItem *field = bid->property("amountField").value<QQuickItem *>();
        QVERIFY(field);
        // Key events go to the item with focus, and the keys below are sent to the window, not to
        // the field.
        field->forceActiveFocus();
        // Typed key by key to go through the field's own filter: the x is not accepted. What is
        // left, 0.05, is below the minimum of 0.10, which brings up the hint.
        for (const char c : QByteArray("0.05x"))
            QTest::keyClick(m_sheets->window(), c);
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("0.05"));
        QTRY_VERIFY(m_sheets->item("bidMinimumHint") && m_sheets->item("bidMinimumHint")->isVisible());
        // Opened by hand with just a title and a subtitle, since no bid is sent here that would
        // bring it up.
        m_sheets->open(DropupWidget::named(PlaceBidDropupModel::topUpView(), {{"title", "Top up PLIM"}, {"subtitle", "Please top up PLIM to continue"}}),
                       0.9 * 720);
        FrameScheduler::flush();
        // Made by the harness and not through embed(), so the loop in cleanup() is not relied on
        // to delete it.
        delete flick;
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the output of moc has to be included here, after
// the class it refers to.
ONDRIX_TEST_MAIN(TestCollectibleMarket)
#include "tst_collectible_market.moc"
