/*
 * Drives the sheet that offers one serial, or all held serials of a tier, by auction or at a fixed
 * price. open() shows the sheet with its inputs as properties; initState() then starts loading
 * constants, rates, media lists and one fee per serial, without waiting for one before the next.
 * Fees are stored per row in HBAR and converted on each read, so a new rate needs a signal and no
 * request. m_feeGeneration separates replies for the current round of fees from earlier ones.
 * submit() validates, posts, closes the sheet and moves on to the drop page.
 */
#include "components/nfts/view_drop/tier_widgets/resell_sheet_model.h"

#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "ff/nav/nav_request.h"
#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_preferences.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "components/nfts/view_drop/tier_widgets/resale_fees.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/app_router.h"

#include <QLocale>
#include <QTimeZone>

namespace {

// These two texts are sent as nft_type and compared in selectSaleType(), so they are part of the
// request format; the labels shown to the user are separate.
const QString kAuction = QStringLiteral("AUCTION");
const QString kFixedPrice = QStringLiteral("FIXED_PRICE");

// Blank text and text that Money cannot parse both give no value, so a caller that must tell them
// apart has to look at the text itself, as priceIsZero() does.
std::optional<Money> typedAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return Money::parse(trimmed, Money::kPlimDecimals);
}

QString usdLine(const std::optional<Money> &plim)
{
    const std::optional<Money> perPlim = WalletValues::usableRate(WalletState::instance().plimPrice());
    // An empty or unreadable field is valued as 0 PLIM, so the line shows zero dollars when the
    // rate is known. Without a usable rate it reads "$ unknown", whatever was typed.
    const Money amount = plim.value_or(Money::plim(0));
    const std::optional<Money> usd = perPlim ? amount.valueAt(*perPlim, 4) : std::nullopt;
    return QStringLiteral("$ ") + (usd ? usd->toFixed(4, true) : QStringLiteral("unknown"));
}

QString utcIso(const QDateTime &local)
{
    // The custom format writes no zone mark, so the Z is added by hand and holds because of
    // toUTC(). A local 14:30 in a zone two hours ahead of UTC ends in "T12:30:00.000Z".
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace

DropupWidget ResellNFTDropupModel::widget(const Tier &nft, const QString &tokenIdWithSerial, bool relistAll)
{
    QVariantMap properties{{QStringLiteral("nft"), QVariant::fromValue(nft)}, {QStringLiteral("relistAll"), relistAll}};
    // When relisting, the serials come from the tier's ownedSerials, so a token handed in is left
    // out of the properties.
    if (!relistAll)
        properties.insert(QStringLiteral("tokenIdWithSerial"), tokenIdWithSerial);
    return DropupWidget::named(view(), properties);
}

QCoro::Task<void> ResellNFTDropupModel::open(QPointer<QObject> context, Tier nft, QString tokenIdWithSerial,
                                             bool relistAll)
{
    if (!context)
        co_return;
    // The task ends when showDropup() does; RelistAllNFTsModel waits on it to know when to clear
    // its open flag. The sheet may take nine tenths of the window, 720 of 800.
    co_await DropupUtils::showDropup(widget(nft, tokenIdWithSerial, relistAll), context,
                                     0.9 * WindowMetrics::instance().windowSize().height());
}

ResellNFTDropupModel::ResellNFTDropupModel(QObject *parent) : FFModel(parent), m_songs(new CollectibleSongsModel(this))
{
    AppState &state = AppState::instance();
    connect(&state, &AppState::nftConstantsChanged, this, &ResellNFTDropupModel::constantsChanged);
    // The PLIM price feeds both the dollar lines under the typed amounts and the fees, hence two
    // signals. The HBAR price affects the fees alone, and the balance shares feesChanged because
    // it is compared with the fee total.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &ResellNFTDropupModel::termsChanged);
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &ResellNFTDropupModel::feesChanged);
    connect(&WalletState::instance(), &WalletState::hbarPriceChanged, this, &ResellNFTDropupModel::feesChanged);
    connect(&WalletState::instance(), &WalletState::plimBalanceChanged, this, &ResellNFTDropupModel::feesChanged);
}

void ResellNFTDropupModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT inputsChanged();
    Q_EMIT feesChanged();
}

void ResellNFTDropupModel::setTokenIdWithSerial(const QString &value)
{
    if (value == m_tokenIdWithSerial)
        return;
    m_tokenIdWithSerial = value;
    Q_EMIT inputsChanged();
    Q_EMIT feesChanged();
}

void ResellNFTDropupModel::setRelistAll(bool value)
{
    if (value == m_relistAll)
        return;
    m_relistAll = value;
    // Relisting every serial is always at a fixed price.
    m_saleType = value ? kFixedPrice : kAuction;
    Q_EMIT inputsChanged();
    Q_EMIT termsChanged();
    Q_EMIT feesChanged();
    // Both the number of rows and the sale type may have changed, so the fees are asked for again.
    // This has to follow the assignments above, which fetchFee() reads. Before initState() it is
    // skipped, since that makes the first request.
    if (isInitialized() && !isDisposed())
        fetchFee();
}

QString ResellNFTDropupModel::heading() const
{
    return QStringLiteral("Create a listing to resell ")
        + (m_relistAll ? QStringLiteral("all your collectibles") : QStringLiteral("your collectible"));
}

QString ResellNFTDropupModel::buttonText() const
{
    return m_relistAll ? QStringLiteral("Resell all collectibles") : QStringLiteral("Resell collectible");
}

bool ResellNFTDropupModel::constantsPresent() const { return AppState::instance().nftConstants().has_value(); }

QString ResellNFTDropupModel::feesDescription() const
{
    return AppState::instance().nftConstantsValue().resellFeesDescription;
}

QString ResellNFTDropupModel::disclaimer() const
{
    return AppState::instance().nftConstantsValue().resellDisclaimer;
}

// The returned text is a notice for the user; "" means the choice was taken, was already in force
// or was not a known type. With the type locked at fixed price, choosing FIXED_PRICE explains that
// it is the default, and AUCTION gives "Selection disabled".
QString ResellNFTDropupModel::selectSaleType(const QString &type)
{
    if (type != kAuction && type != kFixedPrice)
        return QString();
    const QString label = type == kAuction ? QStringLiteral("Auction") : QStringLiteral("Fixed Price");
    if (!saleTypeChangeable())
        return type == m_saleType ? label + QStringLiteral(" is the default sale type and unchangeable")
                                  : QStringLiteral("Selection disabled");
    if (type == m_saleType)
        return QString();
    m_saleType = type;
    Q_EMIT termsChanged();
    Q_EMIT feesChanged();
    // The fee request carries the sale type, so a switch makes the rows ask again.
    if (isInitialized() && !isDisposed())
        fetchFee();
    return QString();
}

void ResellNFTDropupModel::setPriceText(const QString &text)
{
    // The comparison is made on the filtered text, so input that filters down to what is already
    // held emits nothing.
    const QString filtered = CollectibleMarket::filterAmountInput(text);
    if (filtered == m_priceText)
        return;
    m_priceText = filtered;
    Q_EMIT termsChanged();
}

void ResellNFTDropupModel::setBidIncreaseText(const QString &text)
{
    const QString filtered = CollectibleMarket::filterAmountInput(text);
    if (filtered == m_bidIncreaseText)
        return;
    m_bidIncreaseText = filtered;
    Q_EMIT termsChanged();
}

std::optional<Money> ResellNFTDropupModel::price() const { return typedAmount(m_priceText); }
std::optional<Money> ResellNFTDropupModel::bidIncrease() const { return typedAmount(m_bidIncreaseText); }

QString ResellNFTDropupModel::priceUsd() const { return usdLine(price()); }
QString ResellNFTDropupModel::bidIncreaseUsd() const { return usdLine(bidIncrease()); }

