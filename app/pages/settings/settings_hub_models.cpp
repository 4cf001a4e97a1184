/*
 * Backs the settings hub and the smaller settings views: privacy options, legal links, the
 * referral link and the support form. The hub builds its rows from the user's verification state
 * and from one table of pages, which also gives the side pane its view and the narrow layout its
 * route; a chosen row selects a pane, pushes a page or opens a sheet. Account data stays in
 * UserSession, whose signals make the models announce a change. Work that waits on a request holds
 * a QPointer to its model and stops if that model is gone or disposed.
 */
#include "pages/settings/settings_hub_models.h"

#include "common/actions/api/global_api_actions.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/actions/settings/settings_actions.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/email_validator.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_app.h"
#include "common/utils/utils_identity.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/logout_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/view_registry.h"
#include "ff/window_metrics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

// One settings page in the forms the hub needs: key names it in rows and selection, title labels
// its row, paneTitle and view serve the side pane, and route makes the request that is pushed when
// no pane is used.
struct PageEntry {
    const char *key;
    const char *title;
    const char *paneTitle;
    const char *view;
    const char *icon;
    NavRequest (*route)();
};

// The order here decides which page the pane starts on, as initState() takes the first usable
// entry. The order of the visible rows is set separately in buildEntries(), so moving an entry
// does not move its row.
const QList<PageEntry> &pageEntries()
{
    static const QList<PageEntry> entries{
        {"kycPage", "Verification", "Verification", "KYCLevelSelectionScreenContentWidget", "ri-shield-check-line",
         &NavRequest::kycLevelSelection},
        {"securitySettingsPage", "Security", "Security settings", "SecuritySettingsScreenContentWidget",
         "ri-lock-line", &NavRequest::securitySettings},
        {"pagesPage", "Pages", "Manage your accounts", "PagesScreenContentWidget", "ri-pages-line", &NavRequest::pages},
        {"privacyPage", "Privacy", "Privacy Settings", "PrivacySettingsScreenContentWidget", "ri-lock-unlock-line",
         &NavRequest::privacySettings},
        {"notificationsPage", "Notifications", "Notification Settings", "NotificationSettingsScreenContentWidget",
         "ri-mail-line", &NavRequest::notificationSettings},
        {"changePasswordPage", "Change Password", "Change password", "ChangePasswordScreenContentWidget",
         "ri-lock-line", &NavRequest::changePassword},
        {"legalLinksPage", "Legal", "Legal", "LegalLinksScreenContentWidget", "ri-file-info-line",
         &NavRequest::legalLinks},
        {"deactivateAccountPage", "Deactivate/Delete Account", "Deactivate/Delete Account",
         "DeactivateAccountScreenContentWidget", "ri-delete-bin-6-line", &NavRequest::deactivateAccount},
    };
    return entries;
}

// Returns a pointer into the static list, which stays valid for the life of the program. Keys of
// sheets, such as "logout", give nullptr, and choose() relies on that to tell pages from sheets.
const PageEntry *pageEntry(const QString &key)
{
    for (const PageEntry &entry : pageEntries()) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

// Read anew at each call, so a sheet is sized by the window as it is when the sheet opens.
double windowHeight() { return WindowMetrics::instance().windowSize().height(); }

// The trading options with their sell section, as the hub and its link open them.
DropupWidget buySellSheet()
{
    return DropupWidget::named(QStringLiteral("BuySellOptionsDropupWidget"), {{QStringLiteral("showSellOptions"), true}});
}

void successToast(const QVariant &message, int ms)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, ms);
}

void copyText(const QString &text, const QString &done)
{
    HapticFeedback::instance().lightImpact();
    // The toast sits inside the check so that a copy is not reported when there is no clipboard to
    // take the text.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
        successToast(done, 3000);
    }
}

} // namespace

// ---- hub

SettingsScreenModel::SettingsScreenModel(QObject *parent) : FFModel(parent)
{
    connect(&UserSession::instance(), &UserSession::userProfileChanged, this, &SettingsScreenModel::changed);
    // Each changed(), whatever its cause, leads to a rebuild of the rows, so code that alters
    // something the rows depend on has only to emit changed(). The first list is filled directly
    // below, as no view can be listening yet.
    connect(this, &SettingsScreenModel::changed, this, &SettingsScreenModel::refreshEntries);
    m_entries = buildEntries();
}

