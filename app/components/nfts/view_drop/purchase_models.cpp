/*
 * Backs the buy, mint and claim controls of a collectible tier. A price block passes the identity
 * check and opens the buy sheet; its button posts the purchase, offers a top-up when the balance
 * is short, then tries once more. The claim sheet posts for a whole tier or for one auctioned
 * serial, which it first looks up by token id. Each sheet model holds a busy flag that turns away
 * a second press while a request runs. Their request coroutines can outlive the model or the
 * sheet, so they check both again after a wait.
 */
#include "components/nfts/view_drop/purchase_models.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/json_fields.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/decimal_number.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_identity.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_values.h"
#include "components/nfts/view_drop/collectible_price.h"
#include "components/nfts/view_drop/collectible_requests.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>

namespace {

// Read when a sheet opens, so the next one follows a resized window: at a height of 800, the
// factor 0.6 gives 480 and 0.9 gives 720.
double purchaseWindowHeight() { return WindowMetrics::instance().windowSize().height(); }

} // namespace

namespace CollectibleLinks {

void openWebLink(QObject *context, const QString &address, const QString &title)
{
    // An address that fails the web-link check is dropped silently: nothing opens and the user is
    // told nothing.
    if (!CollectibleRequests::isWebLink(address))
        return;
    Utils::LaunchOptions options;
    if (!title.isEmpty())
        options.title = title;
    Utils::launchUrlOnExternalApplication(context, address, options);
}

} // namespace CollectibleLinks

// ---- price blocks ----

TierPriceBlockModel::TierPriceBlockModel(QObject *parent) : FFModel(parent)
{
    // The dollar text depends on the PLIM rate as well as on the tier, so a new rate must raise
    // changed() even though no field here moved.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &TierPriceBlockModel::changed);
}

void TierPriceBlockModel::setNft(const Tier &nft)
{
    // Setting an equal tier is silent, which keeps bindings from being evaluated again for
    // nothing. The other setters follow the same rule.
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

void TierPriceBlockModel::setIsMint(bool isMint)
{
    if (isMint == m_isMint)
        return;
    m_isMint = isMint;
    Q_EMIT changed();
}

QString TierPriceBlockModel::usdPriceText() const
{
    if (!m_tier.usdPrice)
        return QString();
    // "12" for a whole price, else its digits as sent: "12.5".
    const DecimalNumber number = m_tier.usdPrice->toDecimal();
    return number.isWhole() ? number.toFixed(0) : m_tier.usdPrice->toPlainText();
}

// Empty when the sale price is unset, or when buying from a tier that has no listing; priceText()
// and usdText() both start from this value.
std::optional<Money> TierPriceBlockModel::price() const
{
    if (m_isMint)
        return m_tier.salePrice;
    return m_tier.listing ? m_tier.listing->price : std::nullopt;
}

QString TierPriceBlockModel::priceText() const { return CollectiblePrice::plimText(price(), 2); }

QString TierPriceBlockModel::usdText() const
{
    return CollectiblePrice::usdText(price(), WalletState::instance().plimPrice(), 2).value_or(QString());
}

// Stock left over maximum supply, such as "3/100". An unknown count leaves its side blank, so a
// missing stock gives "/100", while a known zero still reads "0/100".
QString TierPriceBlockModel::supplyText() const
{
    const auto count = [](const std::optional<qint64> &n) { return n ? QString::number(*n) : QString(); };
    return count(m_tier.listingStockLeft) + QLatin1Char('/') + count(m_tier.maxSupply);
}

// An unknown stock counts as none, so the button stays hidden until a positive number is known.
bool TierPriceBlockModel::showBuyButton() const { return m_tier.listingStockLeft.value_or(0) > 0; }

// The tier and the guarded context are taken by value because the coroutine suspends: its frame
// then owns the copies, where a reference could dangle once the caller has moved on.
QCoro::Task<bool> TierPriceBlockModel::openBuySheet(QPointer<QObject> context, Tier nft, bool isMint)
{
    if (!Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(context);
        co_return false;
    }
    // A mint carries no listing even when the tier has one, so the sheet prices it from the tier's
    // sale price.
    const std::optional<MarketListing> listing = isMint ? std::nullopt : nft.listing;
    co_await DropupUtils::showDropup(BuyNFTDropupModel::widget(listing, nft, isMint), context,
                                     0.6 * purchaseWindowHeight());
    co_return true;
}

QCoro::QmlTask TierPriceBlockModel::open(QObject *context)
{
    return openBuySheet(QPointer<QObject>(context), m_tier, m_isMint);
}

// ---- buy and mint sheet ----

DropupWidget BuyNFTDropupModel::widget(const std::optional<MarketListing> &listing, const Tier &nft, bool isMint,
                                       int listingIndex)
{
    // The keys are spelled like the model's QML properties, so renaming a property means renaming
    // its key here. A missing listing or a negative index is left out, and the model's defaults
    // (an empty listing, -1) then stand for "none".
    QVariantMap properties{{QStringLiteral("nft"), QVariant::fromValue(nft)}, {QStringLiteral("isMint"), isMint}};
    if (listing)
        properties.insert(QStringLiteral("listing"), QVariant::fromValue(*listing));
    if (listingIndex >= 0)
        properties.insert(QStringLiteral("listingIndex"), listingIndex);
    return DropupWidget::named(view(), properties);
}

BuyNFTDropupModel::BuyNFTDropupModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &BuyNFTDropupModel::changed);
}

void BuyNFTDropupModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView(analytics(QString()));
}

void BuyNFTDropupModel::setListing(const MarketListing &listing)
{
    if (listing == m_listing)
        return;
    m_listing = listing;
    Q_EMIT changed();
}

void BuyNFTDropupModel::setListingIndex(int index)
{
    if (index == m_listingIndex)
        return;
    m_listingIndex = index;
    Q_EMIT changed();
}

void BuyNFTDropupModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

void BuyNFTDropupModel::setIsMint(bool isMint)
{
    if (isMint == m_isMint)
        return;
    m_isMint = isMint;
    Q_EMIT changed();
}

// The serial belongs to one listing row, so it is shown only when the sheet was opened from a row,
// that is with an index of 0 or more.
QString BuyNFTDropupModel::serialText() const
{
    if (m_listingIndex < 0)
        return QString();
    return m_listing.mintedNft;
}

std::optional<Money> BuyNFTDropupModel::price() const
{
    if (m_isMint)
        return m_tier.salePrice;
    return m_listing.price;
}

QString BuyNFTDropupModel::priceText() const { return CollectiblePrice::plimText(price(), 8); }

QString BuyNFTDropupModel::usdText() const
{
    return CollectiblePrice::usdText(price(), WalletState::instance().plimPrice(), 8).value_or(QString());
}

// A balance that does not parse as a number gets the general wording, so the sentence never shows
// a blank amount.
QString BuyNFTDropupModel::topUpSubtitle(const QJsonValue &balanceLeft)
{
    const std::optional<DecimalNumber> missing = DecimalNumber::fromJson(balanceLeft);
    if (!missing)
        return QStringLiteral("Please top up PLIM to continue");
    return QStringLiteral("Please top up ") + missing->toFixed(4, true) + QStringLiteral(" PLIM to continue");
}

void BuyNFTDropupModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// The sheet's common event fields. Without a row the listing_index key stays, with an empty value;
// description is added only when there is one, so the opening event has none and the success event
// does.
QVariantMap BuyNFTDropupModel::analytics(const QString &description) const
{
    QVariantMap event{{QStringLiteral("drop_name"), m_tier.dropTitle},
                      {QStringLiteral("nft_name"), title()},
                      {QStringLiteral("listing_index"), m_listingIndex >= 0 ? QVariant(m_listingIndex) : QVariant()}};
    if (!description.isEmpty())
        event.insert(QStringLiteral("description"), description);
    return event;
}

QCoro::Task<bool> BuyNFTDropupModel::buyNFT(QPointer<DropupRoute> sheet) { return attemptBuy(sheet, true); }

