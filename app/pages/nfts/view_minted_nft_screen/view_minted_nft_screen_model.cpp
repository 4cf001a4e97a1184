/*
 * Drives the page of one minted serial: it fetches the collectible, then the serial with its owner
 * and three content lists, and works out which owner actions to offer. getNFTByTokenId comes
 * first; its success starts getMintedNftById and one getList per kind, which then run side by side
 * and may finish in any order. The acting profile's keyword and the wallet arrive independently,
 * so ownershipChanged is sent when any of them changes and showSell and showClaim are worked out
 * afresh on each read. After each co_await the model is checked through a QPointer before it is
 * used.
 */
#include "pages/nfts/view_minted_nft_screen/view_minted_nft_screen_model.h"

#include "components/nfts/view_drop/tier_widgets/resell_sheet_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_preferences.h"
#include "components/nfts/view_drop/collectible_requests.h"
#include "components/nfts/view_drop/nft_details_model.h"
#include "components/nfts/view_drop/purchase_models.h"
#include "ff/nav/view_registry.h"

#include <QPointer>
#include <QTimer>

ViewMintedNFTScreenModel::ViewMintedNFTScreenModel(QObject *parent)
    : FFModel(parent), m_songs(new CollectibleSongsModel(this)), m_tour(new CollectiblePageTour(this))
{
    // showClaim compares the owner with the wallet's account but is not stored, so a wallet change
    // is passed on as ownershipChanged to make bindings read it again.
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &ViewMintedNFTScreenModel::ownershipChanged);
}

// Only stores the value. It must be set before initState, which starts the requests that are built
// from it.
void ViewMintedNFTScreenModel::setTokenIdWithSerial(const QString &value)
{
    if (value == m_tokenIdWithSerial)
        return;
    m_tokenIdWithSerial = value;
    Q_EMIT routeChanged();
}

void ViewMintedNFTScreenModel::initState(QObject *)
{
    // Runs alongside the collectible's requests. Whichever of the keyword and the minted serial
    // comes last sends the ownershipChanged that brings showSell up to date.
    getProfileKeyword();
    GlobalAPIActions::getPLIMRate(false);
    getNFTByTokenId();
    GlobalAPIActions::getUserProfile(true);
    if (!WalletState::instance().hasWallet())
        GlobalAPIActions::getUserWallet(false);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("tokenId"), m_tokenIdWithSerial}});
}

QCoro::Task<void> ViewMintedNFTScreenModel::getProfileKeyword()
{
    QPointer<ViewMintedNFTScreenModel> self(this);
    const QString keyword = co_await Utils::getActingProfileKeyword();
    if (!self || self->isDisposed())
        co_return;
    self->m_myKeyword = keyword;
    Q_EMIT self->ownershipChanged();
}

QString ViewMintedNFTScreenModel::dropTitle() const { return nft().dropTitle; }

// Gives 0 when there is no photo or its URL fails the image extension check, 1 for an SVG and 2
// for other images.
int ViewMintedNFTScreenModel::ownerPhotoKind() const
{
    if (m_ownerPhotoUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_ownerPhotoUrl))
        return 0;
    return Utils::isImagePathSVG(m_ownerPhotoUrl) ? 1 : 2;
}

bool ViewMintedNFTScreenModel::showSell() const
{
    // Until both the owner and the user's keyword are known, the answer is no.
    if (!hasOwner() || !m_myKeyword)
        return false;
    const QString &keyword = m_minted->owner->keyword;
    // The test for an empty keyword matters: without it an owner with no keyword would match a
    // user whose keyword is also empty.
    return !keyword.isEmpty() && keyword == *m_myKeyword;
}

bool ViewMintedNFTScreenModel::showClaim() const
{
    // Anything but a definite true from the platform rules the claim out.
    if (!hasOwner() || m_minted->canClaim != true)
        return false;
    const QString mine = WalletState::instance().wallet().hederaAccountId;
    // ownerAccountId() is an empty string when the account is unknown, so an empty wallet id must
    // not count as a match.
    return !mine.isEmpty() && mine == ownerAccountId();
}

