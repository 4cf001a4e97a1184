/*
 * Drives the page that loads, edits and submits a stored drop draft. m_boxName names the loaded
 * draft and m_drop holds its last known content; changes are written through DraftWrites, and the
 * draft that comes back is installed by setDraft, which also asks for missing fee quotes. Because
 * the work is done in coroutines, methods take a QPointer, the box name or a generation counter
 * before they wait and compare them afterwards. send checks the draft again, asks for confirmation
 * and then hands it to the submitter.
 */
#include "pages/nfts/minting/mint_nft_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/minting/minting_rules.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/object_db/errors.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"
#include "pages/nfts/minting/draft_writes.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

// The draft's Drop and Tier are named in full: the platform's typed values
// of the same names sit beside them.
using drop_draft::CreatorProfile;
using drop_draft::DropDetails;
using drop_draft::kAmountDecimals;

Q_LOGGING_CATEGORY(lcMintPage, "ondrix.minting.page")

namespace {

// openTierEditor compares the editor route's result with this text, so the two must match exactly.
const QString mintKDraftReadFailed = QStringLiteral("accessingSavedDropFailed");

std::optional<Money> mintRate(const std::optional<Money> &rate) { return WalletValues::usableRate(rate); }

QString mintAmountText(const std::optional<Money> &amount)
{
    return amount ? amount->toFixed(4, true) : Money(0, kAmountDecimals).toFixed(4, true);
}

// What a tier's fee depends on; empty while it cannot be quoted.
QString mintQuoteKey(const drop_draft::Tier &tier)
{
    if (!tier.saleType || tier.saleType->type.isEmpty() || !tier.tokenAmount)
        return {};
    // quoteFee builds the same form by hand and compares it with this one, so the two must change
    // together; a sale type x with 25 tokens gives x/25.
    return tier.saleType->type + QLatin1Char('/') + QString::number(*tier.tokenAmount);
}

// The tier as its map's text: any change of it, the stored fee included,
// asks for a new quote; a fee stored unchanged asks for none.
QString mintTierText(const drop_draft::Tier &tier)
{
    return QString::fromUtf8(QJsonDocument(tier.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace

MintNFTScreenModel::MintNFTScreenModel(QObject *parent) : FFModel(parent), m_tour(new CollectiblePageTour(this, kTourShadowOpacity))
{
    connect(this, &MintNFTScreenModel::tourCheckRequested, this, [this] {
        QPointer<MintNFTScreenModel> self(this);
        FrameScheduler::afterFrame([self] {
            if (self && self->mounted() && !self->m_tour->hasRun())
                self->m_tour->start(kTourFlag, self->tourSteps());
        });
    });
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &MintNFTScreenModel::draftChanged);
    // requestFees does nothing while no usable HBAR price is known, so tiers loaded before the
    // price get their first quotes from here.
    connect(&WalletState::instance(), &WalletState::hbarPriceChanged, this, [this] {
        Q_EMIT draftChanged();
        requestFees();
    });
    connect(&WalletState::instance(), &WalletState::plimBalanceChanged, this, &MintNFTScreenModel::draftChanged);
}

MintNFTScreenModel::~MintNFTScreenModel() = default;

QString MintNFTScreenModel::routeName() { return NavRequest::mintDrop().routeName; }

void MintNFTScreenModel::initState(QObject *)
{
    GlobalAPIActions::getUserProfile(true);
    QPointer<MintNFTScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && self->mounted())
            self->initPageData();
    });
}

// Replies still on their way carry the old generation and are dropped by quoteFee.
void MintNFTScreenModel::disposeState() { ++m_feeGeneration; }

QList<CollectiblePageTour::Step> MintNFTScreenModel::tourSteps() const
{
    const double height = WindowMetrics::instance().windowSize().height();
    QList<CollectiblePageTour::Step> steps;
    // Steps are added only for parts of the page that have something to show: the saved list needs
    // drafts and the tier list needs a loaded drop.
    if (m_hasSavedDrafts)
        steps.append({kSavedDropsAnchor, QStringLiteral("Access your saved drops"), -1, 150, Qt::AlignRight, Qt::AlignRight});
    steps.append({kDropDetailsAnchor, QStringLiteral("Set the drop details e.g. drop name and drop start and end dates"),
                  height > 0 ? 0.55 : -1, 0});
    if (m_drop)
        steps.append({kTiersAnchor, QStringLiteral("Tiers are the collectibles that will fall under this drop. "),
                      height > 0 ? 0.6 : -1, 0});
    return steps;
}

