/*
 * Drives the panel of one tier: it derives what to show from the tier, blurs it according to two
 * flags, and loads its visuals and songs. Starting the panel, or handing a started one a different
 * tier, schedules the blur and media work for after a frame, while a flag change acts at once.
 * Each media loader reads the drop's saved password before its request and numbers its requests,
 * so only the newest one may store its reply.
 */
#include "components/nfts/view_drop/tier_container_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_colors.h"
#include "common/utils/utils_preferences.h"
#include "ff/frame_scheduler.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

// The song list is a child of this model and lives as long as it does; later loads refill the same
// object, which is why its property can be constant.
TierContainerModel::TierContainerModel(QObject *parent) : FFModel(parent), m_songs(new CollectibleSongsModel(this)) {}

void TierContainerModel::initState(QObject *)
{
    m_started = true;
    const std::optional<CollectibleConstants> &constants = AppState::instance().nftConstants();
    // Shared constants are requested only when none are held or the held set is empty.
    if (!constants || constants->isEmpty())
        GlobalAPIActions::getNFTConstants();
    QPointer<TierContainerModel> self(this);
    // The callback reads the tier when it runs, not when it was scheduled, and does nothing if the
    // panel was disposed in between.
    FrameScheduler::afterFrame([self] {
        if (!self || self->isDisposed())
            return;
        self->initTierData();
        self->loadMedia();
    }, this);
}

void TierContainerModel::setNft(const Tier &nft)
{
    // m_tierSet lets the first tier through even if it equals a default-built one, so nftChanged()
    // is still raised for it.
    if (m_tierSet && nft == m_tier)
        return;
    const bool hadTier = m_tierSet;
    m_tier = nft;
    m_tierSet = true;
    Q_EMIT nftChanged();
    // The first tier is left to the callback from initState(); loading here as well would request
    // its media twice.
    if (!m_started || !hadTier)
        return;
    QPointer<TierContainerModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self || self->isDisposed())
            return;
        self->initTierData();
        self->selectTierInfoTab(QStringLiteral("Details"));
        self->loadMedia();
    }, this);
}

void TierContainerModel::setMintProcessed(bool value)
{
    if (value == m_mintProcessed)
        return;
    m_mintProcessed = value;
    Q_EMIT flagsChanged();
    followFlags();
}

void TierContainerModel::setAccessDenied(bool value)
{
    if (value == m_accessDenied)
        return;
    m_accessDenied = value;
    Q_EMIT flagsChanged();
    followFlags();
}

void TierContainerModel::followFlags()
{
    // The old state must be read before initTierData() overwrites it, since only the step from
    // blurred to clear loads media. Before the start nothing is loaded, as initState() will do it.
    const bool wasBlurred = m_blurContent;
    initTierData();
    // A password that opened the drop, or the mint done: the withheld media come now.
    if (m_started && wasBlurred && !m_blurContent)
        loadMedia();
}

void TierContainerModel::initTierData()
{
    // Clear only once the drop is minted and its tiers are not withheld.
    const bool blur = m_mintProcessed ? m_accessDenied : true;
    if (blur == m_blurContent)
        return;
    m_blurContent = blur;
    Q_EMIT blurChanged();
}

// For "#1A2B3C" the digits after the hash parse to 0x1A2B3C, and the top byte makes it 0xFF1A2B3C.
// Short forms such as "#ABC" and colour names fail the pattern and give an invalid colour, which
// hasTierColor() relies on.
QColor TierContainerModel::readTierColor(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!form.match(text).hasMatch())
        return QColor();
    return QColor::fromRgb(QRgb(0xFF000000u | text.mid(1).toUInt(nullptr, 16)));
}

QColor TierContainerModel::tierColor() const
{
    return readTierColor(m_tier.tierColor);
}

QColor TierContainerModel::tierTextColor() const
{
    const QColor colour = tierColor();
    return colour.isValid() ? Utils::getInverseColor(colour) : QColor(Qt::white);
}

bool TierContainerModel::showEvent() const { return m_tier.hasEvent; }

