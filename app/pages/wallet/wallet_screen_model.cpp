/*
 * Backs the wallet page by joining shared wallet and session state with a few local fields, and
 * announces changes through changed(). Loading runs through getWallet(), which asks for the rate,
 * then the record, then starts the tour check. Sheets go through openSheet(), which can require
 * identity approval first and can end in refreshShown(), where a list counter is raised before the
 * wallet loads again. Coroutines here can outlive the page, so they test a guarded pointer after a
 * wait before touching members.
 */
#include "pages/wallet/wallet_screen_model.h"

#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/actions/api/global_api_actions.h"
#include "common/actions/wallet/wallet_reads.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/utils_identity.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QPointer>
#include <QTimer>

// The getters read the shared state live, so passing its signals on as changed() is enough;
// nothing has to be copied here.
WalletScreenModel::WalletScreenModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &WalletScreenModel::changed);
    // Send, keys and trading follow the identity check as soon as it is known.
    connect(&UserSession::instance(), &UserSession::userKYCDataChanged, this, &WalletScreenModel::changed);
    connect(&UserSession::instance(), &UserSession::userProfileChanged, this, &WalletScreenModel::changed);
}

void WalletScreenModel::initState(QObject *)
{
    // None of these is awaited. The load runs up to its first wait inside this call, so m_loading
    // is already set when the next two requests start.
    getWallet(true, false, true);
    GlobalAPIActions::getUserProfile(false);
    GlobalAPIActions::getUserKYCData();
}

bool WalletScreenModel::walletLoaded() const { return WalletState::instance().hasWallet(); }

bool WalletScreenModel::kycApproved() const { return Utils::userIsKYCApproved(); }

QStringList WalletScreenModel::tabTitles() const
{
    return {QStringLiteral("Credits"), QStringLiteral("Collectibles"), QStringLiteral("History")};
}

// firstLoad accepts a record already held, refresh forces the rate and the record to be awaited,
// and showLoader drives m_loading. With (true, false, true) and both values already held, nothing
// is awaited and the loader is cleared within the same call.
QCoro::Task<void> WalletScreenModel::getWallet(bool firstLoad, bool refresh, bool showLoader)
{
    QPointer<WalletScreenModel> self(this);
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    WalletState &app = WalletState::instance();
    if (!app.plimPerMinuteRate() || refresh)
        co_await GlobalAPIActions::getPLIMRate();
    else
        GlobalAPIActions::getPLIMRate();
    if (!self || self->isDisposed())
        co_return;
    if (firstLoad && !refresh && app.hasWallet()) {
        // The record preloaded at sign-in shows at once; a fresh one follows.
        WalletReads::readWallet();
    } else {
        const ApiReply reply = co_await WalletReads::readWallet();
        if (!self || self->isDisposed())
            co_return;
        if (!reply.success()) {
            m_noWalletMessage = reply.message().toString();
            reply.showErrorToast(5000);
        }
    }
    // Reached after a failed read too, and not awaited, so the tour question never holds up the
    // end of loading.
    checkTour();
    if (showLoader)
        m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> WalletScreenModel::checkTour()
{
    if (m_tourChecked)
        co_return;
    // Set before the callback is scheduled, so two loads ending within one frame still ask only
    // once.
    m_tourChecked = true;
    QPointer<WalletScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->askTour();
    }, this);
}

QCoro::Task<void> WalletScreenModel::askTour()
{
    QPointer<WalletScreenModel> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(QStringLiteral("seenWalletPageTour"));
    if (!self || self->isDisposed())
        co_return;
    // Bindings on tourKeysOn update with this signal; the request to start the tour follows 100 ms
    // later and checks again that the page is still there.
    m_tourKeysOn = show;
    Q_EMIT changed();
    if (show)
        QTimer::singleShot(100, this, [self] {
            if (self && !self->isDisposed())
                Q_EMIT self->showTourRequested();
        });
}

// Built anew on each read, so the steps match what is on screen: four in the barest case, seven
// when the wallet is loaded and the user approved.
QList<AppTourStep> WalletScreenModel::tourSteps() const
{
    const bool large = GlobalConstants::isLargeScreen();
    const bool approved = kycApproved();
    auto step = [](const char *anchor, const QString &text, double top, Qt::Alignment align) {
        return AppTourStep::at(QString::fromLatin1(anchor), text, top, align);
    };
    // Lower steps scale with the window: at a height of 800, send and receive sit at 560 and buy
    // at 520.
    const double height = WindowMetrics::instance().windowSize().height();
    QList<AppTourStep> steps;
    if (!m_loading && walletLoaded())
        steps << step("keysButton", QStringLiteral("Download your wallet keys"), 150, Qt::AlignRight);
    steps << step("creditsTab", QStringLiteral("Manage your credits. Send, receive and buy"), 250, Qt::AlignLeft);
    steps << step("collectiblesTab", QStringLiteral("Access collectibles you own"), 250,
                  large ? Qt::AlignLeft : Qt::AlignHCenter);
    steps << step("historyTab", QStringLiteral("Access your streaming history and credits transaction history"), 250,
                  large ? Qt::AlignLeft : Qt::AlignRight);
    if (approved) {
        steps << step("sendButton", QStringLiteral("Send credits or collectibles"), 0.7 * height,
                      large ? Qt::AlignRight : Qt::AlignLeft);
        steps << step("receiveButton", QStringLiteral("Receive credits or collectibles"), 0.7 * height,
                      large ? Qt::AlignRight : Qt::AlignHCenter);
    }
    steps << step("buyButton",
                  approved ? QStringLiteral("Buy or sell credits")
                           : QStringLiteral("Verify your ID to get PLIM credits and for additional security"),
                  0.65 * height, Qt::AlignRight);
    return steps;
}