bool ResellNFTDropupModel::priceIsZero() const
{
    // A blank field is not flagged, so the warning does not show before anything is typed. Text
    // that does not parse counts as zero. validationMessage() still refuses the blank field on
    // submit.
    if (m_priceText.trimmed().isEmpty())
        return false;
    const std::optional<Money> value = price();
    return !value || value->isZero();
}

QString ResellNFTDropupModel::dateText(const QDateTime &local)
{
    if (!local.isValid())
        return QString();
    // The locale is fixed to English so that day and month names match the rest of the sheet's
    // text, whatever the device is set to.
    return QLocale(QLocale::English).toString(local, QStringLiteral("ddd MMM d, yyyy HH:mm"));
}

QString ResellNFTDropupModel::startText() const { return dateText(m_start); }
QString ResellNFTDropupModel::endText() const { return dateText(m_end); }

void ResellNFTDropupModel::setStartDateTime(const QDateTime &local)
{
    if (!local.isValid())
        return;
    // Seconds are cut off so that validationMessage() compares whole minutes: a start at 10:15:05
    // and an end at 10:15:40 both become 10:15:00 and are refused as equal. An invalid value
    // leaves the earlier date in place.
    m_start = QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()), Qt::LocalTime);
    Q_EMIT datesChanged();
}

void ResellNFTDropupModel::setEndDateTime(const QDateTime &local)
{
    if (!local.isValid())
        return;
    // Cut to the minute in the same way as the start; the two must stay alike for the equality
    // check to work.
    m_end = QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()), Qt::LocalTime);
    Q_EMIT datesChanged();
}

// The order of this list defines the row index used by m_feeHbar, feeRows() and totalUsd(). For a
// single sale it holds one token, or none while the token is empty. When relisting, token "0.0.12"
// with serials 3 and 7 gives "0.0.12/3" and "0.0.12/7".
QStringList ResellNFTDropupModel::serialTokens() const
{
    if (!m_relistAll)
        return m_tokenIdWithSerial.isEmpty() ? QStringList() : QStringList{m_tokenIdWithSerial};
    QStringList tokens;
    const QString tokenId = m_tier.tokenId.value_or(QString());
    for (const QString &serial : m_tier.ownedSerials)
        tokens.append(tokenId + QLatin1Char('/') + serial);
    return tokens;
}

QList<ResaleFeeRow> ResellNFTDropupModel::feeRows() const
{
    const QString label = m_saleType == kAuction ? QStringLiteral("Auction") : QStringLiteral("Fixed price");
    QList<ResaleFeeRow> rows;
    const QStringList tokens = serialTokens();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // A row whose fee has not arrived gets an empty Fee and so shows "unknown" for both
        // amounts.
        const ResaleFees::Fee fee = rowFee(int(i));
        rows.append({int(i), tokens.at(i), m_tier.title, label, ResaleFees::text(fee.plim), ResaleFees::text(fee.usd)});
    }
    return rows;
}

