/*
 * Turns one listing into the texts of its row and runs the delist and buy actions on it. The
 * getters work out their values from the stored listing and WalletState on each read, so the
 * single changed signal refreshes them all. Both actions open a sheet, wait for it to close and
 * then have the tab load again. The model can be destroyed during such a wait, so the coroutines
 * hold a QPointer to it and test that before using members.
 */
#include "components/nfts/view_drop/listing_item_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_identity.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_values.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"

using namespace CollectibleMarket;

ListingItemModel::ListingItemModel(QObject *parent) : FFModel(parent)
{
    // Dollar prices depend on the PLIM rate and action() on the wallet, so a change in either must
    // make bindings read the getters again.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &ListingItemModel::changed);
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &ListingItemModel::changed);
}

void ListingItemModel::setListing(const MarketListing &listing)
{
    if (listing == m_listing)
        return;
    m_listing = listing;
    Q_EMIT changed();
}

void ListingItemModel::setListingIndex(int index)
{
    m_index = index;
    Q_EMIT changed();
}

void ListingItemModel::setNft(const Tier &nft)
{
    m_tier = nft;
    Q_EMIT changed();
}

void ListingItemModel::setTab(ListingsTabModel *tab)
{
    m_tab = tab;
    Q_EMIT changed();
}

QString ListingItemModel::mintedNft() const { return m_listing.mintedNft; }
QString ListingItemModel::serial() const { return Utils::getNFTTokenSerialNumber(mintedNft()); }

QString ListingItemModel::pricePlim() const
{
    return m_listing.price ? QStringLiteral("Ᵽ ") + plimText(m_listing.price->units()) : QString();
}

// Empty when the listing has no price or usdText() gives no value, so a lone dollar sign is never
// shown.
QString ListingItemModel::priceUsd() const
{
    const std::optional<Int128> units = m_listing.price ? std::optional<Int128>(m_listing.price->units()) : std::nullopt;
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString ListingItemModel::expiry() const
{
    return m_listing.availableTo ? displayTime(Formatters::convertUTCDateTimeToLocal(*m_listing.availableTo))
                                 : QStringLiteral("No Expiration");
}

QString ListingItemModel::creatorName() const
{
    return m_listing.seller ? m_listing.seller->name : QStringLiteral("Ondrix");
}

QString ListingItemModel::creatorPhoto() const
{
    // A missing seller and a seller without a photo both end as an empty path, which is returned
    // as empty and not turned into a URL.
    const QString path = m_listing.seller ? m_listing.seller->primaryPhoto.value_or(QString()) : QString();
    return path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
}

bool ListingItemModel::creatorPhotoIsImage() const
{
    const QString photo = creatorPhoto();
    return !photo.isEmpty() && Utils::isImageUrlExtensionCheck(photo);
}

QString ListingItemModel::action() const
{
    const WalletRecord &wallet = WalletState::instance().wallet();
    if (!m_listing.seller || !wallet.valid)
        return QString();
    // A seller without an account id is compared as empty text.
    const QString seller = m_listing.seller->hederaAccountId.value_or(QString());
    return seller == wallet.hederaAccountId ? QStringLiteral("delist") : QStringLiteral("buy");
}

void ListingItemModel::refreshTab()
{
    if (m_tab)
        m_tab->refresh();
}

QCoro::Task<bool> ListingItemModel::delistNFT()
{
    QPointer<ListingItemModel> self(this);
    const ApiMap fields{{QStringLiteral("listing"), m_listing.id},
                        {QStringLiteral("nft"), m_tier.id}};
    const ApiReply reply(co_await APIService::postRequest(NFTEndpoints::delistNFT(), true, fields));
    // After the wait the model may be gone; reply is a local of the coroutine, so its result can
    // still be returned, but members can't be touched.
    if (!self || self->isDisposed())
        co_return reply.success();
    if (reply.success()) {
        SnackBarHelper::showSuccess(QVariant());
        // Starts the reload without waiting for it, so the result is returned before the new rows
        // arrive.
        self->refreshTab();
        co_return true;
    }
    // A refused delist shows the error and returns false, with no reload from here.
    reply.showErrorToast(5000);
    co_return false;
}

QCoro::Task<void> ListingItemModel::confirmDelist()
{
    QPointer<ListingItemModel> self(this);
    const QVariant onConfirm = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            HapticFeedback::instance().lightImpact();
            // The callback holds only a QPointer, so a confirmation that comes after the model is
            // destroyed posts nothing.
            if (self)
                co_await self->delistNFT();
        },
        this);
    const DropupWidget widget = ConfirmationDropupModel::widget(
        QStringLiteral("Delist Collectible?"),
        QStringLiteral("Are you sure you want to delist collectible ") + mintedNft() + QStringLiteral("?"),
        QStringLiteral("Delist Collectible"), onConfirm);
    // Resumes once showDropup() finishes. After a successful delist the tab may thus be refreshed
    // twice; each refresh resets the pager, so only the later one's reply is used.
    co_await DropupUtils::showDropup(widget, this, 0.5 * WindowMetrics::instance().windowSize().height());
    // However the sheet closed, the listings load again.
    if (self && !self->isDisposed())
        self->refreshTab();
}

QCoro::QmlTask ListingItemModel::delistTask()
{
    // The pointer is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with this temporary lambda at the first suspension.
    return [](QPointer<ListingItemModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->confirmDelist();
    }(this);
}

// The returned task is dropped; a QCoro task starts at once and runs on without being awaited.
void ListingItemModel::buy() { showBuySheet(); }

QCoro::Task<void> ListingItemModel::showBuySheet()
{
    QPointer<ListingItemModel> self(this);
    // Without KYC approval the buy sheet is never opened, and the tab isn't reloaded since nothing
    // could have changed.
    if (!Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(this);
        co_return;
    }
    // The listing and tier are copied into the map, so a later setListing() on this row doesn't
    // alter what was handed to the sheet.
    const QVariantMap properties{{QStringLiteral("listing"), QVariant::fromValue(m_listing)},
                                 {QStringLiteral("listingIndex"), m_index},
                                 {QStringLiteral("nft"), QVariant::fromValue(m_tier)},
                                 {QStringLiteral("isMint"), false}};
    co_await DropupUtils::showDropup(DropupWidget::named(QStringLiteral("BuyNFTDropupWidget"), properties), this,
                                     0.6 * WindowMetrics::instance().windowSize().height());
    if (self && !self->isDisposed())
        self->refreshTab();
}

void ListingItemModel::openMinted()
{
    HapticFeedback::instance().lightImpact();
    // The haptic tap comes first, so it is felt even when an empty id means no page opens.
    if (!mintedNft().isEmpty())
        NavRequest::mintedCollectible(mintedNft()).push();
}

void ListingItemModel::openCreator()
{
    if (m_listing.seller)
        NavRequest::profile(m_listing.seller->keyword).push();
}