QString MintNFTScreenModel::dropName() const
{
    return m_drop && m_drop->dropDetails ? m_drop->dropDetails->dropName : QString();
}

QList<MintTierRow> MintNFTScreenModel::tiers() const
{
    QList<MintTierRow> rows;
    if (!m_drop)
        return rows;
    const std::optional<Money> plimPrice = mintRate(WalletState::instance().plimPrice());
    for (qsizetype i = 0; i < m_drop->tiers.size(); ++i) {
        const drop_draft::Tier &tier = *m_drop->tiers.at(i);
        const std::optional<Money> plim =
            plimPrice ? minting::dividedByRate(tier.mintingFeeUSD, *plimPrice, kAmountDecimals) : std::nullopt;
        rows.append({int(i), tier.tierName + QStringLiteral(" - ") + tier.nftName,
                     minting::saleTypeLabel(tier.saleType ? tier.saleType->type : QString()),
                     tier.tokenAmount ? QString::number(*tier.tokenAmount) : QString(),
                     QStringLiteral("~\u2C63 ") + mintAmountText(plim), mintAmountText(tier.mintingFeeUSD)});
    }
    return rows;
}

QList<SavedDraftRow> MintNFTScreenModel::savedDrafts() const
{
    QList<SavedDraftRow> rows;
    for (const DropDraftStore::Entry &entry : m_saved) {
        const auto &details = entry.drop->dropDetails;
        rows.append({details ? details->dropName : QString(), details ? details->dropDescription : QString(),
                     !m_boxName.isEmpty() && entry.boxName == m_boxName});
    }
    return rows;
}

// The HBAR price alone decides, since the quoted cost is in HBAR and quoteFee needs that price to
// turn it into a dollar fee.
bool MintNFTScreenModel::feesKnown() const { return mintRate(WalletState::instance().hbarPrice()).has_value(); }

QString MintNFTScreenModel::totalFeePlim() const
{
    if (!m_drop)
        return QStringLiteral("~\u2C63 ") + mintAmountText(std::nullopt);
    return QStringLiteral("~\u2C63 ") + mintAmountText(minting::feeTotals(*m_drop, mintRate(WalletState::instance().plimPrice())).plim);
}

QString MintNFTScreenModel::totalFeeUsd() const
{
    if (!m_drop)
        return mintAmountText(std::nullopt);
    return mintAmountText(minting::feeTotals(*m_drop, mintRate(WalletState::instance().plimPrice())).usd);
}

bool MintNFTScreenModel::balanceKnown() const
{
    return WalletState::instance().plimBalance().has_value();
}

// An unknown balance counts as not sufficient; balanceKnown tells the two cases apart.
bool MintNFTScreenModel::balanceSufficient() const
{
    const std::optional<Money> balance = WalletState::instance().plimBalance();
    if (!balance)
        return false;
    Money total(0, kAmountDecimals);
    if (m_drop) {
        const auto totals = minting::feeTotals(*m_drop, mintRate(WalletState::instance().plimPrice()));
        // When no PLIM total can be given, only a drop whose dollar total is zero counts as
        // covered.
        if (!totals.plim)
            return totals.usd.isZero();
        total = *totals.plim;
    }
    // An exact match is enough: a total of 12.5 against a balance of 12.5 compares as 0 and
    // passes.
    return balance->compare(total) >= 0;
}

QString MintNFTScreenModel::balanceLine() const
{
    const std::optional<Money> balance = WalletState::instance().plimBalance();
    // An unknown balance gives no text, because balanceSufficient is false for it and the line
    // would call it insufficient.
    if (!balance)
        return {};
    return (balanceSufficient() ? QStringLiteral("Current") : QStringLiteral("Insufficient"))
        + QStringLiteral(" PLIM Balance: \u2C63 ") + balance->toFixed(4, true);
}

void MintNFTScreenModel::info(const QString &title, const QString &message, int ms) const
{
    if (mounted())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), title, message, ms);
}