void WalletScreenModel::tourFinished()
{
    m_tourKeysOn = false;
    Q_EMIT changed();
}

void WalletScreenModel::selectTab(int index)
{
    // Out-of-range and repeated indexes stop before the haptic, so a tap on the current tab gives
    // no feedback.
    if (index < 0 || index >= kTabCount || index == m_tab)
        return;
    HapticFeedback::instance().lightImpact();
    m_tab = index;
    Q_EMIT changed();
}

// From tab 0, a velocity of -300 selects tab 1; from tab 2 it does nothing, as there is no
// wrap-around.
void WalletScreenModel::swipe(double velocity)
{
    if (!(velocity > 0) && !(velocity < 0))
        return; // none, zero or not a number
    if (velocity < 0) {
        if (m_tab + 1 < kTabCount)
            selectTab(m_tab + 1);
        return;
    }
    if (m_tab > 0) {
        selectTab(m_tab - 1);
        return;
    }
    // Going back from the first tab leaves the wallet for the library page, except on large
    // screens.
    if (!GlobalConstants::isLargeScreen()) {
        HapticFeedback::instance().lightImpact();
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::library));
    }
}

QCoro::QmlTask WalletScreenModel::reloadWallet()
{
    HapticFeedback::instance().lightImpact();
    // With firstLoad false the record is awaited even when one is held, so the returned task ends
    // only after the new read has.
    return getWallet(false, false, false);
}

QCoro::QmlTask WalletScreenModel::refreshAfterSheet() { return refreshShown(); }

QCoro::Task<void> WalletScreenModel::refreshShown()
{
    // A changed number is the reload signal, so the values themselves carry no meaning. Index 1 is
    // Collectibles; History, index 2, raises the credits counter along with Credits.
    if (m_tab == 1)
        ++m_refreshNfts;
    else
        ++m_refreshTokens;
    // Sent before the wait, so the list can reload while the wallet record is still being fetched.
    Q_EMIT changed();
    co_await getWallet(false, true, false);
}

// Name and properties are taken by value because the coroutine can suspend after the caller's
// temporaries are gone. The model stands in when no context is given.
QCoro::Task<void> WalletScreenModel::openSheet(QObject *context, QString name, bool refreshAfter, bool needsApproval,
                                             QVariantMap properties)
{
    QPointer<WalletScreenModel> self(this);
    HapticFeedback::instance().lightImpact();
    if (needsApproval && !Utils::userIsKYCApproved()) {
        co_await Utils::showKYCRequiredDropup(context ? context : this);
        co_return;
    }
    const double height = WindowMetrics::instance().windowSize().height();
    const DropupWidget sheet = DropupWidget::named(name, properties);
    // At a window height of 800 the keys sheet gets 400 and the others 720.
    co_await DropupUtils::showDropup(sheet, context ? context : this,
                                     (name == QLatin1String("DownloadWalletKeysDropupWidget") ? 0.5 : 0.9) * height);
    // The sheet's outcome is not examined, so closing it without doing anything also refreshes.
    if (self && refreshAfter && !self->isDisposed())
        co_await self->refreshShown();
}

void WalletScreenModel::openKeys(QObject *context)
{
    openSheet(context, QStringLiteral("DownloadWalletKeysDropupWidget"), false, true);
}
void WalletScreenModel::openSend(QObject *context) { openSheet(context, QStringLiteral("SendDropupWidget"), true, true); }
void WalletScreenModel::openReceive(QObject *context)
{
    // Receiving is open to users without approval, but still refreshes afterwards.
    openSheet(context, QStringLiteral("ReceiveDropupWidget"), true, false);
}
void WalletScreenModel::openBuySell(QObject *context)
{
    // Handled here rather than left to openSheet(), because this notice is called with an extra
    // false argument.
    if (!Utils::userIsKYCApproved()) {
        HapticFeedback::instance().lightImpact();
        Utils::showKYCRequiredDropup(context ? context : this, false);
        return;
    }
    // The wallet offers selling what it holds as well as buying.
    const QVariantMap properties{{QStringLiteral("showSellOptions"), true}};
    openSheet(context, QStringLiteral("BuySellOptionsDropupWidget"), true, true, properties);
}
