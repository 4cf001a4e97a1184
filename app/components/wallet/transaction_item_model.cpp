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

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

double transactionRowSeconds(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

QString transactionRowAvatar(const QJsonObject &owner)
{
    const QString path = owner.value(QStringLiteral("sqr_path")).toString();
    return path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
}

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

SideSheetTransactionItemModel::SideSheetTransactionItemModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &SideSheetTransactionItemModel::priceChanged);
}

void SideSheetTransactionItemModel::setTransaction(const QVariant &value)
{
    // A map handed on through a view's `var` arrives as a script value:
    // read as it is, it would be no map at all, and the row would show
    // nothing of the transaction.
    const QVariant plain =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    setTransaction(QJsonValue::fromVariant(plain).toObject());
}

void SideSheetTransactionItemModel::setTransaction(const QJsonObject &value)
{
    const QByteArray text = QJsonDocument(value).toJson(QJsonDocument::Compact);
    if (m_derivations > 0 && text == m_text)
        return;
    m_transaction = value;
    m_text = text;
    derive();
    Q_EMIT changed();
    Q_EMIT priceChanged();
}

void SideSheetTransactionItemModel::derive()
{
    ++m_derivations;
    m_row = WalletTransaction::fromJson(m_transaction);
    const WalletRecord wallet = WalletState::instance().wallet();
    m_isSender = wallet.valid && !m_row.sender.isEmpty() && m_row.sender == wallet.hederaAccountId;
    m_datesDiffer = false;
    m_transactionDateText =
        Formatters::timestampToDateAndTime(transactionRowSeconds(m_transaction.value(QStringLiteral("timestamp"))));
    m_listenOrVideoPlay = m_row.listenOrVideoPlay;
    m_listenerAvatarUrl.clear();
    m_artistAvatarUrl.clear();
    m_listenDateText.clear();
    m_isVideo = false;
    if (!m_listenOrVideoPlay.isEmpty()) {
        m_isVideo = m_listenOrVideoPlay.contains(QStringLiteral("video"));
        m_listenerAvatarUrl = transactionRowAvatar(m_listenOrVideoPlay.value(QStringLiteral("user")).toObject());
        m_artistAvatarUrl = transactionRowAvatar(mediaMap().value(QStringLiteral("profile")).toObject());
        if (m_listenOrVideoPlay.contains(QStringLiteral("timestamp"))) {
            m_listenDateText = Formatters::timestampToDateAndTime(
                transactionRowSeconds(m_listenOrVideoPlay.value(QStringLiteral("timestamp"))));
            m_datesDiffer = m_listenDateText != m_transactionDateText;
        }
    }
    m_completedText = QStringLiteral("Transaction completed on ") + m_transactionDateText;
    m_streamedText = QStringLiteral("Streamed on ") + m_listenDateText;
    if (!m_listenDateText.isEmpty() && !m_datesDiffer)
        m_completedText = QStringLiteral("Streamed and transaction completed on ") + m_transactionDateText;
}

QJsonObject SideSheetTransactionItemModel::mediaMap() const
{
    return m_listenOrVideoPlay.value(m_isVideo ? QStringLiteral("video") : QStringLiteral("song")).toObject();
}

QString SideSheetTransactionItemModel::titleText() const
{
    if (isListenOrPlay())
        return mediaMap().value(QStringLiteral("title")).toString();
    return m_isSender ? QStringLiteral("Sent") : QStringLiteral("Received");
}

QString SideSheetTransactionItemModel::counterpartText() const
{
    if (isListenOrPlay())
        return QStringLiteral("by ") + mediaMap().value(QStringLiteral("profile")).toObject().value(QStringLiteral("name")).toString();
    return m_isSender ? QStringLiteral("To ") + m_row.receiver : QStringLiteral("From ") + m_row.sender;
}

QString SideSheetTransactionItemModel::amountPrefix() const
{
    if (m_row.isPlim)
        return QStringLiteral("Ᵽ ");
    return m_row.symbol + QLatin1Char(' ');
}

QString SideSheetTransactionItemModel::amountText() const
{
    if (!m_row.amount)
        return QStringLiteral("0.0");
    return m_row.amount->toFixed(m_row.amount->decimals(), true);
}

QString SideSheetTransactionItemModel::dollarText() const
{
    // An unknown (missing, zero, unreadable) rate or amount has no dollar line.
    const std::optional<Money> rate = WalletValues::usableRate(WalletState::instance().plimPrice());
    if (!m_row.isPlim || !m_row.amount || !rate)
        return {};
    const std::optional<Money> usd = m_row.amount->valueAt(*rate, Money::kPlimDecimals);
    if (!usd)
        return {};
    return QStringLiteral("$ ") + usd->toFixed(Money::kPlimDecimals, true);
}

QString SideSheetTransactionItemModel::secondsText() const
{
    if (!isListenOrPlay())
        return {};
    return Formatters::getFormattedSongLength(m_listenOrVideoPlay.value(QStringLiteral("seconds")));
}

QString SideSheetTransactionItemModel::tooltipText() const
{
    if (isListenOrPlay())
        return m_isVideo ? QStringLiteral("Video stream transaction") : QStringLiteral("Song listen transaction");
    return m_isSender ? QStringLiteral("Send transaction") : QStringLiteral("Receive transaction");
}

QStringList SideSheetTransactionItemModel::linkLabels() const
{
    if (!isListenOrPlay())
        return {QStringLiteral("TX")};
    const QJsonArray ids = m_listenOrVideoPlay.value(QStringLiteral("transfer_tx_ids")).toArray();
    QStringList labels;
    for (qsizetype k = 0; k < ids.size(); ++k)
        labels.append(QStringLiteral("TX %1").arg(k + 1) + (k + 1 < ids.size() ? QStringLiteral(",") : QString()));
    return labels;
}

void SideSheetTransactionItemModel::openCounterpart()
{
    if (isListenOrPlay()) {
        NavRequest::profile(
            mediaMap().value(QStringLiteral("profile")).toObject().value(QStringLiteral("keyword")).toVariant().toString())
            .push();
        return;
    }
    HapticFeedback::instance().lightImpact();
    const QString account = m_isSender ? m_row.receiver : m_row.sender;
    transactionRowOpen(this, m_isSender ? m_row.receiverAccountUrl : m_row.senderAccountUrl,
                       QStringLiteral("Account · ") + account);
}

void SideSheetTransactionItemModel::openLink(int index)
{
    HapticFeedback::instance().lightImpact();
    const QString title = QStringLiteral("TX · ") + m_row.transactionId;
    if (!isListenOrPlay()) {
        transactionRowOpen(this, m_row.transactionUrl, title);
        return;
    }
    const QJsonArray ids = m_listenOrVideoPlay.value(QStringLiteral("transfer_tx_ids")).toArray();
    if (index >= 0 && index < ids.size())
        transactionRowOpen(this, ids.at(index).toString(), title);
}

void SideSheetTransactionItemModel::showCompletedText() { Utils::showBottomSnackbar(m_completedText, 3000); }
void SideSheetTransactionItemModel::showStreamedText() { Utils::showBottomSnackbar(m_streamedText, 3000); }

TransactionsSectionBottomBarModel::TransactionsSectionBottomBarModel(QObject *parent) : FFModel(parent)
{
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
    if (address.isEmpty())
        return;
    transactionRowOpen(this, address, QStringLiteral("PLIM Token Explorer"));
}