// Needs a fixed-price sale, a live drop and stock above zero; an unknown live state or stock
// counts as no.
bool TierContainerModel::showMintNow() const
{
    return saleType() == QLatin1String("FIXED_PRICE") && m_tier.dropIsLive.value_or(false)
        && m_tier.stockLeft.value_or(0) > 0;
}

// Minting takes precedence, so the two price blocks are never offered together.
bool TierContainerModel::showBuy() const { return !showMintNow() && m_tier.hasListing && m_tier.listing.has_value(); }

bool TierContainerModel::showClaim() const { return m_tier.isClaimable && m_tier.isCreatedByMe; }

bool TierContainerModel::showRelistAll() const { return m_tier.canBulkRelist; }
bool TierContainerModel::hasListingsTab() const { return m_tier.hasListing; }
bool TierContainerModel::hasAuctionsTab() const { return m_tier.hasAuction; }

void TierContainerModel::selectTierInfoTab(const QString &tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    Q_EMIT tabChanged();
}

// Dropping the flag and raising it again is what rebuilds the tab; a single signal with the flag
// unchanged would not.
void TierContainerModel::refreshListingsTab()
{
    m_showListingsTab = false;
    Q_EMIT tabChanged();
    QPointer<TierContainerModel> self(this);
    QTimer::singleShot(UiTiming::ms(kListingsRebuildMs), this, [self] {
        if (!self || self->isDisposed())
            return;
        self->m_showListingsTab = true;
        Q_EMIT self->tabChanged();
    });
}

void TierContainerModel::loadMedia()
{
    getNFTVisuals();
    getNFTSongs();
}

QCoro::Task<void> TierContainerModel::getNFTVisuals()
{
    // A tier without a token id sends no request and leaves the loading flag alone.
    if (!m_tier.tokenId)
        co_return;
    const QString tokenId = *m_tier.tokenId;
    const QString dropId = m_tier.dropId;
    QPointer<TierContainerModel> self(this);
    // If a second load starts while request 1 waits, the counter becomes 2 and the late reply to 1
    // is discarded. It also leaves the loading flag alone, which by then belongs to request 2.
    const int request = ++m_visualsRequest;
    m_isLoadingVisuals = true;
    Q_EMIT mediaChanged();
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(dropId);
    if (!self || self->isDisposed())
        co_return;
    const ApiMap query{{QStringLiteral("token_id"), tokenId}, {QStringLiteral("access_password"), password}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTVisuals(), true, query));
    if (!self || self->isDisposed() || request != self->m_visualsRequest)
        co_return;
    if (reply.success()) {
        self->m_visuals = CollectibleVisual::listFromJson(reply.value(QLatin1String("visuals")));
    } else {
        reply.showErrorToast(5000);
    }
    self->m_isLoadingVisuals = false;
    Q_EMIT self->mediaChanged();
    Q_EMIT self->visualsLoaded(!self->m_visuals.isEmpty());
}

QCoro::Task<void> TierContainerModel::getNFTSongs()
{
    if (!m_tier.tokenId)
        co_return;
    const QString tokenId = *m_tier.tokenId;
    const QString dropId = m_tier.dropId;
    QPointer<TierContainerModel> self(this);
    // Songs have their own counter, so a new visuals request does not cancel a songs reply, nor
    // the reverse.
    const int request = ++m_songsRequest;
    m_isLoadingSongs = true;
    Q_EMIT mediaChanged();
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(dropId);
    if (!self || self->isDisposed())
        co_return;
    const ApiMap query{{QStringLiteral("token_id"), tokenId}, {QStringLiteral("access_password"), password}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTSongs(), true, query));
    if (!self || self->isDisposed() || request != self->m_songsRequest)
        co_return;
    if (reply.success())
        self->m_songs->setSongs(CollectibleSong::listFromJson(reply.value(QLatin1String("songs"))));
    else
        reply.showErrorToast(5000);
    self->m_isLoadingSongs = false;
    Q_EMIT self->mediaChanged();
}