void SettingsScreenModel::refreshEntries()
{
    QList<SettingsEntry> entries = buildEntries();
    // The profile signal and the version's arrival often leave the rows as they were. Staying
    // silent then keeps the view from rebuilding its list for nothing.
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

void SettingsScreenModel::initState(QObject *context)
{
    // The pane starts on the first page it can show, security by preference.
    if (!hasPane(m_pageKey)) {
        // Runs only when the current key has no view to show. The verification page comes first in
        // the table but is passed over for a user who is not approved, so the choice falls to
        // security if its view is registered, and otherwise to the next page that has one. With no
        // view at all m_pageKey stays as it was.
        for (const PageEntry &entry : pageEntries()) {
            const QString key = QString::fromLatin1(entry.key);
            if (hasPane(key) && (key != QLatin1String("kycPage") || Utils::userIsKYCApproved())) {
                m_pageKey = key;
                break;
            }
        }
    }
    // This coroutine and the one below run side by side, and both end in maybeStartTour(), so the
    // tour starts after whichever of them first finds a valid profile. State is passed as
    // parameters because the lambda object itself is gone once the coroutine has suspended.
    [](QPointer<SettingsScreenModel> self, QPointer<QObject> context) -> QCoro::Task<void> {
        const QString version = co_await Utils::getVersionBuildAndPatchNumbers();
        if (!self || self->isDisposed())
            co_return;
        self->m_version = version;
        Q_EMIT self->changed();
        // The sheet is not awaited, so the tour check below does not wait for its result. In a
        // window 800 high the sheet is given 720.
        if (self->m_showBuySell && Utils::userIsKYCApproved()) {
            DropupUtils::showDropup(buySellSheet(), context ? context.data() : self.data(), 0.9 * windowHeight());
        }
        self->maybeStartTour();
    }(this, context);
    [](QPointer<SettingsScreenModel> self) -> QCoro::Task<void> {
        co_await GlobalAPIActions::getUserProfile();
        if (self && !self->isDisposed())
            self->maybeStartTour();
    }(this);
}

void SettingsScreenModel::maybeStartTour()
{
    // Without a valid profile m_tourStarted stays false, so a later call can still start the tour.
    // The steps depend on the user's verification state, which makes the profile worth waiting
    // for.
    if (m_tourStarted || !UserSession::instance().profile().isValid())
        return;
    // Set before the frame callback is queued; otherwise the second coroutine of initState() could
    // queue another tour before the first one had begun.
    m_tourStarted = true;
    QPointer<SettingsScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->askTour();
    }, this);
}

