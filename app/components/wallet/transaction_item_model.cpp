/*
 * Turns wallet transaction maps into list rows for QML and supplies the texts of the bar under the
 * list. reset() and append() store whole pages and make room for their rows; row() derives a row
 * on first use and keeps it, and data(), the taps and the snack bars read through it. The dollar
 * line is not part of the derived row but is worked out from the current PLIM rate, so a price
 * change repaints that one role. The rows and the bar take their price from WalletState and open
 * web pages through transactionRowOpen().
 */
#include "components/wallet/transaction_item_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/wallet_values.h"
#include "common/notifiers/wallet_state.h"
#include "common/utils/formatters.h"
#include "common/utils/money.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_screens.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/serialization_util.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// An amount that does not fit is written from the number as it came, and an
// unreadable one is left empty: no row shows a zero it was not sent.
QString transactionAmountText(const WalletTransaction &t)
{
    // Every row's amount, a collectible transfer's too, at PLIM's 8 places.
    const int places = Money::kPlimDecimals;
    if (t.amount)
        return t.amount->toFixed(t.amount->decimals(), true);
    // No amount reads as "0.0", which the grouping writes at 8 places.
    if (t.amountAbsent())
        return Money::plim(0).toFixed(places, true);
    // The raw number counts the smallest units, so it is moved 8 places down: 150000000 becomes
    // 1.50000000.
    const std::optional<DecimalNumber> exact = DecimalNumber::fromJson(t.amountJson);
    return exact ? exact->scaled(-places).toFixed(places, true) : QString();
}

QString transactionRowAvatar(const QString &path)
{
    return path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
}

// The way out to a web page for the counterpart, link and explorer taps. An address that fails the
// check is dropped without a message.
void transactionRowOpen(QObject *context, const QString &address, const QString &title)
{
    // A server-given link opens only over https (http on loopback).
    if (!WalletValues::isOpenableLink(address))
        return;
    Utils::LaunchOptions options;
    options.title = title;
    Utils::launchUrlOnExternalApplication(context, address, options);
}

} // namespace

// Reads nothing from WalletState itself: the account is an argument, so the caller decides from
// whose side the transaction is told.
WalletTransactionRow WalletTransactionRow::derive(const QJsonObject &map, const QString &ownAccountId)
{
    WalletTransactionRow r;
    r.transaction = WalletTransaction::fromJson(map);
    const WalletTransaction &t = r.transaction;
    // Both ids must be present. Without these checks a missing sender would equal an account that
    // is not loaded yet, and the row would read as sent.
    r.isSender = !ownAccountId.isEmpty() && !t.sender.isEmpty() && t.sender == ownAccountId;
    r.transactionDateText = Formatters::timestampToDateAndTime(t.timestamp.toDouble());
    if (t.listenOrPlay) {
        const WalletListenOrPlay &play = *t.listenOrPlay;
        r.isVideo = play.isVideo;
        r.listenerAvatarUrl = transactionRowAvatar(play.listenerImagePath);
        r.artistAvatarUrl = transactionRowAvatar(play.artistImagePath);
        // Without a play time listenDateText stays empty and datesDiffer false, which the choice
        // of completedText below relies on.
        if (play.playedAtSeconds) {
            r.listenDateText = Formatters::timestampToDateAndTime(*play.playedAtSeconds);
            // The formatted texts are compared, not the seconds, so two times that print alike
            // count as the same date.
            r.datesDiffer = r.listenDateText != r.transactionDateText;
        }
        r.titleText = play.title;
        r.counterpartText = QStringLiteral("by ") + play.artistName;
        r.counterpartKeyword = play.artistKeyword;
        if (!play.isMine) {
            r.opensListener = true;
            r.listenerName = play.listenerName;
            r.listenerKeyword = play.listenerKeyword;
        }
        r.secondsText = play.lengthSeconds ? Formatters::getFormattedSongLength(*play.lengthSeconds)
                                           : QStringLiteral("00:00");
        r.tooltipText = r.isVideo ? QStringLiteral("Video stream transaction") : QStringLiteral("Song listen transaction");
        const QStringList &ids = play.transferTransactionIds;
        // Numbers start at 1 and each label but the last carries a comma: three entries give "TX
        // 1,", "TX 2," and "TX 3". Labels and addresses are appended in step, so a label's
        // position is the index openLink() takes.
        for (qsizetype k = 0; k < ids.size(); ++k) {
            r.linkLabels.append(QStringLiteral("TX %1").arg(k + 1) + (k + 1 < ids.size() ? QStringLiteral(",") : QString()));
            r.linkUrls.append(ids.at(k));
        }
    } else {
        // A transfer fills the same title, counterpart and link fields; secondsText and
        // listenDateText stay empty for it.
        r.titleText = r.isSender ? QStringLiteral("Sent") : QStringLiteral("Received");
        r.counterpartText = r.isSender ? QStringLiteral("To ") + t.receiver : QStringLiteral("From ") + t.sender;
        r.tooltipText = r.isSender ? QStringLiteral("Send transaction") : QStringLiteral("Receive transaction");
        r.linkLabels = {QStringLiteral("TX")};
        r.linkUrls = {t.transactionUrl};
    }
    r.amountPrefix = t.isPlim ? QStringLiteral("Ᵽ ") : t.symbol + QLatin1Char(' ');
    r.amountText = transactionAmountText(t);
    r.completedText = QStringLiteral("Transaction completed on ") + r.transactionDateText;
    r.streamedText = QStringLiteral("Streamed on ") + r.listenDateText;
    // One date is enough when both print the same. With no listen date, or with two different
    // ones, the plain text above stands.
    if (!r.listenDateText.isEmpty() && !r.datesDiffer)
        r.completedText = QStringLiteral("Streamed and transaction completed on ") + r.transactionDateText;
    return r;
}

