#include "components/nfts/view_drop/auction_item_models.h"

#include "common/actions/api/global_api_actions.h"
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

QString auctionText(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QJsonObject auctionProfileOf(const QJsonObject &owner)
{
    return owner.value(QLatin1String("user")).toObject().value(QLatin1String("profile")).toObject();
}

QString auctionPhotoOf(const QJsonObject &profile)
{
    const QJsonValue path = profile.value(QLatin1String("primary_photo"));
    return path.isString() && !path.toString().isEmpty() ? Formatters::imagePathToURL(path.toString()) : QString();
}

// The bids a history shows: the winning one ("") and those outbid.
QJsonArray auctionShownBids(const QJsonArray &bids)
{
    QJsonArray shown;
    for (const QJsonValue &bid : bids) {
        const QString status = bid.toObject().value(QLatin1String("status")).toString(QStringLiteral("-"));
        if (status.isEmpty() || status == QLatin1String("Higher bid received"))
            shown.append(bid);
    }
    return shown;
}

double auctionSheetHeight() { return 0.9 * WindowMetrics::instance().windowSize().height(); }

QVariantMap auctionScreenView(const QJsonObject &nft, const QJsonObject &auction)
{
    return {{QStringLiteral("drop_name"), nft.value(QLatin1String("drop")).toObject().value(QLatin1String("title")).toVariant()},
            {QStringLiteral("nft_name"), nft.value(QLatin1String("title")).toVariant()},
            {QStringLiteral("auction_id"), auction.value(QLatin1String("id")).toVariant()}};
}

} // namespace

// ---- TokenAuctionItemModel

TokenAuctionItemModel::TokenAuctionItemModel(QObject *parent) : FFModel(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { updateCountdown(QDateTime::currentDateTime()); });
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &TokenAuctionItemModel::priceChanged);
}

void TokenAuctionItemModel::setAuction(const QVariant &auction)
{
    const QJsonObject map = objectFrom(auction);
    if (sameJson(map, m_auction))
        return;
    m_auction = map;
    m_winnerPhoto = hasWinner() ? auctionPhotoOf(auctionProfileOf(m_auction.value(QLatin1String("winner_bid")).toObject()))
                                : QString();
    Q_EMIT auctionChanged();
    Q_EMIT priceChanged();
    if (isInitialized())
        restart();
}

void TokenAuctionItemModel::setNft(const QVariant &nft)
{
    const QJsonObject map = objectFrom(nft);
    if (sameJson(map, m_nft))
        return;
    m_nft = map;
    Q_EMIT auctionChanged();
}

void TokenAuctionItemModel::initState(QObject *) { restart(); }

void TokenAuctionItemModel::restart()
{
    m_timer.stop();
    m_end = localFromUtcText(auctionText(m_auction, "available_to"));
    m_ended = false;
    m_timer.start();
    updateCountdown(QDateTime::currentDateTime());
}

void TokenAuctionItemModel::updateCountdown(const QDateTime &now)
{
    const qint64 remainingMs = m_end ? now.msecsTo(*m_end) : -1;
    if (remainingMs < 0) {
        m_ended = true;
        m_timer.stop();
    } else {
        const qint64 totalSeconds = remainingMs / 1000;
        const qint64 days = totalSeconds / 86400;
        m_parts[0] = QString::number(days);
        m_parts[1] = QString::number(totalSeconds / 3600 - 24 * days);
        m_parts[2] = QString::number(totalSeconds / 60 - 60 * (totalSeconds / 3600));
        m_parts[3] = QString::number(totalSeconds - 60 * (totalSeconds / 60));
    }
    Q_EMIT countdownChanged();
}

QString TokenAuctionItemModel::serial() const { return Utils::getNFTTokenSerialNumber(tokenId()); }
QString TokenAuctionItemModel::tokenId() const { return auctionText(m_auction, "token_id"); }
QString TokenAuctionItemModel::status() const { return auctionText(m_auction, "status"); }

QString TokenAuctionItemModel::pricePlim() const
{
    const QJsonValue amount = hasWinner()
                                  ? m_auction.value(QLatin1String("winner_bid")).toObject().value(QLatin1String("amount_value"))
                                  : m_auction.value(QLatin1String("reserve_price"));
    const std::optional<qint64> units = unitsFromPlim(amount);
    return units ? QStringLiteral("Ᵽ ") + plimText(*units) : QString();
}