std::optional<Money> ResellNFTDropupModel::totalUsd() const
{
    // The rows' dollars added up; a row with no fee yet counts 0.
    Money total(0, ResaleFees::kUsdDecimals);
    for (qsizetype i = 0; i < serialTokens().size(); ++i) {
        // A row without a quote is skipped, so the total grows as replies come in: with two of
        // three rows quoted at 0.05 dollars it is 0.10. A quoted row whose dollars are unknown, or
        // a sum that overflows, makes the whole total unknown instead.
        if (!feeHbarOf(int(i)))
            continue;
        const std::optional<Money> usd = rowFee(int(i)).usd;
        const std::optional<Money> sum = usd ? total.plus(*usd) : std::nullopt;
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    return total;
}

std::optional<Money> ResellNFTDropupModel::totalPlim() const
{
    // Converting the sum rounds once, so the result can differ in the last place from the rows'
    // PLIM amounts added up.
    const std::optional<Money> usd = totalUsd();
    if (!usd)
        return std::nullopt;
    // The PLIM total follows from the dollar sum, as each row's share does.
    return ResaleFees::plimOfUsd(*usd, WalletState::instance().plimPrice());
}

QString ResellNFTDropupModel::totalPlimText() const { return QStringLiteral("~Ᵽ ") + ResaleFees::text(totalPlim()); }
QString ResellNFTDropupModel::totalUsdText() const { return QStringLiteral("$ ") + ResaleFees::text(totalUsd()); }

bool ResellNFTDropupModel::hasBalance() const
{
    return WalletState::instance().plimBalance().has_value();
}

// Without a known balance the answer is false. With one, a balance exactly equal to the total is
// enough.
bool ResellNFTDropupModel::balanceSufficient() const
{
    const std::optional<Money> balance = WalletState::instance().plimBalance();
    const std::optional<Money> total = totalPlim();
    // An unknown fee is not called short.
    return balance && (!total || balance->compare(*total) >= 0);
}

QString ResellNFTDropupModel::balanceText() const
{
    const std::optional<Money> balance = WalletState::instance().plimBalance();
    if (!balance)
        return QString();
    return (balanceSufficient() ? QStringLiteral("Current") : QStringLiteral("Insufficient"))
        + QStringLiteral(" PLIM Balance: Ᵽ ") + balance->toFixed(4, true);
}

// The checks run in a fixed order and the first failure is the one reported; "" means the form may
// be sent. Blank and unreadable amounts fail together with zero and negative ones.
QString ResellNFTDropupModel::validationMessage() const
{
    const std::optional<Money> amount = price();
    if (!amount || !amount->isPositive())
        return QStringLiteral("Price cannot be less than 0 or equal to 0");
    // The bid increase is required for auctions alone; at a fixed price it is neither checked nor
    // sent.
    if (m_saleType == kAuction) {
        const std::optional<Money> increase = bidIncrease();
        if (!increase || !increase->isPositive())
            return QStringLiteral("Minimum bid increase amount cannot be less than 0 or equal to 0");
    }
    if (!m_start.isValid())
        return QStringLiteral("Please enter start date");
    if (!m_end.isValid())
        return QStringLiteral("Please enter end date");
    if (m_start > m_end)
        return QStringLiteral("Start date cannot be higher than end date");
    if (m_start == m_end)
        return QStringLiteral("End date should be higher than start date");
    return QString();
}

QList<QPair<QString, QString>> ResellNFTDropupModel::formFields() const
{
    QList<QPair<QString, QString>> fields;
    // Relisting sends the tier's token id alone, while a single sale sends the token with its
    // serial.
    fields.append({QStringLiteral("token_id"),
                   m_relistAll ? m_tier.tokenId.value_or(QString()) : m_tokenIdWithSerial});
    fields.append({QStringLiteral("available_from"), m_start.isValid() ? utcIso(m_start) : QString()});
    fields.append({QStringLiteral("available_to"), m_end.isValid() ? utcIso(m_end) : QString()});
    fields.append({QStringLiteral("nft_type"), m_saleType});
    // The fallback to 0 serves calls made on an unfinished form; submitTask() validates first, so
    // a blank price is not posted.
    const QString priceValue = price().value_or(Money::plim(0)).toPlainText();
    // The sale type decides the field names: the same price goes out as nft_price or as
    // auction_reserve_price, the latter with the minimum increase beside it.
    if (m_saleType == kFixedPrice) {
        fields.append({QStringLiteral("nft_price"), priceValue});
    } else {
        fields.append({QStringLiteral("auction_reserve_price"), priceValue});
        fields.append({QStringLiteral("auction_minimum_bid_increase"),
                       bidIncrease().value_or(Money::plim(0)).toPlainText()});
    }
    return fields;
}

QString ResellNFTDropupModel::dropId() const
{
    return m_tier.dropId;
}

void ResellNFTDropupModel::initState(QObject *)
{
    // The coroutines started here are not awaited. Each runs to its first suspension and returns,
    // so the loads overlap and may finish in any order.
    ensureConstants();
    loadRateAndBalance();
    // The loads run only while the sheet lives: `this` is checked before each apply.
    loadList(NFTEndpoints::getNFTVisuals(), QStringLiteral("visuals"),
             [this](const QJsonValue &list) { m_visuals = CollectibleVisual::listFromJson(list); }, &m_loadingVisuals);
    loadList(NFTEndpoints::getNFTSongs(), QStringLiteral("songs"),
             [this](const QJsonValue &list) { m_songs->setSongs(CollectibleSong::listFromJson(list)); }, &m_loadingSongs);
    loadList(NFTEndpoints::getNFTUnlockables(), QStringLiteral("unlockables"),
             [this](const QJsonValue &list) { m_unlockables = CollectiblePerk::listFromJson(list); }, &m_loadingUnlockables);
    fetchFee();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("drop_name"), m_tier.dropTitle}, {QStringLiteral("nft_name"), m_tier.title}});
}