QCoro::Task<void> SettingsScreenModel::askTour()
{
    QPointer<SettingsScreenModel> self(this);
    const QString flag = QStringLiteral("seenSettingsPageTour");
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(flag);
    if (!self || self->isDisposed() || !show)
        co_return;
    // The keys go on first and the request for the tour follows 100 ms later, which gives the view
    // time to react to tourChanged() before the steps look for their anchors.
    m_tourKeysOn = true;
    Q_EMIT tourChanged();
    QTimer::singleShot(100, this, [self] {
        if (self && !self->isDisposed())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> SettingsScreenModel::tourSteps() const
{
    auto step = [](const char *anchor, const char *text, double top) {
        return AppTourStep::at(QString::fromLatin1(anchor), QString::fromLatin1(text), top, Qt::AlignLeft);
    };
    QList<AppTourStep> steps;
    // The first step has to point at a row that exists: buildEntries() makes "buySell" for
    // approved users and "kycCard" for the others. Keep the two conditions the same, or the step
    // loses its anchor.
    if (Utils::userIsKYCApproved())
        steps << step("buySell", "Buy, sell and swap credits", 250);
    else
        steps << step("kycCard", "Complete our ID verification process for additional security", 300);
    steps << step("pagesPage",
                  "Add members to your current account or create and manage new pages (sub-accounts) that will fall "
                  "under your main account",
                  365);
    steps << step("referral", "Share your referral link with others and earn 1000 PLIM for each successful signup", 200);
    return steps;
}

void SettingsScreenModel::tourFinished()
{
    // A repeated call, or one without a running tour, emits nothing.
    if (!m_tourKeysOn)
        return;
    m_tourKeysOn = false;
    Q_EMIT tourChanged();
}

bool SettingsScreenModel::hasPane(const QString &pageKey)
{
    const PageEntry *entry = pageEntry(pageKey);
    // A page needs both a table entry and a registered view to be shown in the pane. If its view
    // is not registered, choose() pushes its route even in a large window.
    return entry && ViewRegistry::instance().contains(QString::fromLatin1(entry->view));
}

QString SettingsScreenModel::selectedPaneTitle() const
{
    const PageEntry *entry = pageEntry(m_pageKey);
    return entry ? QString::fromLatin1(entry->paneTitle) : QString();
}

QString SettingsScreenModel::selectedPaneView() const
{
    const PageEntry *entry = pageEntry(m_pageKey);
    return entry ? QString::fromLatin1(entry->view) : QString();
}

// Builds the complete list afresh from the current verification state without touching m_entries,
// so refreshEntries() can compare old and new. An approved user gets 13 rows and others get 12,
// the difference being the first block: two rows against one card.
QList<SettingsEntry> SettingsScreenModel::buildEntries() const
{
    QList<SettingsEntry> out;
    auto row = [this, &out](const QString &key, const QString &title, const QString &kind, const QString &icon,
                            bool destructive) {
        // The selection is the view's to follow (selectionChanged), not a row's.
        out.append(SettingsEntry{key, title, kind, icon, destructive});
    };
    // The key must be one from pageEntries(), because the entry found is used directly. Add a new
    // page to that table before adding its row here.
    auto page = [&row](const char *key, bool destructive = false) {
        const PageEntry *entry = pageEntry(QString::fromLatin1(key));
        row(QString::fromLatin1(entry->key), QString::fromLatin1(entry->title), QStringLiteral("page"),
            QString::fromLatin1(entry->icon), destructive);
    };
    if (Utils::userIsKYCApproved()) {
        row(QStringLiteral("buySell"), QStringLiteral("Buy/Sell"), QStringLiteral("sheet"),
            QStringLiteral("ri-exchange-dollar-line"), false);
        page("kycPage");
    } else {
        row(QStringLiteral("kycCard"), QStringLiteral("ID Verification"), QStringLiteral("card"),
            QStringLiteral("ri-shield-check-line"), false);
    }
    page("securitySettingsPage");
    page("pagesPage");
    page("privacyPage");
    page("notificationsPage");
    page("changePasswordPage");
    // The keys of the rows that are not pages are matched as plain strings in choose(), so a
    // renamed key has to be changed in both places, and in tourSteps() where it serves as an
    // anchor.
    row(QStringLiteral("referral"), QStringLiteral("Referral Link"), QStringLiteral("sheet"),
        QStringLiteral("ri-share-line"), false);
    page("legalLinksPage");
    row(QStringLiteral("support"), QStringLiteral("Contact Support"), QStringLiteral("sheet"),
        QStringLiteral("ri-mail-line"), false);
    row(QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("sheet"),
        QStringLiteral("ri-logout-box-r-line"), false);
    // Its text is the view's binding to versionText, so its arrival keeps the rows.
    row(QStringLiteral("version"), QString(), QStringLiteral("version"), QString(), false);
    page("deactivateAccountPage", true);
    return out;
}

QString SettingsScreenModel::routeName() { return NavRequest::settings().routeName; }

void SettingsScreenModel::openKycLevels() { NavRequest::kycLevelSelection().push(); }

QCoro::QmlTask SettingsScreenModel::choose(const QString &key, bool largeWindow, QObject *context)
{
    // The context is held in a QPointer and the model stands in for it when it is null, so the
    // sheet still has an opener.
    return [](QPointer<SettingsScreenModel> self, QString key, bool large, QPointer<QObject> context) -> QCoro::Task<void> {
        if (!self)
            co_return;
        QObject *opener = context ? context.data() : self.data();
        if (const PageEntry *entry = pageEntry(key)) {
            // A large window changes only the selection and leaves navigation alone; the view
            // follows selectionChanged(). In other cases the page is pushed as a route of its own.
            if (large && hasPane(key)) {
                self->m_pageKey = key;
                Q_EMIT self->selectionChanged();
            } else {
                entry->route().push();
            }
            co_return;
        }
        DropupWidget sheet;
        // The share of the window height a sheet gets, with one half as the default that logout
        // keeps. For a height of 800 that is 400 for logout, 480 for referral, 600 for support and
        // 720 for buy and sell.
        double fraction = 0.5;
        if (key == QLatin1String("buySell")) {
            sheet = buySellSheet();
            fraction = 0.9;
        } else if (key == QLatin1String("referral")) {
            sheet = DropupWidget::named(QStringLiteral("ReferralLinkDropupWidget"));
            fraction = 0.6;
        } else if (key == QLatin1String("support")) {
            sheet = DropupWidget::named(QStringLiteral("CustomerSupportDropupWidget"));
            fraction = 0.75;
        } else if (key == QLatin1String("logout")) {
            sheet = LogoutDropupModel::widget();
        } else if (key == QLatin1String("kycCard")) {
            NavRequest::kycLevelSelection().push();
            co_return;
        } else {
            // A key without an action, such as that of the "version" row, ends here, so no empty
            // sheet is opened.
            co_return;
        }
        co_await DropupUtils::showDropup(sheet, opener, fraction * windowHeight());
    }(this, key, largeWindow, context);
}

// ---- privacy

PrivacySettingsScreenContentModel::PrivacySettingsScreenContentModel(QObject *parent) : SettingsLoadingModel(parent)
{
    connect(&UserSession::instance(), &UserSession::userSettingsChanged, this,
            &PrivacySettingsScreenContentModel::changed);
}

void PrivacySettingsScreenContentModel::initState(QObject *)
{
    [](QPointer<PrivacySettingsScreenContentModel> self) -> QCoro::Task<void> {
        // No check of self is needed yet: a QCoro task runs in the caller until its first
        // suspension, so the model still exists here. After the await that no longer holds.
        self->m_loading = true;
        Q_EMIT self->changed();
        co_await SettingsActions::reloadUserSettings();
        if (!self || self->isDisposed())
            co_return;
        self->m_loading = false;
        Q_EMIT self->changed();
    }(this);
}

QList<PrivacyOptionRow> PrivacySettingsScreenContentModel::options() const
{
    QList<PrivacyOptionRow> out;
    // The raw option name is kept as the key that choose() gets back, since the capitalized form
    // is for display and would not match the record.
    for (const PrivacyOption &option : UserSession::instance().settings().privacyOptions)
        out.append({option.name, Formatters::capitalizeString(option.name),
                    option.isPrivate ? QStringLiteral("Private") : QStringLiteral("Public")});
    return out;
}

QCoro::QmlTask PrivacySettingsScreenContentModel::choose(const QString &key, const QString &choice)
{
    HapticFeedback::instance().lightImpact();
    return updatePrivacySetting(key, choice);
}

QCoro::Task<void> PrivacySettingsScreenContentModel::updatePrivacySetting(QString key, QString choice)
{
    QPointer<PrivacySettingsScreenContentModel> self(this);
    // The record holds a boolean while the request carries the chosen word under a longer name.
    // For an option "posts", picking "Private" passes true for the member "posts" and "Private"
    // for "posts_privacy"; a choice other than "Private" is held as false.
    const ApiReply reply = co_await SettingsActions::saveRecordMember(
        QStringLiteral("privacy_options"), key, choice == QLatin1String("Private"), key + QStringLiteral("_privacy"),
        choice);
    if (!self || self->isDisposed())
        co_return;
    if (reply.success())
        successToast(reply.message(), 3000);
    else
        reply.showErrorToast(5000);
}

// ---- legal links

QList<LegalLink> LegalLinksScreenContentModel::links()
{
    const QString document = QStringLiteral("ri-file-info-line");
    return {
        {QStringLiteral("Report illegal content"), URLLinks::reportIllegalContentFormUrl(), QString(),
         QStringLiteral("ri-flag-line")},
        {QStringLiteral("Artist agreement"), URLLinks::artistAgreementUrl(), QStringLiteral("Artist agreement"), document},
        {QStringLiteral("Terms of use"), URLLinks::termsUrl(), QStringLiteral("Terms of use"), document},
        {QStringLiteral("Privacy policy"), URLLinks::privacyUrl(), QStringLiteral("Privacy policy"), document},
        {QStringLiteral("Risk summary"), URLLinks::cryptoRiskSummaryUrl(), QString(), document},
    };
}

QCoro::QmlTask LegalLinksScreenContentModel::open(int index, QObject *context)
{
    const QList<LegalLink> all = links();
    // Valid indexes are 0 to 4 and follow the order of links(). Another value, such as -1 or 5,
    // gives a default LegalLink, so the list is not read out of bounds.
    const LegalLink link = index >= 0 && index < all.size() ? all.at(index) : LegalLink();
    Utils::LaunchOptions options;
    // Links listed without a window title leave the title in options at its default.
    if (!link.windowTitle.isEmpty())
        options.title = link.windowTitle;
    return Utils::launchUrlOnExternalApplication(context, link.url, options);
}

// ---- referral link

ReferralLinkDropupModel::ReferralLinkDropupModel(QObject *parent) : SettingsLoadingModel(parent)
{
    connect(&UserSession::instance(), &UserSession::userSettingsChanged, this, &ReferralLinkDropupModel::changed);
}

void ReferralLinkDropupModel::initState(QObject *) { getUserSettings(); }

bool ReferralLinkDropupModel::hasSettings() const { return UserSession::instance().settings().loaded; }

bool ReferralLinkDropupModel::hasCode() const
{
    // Tests the type and not the text: a missing or null member means that no code has been
    // generated yet, which code() alone, returning plain text, would not tell apart as clearly.
    return UserSession::instance().settings().profile.value(QLatin1String("reference_code")).isString();
}

QString ReferralLinkDropupModel::code() const { return SettingsActions::profileText(QStringLiteral("reference_code")); }

QString ReferralLinkDropupModel::linkFor(const QString &code)
{
    // The code as the platform gave it: nothing encoded or added.
    return PlatformConfig::origin() + QStringLiteral("/join?referral=") + code;
}

QString ReferralLinkDropupModel::link() const { return linkFor(code()); }

QCoro::Task<void> ReferralLinkDropupModel::getUserSettings()
{
    QPointer<ReferralLinkDropupModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    co_await SettingsActions::reloadUserSettings();
    if (!self || self->isDisposed())
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::QmlTask ReferralLinkDropupModel::generate()
{
    // The tick is the kit button's own.
    return [](QPointer<ReferralLinkDropupModel> self) -> QCoro::Task<void> {
        const ApiReply reply(co_await APIService::getRequest(SettingsEndpoints::generateReferralCode()));
        if (!self || self->isDisposed())
            co_return;
        if (!reply.success()) {
            reply.showErrorToast(5000);
            co_return;
        }
        // The new code is not taken from the reply. Reading the record again updates hasCode(),
        // code() and link() together from one source, and the success message does not wait for
        // that read.
        self->getUserSettings();
        successToast(reply.message(), 3000);
    }(this);
}

void ReferralLinkDropupModel::copyLink() { copyText(link(), QStringLiteral("Link copied to clipboard")); }
void ReferralLinkDropupModel::copyCode() { copyText(code(), QStringLiteral("Code copied to clipboard")); }

// ---- contact support

void CustomerSupportDropupModel::setFields(const QString &name, const QString &email, const QString &message)
{
    // Kept exactly as typed, spaces included; submit() trims its own copies, so the boxes are not
    // altered while the user is writing.
    m_name = name;
    m_email = email;
    m_message = message;
    Q_EMIT fieldsChanged();
}

QCoro::QmlTask CustomerSupportDropupModel::send(QObject *content)
{
    return [](QPointer<CustomerSupportDropupModel> self, QPointer<DropupRoute> sheet) -> QCoro::Task<void> {
        if (!self)
            co_return;
        // The sheet closes only after a successful send, so a refused or incomplete message stays
        // open with its text for another try. The sheet's route is looked up before the coroutine
        // starts and held in a QPointer, which turns null if the route is destroyed during the
        // request.
        const bool sent = co_await self->submit();
        if (sent)
            DropupActions::close(sheet);
    }(this, QPointer<DropupRoute>(DropupActions::routeOf(content)));
}

QCoro::Task<bool> CustomerSupportDropupModel::submit()
{
    // A second press while a request is running sends nothing, shows no message and, by returning
    // false, does not close the sheet.
    if (m_sending)
        co_return false;
    const QString name = m_name.trimmed();
    const QString email = m_email.trimmed();
    const QString message = m_message.trimmed();
    auto info = [](const QString &text) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), text, 3000);
    };
    // The checks stop at the first problem, so the user sees one message at a time. Emptiness is
    // tested before the address format, which gives a blank email its own wording instead of
    // "Invalid email".
    if (name.isEmpty()) {
        info(QStringLiteral("Please enter your name"));
        co_return false;
    }
    if (email.isEmpty()) {
        info(QStringLiteral("Please enter your email"));
        co_return false;
    }
    if (!EmailValidator::validate(email)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                              QStringLiteral("Invalid email"), 3000);
        co_return false;
    }
    if (message.isEmpty()) {
        info(QStringLiteral("Please enter message"));
        co_return false;
    }
    QPointer<CustomerSupportDropupModel> self(this);
    // Set after the checks, so a rejected form does not leave the model busy and later presses
    // blocked.
    m_sending = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("name"), name}, {QStringLiteral("email"), email}, {QStringLiteral("message"), message}};
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::sendSupportMessage(), true, body));
    if (!self || self->isDisposed())
        co_return false;
    // Cleared before the reply is judged, so that a failed send can be tried again just as a
    // successful one can be followed by another.
    m_sending = false;
    Q_EMIT changed();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    successToast(reply.message(), 5000);
    co_return true;
}