QString TokenAuctionItemModel::priceUsd() const
{
    if (hasWinner()) {
        const QJsonValue usd = m_auction.value(QLatin1String("winner_bid")).toObject().value(QLatin1String("amount_usd"));
        return usd.isUndefined() || usd.isNull() ? QString() : QStringLiteral("$ ") + usdFromPlatform(usd);
    }
    const std::optional<qint64> units = unitsFromPlim(m_auction.value(QLatin1String("reserve_price")));
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString TokenAuctionItemModel::winnerName() const
{
    if (!hasWinner())
        return QStringLiteral("No bids");
    return auctionProfileOf(m_auction.value(QLatin1String("winner_bid")).toObject()).value(QLatin1String("name")).toString();
}

bool TokenAuctionItemModel::canClaim() const
{
    const bool mine = m_auction.value(QLatin1String("is_won_by_me")) == QJsonValue(true)
                      || m_auction.value(QLatin1String("is_created_by_me")) == QJsonValue(true);
    const bool running = m_end && QDateTime::currentDateTime().msecsTo(*m_end) >= 0;
    return !m_ended && running && mine && status() == QLatin1String("ERROR");
}

void TokenAuctionItemModel::openTokenUrl() { openWebLink(this, auctionText(m_auction, "token_url")); }

void TokenAuctionItemModel::openWinner()
{
    if (!hasWinner())
        return;
    const QString keyword =
        auctionProfileOf(m_auction.value(QLatin1String("winner_bid")).toObject()).value(QLatin1String("keyword")).toString();
    NavRequest::profile(keyword).push();
}

QCoro::Task<void> TokenAuctionItemModel::showSheet(QString view, bool gated)
{
    QPointer<TokenAuctionItemModel> self(this);
    if (gated && !Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(this);
        co_return;
    }
    const QVariantMap properties{{QStringLiteral("auction"), m_auction.toVariantMap()},
                                 {QStringLiteral("nft"), m_nft.toVariantMap()}};
    co_await DropupUtils::showDropup(DropupWidget::named(view, properties), this, auctionSheetHeight());
}

void TokenAuctionItemModel::viewBids() { showSheet(ViewBidsDropupModel::view(), false); }
void TokenAuctionItemModel::placeBid() { showSheet(PlaceBidDropupModel::view(), true); }
void TokenAuctionItemModel::claim() { showSheet(QStringLiteral("ClaimNFTDropupWidget"), false); }

// ---- ViewBidsDropupModel

ViewBidsDropupModel::ViewBidsDropupModel(QObject *parent) : FFModel(parent) {}

void ViewBidsDropupModel::setAuction(const QVariant &auction)
{
    m_auction = objectFrom(auction);
    Q_EMIT auctionChanged();
    if (isInitialized() && !m_started)
        initState(nullptr);
}

void ViewBidsDropupModel::setNft(const QVariant &nft)
{
    m_nft = objectFrom(nft);
    Q_EMIT auctionChanged();
}

QString ViewBidsDropupModel::serial() const { return Utils::getNFTTokenSerialNumber(tokenId()); }
QString ViewBidsDropupModel::tokenId() const { return auctionText(m_auction, "token_id"); }
QString ViewBidsDropupModel::title() const { return auctionText(m_nft, "title"); }

QString ViewBidsDropupModel::emptyText() const
{
    if (m_loading || !m_bids.isEmpty())
        return QString();
    const QString status = auctionText(m_auction, "status");
    if (status == QLatin1String("ERROR") || status == QLatin1String("CLOSED"))
        return QStringLiteral("No bids yet");
    return QStringLiteral("No bids yet. Be the first to bid");
}

void ViewBidsDropupModel::initState(QObject *)
{
    if (m_auction.isEmpty() || m_started)
        return;
    m_started = true;
    FirebaseAnalyticsUtils::instance().logScreenView(auctionScreenView(m_nft, m_auction));
    getAuctionBids();
}

QCoro::Task<void> ViewBidsDropupModel::getAuctionBids()
{
    QPointer<ViewBidsDropupModel> self(this);
    m_loading = true;
    Q_EMIT bidsChanged();
    const ApiMap params{{QStringLiteral("auction_id"), ApiValue(m_auction.value(QLatin1String("id")))}};
    const QJsonValue raw = co_await APIService::getRequest(NFTEndpoints::getAuctionBids(), true, params);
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

void ViewBidsDropupModel::openTokenUrl() { openWebLink(this, auctionText(m_auction, "token_url")); }

// ---- BidItemModel

BidItemModel::BidItemModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &BidItemModel::changed);
}

void BidItemModel::setBid(const QVariant &bid)
{
    const QJsonObject map = objectFrom(bid);
    if (sameJson(map, m_bid))
        return;
    m_bid = map;
    m_photo = auctionPhotoOf(auctionProfileOf(m_bid));
    Q_EMIT changed();
}

QString BidItemModel::name() const { return auctionProfileOf(m_bid).value(QLatin1String("name")).toString(); }

bool BidItemModel::photoIsImage() const { return !m_photo.isEmpty() && Utils::isImageUrlExtensionCheck(m_photo); }

QString BidItemModel::accountId() const { return auctionText(m_bid, "hedera_account_id"); }

QString BidItemModel::amountPlim() const
{
    const std::optional<qint64> units = unitsFromRaw(m_bid.value(QLatin1String("amount")));
    return units ? QStringLiteral("Ᵽ ") + plimText(*units) : QString();
}