// m_boxName must already name this draft, because the loop below uses it to find the saved entry
// to update. A null drop unloads the draft, leaves the saved entries alone and makes requestFees
// return at once.
void MintNFTScreenModel::setDraft(std::shared_ptr<drop_draft::Drop> drop)
{
    m_drop = std::move(drop);
    if (m_drop) {
        // A draft stored elsewhere keeps its own entry in the saved list.
        for (DropDraftStore::Entry &entry : m_saved)
            if (entry.boxName == m_boxName)
                entry.drop = m_drop;
    }
    Q_EMIT draftChanged();
    Q_EMIT stateChanged();
    requestFees();
}

// Drafts are listed before the rate and balance are fetched, so the saved list can open while the
// wallet figures are still loading. The profile keyword comes first, as listing needs it.
QCoro::Task<void> MintNFTScreenModel::initPageData()
{
    QPointer<MintNFTScreenModel> self(this);
    m_loading = true;
    Q_EMIT stateChanged();
    m_profile = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self)
        co_return;
    // When the constants are not held yet, they are awaited before the drafts are listed; once
    // they are held, the list comes first and the refresh runs without being waited for.
    if (!AppState::instance().nftConstants()) {
        co_await GlobalAPIActions::getNFTConstants();
        if (!self)
            co_return;
        co_await listDrafts(true, false);
    } else {
        co_await listDrafts(true, false);
        GlobalAPIActions::getNFTConstants();
    }
    if (!self)
        co_return;
    m_loading = false;
    m_rateLoading = true;
    Q_EMIT stateChanged();
    co_await GlobalAPIActions::getPLIMRate();
    if (!self)
        co_return;
    m_rateLoading = false;
    Q_EMIT stateChanged();
    co_await GlobalAPIActions::getPLIMBalance();
    // With saved drafts, listDrafts has opened the sheet, and openSavedDropsSheet asks for the
    // tour when it closes; asking here too could start the tour over the open sheet.
    if (self && self->mounted() && !m_hasSavedDrafts)
        Q_EMIT tourCheckRequested();
}

// The flags separate the two uses: loading the page stays silent when nothing is saved, while
// showSavedDrops answers with a message.
QCoro::Task<void> MintNFTScreenModel::listDrafts(bool openSheet, bool toastWhenNone)
{
    QPointer<MintNFTScreenModel> self(this);
    DropDraftStore::Listing listing;
    try {
        listing = co_await DropDraftStore::list(m_profile);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "drafts could not be listed:" << e.message();
    }
    if (!self)
        co_return;
    m_saved = listing.drafts;
    m_hasSavedDrafts = !m_saved.isEmpty();
    Q_EMIT stateChanged();
    // Comes before the empty check, so the notice appears even when the drops set aside were the
    // last ones. One gives the singular text, three give "3 saved drops could not be read".
    if (!listing.newlySetAside.isEmpty())
        info(QStringLiteral("Saved drop error"),
             listing.newlySetAside.size() == 1
                 ? QStringLiteral("A saved drop could not be read. It was set aside and is no longer listed")
                 : QStringLiteral("%1 saved drops could not be read. They were set aside and are no longer listed")
                       .arg(listing.newlySetAside.size()),
             5000);
    if (m_saved.isEmpty()) {
        if (toastWhenNone)
            info(QStringLiteral("Oops"), QStringLiteral("No saved drops"));
        co_return;
    }
    // Not awaited, so initPageData goes on to the rate and balance while the sheet stays open.
    if (openSheet && mounted())
        openSavedDropsSheet();
}

void MintNFTScreenModel::showSavedDrops()
{
    if (submitting()) {
        info(QStringLiteral("Oops"), QStringLiteral("Please wait for the mint request to complete"));
        return;
    }
    listDrafts(true, true);
}

QCoro::Task<void> MintNFTScreenModel::openSavedDropsSheet()
{
    QPointer<MintNFTScreenModel> self(this);
    const double height = 0.8 * WindowMetrics::instance().windowSize().height();
    const DropupWidget widget =
        DropupWidget::named(QStringLiteral("AutoSavedDropsDropupWidget"),
                            {{QStringLiteral("screenModel"), QVariant::fromValue(static_cast<QObject *>(this))}});
    QObject *context = view() ? view() : this;
    DropupOptions options;
    options.unfocusNode = m_unfocusNode;
    co_await DropupUtils::showDropup(widget, context, height, options);
    if (self && self->mounted())
        Q_EMIT tourCheckRequested();
}

