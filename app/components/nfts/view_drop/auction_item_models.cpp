/*
 * Drives the display of one auction, its bid history and the sending of a bid. The item model
 * hands its auction and tier to the sheets as properties, and each sheet takes them through the
 * setters of the shared base, which its model extends with its own reactions. Prices are formatted
 * when read, so a new PLIM price only needs a change signal. Coroutines that touch a model after a
 * wait first check that it still exists and is not disposed. Sending a bid is the longest path:
 * amount check, request, then success, top-up with a second attempt, or an error message.
 */
#include "components/nfts/view_drop/auction_item_models.h"

#include "common/actions/api/global_api_actions.h"
#include "common/models/json_fields.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_identity.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_values.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/nav/view_registry.h"

#include <QPointer>

using namespace CollectibleMarket;

namespace {

QString auctionPhotoOf(const MarketPerson &person)
{
    // A missing path stays an empty string and is not turned into an address, so photoIsImage can
    // test for emptiness.
    const QString path = person.primaryPhoto.value_or(QString());
    return path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
}

std::optional<Int128> auctionUnitsOf(const std::optional<Money> &amount)
{
    // An absent amount stays absent and does not become 0, which lets the price getters return an
    // empty text where a zero price would mislead.
    return amount ? std::optional<Int128>(amount->units()) : std::nullopt;
}

// The bids a history shows: the winning one (status "") and those outbid;
// a bid without a status text is not shown.
QList<Bid> auctionShownBids(const QJsonArray &bids)
{
    // Keeps the order in which the platform sent the bids; nothing here sorts them.
    QList<Bid> shown;
    for (const QJsonValue &value : bids) {
        const QJsonObject bid = value.toObject();
        const std::optional<QString> status = JsonFields::text(bid.value(QLatin1String("status")));
        if (status && (status->isEmpty() || *status == QLatin1String("Higher bid received")))
            shown.append(Bid::fromJson(bid));
    }
    return shown;
}

double auctionSheetHeight() { return 0.9 * WindowMetrics::instance().windowSize().height(); }

QVariantMap auctionScreenView(const Tier &tier, const Auction &auction)
{
    return {{QStringLiteral("drop_name"), tier.dropTitle},
            {QStringLiteral("nft_name"), tier.title},
            {QStringLiteral("auction_id"), auction.id}};
}

} // namespace

// ---- AuctionSerialModel

void AuctionSerialModel::setAuction(const Auction &auction)
{
    // Announces every call, even one with an equal value. Overrides that must not react to a
    // repeat compare before calling this.
    m_auction = auction;
    Q_EMIT auctionChanged();
}

void AuctionSerialModel::setNft(const Tier &nft)
{
    m_tier = nft;
    Q_EMIT auctionChanged();
}

QString AuctionSerialModel::serial() const { return Utils::getNFTTokenSerialNumber(tokenId()); }

void AuctionSerialModel::openTokenUrl() { openWebLink(this, m_auction.tokenUrl); }

// ---- TokenAuctionItemModel

TokenAuctionItemModel::TokenAuctionItemModel(QObject *parent) : AuctionSerialModel(parent)
{
    m_timer.setInterval(1000);
    // The clock is read anew on each tick, so a late or skipped tick does not make the countdown
    // drift.
    connect(&m_timer, &QTimer::timeout, this, [this] { updateCountdown(QDateTime::currentDateTime()); });
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &TokenAuctionItemModel::priceChanged);
}

void TokenAuctionItemModel::setAuction(const Auction &auction)
{
    // An equal auction set again must not restart the countdown or make the view read everything
    // again.
    if (auction == m_auction)
        return;
    // The winner's photo is known before the change is announced.
    m_winnerPhoto = auction.winnerBid ? auctionPhotoOf(auction.winnerBid->bidder) : QString();
    AuctionSerialModel::setAuction(auction);
    // priceUsd notifies through priceChanged and not auctionChanged, so without this the dollar
    // price would keep showing the previous auction.
    Q_EMIT priceChanged();
    // Before initialization only the value is stored; initState then starts the countdown with it.
    if (isInitialized())
        restart();
}

void TokenAuctionItemModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    AuctionSerialModel::setNft(nft);
}

void TokenAuctionItemModel::initState(QObject *) { restart(); }

void TokenAuctionItemModel::restart()
{
    m_timer.stop();
    m_end = m_auction.availableTo ? std::optional<QDateTime>(Formatters::convertUTCDateTimeToLocal(*m_auction.availableTo))
                                  : std::nullopt;
    m_ended = false;
    // Started before the first update because updateCountdown stops the timer for an auction that
    // is over. The other way round, the timer would go on ticking after the end.
    m_timer.start();
    updateCountdown(QDateTime::currentDateTime());
}

void TokenAuctionItemModel::updateCountdown(const QDateTime &now)
{
    // An auction without an end time counts as ended, through the -1. Exactly 0 ms left still
    // counts as running and shows zeros.
    const qint64 remainingMs = m_end ? now.msecsTo(*m_end) : -1;
    if (remainingMs < 0) {
        m_ended = true;
        m_timer.stop();
    } else {
        // Each part subtracts the whole larger units from the total. For 93784 seconds: 1 day, 26
        // - 24 = 2 hours, 1563 - 1560 = 3 minutes and 93784 - 93780 = 4 seconds. Fractions of a
        // second are dropped, so 1999 ms shows as 1.
        const qint64 totalSeconds = remainingMs / 1000;
        const qint64 days = totalSeconds / 86400;
        m_parts[0] = QString::number(days);
        m_parts[1] = QString::number(totalSeconds / 3600 - 24 * days);
        m_parts[2] = QString::number(totalSeconds / 60 - 60 * (totalSeconds / 3600));
        m_parts[3] = QString::number(totalSeconds - 60 * (totalSeconds / 60));
    }
    Q_EMIT countdownChanged();
}

QString TokenAuctionItemModel::status() const { return m_auction.status; }

QString TokenAuctionItemModel::pricePlim() const
{
    // The winning bid replaces the reserve price as soon as there is one, even if that bid carries
    // no amount; the text is then empty.
    const std::optional<Int128> units = auctionUnitsOf(hasWinner() ? m_auction.winnerBid->amount : m_auction.reservePrice);
    return units ? QStringLiteral("Ᵽ ") + plimText(*units) : QString();
}