QString BidItemModel::amountUsd() const
{
    const std::optional<qint64> units = unitsFromRaw(m_bid.value(QLatin1String("amount")));
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString BidItemModel::time() const
{
    const QJsonValue stamp = m_bid.value(QLatin1String("timestamp"));
    bool ok = stamp.isDouble();
    const double seconds = stamp.isDouble() ? stamp.toDouble() : stamp.toString().trimmed().toDouble(&ok);
    if (!ok)
        return QString();
    const qint64 ms = qint64(seconds * 1000.0);
    return displayTime(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime());
}

void BidItemModel::openProfile() { NavRequest::profile(auctionProfileOf(m_bid).value(QLatin1String("keyword")).toString()).push(); }

void BidItemModel::openAccount() { openWebLink(this, auctionText(m_bid, "hedera_account_id_url")); }

// ---- PlaceBidDropupModel

PlaceBidDropupModel::PlaceBidDropupModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &PlaceBidDropupModel::amountChanged);
}

void PlaceBidDropupModel::setAuction(const QVariant &auction)
{
    m_auction = objectFrom(auction);
    Q_EMIT auctionChanged();
    Q_EMIT amountChanged();
}

void PlaceBidDropupModel::setNft(const QVariant &nft)
{
    m_nft = objectFrom(nft);
    Q_EMIT auctionChanged();
    Q_EMIT amountChanged();
}

QString PlaceBidDropupModel::serial() const { return Utils::getNFTTokenSerialNumber(tokenId()); }
QString PlaceBidDropupModel::tokenId() const { return auctionText(m_auction, "token_id"); }
QString PlaceBidDropupModel::title() const { return auctionText(m_nft, "title"); }

void PlaceBidDropupModel::setAmountText(const QString &text)
{
    const QString filtered = filterAmountInput(text);
    if (filtered == m_amountText) {
        if (filtered != text)
            Q_EMIT amountChanged(); // the field takes the filtered text back
        return;
    }
    m_amountText = filtered;
    Q_EMIT amountChanged();
}

std::optional<qint64> PlaceBidDropupModel::minimumUnits() const { return minimumBidUnits(m_auction, m_nft); }

qint64 PlaceBidDropupModel::enteredUnits() const { return unitsFromText(m_amountText).value_or(0); }

QString PlaceBidDropupModel::amountUsd() const
{
    const std::optional<QString> usd = usdText(enteredUnits(), WalletState::instance().plimPrice(), 4);
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString PlaceBidDropupModel::minimumHint() const
{
    const std::optional<qint64> minimum = minimumUnits();
    if (m_amountText.trimmed().isEmpty() || !minimum || enteredUnits() >= *minimum)
        return QString();
    return QStringLiteral("Bid amount cannot be less than Ᵽ ") + plimText(*minimum);
}

void PlaceBidDropupModel::openTokenUrl() { openWebLink(this, auctionText(m_auction, "token_url")); }

QCoro::QmlTask PlaceBidDropupModel::placeBidTask()
{
    return [](QPointer<PlaceBidDropupModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->placeBid();
    }(this);
}

QCoro::Task<bool> PlaceBidDropupModel::placeBid()
{
    if (m_busy)
        co_return false;
    if (m_amountText.trimmed().isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("Please enter bid amount"));
        co_return false;
    }
    const std::optional<qint64> minimum = minimumUnits();
    const qint64 amount = enteredUnits();
    if (minimum && amount < *minimum) {
        SnackBarHelper::showInfo(QStringLiteral("Error"),
                              QStringLiteral("Bid amount cannot be less than ") + plimText(*minimum) + QStringLiteral(" PLIM"));
        co_return false;
    }
    QPointer<PlaceBidDropupModel> self(this);
    QPointer<DropupRoute> route(DropupActions::routeOf(FFModel::view()));
    const bool inSheet = route != nullptr;
    auto shown = [&] { return self && !self->isDisposed() && (!inSheet || DropupActions::isOpen(route)); };

    m_busy = true;
    Q_EMIT busyChanged();
    const ApiRawReply reply = co_await postBid(amount, m_auction.value(QLatin1String("id")));
    if (!shown())
        co_return replyTaken(reply);

    if (replyTaken(reply)) {
        m_busy = false;
        Q_EMIT busyChanged();
        SnackBarHelper::showSuccess(QStringLiteral("Bid sent! Your bid will show up after Hedera network verifies it."));
        QVariantMap event = auctionScreenView(m_nft, m_auction);
        event.insert(QStringLiteral("description"), QStringLiteral("bid_nft_success"));
        FirebaseAnalyticsUtils::instance().logScreenView(event);
        DropupActions::close(route);
        co_return true;
    }

    const QJsonObject body = (reply.error && reply.error->data.isObject() ? reply.error->data : reply.data).toObject();
    const QString message = failureMessage(reply);
    if (body.value(QLatin1String("has_inadequate_plim")) == QJsonValue(true)) {
        const QJsonValue left = body.value(QLatin1String("balance_left"));
        const std::optional<qint64> leftUnits = left.isDouble() ? unitsFromPlim(left) : std::nullopt;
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
        if (!shown())
            co_return false;
        // The user decides whether to bid again once the balance is read anew.
        GlobalAPIActions::getPLIMBalance();
        GlobalAPIActions::getUserWallet();
        Q_EMIT balanceRefreshStarted();
    } else {
        SnackBarHelper::showError(message);
    }
    m_busy = false;
    Q_EMIT busyChanged();
    co_return false;
}
