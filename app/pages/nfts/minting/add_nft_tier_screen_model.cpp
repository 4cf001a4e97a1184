/*
 * Edits one tier of a stored drop draft: names, supply, sale terms, royalties, visuals, songs,
 * perks and revenue splits. initPageData gets the rate, then loadDraft reads the draft into
 * m_drop. The tier's setters look it up through tier(), change it in memory and call edited(),
 * which tells the view and queues a write; saveTier then merges this one tier into the stored
 * draft. Requests, uploads and sheets can outlast the screen, so coroutines that come back to the
 * model hold a QPointer to it.
 */
#include "pages/nfts/minting/add_nft_tier_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/minting/minting_rules.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_error_messages.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/drop_draft_store.h"
#include "common/services/endpoints.h"
#include "common/services/object_db/errors.h"
#include "common/services/platform_config.h"
#include "common/services/reply_end.h"
#include "common/upload/upload_data.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_media.h"
#include "common/utils/decimal_number.h"
#include "common/utils/formatters.h"
#include "common/utils/mime_utils.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"
#include "pages/nfts/minting/draft_writes.h"
#include "pages/nfts/minting/tag_color_picker_model.h"

#include <QColor>
#include "ff/one_shot_body.h"
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <charconv>

// The draft's Drop and Tier are named in full: the platform's typed values
// of the same names sit beside them.
using drop_draft::kAmountDecimals;
using drop_draft::kAuction;
using drop_draft::kFixedPrice;
using drop_draft::NFTAudio;
using drop_draft::NFTRoyalties;
using drop_draft::NFTVisual;
using drop_draft::SaleType;
using drop_draft::UnlockableContent;

Q_LOGGING_CATEGORY(lcTierEditor, "ondrix.minting.tier")

namespace {

// Empty while the wallet state has no usable rate; the dollar lines of the auction then show a
// zero amount.
std::optional<Money> tierPlimRate() { return WalletValues::usableRate(WalletState::instance().plimPrice()); }

// Writes the shortest text that reads back as the same double and marks whole numbers as decimals:
// 10 becomes "10.0" and 7.5 stays "7.5". Exponent forms, infinities and NaN get no ".0", which
// would make them unreadable as numbers.
QString tierShortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

// An absent price gives an empty text, so the field starts blank and does not show a zero.
QString tierAmountText(const std::optional<double> &price) { return price ? minting::priceText(*price) : QString(); }

// A figure of a price with thousands separators at `places`: exact through
// the price's shortest decimal text.
QString tierFigure(double value, int places)
{
    // A value with no decimal form falls back to QString::number, which has no thousands
    // separators and keeps six significant digits.
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(value);
    return exact ? exact->toFixed(places, true) : QString::number(value);
}

// A percentage field: digits with at most one point; none when no number.
std::optional<double> tierPercentOf(const QString &text)
{
    // An empty or half-typed text such as "." does not parse and gives no value, so clearing a
    // field stores an absent percentage and not 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString tierOverHundred(const std::optional<double> &v)
{
    // Exactly 100 passes and an absent value gives no message. The text only informs: the setters
    // store the number whatever it is.
    return v && *v > 100 ? QStringLiteral("Cannot be more than 100%") : QString();
}

// Stands in for an amount that cannot be worked out; with four places it shows as 0.0000.
const Money kTierZero(0, kAmountDecimals);

} // namespace

AddNFTTierScreenModel::AddNFTTierScreenModel(QObject *parent)
    : UploadSheetModel(parent), m_songUploads(new UploadProgressListModel(this))
{
    uploadProgressList()->setFailedRowLifetimeMs(failedRowLifetimeMs());
    m_songUploads->setFailedRowLifetimeMs(failedRowLifetimeMs());
    // Single shot, so one pause in typing starts one search. The timeout reads m_splitText when it
    // fires and so searches for the latest text.
    m_splitTimer.setSingleShot(true);
    connect(&m_splitTimer, &QTimer::timeout, this, [this] { searchSplits(m_splitText); });
    // A new rate makes the view read the dollar lines again. The stored prices are not recomputed
    // and nothing is saved.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &AddNFTTierScreenModel::tierChanged);
}

AddNFTTierScreenModel::~AddNFTTierScreenModel() = default;

// The name is read from a request built with empty arguments, so it is the same name that
// NavRequest uses to open the editor.
QString AddNFTTierScreenModel::routeName() { return NavRequest::tierEditor(QString(), QString(), 0).routeName; }

// The pause after the last keystroke before a user search goes out.
int AddNFTTierScreenModel::splitSearchDelayMs() { return UiTiming::ms(1200); }

int AddNFTTierScreenModel::failedRowLifetimeMs() { return UiTiming::ms(5000); }

void AddNFTTierScreenModel::setCollectionName(const QString &name)
{
    if (m_collection == name)
        return;
    m_collection = name;
    Q_EMIT routeChanged();
}

void AddNFTTierScreenModel::setBoxName(const QString &name)
{
    if (m_box == name)
        return;
    m_box = name;
    Q_EMIT routeChanged();
}

// The route setters only store and announce their value. The draft is read once, a frame after
// initState, so collection, box and index have to be in place by then. A later index makes tier()
// point at another tier of the loaded drop but does not refill the price text or the initial
// texts.
void AddNFTTierScreenModel::setTierIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    Q_EMIT routeChanged();
}

// Undoes DropDraftStore::collectionName: what that returns for an empty keyword is the prefix, and
// it is cut off here. A collection name without the prefix is taken as the keyword itself.
QString AddNFTTierScreenModel::profileKeyword() const
{
    const QString prefix = DropDraftStore::collectionName(QString());
    return m_collection.startsWith(prefix) ? m_collection.mid(prefix.size()) : m_collection;
}

void AddNFTTierScreenModel::initState(QObject *context)
{
    UploadSheetModel::initState(context);
    QPointer<AddNFTTierScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && self->mounted())
            self->initPageData();
    });
}

// Stops the pending user search and price refill before the base class is disposed of, so that
// neither timer fires into a closed page.
void AddNFTTierScreenModel::disposeState()
{
    m_splitTimer.stop();
    if (m_refill)
        m_refill->stop();
    UploadSheetModel::disposeState();
}

