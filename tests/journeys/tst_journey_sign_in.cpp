// A new user on the welcome screen signs in to the demo by keyboard alone and
// lands on a home page filled from the demo's data.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QtTest>

using journeys::JourneyFixture;

class TestJourneySignIn : public QObject {
    Q_OBJECT

    JourneyFixture f;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(f.start(JourneyFixture::Session::SignedOut), qPrintable(f.error())); }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void signInByKeyboardGoesHome()
    {
        QVERIFY2(f.shoot(QStringLiteral("welcome")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Sign In")), qPrintable(f.error()));
        QVERIFY2(journeys::signInByKeyboard(f, QStringLiteral("nova@ondrix.test"), QStringLiteral("LumenDemo#1")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
        QVERIFY2(journeys::homeShowsSections(f), qPrintable(f.error()));
        // The greeting of the header bar names the account signed in.
        QVERIFY2(f.waitForText(QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("signed-in-home")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneySignIn)
#include "tst_journey_sign_in.moc"