QCoro::QmlTask MintNFTScreenModel::selectSavedDrop(int index) { return selectDraft(index); }

QCoro::QmlTask MintNFTScreenModel::deleteSavedDrop(int index) { return deleteDraft(index); }

QCoro::Task<void> MintNFTScreenModel::selectDraft(int index)
{
    // The sheet's index can be out of date after a deletion, hence the range test; a bad index
    // changes nothing.
    if (index < 0 || index >= m_saved.size())
        co_return;
    // Box name and quote memory are replaced before setDraft, which looks up the saved entry by
    // that name and compares the new tiers with m_quoted.
    m_boxName = m_saved.at(index).boxName;
    m_quoted.clear();
    setDraft(m_saved.at(index).drop);
}

QCoro::Task<void> MintNFTScreenModel::deleteDraft(int index)
{
    if (index < 0 || index >= m_saved.size())
        co_return;
    // Taken before the wait: the index may point at another entry once the removal has finished,
    // so the row is found again by box name.
    const QString box = m_saved.at(index).boxName;
    if (box == m_boxName)
        co_return; // the loaded draft is not deleted from the sheet
    QPointer<MintNFTScreenModel> self(this);
    const QString profile = m_profile;
    try {
        co_await DraftWrites::remove(profile, box);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the draft could not be deleted:" << e.message();
        co_return;
    }
    if (!self)
        co_return;
    for (qsizetype i = 0; i < m_saved.size(); ++i)
        if (m_saved.at(i).boxName == box) {
            m_saved.removeAt(i);
            break;
        }
    m_hasSavedDrafts = !m_saved.isEmpty();
    Q_EMIT stateChanged();
}

void MintNFTScreenModel::openDropDetails() { runDropDetailsSheet(); }

QCoro::Task<void> MintNFTScreenModel::runDropDetailsSheet()
{
    QPointer<MintNFTScreenModel> self(this);
    QVariantMap properties;
    // The sheet gets a clone, so closing it without saving leaves the loaded details as they were.
    // Without loaded details no property is set and the sheet starts empty.
    if (m_drop && m_drop->dropDetails)
        properties.insert(QStringLiteral("details"), QVariant::fromValue(DropDetailsRecord(m_drop->dropDetails->clone())));
    const double height = 0.9 * WindowMetrics::instance().windowSize().height();
    const DropupWidget widget = DropupWidget::named(QStringLiteral("DropDetailsEditDropupWidget"), properties);
    QObject *context = view() ? view() : this;
    DropupOptions options;
    options.unfocusNode = m_unfocusNode;
    const QVariant result = co_await DropupUtils::showDropup(widget, context, height, options);
    if (!self)
        co_return;
    co_await saveDropDetails(detailsFromResult(result));
}

std::shared_ptr<DropDetails> MintNFTScreenModel::detailsFromResult(const QVariant &result)
{
    // Anything but the sheet's record (a plain close) changes nothing.
    return result.value<DropDetailsRecord>();
}

// With no draft loaded the details create one; otherwise they replace only the details of the
// stored draft, and its tiers stay.
QCoro::Task<void> MintNFTScreenModel::saveDropDetails(std::shared_ptr<DropDetails> details)
{
    if (!details)
        co_return;
    QPointer<MintNFTScreenModel> self(this);
    const QString profile = m_profile;
    if (!m_drop) {
        auto drop = std::make_shared<drop_draft::Drop>();
        drop->dropDetails = details;
        QString box;
        try {
            box = co_await DraftWrites::create(profile, drop);
        } catch (const objectdb::Error &e) {
            qCWarning(lcMintPage).noquote() << "the draft could not be created:" << e.message();
            if (self)
                SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                      QStringLiteral("The drop could not be saved"), 5000);
            co_return;
        }
        if (!self)
            co_return;
        // The name is set and the entry added before setDraft, so the entry it looks for already
        // exists.
        m_boxName = box;
        m_saved.append(DropDraftStore::Entry{box, drop});
        m_hasSavedDrafts = true;
        setDraft(drop);
        co_return;
    }
    const QString box = m_boxName;
    std::shared_ptr<drop_draft::Drop> stored;
    try {
        // The change works on the draft as read inside the queue, not on m_drop, so a fee or tier
        // stored meanwhile is kept.
        std::function<bool(drop_draft::Drop &)> change = [details](drop_draft::Drop &drop) {
            drop.dropDetails = details;
            return true;
        };
        stored = co_await DraftWrites::modify(profile, box, change);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the drop details could not be saved:" << e.message();
        if (self)
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                  QStringLiteral("The drop could not be saved"), 5000);
    }
    // The write may finish after another draft was chosen; the result is then stored but not
    // shown. stored is null after an error, which leaves the page as it was.
    if (self && stored && box == m_boxName)
        setDraft(stored);
}