// Moving the generation on makes fee replies still on their way fail the check in fetchRowFee().
void ResellNFTDropupModel::disposeState() { ++m_feeGeneration; }

QCoro::Task<void> ResellNFTDropupModel::ensureConstants()
{
    if (AppState::instance().nftConstants())
        co_return;
    QPointer<ResellNFTDropupModel> self(this);
    // Announced before the await so that the view can show the loading state, and again once the
    // flag is cleared.
    m_loadingConstants = true;
    Q_EMIT constantsChanged();
    co_await GlobalAPIActions::getNFTConstants();
    if (!self || self->isDisposed())
        co_return;
    m_loadingConstants = false;
    Q_EMIT constantsChanged();
}

QCoro::Task<void> ResellNFTDropupModel::loadRateAndBalance()
{
    // The balance is asked for after the rate request has finished. No member is touched after
    // either await, so this coroutine keeps no QPointer to the model, unlike the others.
    co_await GlobalAPIActions::getPLIMRate(false);
    co_await GlobalAPIActions::getPLIMBalance(false);
}

// Shared by the three media lists; `key` names the array in the reply and `loading` points to a
// flag inside this model. That pointer and `apply` may be used just while the model lives, so self
// must be tested after each await before either is touched.
QCoro::Task<void> ResellNFTDropupModel::loadList(QString url, QString key, std::function<void(const QJsonValue &)> apply,
                                                 bool *loading)
{
    QPointer<ResellNFTDropupModel> self(this);
    *loading = true;
    Q_EMIT mediaChanged();
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(dropId());
    if (!self || self->isDisposed())
        co_return;
    // The drop's saved password travels in the query, as the drop page sends
    // it; with none saved the parameter goes without a value.
    const ApiMap query{{QStringLiteral("token_id"), ApiValue(m_tier.tokenId)},
                       {QStringLiteral("access_password"), ApiValue(password.value_or(QString()))}};
    const ApiReply reply(co_await APIService::getRequest(url, true, query));
    if (!self || self->isDisposed())
        co_return;
    // After a failed read the list keeps what it held, and the loading flag is cleared either way.
    if (reply.success())
        apply(reply.value(key));
    else
        reply.showErrorToast(5000);
    *loading = false;
    Q_EMIT mediaChanged();
}

void ResellNFTDropupModel::fetchFee()
{
    // Every serial's row asks for its own fee, one copy each.
    const quint64 generation = ++m_feeGeneration;
    const qsizetype rows = serialTokens().size();
    // resize() keeps the quotes already held and gives added rows an empty one: going from 1 row
    // to 3 leaves the first and adds two unknown.
    m_feeHbar.resize(rows);
    // The count is overwritten, not added to, because replies of an earlier round return before
    // they reach the decrement.
    m_pendingFees = int(rows);
    Q_EMIT feesChanged();
    for (qsizetype i = 0; i < rows; ++i)
        fetchRowFee(int(i), generation);
}