QString WalletTransactionRow::dollarText(const std::optional<Money> &rate) const
{
    // A known rate, zero too, has a dollar line; an unreadable amount has
    // none, and no amount counts as zero.
    if (!transaction.isPlim || !rate)
        return {};
    if (!transaction.amount && !transaction.amountAbsent())
        return {};
    const Money amount = transaction.amount ? *transaction.amount : Money::plim(0);
    const std::optional<Money> usd = amount.valueAt(*rate, Money::kPlimDecimals);
    if (!usd)
        return {};
    return QStringLiteral("$ ") + usd->toFixed(Money::kPlimDecimals, true);
}

WalletTransactionRows::WalletTransactionRows(QObject *parent) : QAbstractListModel(parent)
{
    // Picks up a price that is already known; the signal tells of later changes.
    readRate();
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, [this] {
        // The new rate is stored before dataChanged, because data() reads m_rate when the view
        // asks again. An empty list is skipped, as it has no valid index to report.
        readRate();
        if (!m_derived.empty())
            Q_EMIT dataChanged(index(0), index(int(m_derived.size()) - 1), {DollarRole});
    });
}

void WalletTransactionRows::readRate()
{
    m_rate = WalletState::instance().plimPrice();
}

int WalletTransactionRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_derived.size());
}

// Derives a row at most once between two resets. The returned pointer stays good while the list
// grows, since append() moves the unique_ptrs and not the rows they own; reset() ends it.
const WalletTransactionRow *WalletTransactionRows::row(int row) const
{
    if (row < 0 || size_t(row) >= m_derived.size())
        return nullptr;
    std::unique_ptr<const WalletTransactionRow> &derived = m_derived[size_t(row)];
    if (!derived) {
        // The last page starting at or before the row holds it.
        const auto page = std::upper_bound(m_pageStarts.begin(), m_pageStarts.end(), row) - 1;
        // With pages starting at 0, 50 and 80, row 60 finds the start 50 and reads entry 60 - 50 =
        // 10 of the second page. The first start is 0, so a row in range has a page before the
        // bound.
        const QJsonArray &rows = m_pages[size_t(page - m_pageStarts.begin())];
        derived = std::make_unique<const WalletTransactionRow>(
            WalletTransactionRow::derive(rows.at(row - *page).toObject(), m_ownAccountId));
    }
    return derived.get();
}

QVariant WalletTransactionRows::data(const QModelIndex &index, int role) const
{
    // Asking for any one role derives the whole row; an invalid index gives an empty value.
    const WalletTransactionRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case IsSenderRole:
        return r->isSender;
    case IsListenOrPlayRole:
        return r->isListenOrPlay();
    case IsVideoRole:
        return r->isVideo;
    case ListenerAvatarRole:
        return r->listenerAvatarUrl;
    case ArtistAvatarRole:
        return r->artistAvatarUrl;
    case TitleRole:
        return r->titleText;
    case CounterpartRole:
        return r->counterpartText;
    case AmountRole:
        return r->amountPrefix + r->amountText;
    case DollarRole:
        return r->dollarText(m_rate);
    case SecondsRole:
        return r->secondsText;
    case TransactionDateRole:
        return r->transactionDateText;
    case ListenDateRole:
        return r->listenDateText;
    case DatesDifferRole:
        return r->datesDiffer;
    case TooltipRole:
        return r->tooltipText;
    case LinkLabelsRole:
        return r->linkLabels;
    case ListenerNameRole:
        return r->opensListener ? r->listenerName : QString();
    case IsNftRole:
        return r->transaction.isNft;
    case MemoRole:
        return r->transaction.memo;
    default:
        return {};
    }
}

QHash<int, QByteArray> WalletTransactionRows::roleNames() const
{
    return {{IsSenderRole, "isSender"},
            {IsListenOrPlayRole, "isListenOrPlay"},
            {IsVideoRole, "isVideo"},
            {ListenerAvatarRole, "listenerAvatarUrl"},
            {ArtistAvatarRole, "artistAvatarUrl"},
            {TitleRole, "titleText"},
            {CounterpartRole, "counterpartText"},
            {AmountRole, "amountText"},
            {DollarRole, "dollarText"},
            {SecondsRole, "secondsText"},
            {TransactionDateRole, "transactionDateText"},
            {ListenDateRole, "listenDateText"},
            {DatesDifferRole, "datesDiffer"},
            {TooltipRole, "tooltipText"},
            {LinkLabelsRole, "linkLabels"},
            {ListenerNameRole, "listenerName"},
            {IsNftRole, "isNft"},
            {MemoRole, "memo"}};
}