void MintNFTScreenModel::addTier()
{
    if (!m_drop) {
        info(QStringLiteral("Oops"), QStringLiteral("Please enter drop details first"));
        return;
    }
    addNewTier();
}

QCoro::Task<void> MintNFTScreenModel::addNewTier()
{
    if (!m_drop)
        co_return;
    QPointer<MintNFTScreenModel> self(this);
    const SessionProfile &user = UserSession::instance().profile();
    // The creator is copied out of the session and into the change, since the change may have to
    // wait its turn in the queue.
    CreatorProfile creator;
    creator.id = user.id.toLongLong();
    creator.name = user.name;
    creator.keyword = user.keyword;
    creator.imagePath = user.imagePath;
    const QString profile = m_profile;
    const QString box = m_boxName;
    std::shared_ptr<drop_draft::Drop> stored;
    try {
        std::function<bool(drop_draft::Drop &)> change = [creator](drop_draft::Drop &drop) {
            drop.tiers.append(newTier(creator));
            return true;
        };
        stored = co_await DraftWrites::modify(profile, box, change);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the tier could not be added:" << e.message();
    }
    if (!self || !stored || box != m_boxName)
        co_return;
    setDraft(stored);
    // The new tier was appended, so it sits last: with three tiers stored its index is 2.
    openTierEditor(int(stored->tiers.size()) - 1);
}

void MintNFTScreenModel::openTier(int index)
{
    if (m_drop && index >= 0 && index < m_drop->tiers.size())
        openTierEditor(index);
}

QCoro::Task<void> MintNFTScreenModel::openTierEditor(int index)
{
    AppRouter *router = AppRouter::current();
    if (!router)
        co_return;
    QPointer<MintNFTScreenModel> self(this);
    // The editor is told where the draft is stored and which tier to open, not given the object,
    // so its edits reach this page by reading the draft again in refreshDrop.
    const NavRequest request = NavRequest::tierEditor(DropDraftStore::collectionName(m_profile), m_boxName, index);
    const QVariant result = co_await router->pushForResult(request);
    if (!self || !mounted())
        co_return;
    if (result.toString() == mintKDraftReadFailed) {
        // The draft is unloaded together with its name and quotes, then initPageData lists the
        // store anew. The work waits for a frame and tests self again, since the page can go away
        // in between.
        FrameScheduler::afterFrame([self] {
            if (!self || !self->mounted())
                return;
            self->m_boxName.clear();
            self->m_quoted.clear();
            self->setDraft(nullptr);
            self->initPageData();
        });
        co_return;
    }
    co_await refreshDrop();
}

void MintNFTScreenModel::confirmDeleteTier(int index)
{
    QPointer<MintNFTScreenModel> self(this);
    // The index is fixed when the question is asked; deleteTier checks it against the tiers
    // present when the answer comes.
    const QVariant onConfirm = DropupCallback::wrap(
        [self, index]() -> QCoro::Task<void> {
            if (self)
                co_await self->deleteTier(index);
        },
        this);
    DropupUtils::showDropup(
        ConfirmationDropupModel::widget(QStringLiteral("Delete Tier?"), std::nullopt, QStringLiteral("Delete Tier"), onConfirm),
        view() ? view() : this, 0.5 * WindowMetrics::instance().windowSize().height());
}