QString TokenAuctionItemModel::priceUsd() const
{
    if (hasWinner()) {
        // The winner's dollar amount comes with the bid, so a new PLIM price does not alter it.
        // Only the reserve price below is converted at the current rate.
        const std::optional<Money> usd = m_auction.winnerBid->amountUsd;
        return usd ? QStringLiteral("$ ") + usd->toFixed(2, true) : QString();
    }
    const std::optional<Int128> units = auctionUnitsOf(m_auction.reservePrice);
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString TokenAuctionItemModel::winnerName() const
{
    if (!hasWinner())
        return QStringLiteral("No bids");
    return m_auction.winnerBid->bidder.name;
}

bool TokenAuctionItemModel::canClaim() const
{
    const bool mine = m_auction.isWonByMe || m_auction.isCreatedByMe;
    // Compares with the clock again because m_ended can be up to one tick old. m_end is empty
    // until restart has run, so nothing can be claimed before initialization.
    const bool running = m_end && QDateTime::currentDateTime().msecsTo(*m_end) >= 0;
    return !m_ended && running && mine && m_auction.isClaimable();
}

void TokenAuctionItemModel::openWinner()
{
    // winnerBid is an empty optional without a winner and must not be dereferenced below.
    if (!hasWinner())
        return;
    NavRequest::profile(m_auction.winnerBid->bidder.keyword).push();
}

// The view name is taken by value because the callers pass temporaries, which would be gone once
// the coroutine suspends.
QCoro::Task<void> TokenAuctionItemModel::showSheet(QString view, bool gated)
{
    QPointer<TokenAuctionItemModel> self(this);
    // An unapproved user gets the KYC sheet in place of the requested one, and after it closes the
    // button has to be pressed again.
    if (gated && !Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(this);
        co_return;
    }
    // The keys match the writable properties of AuctionSerialModel. The values are copies taken at
    // this moment.
    const QVariantMap properties{{QStringLiteral("auction"), QVariant::fromValue(m_auction)},
                                 {QStringLiteral("nft"), QVariant::fromValue(m_tier)}};
    co_await DropupUtils::showDropup(DropupWidget::named(view, properties), this, auctionSheetHeight());
}

void TokenAuctionItemModel::viewBids() { showSheet(ViewBidsDropupModel::view(), false); }
void TokenAuctionItemModel::placeBid() { showSheet(PlaceBidDropupModel::view(), true); }
void TokenAuctionItemModel::claim() { showSheet(QStringLiteral("ClaimNFTDropupWidget"), false); }

// ---- ViewBidsDropupModel

ViewBidsDropupModel::ViewBidsDropupModel(QObject *parent) : AuctionSerialModel(parent) {}

void ViewBidsDropupModel::setAuction(const Auction &auction)
{
    AuctionSerialModel::setAuction(auction);
    // Covers a view that is initialized before its auction arrives: initState returned early then
    // and is run again here.
    if (isInitialized() && !m_started)
        initState(nullptr);
}

QString ViewBidsDropupModel::emptyText() const
{
    if (m_loading || !m_bids.isEmpty())
        return QString();
    const QString &status = m_auction.status;
    if (status == QLatin1String("ERROR") || status == QLatin1String("CLOSED"))
        return QStringLiteral("No bids yet");
    return QStringLiteral("No bids yet. Be the first to bid");
}

void ViewBidsDropupModel::initState(QObject *)
{
    // Both orders of initialization and setAuction lead here. m_started lets the first call with a
    // valid auction load the bids, so the screen view is logged and the request sent once per
    // sheet.
    if (!m_auction.isValid() || m_started)
        return;
    m_started = true;
    FirebaseAnalyticsUtils::instance().logScreenView(auctionScreenView(m_tier, m_auction));
    getAuctionBids();
}

QCoro::Task<void> ViewBidsDropupModel::getAuctionBids()
{
    QPointer<ViewBidsDropupModel> self(this);
    // Set and announced before the request, so emptyText stays empty while the bids are on their
    // way.
    m_loading = true;
    Q_EMIT bidsChanged();
    const ApiMap params{{QStringLiteral("auction_id"), m_auction.id}};
    const QJsonValue raw = co_await APIService::getRequest(NFTEndpoints::getAuctionBids(), true, params);
    // The sheet may have been closed during the request; no member may be touched and no error
    // shown then.
    if (!self || self->isDisposed())
        co_return;
    if (Utils::isJSONArray(raw)) {
        m_bids = auctionShownBids(raw.toArray());
    } else {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("An error occurred. Please try again"), 5000);
    }
    m_loading = false;
    Q_EMIT bidsChanged();
}

// ---- BidItemModel

BidItemModel::BidItemModel(QObject *parent) : FFModel(parent)
{
    // Only amountUsd depends on the price, but all properties of a row share this one signal.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &BidItemModel::changed);
}

void BidItemModel::setBid(const Bid &bid)
{
    if (bid == m_bid)
        return;
    m_bid = bid;
    m_photo = auctionPhotoOf(m_bid.bidder);
    Q_EMIT changed();
}

QString BidItemModel::name() const { return m_bid.bidder.name; }

bool BidItemModel::photoIsImage() const { return !m_photo.isEmpty() && Utils::isImageUrlExtensionCheck(m_photo); }

QString BidItemModel::accountId() const { return m_bid.bidder.hederaAccountId.value_or(QString()); }

QString BidItemModel::amountPlim() const
{
    const std::optional<Int128> units = auctionUnitsOf(m_bid.amount);
    return units ? QStringLiteral("Ᵽ ") + plimText(*units) : QString();
}