// Runs the start in order: rate, constants, draft, then the profile's songs, which are asked for
// only when the draft has a tier at the index.
QCoro::Task<void> AddNFTTierScreenModel::initPageData()
{
    QPointer<AddNFTTierScreenModel> self(this);
    m_loading = true;
    Q_EMIT loadedChanged();
    // Waited for before the draft, because loading a pegged fixed price leads to setPegged, whose
    // refill computes the prices again at the rate.
    co_await GlobalAPIActions::getPLIMRate();
    if (!self)
        co_return;
    // Not waited for: the constants are read only when an upload needs the video types or the
    // thumbnail address.
    if (!AppState::instance().nftConstants())
        GlobalAPIActions::getNFTConstants();
    co_await loadDraft();
    if (self && self->hasTier())
        loadOnlineSongs();
}

// Null until the draft is loaded and for an index outside its tiers. The pointer is shared with
// m_drop, so a change through it is a change of the draft in memory. Look it up again after a wait
// instead of keeping it.
std::shared_ptr<drop_draft::Tier> AddNFTTierScreenModel::tier() const
{
    if (!m_drop || m_index < 0 || m_index >= m_drop->tiers.size())
        return nullptr;
    return m_drop->tiers.at(m_index);
}

QCoro::Task<void> AddNFTTierScreenModel::loadDraft()
{
    QPointer<AddNFTTierScreenModel> self(this);
    // No draft named: nothing to read, and nothing failed.
    if (m_box.isEmpty())
        co_return;
    m_loading = true;
    Q_EMIT loadedChanged();
    bool failed = false;
    std::shared_ptr<drop_draft::Drop> drop;
    // The handler only notes the failure. The model may have gone during the read, so its members
    // are touched only after the check below.
    try {
        drop = co_await DropDraftStore::load(profileKeyword(), m_box);
    } catch (const objectdb::Error &e) {
        qCWarning(lcTierEditor).noquote() << "the draft does not read:" << e.message();
        failed = true;
    }
    if (!self)
        co_return;
    m_loading = false;
    if (failed) {
        Q_EMIT loadedChanged();
        if (mounted())
            SnackBarHelper::showTemplatedSnackbar(
                SnackBarType::typeInfo(), QStringLiteral("Saved drop error"),
                QStringLiteral("Error accessing saved drop due to stale data. Please start a new drop"), 5000);
        // The page closes one frame later and hands kDraftReadFailed back as its result.
        FrameScheduler::afterFrame([self] {
            AppRouter *router = AppRouter::current();
            if (self && self->mounted() && router)
                router->popWithResult(kDraftReadFailed);
        });
        co_return;
    }
    m_drop = drop;
    const std::shared_ptr<drop_draft::Tier> t = tier();
    if (t) {
        // The texts for the fields are taken before the absent values are filled in. In this order
        // a missing supply shows as a blank field, while a stored 0 shows as "0". The filled-in
        // zeros reach the stored draft with the next save, which writes the whole tier.
        const QString supply = t->tokenAmount ? QString::number(*t->tokenAmount) : QString();
        // What a section shows for an absent value, in memory only.
        if (!t->tokenAmount)
            t->tokenAmount = 0;
        SaleType &sale = *t->saleType;
        // The price text is in the currency the tier is pegged to: dollars when pegged, otherwise
        // PLIM.
        const QString price = sale.isUSDPegged ? tierAmountText(sale.priceInUSD) : tierAmountText(sale.priceInPLIM);
        const QString minimum = sale.minimumBidIncreaseAmount ? QString::number(*sale.minimumBidIncreaseAmount) : QString();
        if (!sale.priceInPLIM)
            sale.priceInPLIM = 0.0;
        if (!sale.priceInUSD)
            sale.priceInUSD = 0.0;
        if (!sale.minimumBidIncreaseAmount)
            sale.minimumBidIncreaseAmount = 0;
        NFTRoyalties &royalties = *t->nftRoyalties;
        const QString streaming = royalties.streamingRoyalties ? tierShortest(*royalties.streamingRoyalties) : QString();
        const QString creator = royalties.creatorRoyalties ? tierShortest(*royalties.creatorRoyalties) : QString();
        if (!royalties.streamingRoyalties)
            royalties.streamingRoyalties = 0.0;
        if (!royalties.creatorRoyalties)
            royalties.creatorRoyalties = 0.0;
        m_priceText = price;
        // Entry starts in PLIM. For a pegged fixed price the call below finds a difference,
        // switches to dollars and refills the field; for an unpegged one it finds none and only
        // saves the tier.
        m_usdEntry = false;
        m_initial = TierEditorTexts{t->tierName, t->nftName, supply,  t->nftSymbol, t->description,
                                    t->memo,     price,      minimum, streaming,    creator};
        if (sale.type == QLatin1String(kFixedPrice)) {
            const bool peg = sale.isUSDPegged;
            FrameScheduler::afterFrame([self, peg] {
                if (self && self->mounted())
                    self->setPegged(peg);
            });
        }
    }
    // Sent even when the draft has no tier at the index, so the view still learns that loading has
    // ended.
    Q_EMIT loadedChanged();
    Q_EMIT tierChanged();
}

// The last step of a change to the tier. The view is told at once and the write runs on its own; a
// caller that needs it finished awaits flush().
void AddNFTTierScreenModel::edited()
{
    Q_EMIT tierChanged();
    saveTier();
}

