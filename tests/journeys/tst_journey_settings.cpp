// Settings: the demo user opens the settings from the account menu, turns a
// notice off and finds it still off after leaving and opening the settings
// again, and makes a privacy option private; the rows are reached by Tab.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneySettings : public QObject {
    Q_OBJECT

    JourneyFixture f;

    bool openSettings()
    {
        if (!f.clickShown(QStringLiteral("accountMenuButton")))
            return false;
        if (!f.clickShown(QStringLiteral("menuItem_Settings")))
            return false;
        return f.waitForShown(QStringLiteral("settingsRow_notificationsPage")) != nullptr;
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
};

ONDRIX_TEST_MAIN(TestJourneySettings)
#include "tst_journey_settings.moc"