QString BidItemModel::amountUsd() const
{
    const std::optional<Int128> units = auctionUnitsOf(m_bid.amount);
    // Converted at the current PLIM price, unlike a winner's dollar amount in the auction item, so
    // the two can differ for the same bid. Without an amount or a converted value the text is
    // empty.
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString BidItemModel::time() const
{
    return m_bid.timestamp ? displayTime(m_bid.timestamp->toLocalTime()) : QString();
}

void BidItemModel::openProfile() { NavRequest::profile(m_bid.bidder.keyword).push(); }

void BidItemModel::openAccount() { openWebLink(this, m_bid.bidder.hederaAccountIdUrl); }

// ---- PlaceBidDropupModel

PlaceBidDropupModel::PlaceBidDropupModel(QObject *parent) : AuctionSerialModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &PlaceBidDropupModel::amountChanged);
}

void PlaceBidDropupModel::setAuction(const Auction &auction)
{
    AuctionSerialModel::setAuction(auction);
    // minimumHint notifies through amountChanged, and the minimum is worked out from the auction
    // and the tier, so both setters must emit it.
    Q_EMIT amountChanged();
}

void PlaceBidDropupModel::setNft(const Tier &nft)
{
    AuctionSerialModel::setNft(nft);
    Q_EMIT amountChanged();
}

void PlaceBidDropupModel::setAmountText(const QString &text)
{
    // The field and the model write to each other. Text that is equal and needed no filtering
    // emits nothing, which ends that round trip.
    const QString filtered = filterAmountInput(text);
    if (filtered == m_amountText) {
        if (filtered != text)
            Q_EMIT amountChanged(); // the field takes the filtered text back
        return;
    }
    m_amountText = filtered;
    Q_EMIT amountChanged();
}

std::optional<Int128> PlaceBidDropupModel::minimumUnits() const { return minimumBidUnits(m_auction, m_tier); }

// Whole units keep the comparison with the minimum exact: against a minimum of 25 PLIM, or
// 2500000000 units, an entry of 24.99999999 is one unit short and refused.
Int128 PlaceBidDropupModel::enteredUnits() const { return unitsFromText(m_amountText).value_or(0); }