QCoro::Task<void> ResellNFTDropupModel::fetchRowFee(int index, quint64 generation)
{
    QPointer<ResellNFTDropupModel> self(this);
    // The sale type is read before the first await, so the query matches the generation passed in
    // even if the type is switched while the reply is on its way.
    const ApiMap query{{QStringLiteral("nft_type"), m_saleType}, {QStringLiteral("supply"), 1}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTFees(), true, query));
    // A reply for an earlier sale type, or one after the sheet closed, is dropped.
    if (!self || self->isDisposed() || self->m_feeGeneration != generation)
        co_return;
    // Counted down after the generation check and before the cost is looked at, so a reply of this
    // round counts once whether or not it carried a usable fee. Three rows bring the counter from
    // 3 to 0.
    --m_pendingFees;
    // A failed read keeps the row's earlier fee.
    const std::optional<Money> cost = ResaleFees::hbarCost(reply.value(QLatin1String("hbar_nft_cost")));
    if (cost && index < m_feeHbar.size())
        m_feeHbar[index] = cost;
    Q_EMIT feesChanged();
}

std::optional<Money> ResellNFTDropupModel::feeHbarOf(int index) const
{
    // An index outside the list counts as no quote, which covers reads made before fetchFee() has
    // sized it.
    return index >= 0 && index < m_feeHbar.size() ? m_feeHbar.at(index) : std::nullopt;
}

ResaleFees::Fee ResellNFTDropupModel::rowFee(int index) const
{
    const std::optional<Money> hbar = feeHbarOf(index);
    // The rates are read at the time of the call, so the same stored quote gives new amounts after
    // a price change.
    return hbar ? ResaleFees::convert(*hbar, WalletState::instance().hbarPrice(), WalletState::instance().plimPrice())
                : ResaleFees::Fee{};
}

QCoro::QmlTask ResellNFTDropupModel::submit(QObject *content)
{
    // The route is looked up at the start and held by a QPointer, so the task can tell later
    // whether the sheet it was started from is still there.
    return submitTask(QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

QCoro::Task<bool> ResellNFTDropupModel::submitTask(QPointer<DropupRoute> sheet)
{
    // No await lies between this test and setting the flag, so a second tap cannot post the form
    // twice while the first is under way.
    if (m_submitting)
        co_return false;
    QPointer<ResellNFTDropupModel> self(this);
    m_submitting = true;
    Q_EMIT submittingChanged();
    const QString problem = validationMessage();
    if (!problem.isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), problem);
        m_submitting = false;
        Q_EMIT submittingChanged();
        co_return false;
    }
    ApiMap form;
    for (const auto &[name, value] : formFields())
        form.set(name, value);
    const QString url = m_relistAll ? NFTEndpoints::relistAllNFTs() : NFTEndpoints::sellNFT();
    const QJsonValue raw = co_await APIService::postRequest(url, true, form);
    const ApiReply reply(raw);
    // If the sheet was closed during the request, the outcome is still returned from the local
    // reply, but no message is shown and no page is opened.
    if (!self || self->isDisposed() || !DropupActions::isOpen(sheet))
        co_return reply.success();
    m_submitting = false;
    Q_EMIT submittingChanged();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                          5000);
    // Slug and creator are copied into locals, and the analytics call reads m_tier, before the
    // sheet is closed; nothing after close() uses a member, since closing may end this model's
    // life.
    const QString slug = reply.value(QLatin1String("drop_slug")).toString();
    const QString creator = reply.value(QLatin1String("creator_profile_keyword")).toString();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"),
          m_relistAll ? QStringLiteral("resell_all_nfts_success") : QStringLiteral("sell_single_nft_success")},
         {QStringLiteral("drop_name"), m_tier.dropTitle},
         {QStringLiteral("nft_name"), m_tier.title}});
    // The sheet goes first, so the drop page that replaces the page under it
    // is the one left on screen.
    DropupActions::close(sheet);
    // The drop route needs both parts. If either is missing the sheet still closes and the page
    // under it stays.
    if (!slug.isEmpty() && !creator.isEmpty()) {
        if (AppRouter *router = AppRouter::current())
            router->replace(NavRequest::drop(slug, creator));
    }
    co_return true;
}
