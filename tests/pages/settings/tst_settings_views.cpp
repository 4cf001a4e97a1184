// The settings views against the local platform, in both layouts and without
// a QML warning: the hub as a list or beside its pane, a switch kept after the
// page is opened again, a privacy choice shown and saved, the legal links, and
// the referral and support sheets; the hub's rows reached by the keyboard.
#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/settings_routes.h"
#include "support/test_views.h"
#include "support/totp.h"

#include "common/notifiers/user_session.h"
#include "common/utils/ui_timing.h"
#include "ff/haptic_feedback.h"
#include "components/settings/pages/artist_page_views.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/nav/view_registry.h"
#include "pages/buy_sell/buy_sell_pages.h"
#include "pages/settings/notification_settings_model.h"
#include "pages/settings/settings_hub_models.h"
#include "pages/settings/settings_pages.h"

#include <QDateTime>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {
// Every item named `name` at or under `root`, in reading order.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    if (root->objectName() == name)
        out.append(root);
    for (QQuickItem *child : root->childItems())
        collect(child, name, out);
}
QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    collect(root, name, out);
    return out;
}
} // namespace

class TestSettingsViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    SettingsRoutes::Account m_account;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    QPointer<QQuickItem> m_page;

    QQuickItem *item(const QString &name) const { return testsupport::findItem(m_page, name); }
    QQuickItem *showPage(const QString &name, const QVariantMap &properties = {})
    {
        delete m_page.data();
        // The page takes the window's size once a resize has come through.
        if (!QTest::qWaitFor([this] { return m_sheets->pages()->height() == m_sheets->window()->height(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        m_page = qobject_cast<QQuickItem *>(
            ViewRegistry::instance().createView(&m_h->engine(), name, properties, m_sheets->pages()));
        if (m_page)
            m_page->setSize(m_sheets->pages()->size());
        return m_page;
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_sheets->window(), Qt::LeftButton, {}, testsupport::centreOf(target));
    }
    // The hub with its rows laid out (a click lands where a row is drawn).
    bool showHub(const QVariantMap &properties = {})
    {
        if (!showPage(QStringLiteral("SettingsScreen"), properties))
            return false;
        return QTest::qWaitFor([this] {
            QQuickItem *last = item(QStringLiteral("settingsRow_deactivateAccountPage"));
            return last && last->parentItem() && last->parentItem()->y() > 0;
        }, testsupport::kWaitTimeoutMs);
    }
    // Clicks a control of a sheet once the sheet has come to rest.
    bool clickSettled(QQuickItem *target)
    {
        // Unchanged over a drawn frame: a layout still settling on a busy
        // machine can hold still between two looks without a frame between.
        const std::optional<QPoint> at = testsupport::settledCentreOf(target, testsupport::kWaitTimeoutMs);
        if (at)
            QTest::mouseClick(m_sheets->window(), Qt::LeftButton, {}, *at);
        return at.has_value();
    }
    QStringList rowTitles() const
    {
        QStringList out;
        QQuickItem *list = testsupport::findItem(m_page, QStringLiteral("settingsList"));
        for (QQuickItem *row : findAll(list ? list : m_page.data(), QStringLiteral("settingsRowTitle"))) {
            if (row->isVisible())
                out.append(row->property("text").toString());
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        UiTiming::setScale(0.01);
        DropupViews::install();
        ArtistPageViews::install();
        SettingsPages::install();
        BuySellPages::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        TestViews::setRootNavigatorShown(true);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_account = SettingsRoutes::defaultAccount("nova@ondrix.test", "LumenDemo#1");
        SettingsRoutes::install(m_platform, [this](const RecordedRequest &) { return &m_account; });
        UserSession::instance().setUserSettings(QJsonValue::Null);
        m_h->clearMessages();
    }
    void cleanup()
    {
        m_sheets->closeAll();
        delete m_page.data();
        m_platform.clearRoutes();
        const QStringList messages = m_h->messages();
        QVERIFY2(messages.isEmpty(), qPrintable(testsupport::joined(messages)));
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // The hub on either layout: the rows in their order, the pane with its
    // title and content beside them only on a large window.
    void hubLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two panes") << 1280;
        QTest::newRow("list alone") << 800;
    }
    void hubLayouts()
    {
        QFETCH(int, width);
        // Tall enough for every row of the hub.
        m_sheets->resize(width, 1100);
        QVERIFY(showHub());
        QTRY_VERIFY(item("settingsRow_logout"));
        QVERIFY(item("kycRequiredCard"));
        const QStringList expected{"Security", "Pages", "Privacy", "Notifications", "Change Password", "Referral Link",
                                   "Legal", "Contact Support", "Logout", "Deactivate/Delete Account"};
        QCOMPARE(rowTitles(), expected);
        QTRY_VERIFY(item("settingsVersion")->property("text").toString().startsWith("v "));
        QCOMPARE(item("settingsPane")->isVisible(), width >= 1080);
        if (width < 1080) {
            // A page row pushes its route; the selection stays on Security.
            QVERIFY(item("settingsRow_securitySettingsPage")->property("selected").toBool());
            click(item("settingsRow_privacyPage"));
            QTRY_COMPARE(m_routes.topRoute(), QString("PrivacySettingsScreen"));
            QVERIFY(item("settingsRow_securitySettingsPage")->property("selected").toBool());
            QVERIFY(!item("settingsRow_privacyPage")->property("selected").toBool());
            return;
        }
        QVERIFY(!item("settingsPaneTitle")->property("text").toString().isEmpty());
        click(item("settingsRow_privacyPage"));
        QTRY_COMPARE(item("settingsPaneTitle")->property("text").toString(), QString("Privacy Settings"));
        QTRY_VERIFY(item("privacySettingsContent"));
        QVERIFY(item("settingsRow_privacyPage")->property("selected").toBool());
        // A sheet row opens its sheet and leaves the pane as it was.
        click(item("settingsRow_logout"));
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QCOMPARE(item("settingsPaneTitle")->property("text").toString(), QString("Privacy Settings"));
        QVERIFY(item("settingsRow_privacyPage")->property("selected").toBool());
    }

    // For an approved user the "Buy/Sell" row and the hub's link both open the
    // trading options with their sell section, on either layout.
    void buySellOpensTheSellOptions_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("byLink");
        QTest::newRow("row, two panes") << 1280 << false;
        QTest::newRow("row, list alone") << 800 << false;
        QTest::newRow("link, two panes") << 1280 << true;
        QTest::newRow("link, list alone") << 800 << true;
    }
    void buySellOpensTheSellOptions()
    {
        QFETCH(int, width);
        QFETCH(bool, byLink);
        m_sheets->resize(width, 1100);
        QJsonObject record = m_account.record;
        QJsonObject profile = record.value("profile").toObject();
        profile.insert("kyc_approved", true);
        record.insert("profile", profile);
        m_account.record = record;
        UserSession::instance().setUserProfile(QJsonObject{{"keyword", "nova-lumen"}, {"kyc_approved", true}});
        // The hub's tour was seen: nothing lies over the rows.
        AppTourViewsTrackerModel seen;
        seen.setFlag(QStringLiteral("seenSettingsPageTour"), true);
        UserSession::instance().setUserDesktopAppPageTourViewsModel(seen);
        QVERIFY(showHub(byLink ? QVariantMap{{"showBuySellDropup", true}} : QVariantMap{}));
        if (!byLink) {
            QTRY_VERIFY(item("settingsRow_buySell") && item("settingsRow_buySell")->isVisible());
            click(item("settingsRow_buySell"));
        }
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QTRY_VERIFY(m_sheets->content());
        QCOMPARE(m_sheets->content()->property("showSellOptions").toBool(), true);
        // A sheet row is never the selected one.
        QVERIFY(!item("settingsRow_buySell")->property("selected").toBool());
        QVERIFY(item("settingsRow_securitySettingsPage")->property("selected").toBool());
        UserSession::instance().setUserProfile(QJsonValue::Null);
    }

    // A switch saved on the platform shows as saved when the page opens again.
    void notificationSwitchIsKept_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void notificationSwitchIsKept()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QJsonObject record = m_account.record;
        QJsonObject notices = record.value("user_settings").toObject();
        notices.insert("receive_weekly_digest", false);
        record.insert("user_settings", notices);
        m_account.record = record;

        QVERIFY(showPage(QStringLiteral("NotificationSettingsScreen")));
        QTRY_VERIFY(item("notificationRow_receive_weekly_digest"));
        QTRY_VERIFY(!item("notificationSettingsLoading")->isVisible());
        QQuickItem *weekly = testsupport::findItem(item("notificationRow_receive_weekly_digest"), "notificationSwitch");
        QCOMPARE(weekly->property("checked").toBool(), false);
        // The rows above settle their heights after loading: click where the switch rests.
        QVERIFY(clickSettled(weekly));
        QTRY_VERIFY(m_account.record.value("user_settings").toObject().value("receive_weekly_digest").toBool());

        UserSession::instance().setUserSettings(QJsonValue::Null);
        QVERIFY(showPage(QStringLiteral("NotificationSettingsScreen")));
        QTRY_VERIFY(item("notificationRow_receive_weekly_digest"));
        weekly = testsupport::findItem(item("notificationRow_receive_weekly_digest"), "notificationSwitch");
        QCOMPARE(weekly->property("checked").toBool(), true);
        QCOMPARE(m_toasts.count(), 0);
    }

    // A threshold box saves what is typed after its pause.
    void thresholdBoxSavesWhatIsTyped()
    {
        m_sheets->resize(1280);
        QVERIFY(showPage(QStringLiteral("NotificationSettingsScreen")));
        QTRY_VERIFY(item("notificationRow_notify_fan"));
        // Laid out: the row stands below the others.
        QTRY_VERIFY(item("notificationRow_notify_fan")->y() > 0);
        QQuickItem *box = testsupport::findItem(item("notificationRow_notify_fan"), "thresholdBox");
        click(box);
        QTRY_VERIFY(box->hasActiveFocus());
        QTest::keyClick(m_sheets->window(), Qt::Key_End);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(m_sheets->window(), Qt::Key_Backspace);
        for (const char key : {'4', '2'})
            QTest::keyClick(m_sheets->window(), key);
        QCOMPARE(box->property("text").toString(), QString("42"));
        QTRY_COMPARE(m_account.record.value("user_settings").toObject().value("notify_fan_threshold").toVariant().toString(),
                     QString("42"));
    }

    // A record that arrives later with another threshold shows it in the box.
    void thresholdBoxFollowsANewRecord()
    {
        m_sheets->resize(1280);
        QVERIFY(showPage(QStringLiteral("NotificationSettingsScreen")));
        QTRY_VERIFY(item("notificationRow_notify_fan"));
        QTRY_VERIFY(!item("notificationSettingsLoading")->isVisible());
        QJsonObject record = m_account.record;
        QJsonObject notices = record.value("user_settings").toObject();
        notices.insert("notify_fan_threshold", 7);
        record.insert("user_settings", notices);
        UserSession::instance().setUserSettings(record);
        QTRY_COMPARE(testsupport::findItem(item("notificationRow_notify_fan"), "thresholdBox")->property("text").toString(),
                     QString("7"));
    }

    // Each option the platform lists is a row; a choice shows at once and is saved.
    void privacyChoice()
    {
        m_sheets->resize(800);
        QVERIFY(showPage(QStringLiteral("PrivacySettingsScreen")));
        QTRY_VERIFY(!findAll(m_page, "privacyChoice").isEmpty());
        const QJsonObject options = m_account.record.value("privacy_options").toObject();
        QCOMPARE(findAll(m_page, "privacyChoice").size(), options.size());
        const QString key = options.begin().key();
        const bool wasPrivate = options.begin().value().toBool();
        // The rows are made again from each new record: found by name every time.
        const auto choice = [&] { return testsupport::findItem(item("privacyRow_" + key), "privacyChoice"); };
        QVERIFY(choice());
        QCOMPARE(choice()->property("current").toString(), QString(wasPrivate ? "Private" : "Public"));
        const QString next = wasPrivate ? "Public" : "Private";
        // The list moves up once the page's read ends: click where the choice rests.
        QTRY_VERIFY(!item("privacySettingsLoading")->isVisible());
        QVERIFY(clickSettled(testsupport::findItem(choice(), "segment_" + next)));
        QTRY_COMPARE(choice()->property("current").toString(), next);
        QTRY_COMPARE(m_account.record.value("privacy_options").toObject().value(key).toBool(), !wasPrivate);
        QTRY_COMPARE(m_toasts.last().title, QString("Success"));
    }

    void legalLinks()
    {
        m_sheets->resize(800);
        QVERIFY(showPage(QStringLiteral("LegalLinksScreen")));
        const QStringList expected{"Report illegal content", "Artist agreement", "Terms of use", "Privacy policy",
                                   "Risk summary"};
        QTRY_COMPARE(rowTitles(), expected);
        for (QQuickItem *row : findAll(m_page, "settingsRowBackground"))
            QVERIFY(row->property("color").value<QColor>() != QColor(0xE5, 0x39, 0x35));
    }

    // The referral sheet: a user without a code asks for one, then sees the
    // link with the code in it.
    void referralSheet()
    {
        m_sheets->resize(1280, 1100);
        QJsonObject record = m_account.record;
        QJsonObject profile = record.value("profile").toObject();
        profile.insert("reference_code", QJsonValue::Null);
        record.insert("profile", profile);
        m_account.record = record;
        QVERIFY(showHub());
        QTRY_VERIFY(item("settingsRow_referral"));
        click(item("settingsRow_referral"));
        QTRY_VERIFY(m_sheets->item("generateReferralButton") && m_sheets->item("generateReferralButton")->isVisible());
        const int ticks = HapticFeedback::instance().lightImpactCount();
        QVERIFY(clickSettled(m_sheets->item("generateReferralButton")));
        QTRY_VERIFY(m_sheets->item("referralCode") && m_sheets->item("referralCode")->isVisible());
        // One press, one tick.
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - ticks, 1);
        const QString code = m_sheets->item("referralCode")->property("text").toString();
        QVERIFY(!code.isEmpty());
        QVERIFY(m_sheets->item("referralLink")->property("text").toString().endsWith("/join?referral=" + code));
        QVERIFY(!m_sheets->item("generateReferralButton")->isVisible());
    }

    // The support sheet checks before it sends, and closes once the message is taken.
    void supportSheet()
    {
        m_sheets->resize(800, 1100);
        QVERIFY(showHub());
        QTRY_VERIFY(item("settingsRow_support"));
        click(item("settingsRow_support"));
        QTRY_VERIFY(m_sheets->item("supportSubmit"));
        QVERIFY(clickSettled(m_sheets->item("supportSubmit")));
        QTRY_COMPARE(m_toasts.last().message, QString("Please enter your name"));
        const QList<QPair<QString, QString>> fields{{"supportName", "Nova"}, {"supportEmail", "nova@ondrix.test"},
                                                    {"supportMessage", "The player stops."}};
        for (const auto &[name, text] : fields)
            m_sheets->item(name)->setProperty("text", text);
        QVERIFY(clickSettled(m_sheets->item("supportSubmit")));
        QTRY_COMPARE(m_account.supportMessages.size(), 1);
        QTRY_COMPARE(m_sheets->openCount(), 0);
        QCOMPARE(m_toasts.last().title, QString("Success"));
    }

    // The security content in both layouts: the transfer switch shows the
    // platform's status; a pick asks for the mailed code, which turns it on.
    void transferTwoFactor_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void transferTwoFactor()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QVERIFY(showPage(QStringLiteral("SecuritySettingsScreen")));
        QTRY_VERIFY(item("transferTwoFactorSwitch") && item("transferTwoFactorSwitch")->isVisible());
        QQuickItem *toggle = item("transferTwoFactorSwitch");
        QCOMPARE(toggle->property("current").toString(), QString("Disabled"));
        click(testsupport::findItem(toggle, "segment_Enabled"));
        QTRY_VERIFY(item("emailCodeBlock")->isVisible());
        // The switch keeps the platform's status until it is read again.
        QCOMPARE(toggle->property("current").toString(), QString("Disabled"));
        QCOMPARE(item("verifyEmailCodeButton")->property("text").toString(), QString("Enable 2FA"));
        item("emailCodeField")->setProperty("text", SettingsRoutes::kMailedCode);
        QMetaObject::invokeMethod(item("emailCodeField"), "textEdited");
        click(item("verifyEmailCodeButton"));
        QTRY_VERIFY(m_account.transferTwoFactor);
        QTRY_COMPARE(toggle->property("current").toString(), QString("Enabled"));
        QVERIFY(!item("emailCodeBlock")->isVisible());
    }

    // A new authenticator in both layouts: the QR code carries the key URI,
    // a code computed from the secret confirms it and the device is listed.
    void authenticatorSetup_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two columns") << 1280;
        QTest::newRow("stacked") << 800;
    }
    void authenticatorSetup()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QVERIFY(showPage(QStringLiteral("TwoFactorAuthenticationSetupScreen")));
        QTRY_VERIFY(item("noDevices") && item("noDevices")->isVisible());
        QCOMPARE(item("devicesScroll")->isVisible(), width >= 1080);
        click(item("generateSecretButton"));
        QTRY_VERIFY(item("totpQrCode") && item("totpQrCode")->isVisible());
        const QString url = item("totpQrCode")->property("text").toString();
        const QString secret = item("totpSecretText")->property("text").toString();
        QVERIFY(url.startsWith("otpauth://totp/"));
        QVERIFY(!secret.isEmpty() && url.contains("secret=" + secret));
        QObject *setupModel = m_page->property("model").value<QObject *>();
        QVERIFY(setupModel);
        setupModel->setProperty("totpCode", Totp::code(secret, QDateTime::currentSecsSinceEpoch()));
        click(item("confirmSetupButton"));
        QTRY_COMPARE(findAll(m_page, "totpDevice").size(), 1);
        QVERIFY(m_account.devices.constFirst().confirmed);
        // The row shows the device the platform lists, by its name.
        QVERIFY(!m_account.devices.constFirst().name.isEmpty());
        QCOMPARE(item("deviceName")->property("text").toString(), m_account.devices.constFirst().name);
        QVERIFY(!item("totpQrCode")->isVisible());
        QVERIFY(!item("noDevices")->isVisible());
    }

    // The account forms in both layouts: each checks its fields first, and
    // a password change with the mailed code goes through.
    void accountForms_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void accountForms()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 1000);
        QVERIFY(showPage(QStringLiteral("ChangePasswordScreen")));
        QTRY_VERIFY(item("changePasswordButton") && item("changePasswordButton")->isVisible());
        // The account's address is known once its settings are read.
        QObject *form = item("changePasswordContent")->property("model").value<QObject *>();
        QTRY_VERIFY(form->property("hasSettings").toBool() && !form->property("isLoading").toBool());
        QVERIFY(clickSettled(item("changePasswordButton")));
        QTRY_COMPARE(m_toasts.last().message, QString("Please enter current password"));
        const QList<QPair<const char *, QString>> typed{{"currentPasswordField", "LumenDemo#1"},
                                                        {"newPasswordField", "LumenDemo#2"},
                                                        {"confirmPasswordField", "LumenDemo#2"},
                                                        {"verificationCodeField", SettingsRoutes::kMailedCode}};
        for (const auto &[name, text] : typed) {
            QQuickItem *field = item(QString::fromLatin1(name));
            QVERIFY(field);
            QMetaObject::invokeMethod(field, "edited", Q_ARG(QString, text));
        }
        QVERIFY(clickSettled(item("getCodeTap")));
        QTRY_COMPARE(m_toasts.last().title, QString("Success"));
        QVERIFY(clickSettled(item("changePasswordButton")));
        QTRY_VERIFY(m_account.checkPassword("LumenDemo#2"));
        // The form empties its fields after the change.
        QTRY_COMPARE(item("newPasswordField")->property("text").toString(), QString());

        QVERIFY(showPage(QStringLiteral("DeactivateAccountScreen")));
        QTRY_VERIFY(item("accountButton_delete") && item("accountButton_delete")->isVisible());
        QVERIFY(clickSettled(item("accountButton_delete")));
        QTRY_COMPARE(m_toasts.last().message, QString("Please enter your password"));
        QCOMPARE(m_sheets->openCount(), 0);
        QVERIFY(!m_account.closed);
    }

    // The hub's tour in both layouts, once per user: an unverified user's
    // first target is the verification card, then the pages and the referral
    // rows; a later visit has no tour.
    void hubTourOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two panes") << 1280;
        QTest::newRow("list alone") << 800;
    }
    void hubTourOnce()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 1100);
        UserSession::instance().setUserDesktopAppPageTourViewsModel(std::nullopt);
        UserSession::instance().setUserProfile(QJsonObject{{"keyword", "nova-lumen"}, {"kyc_approved", false}});
        QVERIFY(showHub());
        QQuickItem *overlay = item("settingsTour");
        QVERIFY(overlay);
        QTRY_VERIFY(overlay->property("running").toBool());
        const QList<QQuickItem *> expected{item("kycRequiredCard"), item("settingsRow_pagesPage"),
                                           item("settingsRow_referral")};
        const QStringList texts{"Complete our ID verification process for additional security",
                                "Add members to your current account or create and manage new pages (sub-accounts) "
                                "that will fall under your main account",
                                "Share your referral link with others and earn 1000 PLIM for each successful signup"};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY(expected.at(i));
            QTRY_COMPARE(overlay->property("currentTarget").value<QQuickItem *>(), expected.at(i));
            QQuickItem *text = testsupport::findItem(overlay, "tourText");
            QCOMPARE(text->property("text").toString(), texts.at(i));
            // The text stands beside the row lit, clear of it, and in two
            // panes clear of every row of the list.
            const auto sceneRect = [](QQuickItem *it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
            QTRY_VERIFY(!sceneRect(text).intersects(sceneRect(expected.at(i))));
            if (width >= 1080) {
                QList<QQuickItem *> rows{item("settingsList")};
                for (qsizetype r = 0; r < rows.size(); ++r) {
                    QQuickItem *row = rows.at(r);
                    rows << row->childItems();
                    if (row->isVisible() && row->objectName().startsWith(QLatin1String("settingsRow_")))
                        QVERIFY2(!sceneRect(text).intersects(sceneRect(row)), qPrintable(row->objectName()));
                }
            }
            click(expected.at(i));
        }
        QTRY_VERIFY(!overlay->property("running").toBool());
        QVERIFY(!m_page->property("model").value<QObject *>()->property("tourKeysOn").toBool());

        QVERIFY(showHub());
        QTRY_VERIFY(item("settingsVersion")->property("text").toString().size() > 2);
        QVERIFY(!item("settingsTour")->property("running").toBool());
        QVERIFY(!m_page->property("model").value<QObject *>()->property("tourKeysOn").toBool());
        UserSession::instance().setUserProfile(QJsonValue::Null);
    }

    // Tab reaches the hub's rows in order and Enter opens the one focused.
    void hubByKeyboard()
    {
        m_sheets->resize(1280);
        QVERIFY(showHub());
        QTRY_VERIFY(item("settingsRow_notificationsPage"));
        QQuickItem *target = testsupport::findItem(item("settingsRow_notificationsPage"), "settingsRowTap");
        for (int i = 0; i < 30 && !target->hasActiveFocus(); ++i)
            QTest::keyClick(m_sheets->window(), Qt::Key_Tab);
        QVERIFY(target->hasActiveFocus());
        QTest::keyClick(m_sheets->window(), Qt::Key_Return);
        QTRY_COMPARE(item("settingsPaneTitle")->property("text").toString(), QString("Notification Settings"));
        QTRY_VERIFY(item("notificationSettingsContent"));
    }
};

ONDRIX_TEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