QString PlaceBidDropupModel::amountUsd() const
{
    const std::optional<QString> usd = usdText(enteredUnits(), WalletState::instance().plimPrice(), 4);
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString PlaceBidDropupModel::minimumHint() const
{
    const std::optional<Int128> minimum = minimumUnits();
    // An empty field gives no hint while the user has yet to type; sendBid is what reports it.
    if (m_amountText.trimmed().isEmpty() || !minimum || enteredUnits() >= *minimum)
        return QString();
    return QStringLiteral("Bid amount cannot be less than Ᵽ ") + plimText(*minimum);
}

QCoro::QmlTask PlaceBidDropupModel::placeBidTask()
{
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    return [](QPointer<PlaceBidDropupModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->placeBid();
    }(this);
}

QCoro::Task<bool> PlaceBidDropupModel::placeBid() { return sendBid(true); }

// Returns true only for a bid the platform took in this very call. After a top-up the second
// attempt runs as a separate task, so the press itself still returns false.
QCoro::Task<bool> PlaceBidDropupModel::sendBid(bool fromButton)
{
    // One bid at a time: a press while the bid after a top-up is on its way sends nothing.
    if (fromButton && (m_busy || m_sending))
        co_return false;
    if (m_amountText.trimmed().isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("Please enter bid amount"));
        co_return false;
    }
    // The hint under the field does not block the button, so the minimum is checked again here.
    // When no minimum can be worked out, this check is skipped.
    const std::optional<Int128> minimum = minimumUnits();
    const Int128 amount = enteredUnits();
    if (minimum && amount < *minimum) {
        SnackBarHelper::showInfo(QStringLiteral("Error"),
                              QStringLiteral("Bid amount cannot be less than ") + plimText(*minimum) + QStringLiteral(" PLIM"));
        co_return false;
    }
    QPointer<PlaceBidDropupModel> self(this);
    QPointer<DropupRoute> route(DropupActions::routeOf(FFModel::view()));
    // Remembered before the wait because the route pointer turns null when the sheet is destroyed.
    // Without this flag a closed sheet would look like a model that was never in one.
    const bool inSheet = route != nullptr;
    auto shown = [&] { return self && !self->isDisposed() && (!inSheet || DropupActions::isOpen(route)); };

    if (fromButton) {
        m_busy = true;
        Q_EMIT busyChanged();
    }
    // Tracks the request itself, whereas m_busy tracks the press and also spans the time the
    // top-up sheet is open.
    m_sending = true;
    const ApiRawReply reply = co_await postBid(amount, m_auction.id);
    if (self)
        self->m_sending = false;
    // With the sheet gone the caller still learns whether the bid was taken, but nothing is shown,
    // logged or changed, as the model may no longer exist.
    if (!shown())
        co_return replyTaken(reply);

    if (replyTaken(reply)) {
        m_busy = false;
        Q_EMIT busyChanged();
        SnackBarHelper::showSuccess(QStringLiteral("Bid sent! Your bid will show up after Hedera network verifies it."));
        QVariantMap event = auctionScreenView(m_tier, m_auction);
        event.insert(QStringLiteral("description"), QStringLiteral("bid_nft_success"));
        FirebaseAnalyticsUtils::instance().logScreenView(event);
        DropupActions::close(route);
        co_return true;
    }

    // The error's data is preferred when it is an object. Anything else that is not an object
    // becomes an empty one, so the lookup below fails and the plain error message is shown.
    const QJsonObject body = (reply.error && reply.error->data.isObject() ? reply.error->data : reply.data).toObject();
    const QString message = failureMessage(reply);
    // Limited to a press, so the attempt after a top-up cannot open the sheet again and loop. The
    // comparison is strict: a 1 or the text "true" does not match.
    if (fromButton && body.value(QLatin1String("has_inadequate_plim")) == QJsonValue(true)) {
        const QJsonValue left = body.value(QLatin1String("balance_left"));
        // Only a JSON number is used. Otherwise the subtitle names no amount and the sheet gets an
        // empty value as its default purchase.
        const std::optional<Int128> leftUnits = left.isDouble() ? unitsFromPlim(left) : std::nullopt;
        const QString subtitle = leftUnits ? QStringLiteral("Please top up ") + plimText(*leftUnits, 4)
                                                 + QStringLiteral(" PLIM to continue")
                                           : QStringLiteral("Please top up PLIM to continue");
        if (ViewRegistry::instance().contains(topUpView())) {
            const QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Top up PLIM")},
                                         {QStringLiteral("subtitle"), subtitle},
                                         {QStringLiteral("showSellOptions"), false},
                                         {QStringLiteral("defaultPLIMToBuy"), leftUnits ? QVariant(left.toDouble()) : QVariant()}};
            co_await DropupUtils::showDropup(DropupWidget::named(topUpView(), properties), this, auctionSheetHeight());
        } else {
            SnackBarHelper::showError(message);
        }
        // The user may have closed the bid sheet while the top-up was open; no second bid is sent
        // then.
        if (!shown())
            co_return false;
        // Whatever the user did there, the balance is read anew and the bid
        // goes once more at once, with the same amount; a second short
        // balance is only told.
        GlobalAPIActions::getPLIMBalance();
        GlobalAPIActions::getUserWallet();
        Q_EMIT balanceRefreshStarted();
        // Released before the second attempt, which never sets m_busy. From there m_sending is
        // what turns away another press.
        m_busy = false;
        Q_EMIT busyChanged();
        // Started without being awaited, so this press can finish first. sendBid reads the field
        // and checks the minimum again before it sends.
        [](QPointer<PlaceBidDropupModel> model) -> QCoro::Task<void> {
            if (model)
                co_await model->sendBid(false);
        }(self);
        co_return false;
    }
    SnackBarHelper::showError(message);
    // The attempt after a top-up did not set m_busy, so it has nothing to release.
    if (fromButton) {
        m_busy = false;
        Q_EMIT busyChanged();
    }
    co_return false;
}