// Posts one purchase and deals with its outcome. With fromButton true it honours the busy flag and
// may offer the top-up; the follow-up passes false, which skips both, since the flag is still held
// by the press that started it.
QCoro::Task<bool> BuyNFTDropupModel::attemptBuy(QPointer<DropupRoute> sheet, bool fromButton)
{
    // The busy flag spans a press's every attempt, the one after a top-up included.
    if (fromButton && m_busy)
        co_return false;
    // The sheet can be dismissed during any wait below, so members are touched after one only when
    // this pointer is still set and the model is not disposed.
    QPointer<BuyNFTDropupModel> self(this);
    setBusy(true);
    const ApiMap form{
        {QStringLiteral("listing"), m_isMint ? ApiValue(0) : ApiValue(m_listing.id)},
        {QStringLiteral("nft"), m_tier.id},
        {QStringLiteral("is_mobile_app"), true},
    };
    const CollectibleRequestOutcome outcome = co_await CollectibleRequests::postForm(NFTEndpoints::buyNFT(), form);
    // With the model gone there is nothing left to update, but the caller still learns whether the
    // purchase went through.
    if (!self || self->isDisposed())
        co_return outcome.succeeded;
    if (outcome.succeeded) {
        // The snackbar needs the open sheet, so a buyer who has closed it sees none; the analytics
        // event is logged either way.
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  outcome.replyMessage, 3000);
        FirebaseAnalyticsUtils::instance().logScreenView(self->analytics(QStringLiteral("buy_nft_success")));
        DropupActions::close(sheet);
        self->setBusy(false);
        co_return true;
    }
    const QJsonObject body = outcome.body;
    // Only a JSON true counts: a missing key, the string "true" or the number 1 compares unequal.
    const bool shortBalance = body.value(QLatin1String("has_inadequate_plim")) == QJsonValue(true);
    // A short balance takes precedence over the logout flag, and a session already reported as
    // ended is not logged out a second time here.
    if (!shortBalance && !outcome.sessionEnded && body.value(QLatin1String("logoutUser")) == QJsonValue(true))
        Utils::logoutUser();
    if (shortBalance && fromButton && DropupActions::isOpen(sheet)) {
        const QJsonValue missing = body.value(QLatin1String("balance_left"));
        QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Top up PLIM")},
                               {QStringLiteral("subtitle"), topUpSubtitle(missing)},
                               {QStringLiteral("showSellOptions"), false}};
        // The missing amount is passed on as the default to buy only when it is a number or a
        // string; null, an object or an absent key leaves the top-up sheet without a preset.
        if (missing.isDouble() || missing.isString())
            properties.insert(QStringLiteral("defaultPLIMToBuy"), missing.toVariant());
        co_await DropupUtils::showDropup(DropupWidget::named(topUpView(), properties), sheet.data(),
                                         0.9 * purchaseWindowHeight());
        // However it closed, the balance is read anew and the purchase goes
        // once more at once, with the top-up off: a second short balance is
        // only told, and there is never a third attempt.
        if (self && !self->isDisposed() && DropupActions::isOpen(sheet)) {
            GlobalAPIActions::getPLIMBalance();
            GlobalAPIActions::getUserWallet();
            // The lambda captures nothing and takes both pointers as parameters, because
            // parameters are copied into the coroutine frame while captures would die with the
            // temporary lambda at its first suspension.
            [](QPointer<BuyNFTDropupModel> model, QPointer<DropupRoute> route) -> QCoro::Task<void> {
                if (model)
                    co_await model->attemptBuy(route, false);
            }(self, sheet);
            // The busy flag is left set on purpose of the follow-up attempt, which clears it when
            // it ends; clearing it here would let a second press through while that request is
            // running.
            co_return false;
        }
    } else if (DropupActions::isOpen(sheet)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), outcome.message,
                                              5000);
    }
    // Reached after a plain failure, and also when the sheet was closed during the top-up; a model
    // that is still alive must be released here or its button would stay blocked.
    if (self && !self->isDisposed())
        self->setBusy(false);
    co_return false;
}

