// Settings: the demo user opens the settings from the account menu (the
// first visit runs the hub's tour), turns a notice off and finds it still off
// after leaving and opening the settings again, and makes a privacy option
// private; the rows are reached by Tab. An authenticator app is paired with
// the code computed from the secret the demo issues, and the phone and
// address form of the identity verification (behind its route only) is
// filled, its phone code verified and submitted. A toast over the header leaves its buttons usable.
#include "support/test_registry.h"

#include "common/utils/toast_presenter.h"
#include "ff/nav/app_router.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"
#include "support/settings_routes.h"
#include "support/totp.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneySettings : public QObject {
    Q_OBJECT

    JourneyFixture f;
    bool m_tourSkipped = false;

    bool openSettings()
    {
        if (!f.clickShown(QStringLiteral("accountMenuButton")))
            return false;
        if (!f.clickShown(QStringLiteral("menuItem_Settings")))
            return false;
        if (!m_tourSkipped) {
            // Once per user: the tour over the hub.
            if (!f.waitForShown(QStringLiteral("settingsTour")) || !f.shoot(QStringLiteral("settings-tour")))
                return false;
            if (!journeys::skipTour(f, QStringLiteral("settingsTour")))
                return false;
            m_tourSkipped = true;
        }
        return f.waitForShown(QStringLiteral("settingsRow_notificationsPage")) != nullptr;
    }
    // Turns the wheel over a form until `name` is shown (the wheel, as a drag
    // that starts on a text field selects its text).
    // A positive turn goes back up.
    QQuickItem *wheelTo(const QString &scrollerName, const QString &name, int turn = -1)
    {
        QQuickItem *scroller = f.waitForShown(scrollerName);
        for (int i = 0; scroller && i < 30 && !f.shown(name); ++i) {
            f.wheel(scroller, turn);
            if (!f.waitFor([&] { return !scroller->property("moving").toBool(); }, QStringLiteral("the form at rest"), 5000))
                return nullptr;
        }
        return f.waitForShown(name);
    }
    // Clicks a text field of a scrolled form and types into it.
    bool typeInto(const QString &scroller, const QString &field, const QString &text)
    {
        QQuickItem *input = wheelTo(scroller, field);
        if (!input || !f.click(input))
            return false;
        if (!f.waitFor([&] { return journeys::focusIsIn(f, field); }, field + QStringLiteral(" focused")))
            return false;
        f.type(text);
        return f.waitFor([&] { return input->property("text").toString() == text; }, field + QStringLiteral(" typed"));
    }
    // The switch of a notice row, once the row is shown.
    QQuickItem *noticeSwitch(const QString &key)
    {
        QQuickItem *row = f.waitForShown(QStringLiteral("notificationRow_") + key);
        return row ? f.waitForShown(QStringLiteral("notificationSwitch"), row) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void noticeKeptAfterReopening()
    {
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("settings-hub")), qPrintable(f.error()));
        // The hub's rows are Tab stops; Enter opens the one reached.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("settingsRowTap"), 120), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_notificationsPage")), qPrintable(f.error()));
        QQuickItem *weekly = noticeSwitch(QStringLiteral("receive_weekly_digest"));
        QVERIFY2(weekly, qPrintable(f.error()));
        QVERIFY(weekly->property("checked").toBool());
        QVERIFY2(f.click(weekly), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !weekly->property("checked").toBool(); }, QStringLiteral("the switch off")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("notificationSettingsLoading")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("settings-notifications")), qPrintable(f.error()));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_notificationsPage")), qPrintable(f.error()));
        weekly = noticeSwitch(QStringLiteral("receive_weekly_digest"));
        QVERIFY2(weekly, qPrintable(f.error()));
        QVERIFY(!weekly->property("checked").toBool());
    }

    void privacyOptionMadePrivate()
    {
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_privacyPage")), qPrintable(f.error()));
        QQuickItem *choice = f.waitForShown(QStringLiteral("privacyChoice"));
        QVERIFY2(choice, qPrintable(f.error()));
        const QString next = choice->property("current").toString() == QLatin1String("Private") ? "Public" : "Private";
        QVERIFY2(f.clickShown(QStringLiteral("segment_") + next, choice), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return choice->property("current").toString() == next; }, QStringLiteral("the choice shown")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("settings-privacy")), qPrintable(f.error()));
    }

    // The privacy choice changed back; its success toast comes to rest below
    // the header, clear of the account button, and a click on the button
    // opens the account menu while the toast shows. Its close icon removes it.
    void accountMenuOpensWhileAToastShows()
    {
        // The toast stays until it is closed, however slow the steps are.
        ToastPresenter::setTimeScale(1000);
        const auto restore = qScopeGuard([] { ToastPresenter::setTimeScale(1.0); });
        QQuickItem *choice = f.waitForShown(QStringLiteral("privacyChoice"));
        QVERIFY2(choice, qPrintable(f.error()));
        const QString next = choice->property("current").toString() == QLatin1String("Private") ? "Public" : "Private";
        QVERIFY2(f.clickShown(QStringLiteral("segment_") + next, choice), qPrintable(f.error()));
        QQuickItem *card = f.waitForShown(QStringLiteral("toastCard"));
        QVERIFY2(card, qPrintable(f.error()));
        QQuickItem *account = f.waitForShown(QStringLiteral("accountMenuButton"));
        QVERIFY2(account, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return card->mapToScene(QPointF(0, 0)).y() == ToastPresenter::instance().topInset() + 16; },
                           QStringLiteral("the toast at rest")),
                 qPrintable(f.error()));
        const QRectF cardRect = card->mapRectToScene(card->boundingRect());
        const QRectF accountRect = account->mapRectToScene(account->boundingRect());
        QVERIFY2(cardRect.top() >= accountRect.bottom(), "the card below the account button");
        QVERIFY2(f.shoot(QStringLiteral("settings-toast-under-header")), qPrintable(f.error()));

        QVERIFY2(f.click(account), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("menuItem_Settings")), qPrintable(f.error()));
        QVERIFY(ToastPresenter::instance().isVisible());
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("menuItem_Settings")), qPrintable(f.error()));

        QVERIFY2(f.clickShown(QStringLiteral("toastClose")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("toastCard")), qPrintable(f.error()));
        QVERIFY(f.shown(QStringLiteral("privacyChoice")));
    }

    // Security, then the authenticator page: a secret is issued, and the code
    // an app computes from it pairs the device.
    void authenticatorPaired()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_securitySettingsPage")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("authenticatorSetupRow")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("twoFactorSetupScreen")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("generateSecretButton")), qPrintable(f.error()));
        QQuickItem *secretText = f.waitForShown(QStringLiteral("totpSecretText"));
        QVERIFY2(secretText, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("totpQrCode")), qPrintable(f.error()));
        const QString secret = secretText->property("text").toString().remove(QLatin1Char(' '));
        QVERIFY(!secret.isEmpty());
        QVERIFY2(f.shoot(QStringLiteral("settings-authenticator")), qPrintable(f.error()));
        // A code of the current step, typed with time left in it.
        QVERIFY2(f.waitFor([] { return QDateTime::currentSecsSinceEpoch() % 30 < 20; }, QStringLiteral("a fresh step")),
                 qPrintable(f.error()));
        const QString code = Totp::code(secret, QDateTime::currentSecsSinceEpoch());
        QVERIFY2(typeInto(QStringLiteral("setupScroll"), QStringLiteral("totpCodeField"), code), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("confirmSetupButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("totpDevice")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("twoFactorSetupScreen")), qPrintable(f.error()));
    }

    // The deactivate/delete password stays in its field while its
    // confirmation opens and is turned down, and is gone once the user has
    // left the settings and comes back.
    void accountPasswordGoesWhenTheSettingsAreLeft()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(wheelTo(QStringLiteral("settingsList"), QStringLiteral("settingsRow_deactivateAccountPage")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_deactivateAccountPage")), qPrintable(f.error()));
        QQuickItem *card = f.waitForShown(QStringLiteral("accountCard_deactivate"));
        QVERIFY2(card, qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("accountPasswordField"), card);
        QVERIFY2(field, qPrintable(f.error()));
        QQuickItem *input = field->property("field").value<QQuickItem *>();
        QVERIFY(input);
        QVERIFY2(f.click(input), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return input->hasActiveFocus(); }, QStringLiteral("the password field focused")), qPrintable(f.error()));
        f.type(QStringLiteral("LumenDemo#1"));
        QVERIFY2(f.waitFor([&] { return input->property("text").toString() == QLatin1String("LumenDemo#1"); },
                           QStringLiteral("the password typed")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("accountButton_deactivate"), card), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("notNowButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("notNowButton")), qPrintable(f.error()));
        QCOMPARE(input->property("text").toString(), QStringLiteral("LumenDemo#1"));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        // Home has come in and the settings have gone from the screen.
        QPointer<QQuickItem> left(field);
        QVERIFY2(f.waitFor([&] { return !left || !left->isVisible(); }, QStringLiteral("the settings left")), qPrintable(f.error()));
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(wheelTo(QStringLiteral("settingsList"), QStringLiteral("settingsRow_deactivateAccountPage")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_deactivateAccountPage")), qPrintable(f.error()));
        for (const QString &key : {QStringLiteral("deactivate"), QStringLiteral("delete")}) {
            card = f.waitForShown(QStringLiteral("accountCard_") + key);
            QVERIFY2(card, qPrintable(f.error()));
            field = f.waitForShown(QStringLiteral("accountPasswordField"), card);
            QVERIFY2(field, qPrintable(f.error()));
            QCOMPARE(field->property("text").toString(), QString());
        }
        // The list back at its top for the journeys after this one.
        QVERIFY2(wheelTo(QStringLiteral("settingsList"), QStringLiteral("settingsRow_kycPage"), 1), qPrintable(f.error()));
    }

    // The verification levels in the hub's pane: e-mail and the identity
    // check. The phone and address form, which no screen opens, reached by
    // its route name: filled by the keyboard, its date of birth picked in
    // the calendar, its phone code verified and the details sent.
    void identityPhoneAndAddress()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(openSettings(), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_kycPage")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("kycLevel_identity")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("kycLevel_email")), qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("kycLevel_phoneAddress")));
        QVERIFY2(f.shoot(QStringLiteral("identity-levels")), qPrintable(f.error()));
        QVERIFY(AppRouter::current() && AppRouter::current()->pushNamed(QStringLiteral("KYCLevel2Screen")));
        QVERIFY2(f.waitForShown(QStringLiteral("kycLevel2Screen")), qPrintable(f.error()));
        const QString scroll = QStringLiteral("kycLevel2Scroll");
        QQuickItem *first = f.waitForShown(QStringLiteral("kycField_firstName"));
        QVERIFY2(first, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return first->property("text").toString() == QLatin1String("Nova"); },
                           QStringLiteral("the form filled from the held details")),
                 qPrintable(f.error()));
        // The pushed page has slid into place before a field is clicked.
        QPointF last(-1, -1);
        QVERIFY2(f.waitFor([&] {
                     const QPointF now = first->mapToScene(QPointF(0, 0));
                     const bool still = now == last;
                     last = now;
                     return still;
                 }, QStringLiteral("the form at rest")),
                 qPrintable(f.error()));
        // Every name is asked for, the middle one too.
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_middleName"), QStringLiteral("Iris")), qPrintable(f.error()));
        // The date of birth from the kit's calendar: it opens on the held
        // day; the next day is marked by the arrow and picked by Enter.
        QQuickItem *dob = wheelTo(scroll, QStringLiteral("kycDateOfBirthTap"));
        QVERIFY2(dob && f.click(dob), qPrintable(f.error()));
        QQuickItem *days = f.waitForShown(QStringLiteral("datePickerDays"));
        QVERIFY2(days, qPrintable(f.error()));
        QObject *calendar = days;
        while (calendar && calendar->objectName() != QLatin1String("datePicker"))
            calendar = calendar->parent();
        QVERIFY(calendar);
        QCOMPARE(calendar->property("markedDay").toDateTime().date(), QDate(1994, 3, 12));
        QCOMPARE(calendar->property("lastDate").toDateTime().date(), QDate::currentDate());
        QVERIFY2(f.shoot(QStringLiteral("identity-date-of-birth")), qPrintable(f.error()));
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForGone(QStringLiteral("datePickerDays")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *text = f.shown(QStringLiteral("kycDateOfBirthText"));
                     return text && text->property("text").toString() == QLatin1String("Mar 13, 1994");
                 }, QStringLiteral("the picked day shown")),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_city"), QStringLiteral("Toronto")), qPrintable(f.error()));
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_address"), QStringLiteral("1 Queen Street")),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_postalCode"), QStringLiteral("M5H 2N2")),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_phone"), QStringLiteral("2015550123")),
                 qPrintable(f.error()));
        QQuickItem *button = wheelTo(scroll, QStringLiteral("kycLevel2Button"));
        QVERIFY2(button, qPrintable(f.error()));
        // Enter on the focused button asks for the code.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("kycLevel2Button"), 10), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return button->property("text").toString() == QLatin1String("Verify Code"); },
                           QStringLiteral("the code sent")),
                 qPrintable(f.error()));
        QVERIFY2(typeInto(scroll, QStringLiteral("kycField_code"), SettingsRoutes::kPhoneCode), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("identity-level2")), qPrintable(f.error()));
        QVERIFY2(wheelTo(scroll, QStringLiteral("kycLevel2Button")) && f.click(button), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("kycLevel2Screen")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Your details were saved")), qPrintable(f.error()));
        QCOMPARE(f.platform().lastRequest(QStringLiteral("/api/v1/kyc")).field(QStringLiteral("kyc_dob")), QStringLiteral("1994-03-13"));
        QVERIFY2(f.waitForShown(QStringLiteral("kycLevel_identity")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneySettings)
#include "tst_journey_settings.moc"