QCoro::Task<void> ViewMintedNFTScreenModel::getNFTByTokenId()
{
    QPointer<ViewMintedNFTScreenModel> self(this);
    m_isLoading = true;
    Q_EMIT loadingChanged();
    const ApiMap query{{QStringLiteral("token_id"), tokenId()}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTByTokenId(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // An empty map is no tier.
        const QJsonObject tier = reply.value(QLatin1String("nft")).toObject();
        self->m_tier = tier.isEmpty() ? std::nullopt : std::optional<Tier>(Tier::fromJson(tier));
        Q_EMIT self->nftChanged();
        // These four calls are not awaited, so isLoading ends with the collectible's own request
        // while each list has its own loading flag. They come after m_tier is set because getList
        // takes the drop id and token id from it.
        self->getMintedNftById();
        self->getList(ListKind::Visuals);
        self->getList(ListKind::Songs);
        self->getList(ListKind::Unlockables);
    } else {
        reply.showErrorToast(5000);
    }
    self->m_isLoading = false;
    Q_EMIT self->loadingChanged();
}

QCoro::Task<void> ViewMintedNFTScreenModel::getMintedNftById()
{
    QPointer<ViewMintedNFTScreenModel> self(this);
    const ApiMap query{{QStringLiteral("token"), m_tokenIdWithSerial}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getMintedNftById(), true, query));
    if (!self || self->isDisposed())
        co_return;
    // Judged by the reply's data and not by success(), so a failed request without data and an
    // empty result list end in the same toast. m_minted then keeps its earlier value.
    const QJsonArray results = reply.hasData() ? reply.value(QLatin1String("results")).toArray() : QJsonArray();
    if (results.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("Collectible not found"), 5000);
        co_return;
    }
    // Only the first result is used. m_ownerPhotoUrl is worked out right after it and before the
    // signals, so bindings see the owner and the photo change together.
    self->m_minted = MintedSerial::fromJson(results.first().toObject());
    const std::optional<QString> photo = self->hasOwner() ? self->m_minted->owner->primaryPhoto : std::nullopt;
    self->m_ownerPhotoUrl = photo ? Formatters::imagePathToURL(*photo) : QString();
    Q_EMIT self->mintedChanged();
    // showSell and showClaim read m_minted too but are bound to this signal, so mintedChanged
    // alone would leave them stale.
    Q_EMIT self->ownershipChanged();
}