QCoro::QmlTask BuyNFTDropupModel::buy(QObject *content)
{
    return buyNFT(QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

// ---- claim sheet ----

DropupWidget ClaimNFTDropupModel::widget(const std::optional<Auction> &auction, const Tier &nft)
{
    // Without an auction the key is left out, the model keeps its invalid default, and
    // hasAuction() then selects the claim for the whole tier.
    QVariantMap properties{{QStringLiteral("nft"), QVariant::fromValue(nft)}};
    if (auction)
        properties.insert(QStringLiteral("auction"), QVariant::fromValue(*auction));
    return DropupWidget::named(view(), properties);
}

void ClaimNFTDropupModel::initState(QObject *)
{
    QVariantMap event{{QStringLiteral("drop_name"), m_tier.dropTitle}, {QStringLiteral("nft_name"), title()}};
    if (hasAuction())
        event.insert(QStringLiteral("auction_id"), m_auction.id);
    FirebaseAnalyticsUtils::instance().logScreenView(event);
}

void ClaimNFTDropupModel::setAuction(const Auction &auction)
{
    if (auction == m_auction)
        return;
    m_auction = auction;
    Q_EMIT changed();
}

void ClaimNFTDropupModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

QString ClaimNFTDropupModel::serialNumber() const
{
    if (!hasAuction())
        return QString();
    return m_auction.serial();
}

QString ClaimNFTDropupModel::subtitle() const
{
    return hasAuction() ? QStringLiteral("Serial #") + serialNumber() : QStringLiteral("All Tokens");
}

// The auction's token id wins over the tier's. A tier without one gives an empty string.
QString ClaimNFTDropupModel::tokenIdText() const
{
    return hasAuction() ? m_auction.tokenId : m_tier.tokenId.value_or(QString());
}

QString ClaimNFTDropupModel::tokenUrl() const
{
    return hasAuction() ? m_auction.tokenUrl : m_tier.tokenUrl;
}

void ClaimNFTDropupModel::openTokenUrl(QObject *context) const
{
    CollectibleLinks::openWebLink(context, tokenUrl(), tokenUrl());
}

void ClaimNFTDropupModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// Claims in one request or two. For a whole tier it posts the tier's id straight away; for an
// auction it first turns the token id into a minted collectible's id, then posts that to a
// different endpoint.
QCoro::Task<bool> ClaimNFTDropupModel::claimNFT(QPointer<DropupRoute> sheet)
{
    if (m_busy)
        co_return false;
    QPointer<ClaimNFTDropupModel> self(this);
    setBusy(true);
    ApiMap form{{QStringLiteral("is_mobile_app"), true}};
    QString url = NFTEndpoints::claimAllMintedNFTs();
    // The choice and the auction are fixed before the first wait, so the lookup, the post and the
    // event all speak of the same serial even if the property changes meanwhile.
    const bool withAuction = hasAuction();
    const Auction auction = m_auction;
    if (!withAuction) {
        form.set(QStringLiteral("nft_id"), m_tier.id);
    } else {
        const ApiMap query{{QStringLiteral("token"), auction.tokenId}};
        const ApiReply lookup(co_await APIService::getRequest(NFTEndpoints::getMintedNftById(), true, query));
        if (!self || self->isDisposed())
            co_return false;
        // A lookup without data becomes an empty array, so a failed request and an unknown token
        // end in the same message and no claim is sent.
        const QJsonArray results = lookup.hasData() ? lookup.value(QLatin1String("results")).toArray() : QJsonArray();
        if (results.isEmpty()) {
            if (DropupActions::isOpen(sheet))
                SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                      QStringLiteral("Collectible not found"), 5000);
            self->setBusy(false);
            co_return false;
        }
        // The first match is the one claimed: if its id is 901, the form carries mintednft_id 901
        // and no nft_id.
        form.set(QStringLiteral("mintednft_id"), MintedSerial::fromJson(results.first().toObject()).id);
        url = NFTEndpoints::claimMintedNFT();
    }
    const CollectibleRequestOutcome outcome = co_await CollectibleRequests::postForm(url, form);
    if (!self || self->isDisposed())
        co_return outcome.succeeded;
    if (outcome.succeeded) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  outcome.replyMessage, 3000);
        QVariantMap event{{QStringLiteral("drop_name"), self->m_tier.dropTitle},
                          {QStringLiteral("nft_name"), self->title()},
                          {QStringLiteral("description"), withAuction ? QStringLiteral("claim_single_nft_success")
                                                                      : QStringLiteral("claim_all_nfts_success")}};
        if (withAuction)
            event.insert(QStringLiteral("auction_id"), auction.id);
        FirebaseAnalyticsUtils::instance().logScreenView(event);
        DropupActions::close(sheet);
    } else if (DropupActions::isOpen(sheet)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), outcome.replyMessage,
                                              5000);
    }
    // Released after success and failure alike; the early exit for an empty lookup releases it by
    // itself.
    self->setBusy(false);
    co_return outcome.succeeded;
}

QCoro::QmlTask ClaimNFTDropupModel::claim(QObject *content)
{
    return claimNFT(QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

// Arguments are held by value for the whole time the sheet is open, as this coroutine resumes only
// after it closes.
QCoro::Task<void> ClaimNFTDropupModel::openSheet(QPointer<QObject> context, std::optional<Auction> auction, Tier nft)
{
    co_await DropupUtils::showDropup(widget(auction, nft), context, 0.9 * purchaseWindowHeight());
}

QCoro::QmlTask ClaimNFTDropupModel::openClaimAll(QObject *context, const Tier &nft)
{
    return openSheet(QPointer<QObject>(context), std::nullopt, nft);
}

// ---- mint-new-drop button ----

QCoro::Task<bool> MintNewDropButtonModel::openMinting(QPointer<QObject> context)
{
    if (!Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(context);
        FirebaseAnalyticsUtils::instance().logScreenView(
            {{QStringLiteral("description"), QStringLiteral("show_kyc_required_dropup")}});
        co_return false;
    }
    const bool pushed = NavRequest::mintDrop().push();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("mint_nft_drop_button_click")}});
    co_return pushed;
}

QCoro::QmlTask MintNewDropButtonModel::open(QObject *context) { return openMinting(QPointer<QObject>(context)); }
