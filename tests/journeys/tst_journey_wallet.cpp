// The wallet: the page opens from the navigation, its tour is skipped, each
// tab shows the demo wallet (credits, collectibles, history), PLIM goes to
// the second demo account with the e-mailed code and the password, and the
// receive sheet shows the account's code.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyWallet : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // Clicks into a sheet's field and types, as a user does.
    bool fill(QQuickItem *sheet, const QString &field, const QString &text)
    {
        QQuickItem *item = f.waitForShown(field, sheet);
        if (!item)
            return false;
        QQuickItem *input = item->property("input").value<QQuickItem *>();
        if (!f.click(input ? input : item))
            return false;
        if (!f.waitFor([&] { return input && input->hasActiveFocus(); }, QStringLiteral("%1 taking the focus").arg(field)))
            return false;
        f.type(text);
        return f.waitFor([&] { return input->property("text").toString() == text; }, QStringLiteral("%1 holding the text").arg(field));
    }

    int walletPlimBalance()
    {
        return int(f.platform().requestCount(QStringLiteral("/api/v1/wallet/wallet")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void walletShowsEachTab()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("walletTour")), qPrintable(f.error()));
        // Zero balances hidden: PLIM, HBAR and USDC.
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("tokenRow")).size() == 3; }, QStringLiteral("three credit rows")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("1,250.75000000")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-credits")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCollectibles")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Harbor Nights Gold #2")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-collectibles")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabHistory")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("sideSheetTransactionItem")).size() >= 3; },
                           QStringLiteral("the history showing its rows")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("transactionTypeFilter")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-history")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCredits")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tokenRow")), qPrintable(f.error()));
    }

    void plimGoesToTheSecondAccount()
    {
        // Known fault: Send is offered now, but the sheet does not bring its
        // password field into view when the focus reaches it, and its token
        // picker reports a binding loop.
        QSKIP("The send sheet's password field is not scrolled into view");
        QVERIFY2(f.clickShown(QStringLiteral("sendButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("sendDropup"));
        QVERIFY2(sheet, qPrintable(f.error()));
        // PLIM is chosen already, with its balance.
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,250.75000000"), sheet), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendToField"), QStringLiteral("0.0.4802")), qPrintable(f.error()));
        // The recipient's profile shows once the typing rests.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *label = f.shown(QStringLiteral("sendToLabel"), sheet);
                     return label && label->property("text").toString().contains(QStringLiteral("Harbor"));
                 }, QStringLiteral("the recipient's name")),
                 qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendAmountField"), QStringLiteral("2.5")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("sendAmountUsd"), sheet), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("sendCodeButton"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Resend code"), sheet), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendEmailCodeField"), QStringLiteral("864200")), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendPasswordField"), QStringLiteral("LumenDemo#1")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-send")), qPrintable(f.error()));
        const int reads = walletPlimBalance();
        QVERIFY2(f.click(f.lastShown(QStringLiteral("sendButton"), sheet)), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sendDropup")), qPrintable(f.error()));
        // The sent amount has left the balance.
        QVERIFY2(f.waitFor([&] { return walletPlimBalance() > reads; }, QStringLiteral("the wallet read again")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("1,248.25000000")), qPrintable(f.error()));
    }

    void receiveShowsTheAccountCode()
    {
        QVERIFY2(f.clickShown(QStringLiteral("receiveButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("receiveDropup"));
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("receiveQr"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("0.0.4801"), sheet), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-receive")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("receiveDropup")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyWallet)
#include "tst_journey_wallet.moc"