QCoro::Task<void> MintNFTScreenModel::deleteTier(int index)
{
    if (!m_drop || index < 0 || index >= m_drop->tiers.size())
        co_return;
    QPointer<MintNFTScreenModel> self(this);
    const QString profile = m_profile;
    const QString box = m_boxName;
    std::shared_ptr<drop_draft::Drop> stored;
    try {
        std::function<bool(drop_draft::Drop &)> change = [index](drop_draft::Drop &drop) { return drop_draft::deleteTier(drop, index); };
        stored = co_await DraftWrites::modify(profile, box, change);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the tier could not be deleted:" << e.message();
    }
    if (!self || !stored || box != m_boxName)
        co_return;
    // Quotes follow the tiers' positions, which moved.
    m_quoted.clear();
    // Replies for the old order must not land. After tier 0 of three is deleted, the former tier 1
    // sits at 0, and a late answer for index 1 would meet a different tier.
    ++m_feeGeneration;
    setDraft(stored);
}

// Reads straight from the store without queueing, since nothing is written. A failed read or a
// null result keeps the content already shown.
QCoro::Task<void> MintNFTScreenModel::refreshDrop()
{
    if (m_boxName.isEmpty())
        co_return;
    QPointer<MintNFTScreenModel> self(this);
    const QString box = m_boxName;
    std::shared_ptr<drop_draft::Drop> stored;
    try {
        stored = co_await DropDraftStore::load(m_profile, box);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the draft could not be read again:" << e.message();
    }
    if (self && stored && box == m_boxName)
        setDraft(stored);
}

void MintNFTScreenModel::requestFees()
{
    if (!m_drop || !mounted() || !feesKnown())
        return;
    for (qsizetype i = 0; i < m_drop->tiers.size(); ++i) {
        const drop_draft::Tier &tier = *m_drop->tiers.at(i);
        const QString text = mintTierText(tier);
        // This test ends the cycle of quoting and storing. Say a quote of 2 dollars differs from
        // the stored fee: it is stored, the tier's text changes and the tier is quoted once more.
        // If the answer is again 2, nothing is written, setDraft is not called and no further
        // request follows.
        if (m_quoted.value(int(i)) == text)
            continue;
        // Remembered before the request goes out, so a second call in the meantime does not ask
        // again. A tier that cannot be quoted yet is remembered too and is looked at again once
        // its text changes.
        m_quoted.insert(int(i), text);
        if (!mintQuoteKey(tier).isEmpty())
            quoteFee(int(i), tier.saleType->type, *tier.tokenAmount, text);
    }
}

QCoro::Task<void> MintNFTScreenModel::quoteFee(int index, QString saleType, qint64 supply, QString tierText)
{
    QPointer<MintNFTScreenModel> self(this);
    // Compared after the reply; deleteTier and disposeState raise the counter to make earlier
    // requests void.
    const quint64 generation = m_feeGeneration;
    // Must match the form of mintQuoteKey, against which the change below compares it.
    const QString key = saleType + QLatin1Char('/') + QString::number(supply);
    const ApiMap query{{QStringLiteral("nft_type"), saleType}, {QStringLiteral("supply"), supply}};
    const QString url = NFTEndpoints::getNFTFees();
    const ApiReply reply(co_await APIService::getRequest(url, true, query));
    // A reply for a tier changed since is dropped: the change asked anew.
    if (!self || !mounted() || generation != m_feeGeneration || m_quoted.value(index) != tierText)
        co_return;
    // Data that is not a JSON object reads as an empty one, so a missing body and a missing field
    // both give an undefined cost.
    const QJsonValue cost = reply.data().toObject().value(QLatin1String("hbar_nft_cost"));
    if (cost.isUndefined())
        co_return; // a failed quote leaves the row as it was
    const std::optional<minting::Fee> fee =
        minting::feeFromQuote(cost, mintRate(WalletState::instance().hbarPrice()), mintRate(WalletState::instance().plimPrice()));
    if (!fee)
        co_return;
    const QString profile = m_profile;
    const QString box = m_boxName;
    const Money usd = fee->usd;
    std::shared_ptr<drop_draft::Drop> stored;
    // A non-null draft from modify does not say that the fee was written, so this flag does. It is
    // shared because the change is copied into a std::function, and the copy that runs must reach
    // this value.
    auto changed = std::make_shared<bool>(false);
    try {
        // Re-read, change only this fee, write: edits made meanwhile stay.
        std::function<bool(drop_draft::Drop &)> change = [index, key, usd, changed](drop_draft::Drop &drop) {
            // Tiers can be deleted between the reply and this step's turn in the queue, so the
            // position must still exist.
            if (index >= drop.tiers.size())
                return false;
            drop_draft::Tier &tier = *drop.tiers[index];
            // Sale type and amount must still be those quoted, or the fee would belong to other
            // terms. Returning false for an equal fee is what stops the cycle in requestFees.
            if (mintQuoteKey(tier) != key || tier.mintingFeeUSD == usd)
                return false;
            tier.mintingFeeUSD = usd;
            *changed = true;
            return true;
        };
        stored = co_await DraftWrites::modify(profile, box, change);
    } catch (const objectdb::Error &e) {
        qCWarning(lcMintPage).noquote() << "the fee could not be stored:" << e.message();
    }
    // An unchanged fee stores nothing and so asks for nothing more.
    if (self && stored && *changed && box == m_boxName && generation == m_feeGeneration)
        setDraft(stored);
}