QCoro::Task<void> ViewMintedNFTScreenModel::getList(ListKind kind)
{
    QPointer<ViewMintedNFTScreenModel> self(this);
    // A pointer to member picks the loading flag once, so the same coroutine can set and clear the
    // right one for each kind. For ListKind::Songs it is m_loadingSongs.
    bool ViewMintedNFTScreenModel::*flag = kind == ListKind::Visuals ? &ViewMintedNFTScreenModel::m_loadingVisuals
        : kind == ListKind::Songs                                    ? &ViewMintedNFTScreenModel::m_loadingSongs
                                                                     : &ViewMintedNFTScreenModel::m_loadingUnlockables;
    const QString url = kind == ListKind::Visuals ? NFTEndpoints::getNFTVisuals()
        : kind == ListKind::Songs                 ? NFTEndpoints::getNFTSongs()
                                                  : NFTEndpoints::getNFTUnlockables();
    // QLatin1String does not own its text; the key stays valid across the waits because it points
    // at string literals.
    const QLatin1String key(kind == ListKind::Visuals ? "visuals" : kind == ListKind::Songs ? "songs" : "unlockables");
    this->*flag = true;
    Q_EMIT listsChanged();
    // A private drop's protected content is read with its saved password.
    const QString dropId = nft().dropId;
    std::optional<QString> password;
    if (!dropId.isEmpty())
        password = co_await Utils::getDropPrivateAccessPassword(dropId);
    if (!self || self->isDisposed())
        co_return;
    // The token id is read after the wait for the password, so it comes from the tier held at that
    // moment. access_password is added only if one was saved.
    ApiMap query{{QStringLiteral("token_id"), ApiValue(self->nft().tokenId)}};
    if (password)
        query.set(QStringLiteral("access_password"), *password);
    const ApiReply reply(co_await APIService::getRequest(url, true, query));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        if (kind == ListKind::Visuals)
            self->m_visuals = CollectibleVisual::listFromJson(reply.value(key));
        else if (kind == ListKind::Songs)
            self->m_songs->setSongs(CollectibleSong::listFromJson(reply.value(key)));
        else
            self->m_unlockables = CollectiblePerk::listFromJson(reply.value(key));
        if (kind == ListKind::Visuals) {
            // The tour hangs on the visuals request alone, so that three lists do not start it
            // three times. It starts even when the list of visuals is empty, but not without a
            // collectible.
            QTimer::singleShot(UiTiming::ms(300), self, [self] {
                if (self && !self->isDisposed() && self->hasNft())
                    self->m_tour->start(
                        kTourFlag, {{CollectiblePageTour::kFirstBreadCrumb,
                                     QStringLiteral("Use breadcrumbs to navigate back to parent drop or collectible pages"),
                                     -1, 250}});
            });
        }
    } else {
        reply.showErrorToast(5000);
    }
    // Reached on success and on failure alike, so a failed list does not leave its spinner
    // running.
    self->*flag = false;
    Q_EMIT self->listsChanged();
}

QCoro::Task<bool> ViewMintedNFTScreenModel::claimThisNFT()
{
    QPointer<ViewMintedNFTScreenModel> self(this);
    // Without a valid minted serial the id goes into the form as an empty optional, and the
    // request is still posted.
    const ApiMap form{{QStringLiteral("mintednft_id"),
                       m_minted && m_minted->isValid() ? std::optional<QString>(m_minted->id) : std::nullopt},
                      {QStringLiteral("is_mobile_app"), true}};
    const CollectibleRequestOutcome outcome =
        co_await CollectibleRequests::postForm(NFTEndpoints::claimMintedNFT(), form);
    // If the page has closed meanwhile, the toast is skipped but the caller still gets the real
    // outcome.
    if (!self || self->isDisposed())
        co_return outcome.succeeded;
    if (outcome.succeeded)
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              outcome.replyMessage, 3000);
    else
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), outcome.replyMessage,
                                              5000);
    co_return outcome.succeeded;
}

QCoro::QmlTask ViewMintedNFTScreenModel::claim() { return claimThisNFT(); }


QCoro::QmlTask ViewMintedNFTScreenModel::sell(QObject *context)
{
    return ResellNFTDropupModel::open(QPointer<QObject>(context), nft(), m_tokenIdWithSerial, false);
}

void ViewMintedNFTScreenModel::openDrop() const { CollectibleNavigation::openDropOf(nft()); }

void ViewMintedNFTScreenModel::openCollectible() const
{
    CollectibleNavigation::openCollectible(nft().tokenId.value_or(QString()));
}

void ViewMintedNFTScreenModel::openOwnerProfile() const
{
    // An empty account id also covers a missing owner or serial, which makes the dereference below
    // valid.
    if (ownerAccountId().isEmpty())
        return;
    CollectibleNavigation::openProfile(m_minted->owner->keyword);
}

void ViewMintedNFTScreenModel::openOwnerAccount(QObject *context) const
{
    // m_minted and its owner are both optional; hasOwner() has to hold before either is
    // dereferenced.
    if (!hasOwner())
        return;
    CollectibleLinks::openWebLink(context, m_minted->owner->hederaAccountIdUrl);
}
