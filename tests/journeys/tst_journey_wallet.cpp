// The wallet: the page opens from the navigation, its tour is skipped, each
// tab shows the demo wallet (credits, collectibles, history), PLIM goes to
// the second demo account with the e-mailed code and the password, the
// wallet keys are saved where the user types in the save dialog, the
// receive sheet shows the account's code, and the trading sheet's exchange
// swaps PLIM for USDC at once, the wallet read again after it.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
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

    // Tabs from the field before into a sheet's field and types: the sheet
    // brings the field into view as the focus reaches it.
    bool tabAndFill(QQuickItem *sheet, const QString &field, const QString &text)
    {
        if (!journeys::tabTo(f, field))
            return false;
        QQuickItem *item = f.waitForShown(field, sheet);
        QQuickItem *view = f.shown(QStringLiteral("sheetFrameContent"), sheet);
        if (!item || !view)
            return f.fail(QStringLiteral("%1 in its sheet's view").arg(field));
        if (!f.waitFor([&] {
                const QRectF shownRect = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
                return shownRect.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
            }, QStringLiteral("%1 scrolled whole into view").arg(field)))
            return false;
        QQuickItem *input = item->property("input").value<QQuickItem *>();
        f.type(text);
        return f.waitFor([&] { return input && input->property("text").toString() == text; },
                         QStringLiteral("%1 holding the text").arg(field));
    }

    // Opens the drop-down named `picker` and clicks its option `label`.
    bool choose(QQuickItem *under, const QString &picker, const QString &label)
    {
        QQuickItem *dropDown = f.waitForShown(picker, under);
        if (!dropDown || !f.click(dropDown))
            return false;
        if (!f.waitFor([&] { return dropDown->property("menuOpen").toBool(); }, QStringLiteral("%1's menu opening").arg(picker)))
            return false;
        if (!f.clickText(label))
            return false;
        return f.waitFor([&] { return !dropDown->property("menuOpen").toBool() && dropDown->property("currentLabel").toString() == label; },
                         QStringLiteral("%1 showing %2").arg(picker, label));
    }

    // The drop-down named `picker` used by keys alone: Tab to its button (its
    // ring showing), Enter to open it, `search` typed into its search box, or
    // Down `downs` times through the options, Enter on the marked one.
    bool chooseByKeys(const QString &picker, const QString &search, int downs, const QString &label)
    {
        if (!journeys::tabTo(f, picker, 60))
            return false;
        QQuickItem *dropDown = f.shown(picker);
        QQuickItem *ring = testsupport::findItem(f.focusItem(), QStringLiteral("focusRing"));
        if (!dropDown || !ring || !ring->isVisible())
            return f.fail(QStringLiteral("%1 has the focus without its ring showing").arg(picker));
        f.key(Qt::Key_Return);
        if (!f.waitFor([&] { return dropDown->property("menuOpen").toBool(); }, QStringLiteral("%1's menu opening").arg(picker)))
            return false;
        f.type(search);
        for (int i = 0; i < downs; ++i)
            f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        return f.waitFor([&] { return !dropDown->property("menuOpen").toBool() && dropDown->property("currentLabel").toString() == label
                                      && journeys::focusIsIn(f, picker); },
                         QStringLiteral("%1 showing %2, the focus back on it").arg(picker, label));
    }

    int walletReads() { return int(f.platform().requestCount(QStringLiteral("/api/v1/wallet/wallet"))); }

    // The credit row of `symbol` on the wallet page, with its texts.
    QString creditRowText(const QString &symbol)
    {
        for (QQuickItem *row : f.allShown(QStringLiteral("tokenRow"))) {
            const QStringList texts = f.shownTexts(row);
            if (texts.contains(symbol))
                return texts.join(QLatin1Char(' '));
        }
        return {};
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
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("transactionItem")).size() >= 3; },
                           QStringLiteral("the history showing its rows")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("transactionTypeFilter")), qPrintable(f.error()));
        // A listen paid by someone else names its listener above the song.
        QVERIFY2(f.waitForText(QStringLiteral("Sam Rivers")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-history")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCredits")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tokenRow")), qPrintable(f.error()));
    }

    void keysAreSavedWhereTheUserChooses()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("nova wallet keys.zip"));
        QVERIFY2(f.clickShown(QStringLiteral("walletKeysButton")), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("downloadWalletKeysDropup"));
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Send Verification Code"), sheet), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("keysButton"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Download Keys"), sheet), qPrintable(f.error()));
        // demo/data/wallet_codes.json: the code the demo "mails"; blanks around it are dropped.
        QVERIFY2(fill(sheet, QStringLiteral("keysCodeField"), QStringLiteral(" 531246 ")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("keysButton"), sheet), qPrintable(f.error()));
        // The archive is saved where the user types in the save dialog.
        QString filter;
        QVERIFY2(journeys::chooseInFileDialog(f, target, &filter), qPrintable(f.error()));
        QVERIFY2(filter.contains(QStringLiteral("*.zip")), qPrintable(filter));
        QVERIFY2(f.waitForText(QStringLiteral("Success!"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Keys saved at ") + target, sheet), qPrintable(f.error()));
        QFile saved(target);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(target));
        QVERIFY(saved.readAll().startsWith("PK"));
        const RecordedRequest download = f.platform().lastRequest(QStringLiteral("/api/v1/wallet/download-wallet-keys"));
        QCOMPARE(download.method, QByteArray("GET"));
        QCOMPARE(download.queryValue(QStringLiteral("code")), QStringLiteral("531246"));
        QVERIFY2(f.shoot(QStringLiteral("wallet-keys-saved")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("downloadWalletKeysDropup")), qPrintable(f.error()));
    }

    void plimGoesToTheSecondAccount()
    {
        QVERIFY2(f.clickShown(QStringLiteral("sendButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *sheet = f.waitForShown(QStringLiteral("sendDropup"));
        QVERIFY2(sheet, qPrintable(f.error()));
        // PLIM is chosen already, with its balance.
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,250.75000000"), sheet), qPrintable(f.error()));
        // The token picker by keys: opened on the chosen token, which Enter keeps.
        QQuickItem *tokens = f.waitForShown(QStringLiteral("sendTokenDropDown"), sheet);
        QVERIFY2(tokens, qPrintable(f.error()));
        QVERIFY2(chooseByKeys(QStringLiteral("sendTokenDropDown"), QString(), 0, tokens->property("currentLabel").toString()),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,250.75000000"), sheet), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendToField"), QStringLiteral("0.0.4802")), qPrintable(f.error()));
        // The recipient's profile shows once the typing rests.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *row = f.shown(QStringLiteral("sendToProfile"), sheet);
                     QQuickItem *name = row ? f.shown(QStringLiteral("sendTokenUserName"), row) : nullptr;
                     return name && name->property("text").toString().contains(QStringLiteral("Harbor"));
                 }, QStringLiteral("the recipient's name")),
                 qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendAmountField"), QStringLiteral("2.5")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("sendAmountUsd"), sheet), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("sendCodeButton"), sheet), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Resend code"), sheet), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("sendEmailCodeField"), QStringLiteral("864200")), qPrintable(f.error()));
        // The password field lies below the sheet's fold: Tab brings it up.
        QVERIFY2(tabAndFill(sheet, QStringLiteral("sendPasswordField"), QStringLiteral("LumenDemo#1")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("wallet-send")), qPrintable(f.error()));
        const int reads = walletReads();
        QVERIFY2(journeys::tabTo(f, QStringLiteral("sendButton")), qPrintable(f.error()));
        QVERIFY2(f.click(f.waitForShown(QStringLiteral("sendButton"), sheet)), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sendDropup")), qPrintable(f.error()));
        // The sent amount has left the balance.
        QVERIFY2(f.waitFor([&] { return walletReads() > reads; }, QStringLiteral("the wallet read again")), qPrintable(f.error()));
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

    void plimSwapsForUsdc()
    {
        QVERIFY2(f.clickShown(QStringLiteral("buyButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *options = f.waitForShown(QStringLiteral("buySellOptionsDropup"));
        QVERIFY2(options, qPrintable(f.error()));
        // The platform's services: buy, sell, swap and the exchanges.
        for (const char *tile : {"buySellTile_buy_stripe", "buySellTile_sell_banxa", "buySellTile_swap_saucerswap",
                                 "buySellTile_exchanges_Bitget"})
            QVERIFY2(f.waitForShown(QString::fromLatin1(tile), options), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-options")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySellTile_swap_saucerswap"), options), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySellOptionsDropup")), qPrintable(f.error()));
        QQuickItem *page = f.waitForShown(QStringLiteral("swapScroll"));
        QVERIFY2(page, qPrintable(f.error()));

        QVERIFY2(choose(page, QStringLiteral("swapFromPicker"), QString::fromUtf8("PLIM \u00b7 PLIM")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,248.25000000"), page), qPrintable(f.error()));
        QVERIFY2(fill(page, QStringLiteral("swapFromField"), QStringLiteral("100")), qPrintable(f.error()));
        // The token to swap to, by keys: its name typed into the menu's search box.
        QVERIFY2(chooseByKeys(QStringLiteral("swapToPicker"), QStringLiteral("usdc"), 0, QString::fromUtf8("USDC \u00b7 0.0.456858")),
                 qPrintable(f.error()));
        // The other side follows from the dollar prices: 100 x 0.0125 / 1.
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *to = f.shown(QStringLiteral("swapToField"), page);
                     QQuickItem *input = to ? to->property("input").value<QQuickItem *>() : nullptr;
                     return input && input->property("text").toString() == QLatin1String("1.25");
                 }, QStringLiteral("the USDC estimate")),
                 qPrintable(f.error()));
        // The route for the pair; the minimum is the To estimate less the 5% slippage.
        QQuickItem *route = nullptr;
        QVERIFY2(f.waitFor([&] { return (route = testsupport::findItem(page, QStringLiteral("swapRoute"))) && route->isVisible(); },
                           QStringLiteral("the swap route")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *minimum = testsupport::findItem(page, QStringLiteral("swapMinReceive"));
                     return minimum && minimum->property("value").toString() == QLatin1String("1.1875 USDC");
                 }, QStringLiteral("the minimum to receive")),
                 qPrintable(f.error()));
        // The summary, the route and the button below them scrolled into view.
        QVERIFY2(journeys::scrollIntoView(f, QStringLiteral("swapScroll"), testsupport::findItem(page, QStringLiteral("swapButton"))),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("1.1875 USDC"), page), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-swap")), qPrintable(f.error()));
        // "Swap" sends at once.
        const int reads = walletReads();
        QVERIFY2(f.clickShown(QStringLiteral("swapButton"), page), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Swapped 100.0 PLIM for 1.24625 USDC.")), qPrintable(f.error()));
        // The balances are read again; the form is cleared for the next swap.
        QVERIFY2(f.waitFor([&] { return walletReads() > reads; }, QStringLiteral("the wallet read again")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,148.25000000"), page), qPrintable(f.error()));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return creditRowText(QStringLiteral("PLIM")).contains(QStringLiteral("1,148.25000000")); },
                           QStringLiteral("the PLIM row after the swap")),
                 qPrintable(f.error() + QLatin1Char(' ') + creditRowText(QStringLiteral("PLIM"))));
        QVERIFY2(f.waitFor([&] { return creditRowText(QStringLiteral("USDC")).contains(QStringLiteral("43.74625")); },
                           QStringLiteral("the USDC row after the swap")),
                 qPrintable(f.error() + QLatin1Char(' ') + creditRowText(QStringLiteral("USDC"))));
    }

    // The C14 buy form, longer than a short window: each control Tab reaches
    // down to "Buy" scrolls whole into view as it takes the focus.
    void theBuyFormShowsEachControlTabReaches()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buyButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *options = f.waitForShown(QStringLiteral("buySellOptionsDropup"));
        QVERIFY2(options, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySellTile_buy_c14"), options), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySellOptionsDropup")), qPrintable(f.error()));
        QQuickItem *scroll = f.waitForShown(QStringLiteral("buyScroll"));
        QVERIFY2(scroll, qPrintable(f.error()));
        const QSize size = f.window()->size();
        const auto restore = qScopeGuard([&] { f.resize(size); });
        QVERIFY2(f.resize(QSize(1280, 600)), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return scroll->property("contentHeight").toReal() > scroll->height() + 100; },
                           QStringLiteral("a buy form longer than the window")),
                 qPrintable(f.error()));
        QCOMPARE(scroll->property("contentY").toReal(), 0.0);

        QStringList reached;
        for (int i = 0; i < 80 && !journeys::focusIsIn(f, QStringLiteral("buyButton")); ++i) {
            f.key(Qt::Key_Tab);
            QQuickItem *focus = f.focusItem();
            if (!focus || !scroll->isAncestorOf(focus))
                continue;
            reached << (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName());
            QVERIFY2(f.waitFor([&] {
                         const QRectF view = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
                         return view.contains(focus->mapRectToScene(QRectF(0, 0, focus->width(), focus->height())));
                     }, QStringLiteral("the focused control whole in view after %1").arg(reached.join(QLatin1String(", ")))),
                     qPrintable(f.error()));
        }
        QVERIFY2(journeys::focusIsIn(f, QStringLiteral("buyButton")), qPrintable(reached.join(QLatin1String(", "))));
        QVERIFY2(scroll->property("contentY").toReal() > 0, "the form scrolled down to its button");
        QVERIFY2(f.shoot(QStringLiteral("trading-buy-c14-by-keys")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyWallet)
#include "tst_journey_wallet.moc"