void MintNFTScreenModel::submit()
{
    if (submitting())
        return;
    send();
}

QCoro::Task<void> MintNFTScreenModel::send()
{
    if (!m_drop) {
        info(QStringLiteral("Oops"), QStringLiteral("Please enter drop details"));
        co_return;
    }
    QPointer<MintNFTScreenModel> self(this);
    co_await refreshDrop();
    if (!self)
        co_return;
    const DropSubmitter::Result checked = co_await m_submitter.check(m_profile, m_boxName);
    if (!self)
        co_return;
    if (checked.status == DropSubmitter::Status::Invalid && checked.problem) {
        info(checked.problem->title, checked.problem->message, 3500);
        co_return;
    }
    // From check, Sent is read as no problem found, not as something submitted; other statuses end
    // here without a message.
    if (checked.status != DropSubmitter::Status::Sent)
        co_return;
    // The draft asked about is the one submitted, even if another is loaded before the user
    // confirms.
    const QString profile = m_profile;
    const QString box = m_boxName;
    const QVariant onConfirm = DropupCallback::wrap(
        [self, profile, box]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            Q_EMIT self->stateChanged();
            const DropSubmitter::Result result = co_await self->m_submitter.submit(profile, box);
            if (!self)
                co_return;
            Q_EMIT self->stateChanged();
            if (!self->mounted())
                co_return;
            switch (result.status) {
            case DropSubmitter::Status::Sent: {
                SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                      QStringLiteral("Collectible minting request is successful! \U0001F389"),
                                                      5000);
                // The submitted draft leaves the saved list; it is looked up by name because
                // positions may have shifted during the request.
                for (qsizetype i = 0; i < self->m_saved.size(); ++i)
                    if (self->m_saved.at(i).boxName == box) {
                        self->m_saved.removeAt(i);
                        break;
                    }
                self->m_hasSavedDrafts = !self->m_saved.isEmpty();
                // A different draft loaded during the request stays loaded.
                if (self->m_boxName == box) {
                    self->m_boxName.clear();
                    self->m_quoted.clear();
                    self->setDraft(nullptr);
                }
                // Navigation comes last, after the page state is settled, and only when the
                // outcome names a drop; with an empty slug the user stays on the page.
                if (!result.outcome.dropSlug.isEmpty())
                    NavRequest::drop(result.outcome.dropSlug, result.outcome.creatorProfileKeyword).push();
                break;
            }
            case DropSubmitter::Status::Failed:
                SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                      result.outcome.message, 5000);
                break;
            case DropSubmitter::Status::Invalid:
                if (result.problem)
                    self->info(result.problem->title, result.problem->message, 3500);
                break;
            case DropSubmitter::Status::Busy:
                self->info(QStringLiteral("Oops"), QStringLiteral("Please wait for the mint request to complete"));
                break;
            // The page stays as it is, without a message.
            case DropSubmitter::Status::NoDraft:
                break;
            }
        },
        this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Mint Collectible"),
                                                            QStringLiteral("Do you want to proceed to mint this collectible?"),
                                                            QStringLiteral("Mint Collectible"), onConfirm),
                            view() ? view() : this, 0.5 * WindowMetrics::instance().windowSize().height());
}