QCoro::Task<void> AddNFTTierScreenModel::saveTier()
{
    // One write waits in the queue at a time and takes the tier as it is
    // when its turn comes, so a burst of keystrokes is one or two writes.
    if (m_saveQueued || !m_drop)
        co_return;
    m_saveQueued = true;
    QPointer<AddNFTTierScreenModel> self(this);
    // The write shares ownership of the drop, so edits made just before the page closes are still
    // there when its turn comes, even if the model is gone.
    const std::shared_ptr<drop_draft::Drop> mine = m_drop;
    const int index = m_index;
    std::function<bool(drop_draft::Drop &)> change = [self, mine, index](drop_draft::Drop &stored) {
        // Cleared before the tier is copied: an edit made after the copy finds the flag down and
        // queues a write of its own.
        if (self)
            self->m_saveQueued = false;
        // The stored draft may have fewer tiers than the one in memory, so the index is checked
        // against both.
        if (index < 0 || index >= mine->tiers.size() || index >= stored.tiers.size())
            return false;
        // A copy, because the page goes on editing its own tier while the stored drop is being
        // written.
        std::shared_ptr<drop_draft::Tier> copy = mine->tiers.at(index)->clone();
        // The stored minting fee is kept, since the one in memory dates from when this page read
        // the draft.
        copy->mintingFeeUSD = stored.tiers.at(index)->mintingFeeUSD;
        stored.tiers[index] = copy;
        // The password belongs to the drop and not to the tier. It is the one value outside the
        // tier that is written from here; the other drop details stay as stored.
        if (mine->dropDetails && stored.dropDetails)
            stored.dropDetails->dropPrivateAccessPassword = mine->dropDetails->dropPrivateAccessPassword;
        return true;
    };
    bool saved = true;
    try {
        co_await DraftWrites::modify(profileKeyword(), m_box, change);
    } catch (const objectdb::Error &e) {
        qCWarning(lcTierEditor).noquote() << "the tier could not be saved:" << e.message();
        saved = false;
    }
    if (!self)
        co_return;
    // Cleared again for a write that failed before the change function ran; otherwise no later
    // edit would be saved.
    self->m_saveQueued = false;
    // Said once for a run of failed saves, so that typing on does not stack toasts.
    if (!saved && !self->m_saveFailed)
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("The tier could not be saved"), 5000);
    self->m_saveFailed = !saved;
}

// Puts an empty job in the write queue and waits for it, which means waiting for the saves queued
// before it. It does not tell whether those succeeded; saveTier reports that itself.
QCoro::Task<void> AddNFTTierScreenModel::flush()
{
    std::function<QCoro::Task<void>()> nothing = []() -> QCoro::Task<void> { co_return; };
    co_await DraftWrites::run(nothing);
}

// ---- details ----

void AddNFTTierScreenModel::setTierName(const QString &text)
{
    // Without a loaded tier the text is dropped, here and in the setters below. Names, symbol,
    // description and memo are stored without surrounding spaces.
    if (auto t = tier()) {
        t->tierName = text.trimmed();
        edited();
    }
}

void AddNFTTierScreenModel::setNftName(const QString &text)
{
    if (auto t = tier()) {
        t->nftName = text.trimmed();
        edited();
    }
}

void AddNFTTierScreenModel::setSupplyText(const QString &text)
{
    if (auto t = tier()) {
        // The value is stored together with its warning; a warning does not hold the value back.
        const minting::SupplyInput in = minting::parseSupply(text);
        t->tokenAmount = in.value;
        m_supplyWarning = in.warning;
        edited();
    }
}

void AddNFTTierScreenModel::setNftSymbol(const QString &text)
{
    if (auto t = tier()) {
        t->nftSymbol = text.trimmed();
        edited();
    }
}

void AddNFTTierScreenModel::setDescription(const QString &text)
{
    if (auto t = tier()) {
        t->description = text.trimmed();
        edited();
    }
}

void AddNFTTierScreenModel::setMemo(const QString &text)
{
    if (auto t = tier()) {
        t->memo = text.trimmed();
        edited();
    }
}