void WalletTransactionRows::reset(const QJsonArray &rows)
{
    beginResetModel();
    // Settled once for the list, so pages appended later judge sent and received from the same
    // account.
    m_ownAccountId = WalletState::instance().wallet().hederaAccountId;
    m_pages.clear();
    m_pageStarts.clear();
    m_derived.clear();
    if (!rows.isEmpty()) {
        m_pages.push_back(rows);
        m_pageStarts.push_back(0);
        m_derived.resize(size_t(rows.size()));
    }
    endResetModel();
}

void WalletTransactionRows::append(const QJsonArray &rows)
{
    if (rows.isEmpty())
        return;
    // A list that is still empty takes the account now, since the wallet may have loaded after
    // reset(). With rows already there, theirs is kept.
    if (m_derived.empty())
        m_ownAccountId = WalletState::instance().wallet().hederaAccountId;
    // Holding 50 rows and given 30, the list announces 50 to 79, records 50 as the page's start
    // and grows to 80. beginInsertRows() has to come before the size changes, as the model
    // contract asks; an empty page would announce a range that ends before it starts, hence the
    // return above.
    const int first = int(m_derived.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_pages.push_back(rows);
    m_pageStarts.push_back(first);
    m_derived.resize(m_derived.size() + size_t(rows.size()));
    endInsertRows();
}

void WalletTransactionRows::openCounterpart(int index)
{
    const WalletTransactionRow *r = row(index);
    if (!r)
        return;
    // A listen leads to the artist's profile inside the app, a transfer to the other side's
    // explorer page. Without a current router the tap on a listen does nothing.
    if (r->isListenOrPlay()) {
        if (AppRouter *router = AppRouter::current())
            router->push(NavRequest::profile(r->counterpartKeyword),
                         {{kTransitionInfoKey, QVariant::fromValue(TransitionInfo{})}});
        return;
    }
    HapticFeedback::instance().lightImpact();
    const WalletTransaction &t = r->transaction;
    transactionRowOpen(this, r->isSender ? t.receiverAccountUrl : t.senderAccountUrl,
                       QStringLiteral("Account · ") + (r->isSender ? t.receiver : t.sender));
}

void WalletTransactionRows::openLink(int index, int link)
{
    const WalletTransactionRow *r = row(index);
    // Both numbers come from the view, so the row and the link position are checked before use.
    if (!r || link < 0 || link >= r->linkUrls.size())
        return;
    HapticFeedback::instance().lightImpact();
    transactionRowOpen(this, r->linkUrls.at(link), QStringLiteral("TX · ") + r->transaction.transactionId);
}

void WalletTransactionRows::openListener(int index)
{
    const WalletTransactionRow *r = row(index);
    if (!r || !r->opensListener)
        return;
    NavRequest::profile(r->listenerKeyword).push();
}

void WalletTransactionRows::showCompletedText(int index)
{
    if (const WalletTransactionRow *r = row(index))
        Utils::showBottomSnackbar(r->completedText, 3000);
}

void WalletTransactionRows::showStreamedText(int index)
{
    if (const WalletTransactionRow *r = row(index))
        Utils::showBottomSnackbar(r->streamedText, 3000);
}

TransactionsSectionBottomBarModel::TransactionsSectionBottomBarModel(QObject *parent) : FFModel(parent)
{
    // The three signals share one changed(), so the view reads both texts again whichever value
    // moved.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &TransactionsSectionBottomBarModel::changed);
    connect(&WalletState::instance(), &WalletState::plimPerMinuteRateChanged, this, &TransactionsSectionBottomBarModel::changed);
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &TransactionsSectionBottomBarModel::changed);
}

QString TransactionsSectionBottomBarModel::priceText() const
{
    const std::optional<Money> price = WalletState::instance().plimPrice();
    if (!price)
        return {};
    // The figure as the platform wrote it: a whole price without ".0".
    QString figure = price->toPlainText();
    // Just an ending of exactly ".0" is cut: "2.0" becomes "2", while "0.05" and "2.00" keep their
    // digits.
    if (figure.endsWith(QLatin1String(".0")))
        figure.chop(2);
    return QStringLiteral("$ ") + figure;
}

QString TransactionsSectionBottomBarModel::rateText() const
{
    const std::optional<Money> perMinute = WalletState::instance().plimPerMinuteRate();
    if (!perMinute)
        return {};
    return perMinute->toFixed(4) + QStringLiteral("/min");
}

void TransactionsSectionBottomBarModel::openExplorer()
{
    HapticFeedback::instance().lightImpact();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("plim_explorer_button_click")}});
    const QString address = WalletState::instance().wallet().plimExplorerUrl;
    // Without an address the tap is still felt and logged, but nothing opens.
    if (address.isEmpty())
        return;
    transactionRowOpen(this, address, QStringLiteral("PLIM Token Explorer"));
}
