// A listener whose sign-in asks for her authenticator's code signs in by
// keyboard alone: the code screen opens with the focus in its field, so the
// code is typed at once. (Enter then signs her in; the demo holds no wallet
// for her, whose requests home would meet, so the journey ends at the code.)
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include "ff/nav/app_router.h"
#include "ff/nav/route_names.h"

#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneySignInCode : public QObject {
    Q_OBJECT

    JourneyFixture f;

    static QString location() { return AppRouter::current() ? AppRouter::current()->location() : QString(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(f.start(JourneyFixture::Session::SignedOut), qPrintable(f.error())); }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void theCodeIsTypedAtOnce()
    {
        QVERIFY2(f.waitForText(QStringLiteral("Sign In")), qPrintable(f.error()));
        QVERIFY2(journeys::tabToText(f, QStringLiteral("Sign In")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForShown(QStringLiteral("emailField")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("emailField")), qPrintable(f.error()));
        f.type(QStringLiteral("ivy@ondrix.test"));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("passwordField")), qPrintable(f.error()));
        f.type(QStringLiteral("IvyDemo#2fa1"));
        f.key(Qt::Key_Return);

        QQuickItem *field = f.waitForShown(QStringLiteral("codeField"));
        QVERIFY2(field, qPrintable(f.error()));
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        QVERIFY(input);
        QVERIFY2(f.waitFor([&] { return input->hasActiveFocus(); }, QStringLiteral("the code field holding the focus")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("sign-in-code")), qPrintable(f.error()));
        // No click, no Tab: the keys go straight into the field.
        f.type(QStringLiteral("112233"));
        QVERIFY2(f.waitFor([&] { return input->property("text").toString() == QLatin1String("112233"); },
                           QStringLiteral("the field holding the code")),
                 qPrintable(f.error()));
        QCOMPARE(location(), RouteNames::path(RouteNames::twoFactorAuthenticationCode()));
    }
};

ONDRIX_TEST_MAIN(TestJourneySignInCode)
#include "tst_journey_sign_in_code.moc"