// Gives the colour as "#aarrggbb", the default shown by the picker when the tier has none, or an
// empty text when there is no tier or its colour is not hexadecimal.
QString AddNFTTierScreenModel::tagColor() const
{
    const auto t = tier();
    if (!t)
        return {};
    if (t->tierColor.isEmpty())
        return m_shownTagColor;
    bool ok = false;
    // Stored colours come with or without alpha, and the FF prefix with the mask below serves
    // both. "d1b000" becomes FFd1b000, which is opaque. "ffd1b000" becomes the ten digits
    // FFffd1b000, and the mask keeps the lower eight, so its own alpha stays.
    const quint64 value = (QStringLiteral("FF") + t->tierColor).toULongLong(&ok, 16);
    if (!ok)
        return {};
    const quint32 argb = quint32(value & 0xFFFFFFFFu);
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

void AddNFTTierScreenModel::setTagColor(const QString &color)
{
    const QColor c(color);
    auto t = tier();
    if (!t || !c.isValid())
        return;
    // Stored as plain hexadecimal with alpha first and no "#": "#ffd1b000" is kept as "ffd1b000",
    // which tagColor reads back to the same colour.
    t->tierColor = QString::number(quint32(c.rgba()), 16);
    edited();
}

void AddNFTTierScreenModel::openColorPicker()
{
    // A tier without a colour shows the default from now on, cancelled or
    // not; the tier itself keeps none until a colour is chosen.
    if (tier() && tagColor().isEmpty()) {
        m_shownTagColor = QStringLiteral("#ffd1b000");
        Q_EMIT tierChanged();
    }
    QPointer<AddNFTTierScreenModel> self(this);
    // The model goes in as a parameter and not as a capture. The lambda object is gone after this
    // statement, while a coroutine's parameters live in its frame until it ends.
    [](QPointer<AddNFTTierScreenModel> self) -> QCoro::Task<void> {
        const DropupWidget widget = DropupWidget::named(QStringLiteral("TagColorPickerDropupWidget"),
                                                        {{QStringLiteral("current"), self->tagColor()}});
        QObject *context = self->view() ? self->view() : self.data();
        const double height = 0.8 * WindowMetrics::instance().windowSize().height();
        // A dialog, but on the narrowest windows a bottom sheet.
        DropupOptions options;
        options.dialogWhenWide = true;
        const QVariant chosen = co_await DropupUtils::showDropup(widget, context, height, options);
        // Only a text result sets the colour; a sheet closed without one leaves the tier
        // unchanged.
        if (self && chosen.typeId() == QMetaType::QString)
            self->setTagColor(chosen.toString());
    }(self);
}

bool AddNFTTierScreenModel::usRestricted() const
{
    const auto t = tier();
    return t && t->usRestricted;
}

bool AddNFTTierScreenModel::hasEvent() const
{
    const auto t = tier();
    return t && t->hasEvent;
}

void AddNFTTierScreenModel::setUsRestricted(bool value)
{
    // An unchanged value stops here, so a control that writes back what it has just read causes no
    // save.
    if (auto t = tier(); t && t->usRestricted != value) {
        t->usRestricted = value;
        edited();
    }
}

void AddNFTTierScreenModel::setHasEvent(bool value)
{
    if (auto t = tier(); t && t->hasEvent != value) {
        t->hasEvent = value;
        edited();
    }
}

QString AddNFTTierScreenModel::nftName() const
{
    const auto t = tier();
    return t ? t->nftName : QString();
}

// ---- sale terms ----

QString AddNFTTierScreenModel::saleType() const
{
    const auto t = tier();
    // Without a tier the page is laid out as for an auction.
    return t ? t->saleType->type : QString::fromLatin1(kAuction);
}

bool AddNFTTierScreenModel::pegged() const
{
    const auto t = tier();
    return t && t->saleType->isUSDPegged;
}

// Only the type changes. The prices and the peg stay as they are, and the next price entry is read
// under the new type.
void AddNFTTierScreenModel::selectSaleType(const QString &type)
{
    if (auto t = tier()) {
        t->saleType->type = type;
        edited();
    }
}

// Reads the text as one currency, works out the other and picks the message under the field. The
// first that applies wins: a typed price that is not above 0, then a problem with the amount in
// the currency typed, then one with the PLIM amount. An empty field skips the first. The caller
// does the saving.
void AddNFTTierScreenModel::recomputePrices(const QString &text)
{
    auto t = tier();
    if (!t)
        return;
    // Dollar entry counts only for a fixed price; an auction's text is read as PLIM even if the
    // dollar switch was left on.
    const bool usd = t->saleType->type == QLatin1String(kFixedPrice) && m_usdEntry;
    const minting::Prices prices = minting::pricesFromEntry(text, usd, tierPlimRate());
    t->saleType->priceInPLIM = prices.plim;
    t->saleType->priceInUSD = prices.usd;
    // The line only tells: the price stays stored as typed.
    if (!(prices.plim > 0) && !text.trimmed().isEmpty())
        m_priceError = QStringLiteral("Price cannot be ") + (prices.plim == 0 ? QStringLiteral("0") : QStringLiteral("less than 0"));
    else if (const QString typed = minting::priceSendProblem(usd ? prices.usd : prices.plim); !typed.isEmpty())
        m_priceError = typed;
    else
        m_priceError = minting::priceSendProblem(prices.plim);
}

// Keeps the part of the text that reads as an amount and returns it, so that the field can drop
// the rest. The prices are computed before edited(), because the view and the save both take them
// from the tier.
QString AddNFTTierScreenModel::setPriceText(const QString &text)
{
    const QString kept = minting::keepAmountPrefix(text);
    m_priceText = kept;
    recomputePrices(kept);
    edited();
    return kept;
}

// Two flags change here: m_usdEntry, the currency the field is typed in, and the stored
// isUSDPegged. Switching to dollars puts priceInUSD into the field, and setPriceText then reads
// that text as a dollar entry and computes the PLIM price from it. Switching back does the same
// with priceInPLIM.
void AddNFTTierScreenModel::setPegged(bool value)
{
    auto t = tier();
    if (!t)
        return;
    if (value != m_usdEntry) {
        // The flag must flip before the refill, which uses it to choose the price to show and to
        // decide how the text is read.
        m_usdEntry = !m_usdEntry;
        // The field shows the other currency's price a moment later, and
        // that text is read again at the current rate.
        if (m_refill)
            m_refill->deleteLater();
        // Each switch gets a new timer and discards the one before, so quick toggling ends in one
        // refill for the last choice.
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        m_refill = timer;
        connect(timer, &QTimer::timeout, this, [this, timer] {
            timer->deleteLater();
            auto current = tier();
            if (!current || !mounted())
                return;
            // Chosen when the timer fires, so it matches the entry currency of that moment; an
            // absent price is shown as zero.
            const std::optional<double> value = m_usdEntry ? current->saleType->priceInUSD : current->saleType->priceInPLIM;
            const QString text = minting::priceText(value.value_or(0.0));
            m_priceText = text;
            Q_EMIT priceRefill(text);
            QPointer<AddNFTTierScreenModel> self(this);
            // The field gets its text through priceRefill first; the text is priced and saved a
            // frame later if the page is still there.
            FrameScheduler::afterFrame([self, text] {
                if (self && self->mounted())
                    self->setPriceText(text);
            });
        });
        timer->start(UiTiming::ms(200));
    }
    // Stored and saved even when the entry currency did not change, as when a loaded draft is not
    // pegged.
    t->saleType->isUSDPegged = value;
    edited();
}

QString AddNFTTierScreenModel::setMinimumBidText(const QString &text)
{
    QString digits;
    // Keeps ASCII digits only. isDigit alone also accepts digits of other scripts. Separators and
    // points simply vanish, so "1,250.5" becomes "12505".
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    if (auto t = tier()) {
        bool ok = false;
        const qint64 v = digits.toLongLong(&ok);
        // An increase the draft cannot store exactly is not taken: writing it
        // would fail this save and every later one of the tier.
        const bool beyond = !digits.isEmpty() && (!ok || v > drop_draft::kMaxStoredInteger);
        m_minimumBidError = beyond ? QStringLiteral("Minimum bid increase cannot be more than ")
                                         + Money(drop_draft::kMaxStoredInteger, 0).toFixed(0, true)
                                   : QString();
        // Three cases store no increase: an empty field, without an error, and a number too large
        // for qint64 or above kMaxStoredInteger, both with one.
        t->saleType->minimumBidIncreaseAmount = ok && !beyond ? std::optional<qint64>(v) : std::nullopt;
        edited();
    }
    // A refused number is returned as well, so it stays in the field beside its error.
    return digits;
}

// Shows the auction price in dollars with four places, or zero while there is no tier or no rate.
QString AddNFTTierScreenModel::auctionUsdText() const
{
    const auto t = tier();
    const std::optional<Money> r = tierPlimRate();
    if (!t || !r)
        return QStringLiteral("$ ") + kTierZero.toFixed(4, true);
    const double plim = t->saleType->priceInPLIM.value_or(0.0);
    // The exact way: the price as it would be sent, brought to kAmountDecimals and valued at the
    // rate. If a step gives no amount, the last line multiplies in floating point, so a figure
    // still appears beside a price that cannot be sent.
    const std::optional<Money> amount = minting::priceToSend(plim);
    const std::optional<Money> at8 = amount ? amount->rescaled(kAmountDecimals) : std::nullopt;
    const std::optional<Money> usd = at8 ? at8->valueAt(*r, 4) : std::nullopt;
    return QStringLiteral("$ ") + (usd ? usd->toFixed(4, true) : tierFigure(plim * r->toDecimal().toDouble(), 4));
}

QString AddNFTTierScreenModel::fixedApproxText() const
{
    const auto t = tier();
    if (!t)
        return {};
    // Shows the currency that is not being typed: the PLIM price during dollar entry, the dollar
    // price otherwise, each with two places.
    if (m_usdEntry)
        return QStringLiteral("~\u2C63 ") + tierFigure(t->saleType->priceInPLIM.value_or(0.0), 2);
    return QStringLiteral("~$ ") + tierFigure(t->saleType->priceInUSD.value_or(0.0), 2);
}

QString AddNFTTierScreenModel::minimumBidUsdText() const
{
    const auto t = tier();
    const std::optional<Money> r = tierPlimRate();
    // The increase is a whole number of PLIM, hence no decimals. Without a tier it counts as 0,
    // and without a rate the line shows zero dollars.
    const Money minimum(t ? t->saleType->minimumBidIncreaseAmount.value_or(0) : 0, 0);
    const std::optional<Money> usd = r ? minimum.valueAt(*r, 4) : std::nullopt;
    return QStringLiteral("$ ") + (usd ? usd->toFixed(4, true) : kTierZero.toFixed(4, true));
}

// ---- royalties ----

QString AddNFTTierScreenModel::setStreamingText(const QString &text)
{
    const QString kept = minting::keepAmountPrefix(text);
    if (auto t = tier()) {
        const std::optional<double> v = tierPercentOf(kept);
        t->nftRoyalties->streamingRoyalties = v;
        // A streaming royalty above zero switches the US restriction on. Going back does not
        // switch it off: typing "5" stores 5 and restricts the tier, and typing "0" afterwards
        // stores 0 and leaves it restricted.
        if (v && *v > 0)
            t->usRestricted = true;
        edited();
    }
    return kept;
}

QString AddNFTTierScreenModel::setCreatorText(const QString &text)
{
    const QString kept = minting::keepAmountPrefix(text);
    if (auto t = tier()) {
        t->nftRoyalties->creatorRoyalties = tierPercentOf(kept);
        edited();
    }
    return kept;
}

QString AddNFTTierScreenModel::streamingError() const
{
    const auto t = tier();
    return t ? tierOverHundred(t->nftRoyalties->streamingRoyalties) : QString();
}

QString AddNFTTierScreenModel::creatorError() const
{
    const auto t = tier();
    return t ? tierOverHundred(t->nftRoyalties->creatorRoyalties) : QString();
}

// ---- visuals ----

QList<TierVisualRow> AddNFTTierScreenModel::visuals() const
{
    // The rows keep the order of the tier's own list, because toggleDefaultVisual and deleteVisual
    // take a row's position as their index.
    QList<TierVisualRow> rows;
    if (const auto t = tier()) {
        for (const auto &v : t->nftVisuals) {
            // The address decides whether a visual is shown as itself; one without an image
            // extension gets the placeholder picture.
            const bool image = Utils::isImageUrlExtensionCheck(v->visualUrl);
            rows.append({v->visualTitle, v->visualUrl, v->fileType, v->isDefaultVisual, image,
                         image ? Formatters::imagePathToURL(v->visualUrl)
                               : QStringLiteral("qrc:/ondrix/images/default_music_listing.svg")});
        }
    }
    return rows;
}

void AddNFTTierScreenModel::chooseVisuals()
{
    QPointer<AddNFTTierScreenModel> self(this);
    [](QPointer<AddNFTTierScreenModel> self) -> QCoro::Task<void> {
        QObject *requester = self->dialogRequester();
        const UploadData::FilePick pick = co_await UploadData::pickFiles(requester, true);
        if (!self)
            co_return;
        if (pick.failed()) {
            self->errorToast(QStringLiteral("Error"), QStringLiteral("Failed to select files"));
            co_return;
        }
        // The uploads are not awaited, so several files run side by side and each is added to the
        // tier as it finishes.
        for (const SelectedFile &file : pick.files)
            self->uploadVisual(file);
    }(self);
}

// Uploads one file, asks for a thumbnail if it is a video, then records the visual. With the page
// still open it goes into the tier in memory and is saved with it; with the page gone it is
// appended straight to the stored draft.
QCoro::Task<void> AddNFTTierScreenModel::uploadVisual(SelectedFile file)
{
    QPointer<AddNFTTierScreenModel> self(this);
    // Held apart from the page: an upload that ends after the page has gone
    // still records its visual in the stored draft.
    const QString keyword = profileKeyword();
    const QString box = m_box;
    const int index = m_index;
    const UploadPlace place = UploadPlace::general(QStringLiteral("nft-visuals"));
    const UploadOutcome out = co_await runUpload(place, file);
    if (out.kind != UploadOutcome::Kind::Uploaded)
        co_return;
    // The object name's extension says what the visual is, not its bytes.
    const QString fileType = Utils::getFileMimeType(file.storageName);
    const bool video = AppState::instance().nftConstantsValue().isVideoType(fileType);
    bool thumbnail = false;
    if (video) {
        // A failed thumbnail does not lose the visual: its message is shown, and the video is
        // recorded without the "?v" mark.
        const VideoThumbnail made = co_await requestVideoThumbnail(out.fileUrl);
        thumbnail = made.made;
        if (self && !made.message.isEmpty())
            self->errorToast(QStringLiteral("Oops"), made.message);
    }
    auto visual = std::make_shared<NFTVisual>();
    const QString &name = file.storageName;
    // The title is the name up to its last dot: "cover.final.png" gives "cover.final", and a name
    // without a dot is used whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    visual->visualTitle = dot < 0 ? name : name.left(dot);
    // The "?v" ending records in the address that a thumbnail was made for this video.
    visual->visualUrl = out.fileUrl + (thumbnail ? QStringLiteral("?v") : QString());
    visual->fileType = fileType;
    visual->isDefaultVisual = false;
    if (!self) {
        std::function<bool(drop_draft::Drop &)> change = [visual, index](drop_draft::Drop &stored) {
            // The stored draft may have lost tiers since the upload began, so the saved index is
            // checked again.
            if (index < 0 || index >= stored.tiers.size())
                return false;
            stored.tiers[index]->nftVisuals.append(visual);
            return true;
        };
        try {
            co_await DraftWrites::modify(keyword, box, change);
        } catch (const objectdb::Error &e) {
            qCWarning(lcTierEditor).noquote() << "the uploaded visual could not be saved:" << e.message();
        }
        co_return;
    }
    // The progress row goes only now, so for a video it stays up while the thumbnail is being
    // made.
    self->uploadProgressList()->remove(out.uploadIndex);
    auto t = self->tier();
    if (!t)
        co_return;
    t->nftVisuals.append(visual);
    self->edited();
}

// Asks the thumbnail service to make a picture for an uploaded video. A missing address, or one
// that is not http or https, returns the default result with no message, so the upload carries on
// without a toast.
QCoro::Task<AddNFTTierScreenModel::VideoThumbnail> AddNFTTierScreenModel::requestVideoThumbnail(QString fileUrl)
{
    // The platform names the service; ONDRIX_NFT_THUMBNAILS_API stands in
    // for it where the platform names none (the demo, the tests).
    const QString address = PlatformConfig::setting(
        "NFT_THUMBNAILS_API",
        AppState::instance().nftConstantsValue().awsNftThumbnailsApi);
    if (address.isEmpty())
        co_return VideoThumbnail{};
    QUrl url(address);
    // An address without a scheme is taken as relative to the platform's origin.
    if (url.isRelative())
        url = QUrl(PlatformConfig::origin()).resolved(url);
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        co_return VideoThumbnail{};
    OneShotBody *form = APIService::buildMultipartBody({ApiFormField{QStringLiteral("s3_url"), fileUrl, std::nullopt}});
    QNetworkRequest request(url);
    // Another host: no platform token, no cookies.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = APIService::sendOnce(request, "POST", form);
    // Cancelling all platform requests ends this one too.
    APIService::getSharedDioCancelToken()->attach(reply);
    // Status and body are complete only once the reply has ended, and the reply may be released
    // only after both are read.
    co_await ReplyEnd(reply);
    // A request that got no HTTP answer has no status attribute, which reads as 0 and so counts as
    // a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    VideoThumbnail result;
    if (status >= 200 && status < 300) {
        result.made = true;
        co_return result;
    }
    // A body that is not a JSON object yields an empty object here, so the general error message
    // is used.
    const QJsonValue message = QJsonDocument::fromJson(body).object().value(QLatin1String("message"));
    result.message = message.isString() ? message.toString() : Utils::getDefaultDioExceptionErrorMessage();
    co_return result;
}

// With three visuals and the first marked, index 2 leaves false, false, true. The same call again
// clears that mark and leaves the tier without a default.
void AddNFTTierScreenModel::toggleDefaultVisual(int index)
{
    auto t = tier();
    if (!t || index < 0 || index >= t->nftVisuals.size())
        return;
    // Marking leaves one default in the tier; unmarking clears this visual only.
    if (t->nftVisuals.at(index)->isDefaultVisual) {
        t->nftVisuals[index]->isDefaultVisual = false;
    } else {
        for (qsizetype i = 0; i < t->nftVisuals.size(); ++i)
            t->nftVisuals[i]->isDefaultVisual = i == index;
    }
    edited();
}

// Removes the entry from the draft only; no request is sent for the uploaded file. If it was the
// default, no other visual takes its place.
void AddNFTTierScreenModel::deleteVisual(int index)
{
    auto t = tier();
    if (!t || index < 0 || index >= t->nftVisuals.size())
        return;
    t->nftVisuals.removeAt(index);
    edited();
}

// ---- audio ----

QList<TierSongRow> AddNFTTierScreenModel::songs() const
{
    QList<TierSongRow> rows;
    if (const auto t = tier()) {
        // The last value tells whether the song has a platform number. A file uploaded here has
        // none.
        for (const auto &a : t->nftAudio)
            rows.append({a->songTitle, a->songUrl, a->isNFTGated, a->songId.has_value()});
    }
    return rows;
}

QStringList AddNFTTierScreenModel::songOptions() const
{
    QStringList options;
    // The leading number keeps songs with the same title apart, as in "1) Intro" and "2) Intro".
    // processSongSelection finds the song by the position of this text, so the options must follow
    // the order of m_onlineSongs.
    for (qsizetype i = 0; i < m_onlineSongs.size(); ++i)
        options.append(QStringLiteral("%1) %2").arg(i + 1).arg(m_onlineSongs.at(i).title));
    return options;
}

QCoro::Task<void> AddNFTTierScreenModel::loadOnlineSongs()
{
    QPointer<AddNFTTierScreenModel> self(this);
    const ApiMap query{{QStringLiteral("keyword"), profileKeyword()}};
    const QString url = ProfileEndpoints::getAllOnlineProfileSongs();
    const ApiReply reply(co_await APIService::getRequest(url, true, query));
    if (!self)
        co_return;
    if (!reply.success()) {
        errorToast(QStringLiteral("Oops"), reply.message());
        co_return;
    }
    // Cleared only after a successful reply, so a failed request leaves the earlier options in
    // place.
    m_onlineSongs.clear();
    for (const QJsonValue &song : reply.data().toObject().value(QLatin1String("songs")).toArray())
        m_onlineSongs.append(Song::fromJson(song.toObject()));
    Q_EMIT songOptionsChanged();
}

void AddNFTTierScreenModel::processSongSelection(const QString &option)
{
    auto t = tier();
    const QStringList options = songOptions();
    // An option that is no longer in the list is ignored.
    const qsizetype at = options.indexOf(option);
    if (!t || at < 0)
        return;
    const Song &song = m_onlineSongs.at(at);
    // The platform's song number, sent as a number or as its text.
    bool numbered = false;
    // An id such as "417" is stored as the number 417. One that is not a whole number leaves the
    // song number absent, and the song is still added with its title and address.
    const qint64 number = song.id.toLongLong(&numbered);
    const std::optional<qint64> id = numbered ? std::optional<qint64>(number) : std::nullopt;
    auto audio = std::make_shared<NFTAudio>();
    audio->songId = id;
    audio->songTitle = song.title;
    audio->songUrl = song.path;
    t->nftAudio.append(audio);
    edited();
}

void AddNFTTierScreenModel::chooseSongs()
{
    QPointer<AddNFTTierScreenModel> self(this);
    [](QPointer<AddNFTTierScreenModel> self) -> QCoro::Task<void> {
        QObject *requester = self->dialogRequester();
        const QStringList extensions{QStringLiteral("flac"), QStringLiteral("wav"), QStringLiteral("aiff"),
                                     QStringLiteral("aif")};
        const UploadData::FilePick pick = co_await UploadData::pickFiles(requester, true, extensions);
        if (!self)
            co_return;
        if (pick.failed()) {
            self->errorToast(QStringLiteral("Error"), QStringLiteral("Failed to select files"));
            co_return;
        }
        for (const SelectedFile &file : pick.files)
            self->uploadSong(file);
    }(self);
}

// Works like uploadVisual but shows its progress in the separate song list. A song whose upload
// ends after the model has gone is not recorded in the draft.
QCoro::Task<void> AddNFTTierScreenModel::uploadSong(SelectedFile file)
{
    QPointer<AddNFTTierScreenModel> self(this);
    const UploadPlace place = UploadPlace::general(QStringLiteral("songs"));
    const UploadOutcome out = co_await runUpload(place, file, {}, m_songUploads);
    if (!self || out.kind != UploadOutcome::Kind::Uploaded)
        co_return;
    m_songUploads->remove(out.uploadIndex);
    auto t = tier();
    if (!t)
        co_return;
    // The song number stays unset, which marks the entry as an uploaded file in songs().
    auto audio = std::make_shared<NFTAudio>();
    const QString &name = file.storageName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    audio->songTitle = dot < 0 ? name : name.left(dot);
    audio->songUrl = out.fileUrl;
    t->nftAudio.append(audio);
    edited();
}

void AddNFTTierScreenModel::setSongGated(int index, bool gated)
{
    auto t = tier();
    if (!t || index < 0 || index >= t->nftAudio.size())
        return;
    t->nftAudio[index]->isNFTGated = gated;
    edited();
}

void AddNFTTierScreenModel::deleteSong(int index)
{
    auto t = tier();
    if (!t || index < 0 || index >= t->nftAudio.size())
        return;
    t->nftAudio.removeAt(index);
    edited();
}

// ---- perks ----

QList<TierPerkRow> AddNFTTierScreenModel::perks() const
{
    QList<TierPerkRow> rows;
    if (const auto t = tier()) {
        for (const auto &p : t->unlockableContent)
            rows.append({p->visibleTitle});
    }
    return rows;
}

void AddNFTTierScreenModel::openPerk(int index)
{
    // A negative index means a new perk.
    openPerkSheet(index < 0 ? std::nullopt : std::optional<int>(index));
}

// Opens the perk sheet for an existing perk, or for a new one when no index is given, and stores
// what it returns. The sheet sees the new perk as perkIndex -1.
QCoro::Task<void> AddNFTTierScreenModel::openPerkSheet(std::optional<int> index)
{
    auto t = tier();
    if (!t || (index && (*index < 0 || *index >= t->unlockableContent.size())))
        co_return;
    QPointer<AddNFTTierScreenModel> self(this);
    // Each tier as the gating sheet names it: "tierName - nftName".
    QStringList tiers;
    // m_drop cannot be null here, since tier() has just returned a tier from it.
    for (const auto &other : std::as_const(m_drop->tiers))
        tiers.append(other->tierName + QStringLiteral(" - ") + other->nftName);
    QVariantMap properties{{QStringLiteral("tierIndex"), m_index},
                           {QStringLiteral("perkIndex"), index ? *index : -1},
                           {QStringLiteral("tiers"), tiers}};
    // The sheet works on a copy, so closing it without saving leaves the tier's perk as it was.
    if (index)
        properties.insert(QStringLiteral("perk"), QVariant::fromValue(PerkRecord(t->unlockableContent.at(*index)->clone())));
    const DropupWidget widget = DropupWidget::named(QStringLiteral("UnlockablePerkEditDropupWidget"), properties);
    QObject *context = view() ? view() : this;
    const double height = 0.9 * WindowMetrics::instance().windowSize().height();
    const QVariant result = co_await DropupUtils::showDropup(widget, context, height);
    if (!self)
        co_return;
    // A sheet closed without an edit returns something else, and nothing changes.
    if (!result.canConvert<PerkEdit>())
        co_return;
    const PerkEdit edit = result.value<PerkEdit>();
    co_await storePerk(edit.index, edit.perk);
}

QCoro::Task<void> AddNFTTierScreenModel::storePerk(std::optional<int> index, std::shared_ptr<UnlockableContent> perk)
{
    auto t = tier();
    if (!t || !perk)
        co_return;
    // The list may have changed while the sheet was open. With two perks, index 1 replaces the
    // second, while index 2 or none appends, so an edit whose perk has been deleted meanwhile is
    // kept as a new one.
    if (index && *index >= 0 && *index < t->unlockableContent.size())
        t->unlockableContent[*index] = perk;
    else
        t->unlockableContent.append(perk);
    edited();
}

void AddNFTTierScreenModel::deletePerk(int index)
{
    auto t = tier();
    if (!t || index < 0 || index >= t->unlockableContent.size())
        return;
    t->unlockableContent.removeAt(index);
    edited();
}

// ---- revenue splits ----

QList<TierSplitRow> AddNFTTierScreenModel::splits() const
{
    QList<TierSplitRow> rows;
    if (const auto t = tier()) {
        for (const auto &s : t->nftCustomSplits)
            rows.append({s->profileName, s->profileKeyword, Formatters::imagePathToURL(s->profilePhoto),
                         ApiEncoding::realText(s->revenueSplitPercentage), s->isOwner});
    }
    return rows;
}

void AddNFTTierScreenModel::openSplits() { openSplitsSheet(); }

QCoro::Task<void> AddNFTTierScreenModel::openSplitsSheet()
{
    if (!tier())
        co_return;
    // Results of an earlier visit are removed before the sheet opens.
    m_splitResults.clear();
    Q_EMIT splitSearchChanged();
    // The sheet gets this model itself as its editor and changes the splits through it, so no
    // result is read when it closes.
    const DropupWidget widget = DropupWidget::named(
        QStringLiteral("NFTCustomSplitsDropupWidget"), {{QStringLiteral("editor"), QVariant::fromValue(static_cast<QObject *>(this))}});
    QObject *context = view() ? view() : this;
    const double height = 0.9 * WindowMetrics::instance().windowSize().height();
    co_await DropupUtils::showDropup(widget, context, height);
}

QStringList AddNFTTierScreenModel::splitSearchNames() const
{
    QStringList names;
    for (const SplitCandidate &c : m_splitResults)
        names.append(c.name);
    return names;
}

QStringList AddNFTTierScreenModel::splitSearchPhotos() const
{
    QStringList photos;
    for (const SplitCandidate &c : m_splitResults) {
        const QString photo = c.photo();
        // A candidate without a usable picture adds an empty text and is not skipped: names and
        // photos are matched by position, and addSplitUser takes that same position.
        photos.append(Utils::isImageUrlExtensionCheck(photo) ? photo : QString());
    }
    return photos;
}

void AddNFTTierScreenModel::searchSplitUsers(const QString &text)
{
    m_splitText = text;
    // Starting a running timer restarts it, so the search waits for a pause in the typing.
    m_splitTimer.start(splitSearchDelayMs());
}

QCoro::Task<void> AddNFTTierScreenModel::searchSplits(QString text)
{
    // Each search takes a new number, and a reply counts only if its number is still the latest.
    // If "an" gets 1 and "ana" gets 2, a late reply for "an" finds 2 and is dropped.
    const quint64 generation = ++m_splitGeneration;
    m_splitResults.clear();
    // An empty text sends nothing, but it has already taken a number. The reply still on its way
    // will be dropped and cannot end the searching state, so that is done here.
    if (text.trimmed().isEmpty()) {
        m_splitSearching = false;
        Q_EMIT splitSearchChanged();
        co_return;
    }
    m_splitSearching = true;
    Q_EMIT splitSearchChanged();
    QPointer<AddNFTTierScreenModel> self(this);
    const ApiMap query{{QStringLiteral("query"), text}};
    const QString url = MusicEndpoints::searchUserToAddToCustomSplits();
    const ApiReply reply(co_await APIService::getRequest(url, true, query));
    if (!self || generation != m_splitGeneration)
        co_return;
    m_splitSearching = false;
    if (reply.success()) {
        m_splitResults = SplitCandidate::listFromJson(reply.data().toObject().value(QLatin1String("users")));
    } else {
        errorToast(QStringLiteral("Oops"), reply.message());
    }
    Q_EMIT splitSearchChanged();
}

void AddNFTTierScreenModel::addSplitUser(int resultIndex)
{
    auto t = tier();
    if (!t || resultIndex < 0 || resultIndex >= m_splitResults.size())
        return;
    const SplitCandidate &user = m_splitResults.at(resultIndex);
    // Only an addition that took effect is saved; the results are cleared either way. The clearing
    // comes last because user refers into that list.
    if (minting::addSplit(*t, user.profileId, user.name, user.keyword, user.image))
        edited();
    m_splitResults.clear();
    Q_EMIT splitSearchChanged();
}

// Returns true only when the split was changed. An empty text is the one refusal that shows a
// toast; a text that is not a number and an unknown row are refused silently.
bool AddNFTTierScreenModel::saveSplit(int row, const QString &text)
{
    auto t = tier();
    if (!t)
        return false;
    switch (minting::updateSplit(*t, row, text.trimmed())) {
    case minting::SplitUpdate::EmptyText:
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter percentage split"), 3000);
        return false;
    case minting::SplitUpdate::Updated:
        edited();
        return true;
    case minting::SplitUpdate::NotANumber:
    case minting::SplitUpdate::NoSuchRow:
        return false;
    }
    return false;
}

void AddNFTTierScreenModel::deleteSplit(int row)
{
    // Saves only if a row was really removed.
    if (auto t = tier(); t && minting::deleteSplit(*t, row))
        edited();
}

QCoro::QmlTask AddNFTTierScreenModel::saveSplitTask(int row, const QString &text)
{
    // Lets the view wait until the change has gone through the write queue. A refused value ends
    // the task at once, with nothing to wait for. The arguments are passed as parameters so that
    // they live in the coroutine's frame.
    return [](QPointer<AddNFTTierScreenModel> self, int row, QString text) -> QCoro::Task<void> {
        if (self && self->saveSplit(row, text))
            co_await self->flush();
    }(this, row, text);
}

QCoro::QmlTask AddNFTTierScreenModel::deleteSplitTask(int row)
{
    return [](QPointer<AddNFTTierScreenModel> self, int row) -> QCoro::Task<void> {
        if (!self)
            co_return;
        self->deleteSplit(row);
        // Waited for even when no row was removed, so earlier saves still in the queue are
        // finished too.
        co_await self->flush();
    }(this, row);
}

QString AddNFTTierScreenModel::keepSplitText(const QString &text) { return minting::keepAmountPrefix(text); }
