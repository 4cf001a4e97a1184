// The wallet: the page opens from the navigation, its tour is skipped, each
// tab shows the demo wallet (credits, collectibles, history), the
// Collectibles tab loaded thirty times draws every tile on screen each
// time, PLIM goes to
// the second demo account with the e-mailed code and the password, the
// wallet keys are saved where the user types in the save dialog, the
// receive sheet shows the account's code, History pages on to its third
// page, the trading sheet's exchange swaps PLIM for USDC at once by keys
// alone, the form cleared after it, the wallet read again, and a Banxa order
// is filled in and sent by keys alone, its checkout opening in a window of
// its own, Back returning to the options sheet; PLIM is sold from the demo
// wallet through the sell screen.
#include "support/test_registry.h"

#include "common/platform/renderer_choice.h"
#include "common/platform/web_view_module.h"

#include "common/utils/sheet_presenter.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QPointer>
#include <QQuickWindow>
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

    // Tabs to the field named `field` and types `text` into it.
    bool tabAndType(const QString &field, const QString &text)
    {
        if (!journeys::tabTo(f, field, 60))
            return false;
        QQuickItem *item = f.shown(field);
        QQuickItem *input = item ? item->property("input").value<QQuickItem *>() : nullptr;
        if (!input || !input->hasActiveFocus())
            return f.fail(QStringLiteral("%1's input has no focus").arg(field));
        f.type(text);
        return f.waitFor([&] { return input->property("text").toString() == text; }, QStringLiteral("%1 holding the text").arg(field));
    }

    // The History row at `index` (from 0), when the list shows it whole.
    QQuickItem *historyRowInView(QQuickItem *list, int index)
    {
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        for (QQuickItem *row : f.allShown(QStringLiteral("transactionItem"), list)) {
            if (row->property("index").toInt() == index
                && view.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height()))))
                return row;
        }
        return nullptr;
    }

    // Turns the wheel over the History list, a notch at a time, until `shown`
    // holds; the list asks for its next page as its end comes into view.
    bool scrollHistoryUntil(QQuickItem *list, const std::function<bool()> &shown, const QString &what)
    {
        for (int i = 0; i < 400 && !shown(); ++i) {
            const int rows = list->property("count").toInt();
            if (!f.wheel(list, -1))
                return false;
            if (!f.waitFor([&] { return !list->property("moving").toBool(); }, QStringLiteral("the history coming to rest"), 5000))
                return false;
            // At the end the next page is on its way: its rows come before the wheel turns on.
            if (list->property("atYEnd").toBool()
                && !f.waitFor([&] { return list->property("count").toInt() > rows || !list->property("atYEnd").toBool(); },
                              QStringLiteral("the next history page")))
                break;
        }
        QStringList offsets;
        for (const RecordedRequest &r : f.platform().requests(QStringLiteral("/api/v1/wallet/wallet-transactions")))
            offsets << r.field(QStringLiteral("offset"));
        QStringList indexes;
        for (QQuickItem *row : f.allShown(QStringLiteral("transactionItem"), list))
            indexes << row->property("index").toString();
        return shown() || f.fail(QStringLiteral("scrolling the history did not bring %1 into view: %2 rows, at %3 of %4, rows %5 shown, "
                                                "offsets asked %6")
                                     .arg(what).arg(list->property("count").toInt()).arg(list->property("contentY").toReal())
                                     .arg(list->property("contentHeight").toReal()).arg(indexes.join(QLatin1Char(' ')), offsets.join(QLatin1Char(' ')))
                                 + QStringLiteral(" height %1 originY %2 atYEnd %3").arg(list->height()).arg(list->property("originY").toReal())
                                       .arg(list->property("atYEnd").toBool()));
    }

    // The visible window whose title starts with `prefix`.
    static QQuickWindow *windowTitledFrom(const QString &prefix)
    {
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->title().startsWith(prefix))
                return qobject_cast<QQuickWindow *>(w);
        return nullptr;
    }

    // The buy form of `provider`, from the wallet's trading sheet.
    bool openBuyForm(const QString &provider)
    {
        if (!journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen"))
            || !f.waitFor([] { return SheetPresenter::instance().count() == 0; }, QStringLiteral("no sheet left open"))
            || !f.waitForGone(QStringLiteral("buySellOptionsDropup"))
            || !f.clickShown(QStringLiteral("buyButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))))
            return false;
        QQuickItem *options = f.waitForShown(QStringLiteral("buySellOptionsDropup"));
        // The screen opens above the sheet, which stays below it.
        return options && f.clickShown(QStringLiteral("buySellTile_buy_") + provider, options)
               && f.waitForShown(QStringLiteral("buyScroll")) && f.waitForGone(QStringLiteral("buySellOptionsDropup"))
               && barIconIs(QStringLiteral("material-call-received"));
    }

    // The glyph at the end of the trading screen's bar.
    bool barIconIs(const QString &name)
    {
        return f.waitFor([&] {
            QQuickItem *icon = f.shown(QStringLiteral("appBarIcon"));
            return icon && icon->property("name").toString() == name;
        }, QStringLiteral("the bar's %1 icon").arg(name));
    }

    // Back from a trading screen opened from the options sheet: the sheet
    // again, with its tiles; Escape then closes it.
    bool backToTheOptionsSheet(const QString &scroll)
    {
        if (!f.clickShown(QStringLiteral("backButtonBox")) || !f.waitForGone(scroll))
            return false;
        QQuickItem *options = f.waitForShown(QStringLiteral("buySellOptionsDropup"));
        return options && f.waitForShown(QStringLiteral("buySellTile_buy_banxa"), options)
               && f.shoot(QStringLiteral("trading-options-again")) && journeys::closeTopSheet(f, QStringLiteral("buySellOptionsDropup"));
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

public:
    // As the host prepares its process, before the application object: the
    // checkout opens in a web-view window.
    static void initMain()
    {
        RendererChoice::chooseForThisMachine();
        WebViewModule::prepareApplication();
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

    // What keeps the collectible tiles of the grid from being drawn on
    // screen ("" once every one is): its media worked out and, for a
    // picture, the picture ready, and in the frame the window shows (the
    // screen's copy, not a fresh render) its box, inside the rounded
    // corners, not all the colour of the page between the tiles.
    QString undrawnTiles(QQuickItem *grid, int expected)
    {
        const QList<QQuickItem *> tiles = f.allShown(QStringLiteral("nftCardMedia"), grid);
        if (tiles.size() != expected)
            return QStringLiteral("%1 tiles shown of %2").arg(tiles.size()).arg(expected);
        const QImage shot = f.window()->screen()->grabWindow(f.window()->winId()).toImage();
        const qreal dpr = shot.devicePixelRatio();
        QStringList blank;
        for (QQuickItem *tile : tiles) {
            QQuickItem *card = tile->parentItem();
            QObject *model = card ? card->property("model").value<QObject *>() : nullptr;
            if (!model || !model->property("mediaKnown").toBool())
                return QStringLiteral("a tile's media not worked out yet");
            QQuickItem *title = testsupport::findItem(card, QStringLiteral("nftCardTitle"));
            const QString name = title ? title->property("text").toString() : QStringLiteral("?");
            QQuickItem *picture = testsupport::findItem(tile, QStringLiteral("nftMediaPicture"));
            if (model->property("hasMedia").toBool() && !model->property("isVideo").toBool()
                && (!picture || picture->property("status").toInt() != 1)) { // Image.Ready
                blank << name + QStringLiteral(" (its picture not ready)");
                continue;
            }
            const QRectF box = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            const QColor ground = shot.pixelColor((QPointF(box.left() - 2, box.center().y()) * dpr).toPoint());
            int differing = 0;
            for (int i = 0; i < 5; ++i) {
                for (int j = 0; j < 5; ++j) {
                    const QPointF at(box.left() + box.width() * (0.1 + 0.2 * i), box.top() + box.height() * (0.1 + 0.2 * j));
                    const QColor c = shot.pixelColor((at * dpr).toPoint());
                    if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 24)
                        ++differing;
                }
            }
            if (differing * 4 < 25)
                blank << name + QStringLiteral(" (nothing drawn)");
        }
        return blank.isEmpty() ? QString() : QStringLiteral("undrawn: ") + blank.join(QStringLiteral(", "));
    }

    // The Collectibles tab loaded again and again: every tile draws its
    // picture or its gradient each time.
    void collectiblesDrawEveryTileEachTime()
    {
        for (int round = 0; round < 30; ++round) {
            QVERIFY2(f.clickShown(QStringLiteral("walletTabCredits")), qPrintable(f.error()));
            QVERIFY2(f.waitForShown(QStringLiteral("tokenRow")), qPrintable(f.error()));
            QVERIFY2(f.clickShown(QStringLiteral("walletTabCollectibles")), qPrintable(f.error()));
            QQuickItem *grid = f.waitForShown(QStringLiteral("walletNftsGrid"));
            QVERIFY2(grid, qPrintable(f.error()));
            // demo/data/wallets.json: nova-lumen holds six serials.
            QString why;
            QVERIFY2(f.waitFor([&] { return (why = undrawnTiles(grid, 6)).isEmpty(); }, QStringLiteral("every collectible tile drawn")),
                     qPrintable(QStringLiteral("load %1: %2; %3").arg(round + 1).arg(why, f.error())));
        }
        QVERIFY2(f.clickShown(QStringLiteral("walletTabCredits")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tokenRow")), qPrintable(f.error()));
    }

    // Each page is asked from the platform by its place in the list: 0, 20, 40.
    void historyPagesToItsThirdPage()
    {
        QVERIFY2(f.clickShown(QStringLiteral("walletTabHistory")), qPrintable(f.error()));
        // The journey goes on from the Credits tab, whatever happens here.
        auto backToCredits = qScopeGuard([&] { f.clickShown(QStringLiteral("walletTabCredits")); });
        QQuickItem *list = f.waitForShown(QStringLiteral("walletHistoryList"));
        QVERIFY2(list, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return historyRowInView(list, 0) != nullptr; }, QStringLiteral("the first history row")),
                 qPrintable(f.error()));
        // demo/data/wallets.json: row 41 sends 0.09 PLIM to 0.0.4806, row 60 brings a collectible.
        QVERIFY2(scrollHistoryUntil(list, [&] { return historyRowInView(list, 40) != nullptr; }, QStringLiteral("row 41")),
                 qPrintable(f.error()));
        QQuickItem *row41 = historyRowInView(list, 40);
        QVERIFY2(row41->property("amountText").toString().contains(QStringLiteral("0.09")),
                 qPrintable(row41->property("amountText").toString()));
        QVERIFY(!row41->property("isNft").toBool());
        QVERIFY2(scrollHistoryUntil(list, [&] { return historyRowInView(list, 59) != nullptr; }, QStringLiteral("row 60")),
                 qPrintable(f.error()));
        QVERIFY(historyRowInView(list, 59)->property("isNft").toBool());
        QVERIFY2(f.shoot(QStringLiteral("wallet-history-page-3")), qPrintable(f.error()));
        // The pages asked since the tab's first page: offsets 0, 20 and 40, twenty rows each.
        QStringList offsets;
        for (const RecordedRequest &r : f.platform().requests(QStringLiteral("/api/v1/wallet/wallet-transactions"))) {
            if (!r.hasField(QStringLiteral("offset"))) // the side sheet's, by time alone
                continue;
            if (r.field(QStringLiteral("offset")) == QLatin1String("0"))
                offsets.clear();
            offsets << r.field(QStringLiteral("offset"));
            QCOMPARE(r.field(QStringLiteral("count")), QStringLiteral("20"));
        }
        QVERIFY2(offsets.mid(0, 3) == (QStringList{"0", "20", "40"}), qPrintable(offsets.join(QLatin1Char(' '))));
        backToCredits.dismiss();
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
        // The code and password fields lie below the sheet's fold, over
        // "Send", which stays in view: Tab brings each up.
        QVERIFY2(tabAndFill(sheet, QStringLiteral("sendEmailCodeField"), QStringLiteral("864200")), qPrintable(f.error()));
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
        QVERIFY2(barIconIs(QStringLiteral("material-swap-horiz")), qPrintable(f.error()));

        // The From menu by keys: the wallet's tokens the exchange lists, each as its token row.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("swapFromPicker"), 60), qPrintable(f.error()));
        QQuickItem *fromPicker = f.shown(QStringLiteral("swapFromPicker"));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return fromPicker->property("menuOpen").toBool(); }, QStringLiteral("the From menu opening")),
                 qPrintable(f.error()));
        for (const char *row : {"swapMenuToken_0.0.731861", "swapMenuToken_0.0.0", "swapMenuToken_0.0.456858"})
            QVERIFY2(f.waitForShown(QString::fromLatin1(row)), qPrintable(f.error()));
        f.type(QStringLiteral("plim"));
        // The typing rests a second, then the menu keeps what matches.
        QVERIFY2(f.waitFor([&] { return !f.shown(QStringLiteral("swapMenuToken_0.0.0")); }, QStringLiteral("the From menu filtered")),
                 qPrintable(f.error()));
        QVERIFY(f.shown(QStringLiteral("swapMenuToken_0.0.731861")));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return !fromPicker->property("menuOpen").toBool()
                                        && fromPicker->property("currentLabel").toString() == QString::fromUtf8("PLIM \u00b7 PLIM"); },
                           QStringLiteral("PLIM chosen")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("swapChosenToken"), fromPicker), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,248.25000000"), page), qPrintable(f.error()));
        QVERIFY2(tabAndType(QStringLiteral("swapFromField"), QStringLiteral("100")), qPrintable(f.error()));
        // The To menu by keys: PLIM, chosen on the other side, is not offered; a search
        // that matches nothing says so; the token's symbol typed finds it.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("swapToPicker"), 60), qPrintable(f.error()));
        QQuickItem *toPicker = f.shown(QStringLiteral("swapToPicker"));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return toPicker->property("menuOpen").toBool(); }, QStringLiteral("the To menu opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("swapMenuToken_0.0.456858")), qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("swapMenuToken_0.0.731861")));
        f.type(QStringLiteral("doge"));
        QVERIFY2(f.waitForText(QStringLiteral("No tokens found")), qPrintable(f.error()));
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("usdc"));
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("swapMenuToken_0.0.456858")) && !f.shown(QStringLiteral("swapMenuToken_0.0.0")); },
                           QStringLiteral("the To menu showing USDC alone")),
                 qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return !toPicker->property("menuOpen").toBool()
                                        && toPicker->property("currentLabel").toString() == QString::fromUtf8("USDC \u00b7 0.0.456858")
                                        && journeys::focusIsIn(f, QStringLiteral("swapToPicker")); },
                           QStringLiteral("USDC chosen, the focus back on its picker")),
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
        // Tab reaches "Swap" below the summary and the route, bringing it into view; Enter sends at once.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("swapButton"), 60), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("swapButton"), page), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("1.1875 USDC"), page), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-swap")), qPrintable(f.error()));
        const int reads = walletReads();
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForText(QStringLiteral("Swapped 100.0 PLIM for 1.24625 USDC.")), qPrintable(f.error()));
        // The success clears the form for the next swap, the pair kept; the
        // wallet is read again, and the From balance shown stays the one read
        // as the screen opened.
        const auto fieldText = [&](const char *name) {
            QQuickItem *field = f.shown(QString::fromLatin1(name), page);
            QQuickItem *input = field ? field->property("input").value<QQuickItem *>() : nullptr;
            return input ? input->property("text").toString() : QStringLiteral("(no field)");
        };
        QVERIFY2(f.waitFor([&] { return fieldText("swapFromField").isEmpty() && fieldText("swapToField").isEmpty(); },
                           QStringLiteral("the swap form cleared")),
                 qPrintable(f.error() + QLatin1Char(' ') + fieldText("swapFromField") + QLatin1Char('|') + fieldText("swapToField")));
        QVERIFY2(f.waitForGone(QStringLiteral("swapMinReceive")), qPrintable(f.error()));
        QCOMPARE(fromPicker->property("currentLabel").toString(), QString::fromUtf8("PLIM \u00b7 PLIM"));
        QCOMPARE(toPicker->property("currentLabel").toString(), QString::fromUtf8("USDC \u00b7 0.0.456858"));
        QVERIFY2(f.waitFor([&] { return walletReads() > reads; }, QStringLiteral("the wallet read again")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Balance: 1,248.25000000"), page), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-swap-done")), qPrintable(f.error()));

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
        QVERIFY2(openBuyForm(QStringLiteral("c14")), qPrintable(f.error()));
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
        QVERIFY2(backToTheOptionsSheet(QStringLiteral("buyScroll")), qPrintable(f.error()));
    }

    // A Banxa order by keys alone: the currency, the payment method, the
    // amount as typed, the prefilled address, the round box ticked with
    // Space and "Buy PLIM" with Enter; the checkout opens in its own window.
    void aBanxaOrderIsFilledInByKeys()
    {
        QVERIFY2(openBuyForm(QStringLiteral("banxa")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("buyScroll")), qPrintable(f.error()));
        QQuickItem *methods = f.waitForShown(QStringLiteral("buyPaymentMethodPicker"));
        QVERIFY2(methods, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return methods->property("currentLabel").toString() == QLatin1String("Visa/Mastercard"); },
                           QStringLiteral("the first payment method chosen")),
                 qPrintable(f.error()));
        QVERIFY2(chooseByKeys(QStringLiteral("buyCurrencyPicker"), QStringLiteral("eur"), 0, QStringLiteral("EUR")), qPrintable(f.error()));
        // The methods are asked again for the currency; once they land (the
        // ring beside the label gone) the first is chosen again. The label
        // shows the first of the old list meanwhile, so it alone tells nothing.
        QQuickItem *loadingRing = testsupport::findItem(f.shown(QStringLiteral("buyScroll")), QStringLiteral("buyPaymentMethodsLoading"));
        QVERIFY(loadingRing);
        QVERIFY2(f.waitFor([&] {
                     const RecordedRequest r = f.platform().lastRequest(QStringLiteral("/api/v1/trade-plim/banxa-payment-methods"));
                     return r.field(QStringLiteral("source")) == QLatin1String("EUR") && !loadingRing->isVisible()
                            && methods->property("currentLabel").toString() == QLatin1String("Visa/Mastercard");
                 }, QStringLiteral("the EUR payment methods")),
                 qPrintable(f.error()));
        QVERIFY2(chooseByKeys(QStringLiteral("buyPaymentMethodPicker"), QString(), 1, QStringLiteral("Apple Pay")), qPrintable(f.error()));
        QQuickItem *tokens = f.waitForShown(QStringLiteral("buyTokenPicker"));
        QVERIFY2(tokens, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return tokens->property("currentLabel").toString() == QLatin1String("PLIM"); }, QStringLiteral("PLIM to buy")),
                 qPrintable(f.error()));
        QVERIFY2(tabAndType(QStringLiteral("buyAmountField"), QStringLiteral("100")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *line = f.shown(QStringLiteral("buyEquivalent"));
                     return line && line->property("text").toString().endsWith(QLatin1String(" EUR"));
                 }, QStringLiteral("the amount's value in EUR")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("buyLimits")), qPrintable(f.error()));
        // The address the platform holds is filled in already.
        QQuickItem *city = testsupport::findItem(f.shown(QStringLiteral("buyScroll")), QStringLiteral("buyCityField"));
        QVERIFY(city);
        QCOMPARE(city->property("input").value<QQuickItem *>()->property("text").toString(), QStringLiteral("Lisbon"));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("buyDisclaimerCheckTap"), 60), qPrintable(f.error()));
        QQuickItem *box = f.shown(QStringLiteral("buyDisclaimerCheck"));
        QVERIFY(box && !box->property("checked").toBool());
        f.key(Qt::Key_Space);
        QVERIFY2(f.waitFor([&] { return box->property("checked").toBool(); }, QStringLiteral("the disclaimer ticked")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-buy-banxa-by-keys")), qPrintable(f.error()));
        const QString orders = QStringLiteral("/api/v1/trade-plim/buy-plim-with-banxa");
        const int sent = f.platform().requestCount(orders);
        QVERIFY2(journeys::tabTo(f, QStringLiteral("buyButton"), 20), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(orders) == sent + 1; }, QStringLiteral("the Banxa order sent")),
                 qPrintable(f.error()));
        const RecordedRequest order = f.platform().lastRequest(orders);
        QCOMPARE(order.field(QStringLiteral("target_amount")), QStringLiteral("100"));
        QVERIFY(!order.hasField(QStringLiteral("source_amount")));
        QCOMPARE(order.field(QStringLiteral("fiat_currency")), QStringLiteral("EUR"));
        QCOMPARE(order.field(QStringLiteral("paymentMethodId")), QStringLiteral("6022"));
        QCOMPARE(order.field(QStringLiteral("crypto_currency")), QStringLiteral("PLIM"));
        QVERIFY(order.field(QStringLiteral("billingDetails")).contains(QStringLiteral("\"city\":\"Lisbon\"")));
        // The provider's checkout, in a window titled with its address.
        const QString checkout = f.platform().origin() + QStringLiteral("/demo-checkout/banxa?order=");
        QPointer<QQuickWindow> window;
        QVERIFY2(f.waitFor([&] { return (window = windowTitledFrom(checkout)) != nullptr; }, QStringLiteral("the checkout window")),
                 qPrintable(f.error()));
        window->close();
        QVERIFY2(f.waitFor([&] { return !windowTitledFrom(checkout); }, QStringLiteral("the checkout window closing")), qPrintable(f.error()));
        f.window()->requestActivate();
        QVERIFY2(f.waitFor([&] { return f.window()->isActive(); }, QStringLiteral("the program's window active again")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("buyScroll")), qPrintable(f.error()));
        // Back leaves the Banxa screen for the options sheet it was opened from.
        QVERIFY2(backToTheOptionsSheet(QStringLiteral("buyScroll")), qPrintable(f.error()));
    }

    // A sale of PLIM from the demo wallet with Banxa: PLIM and the first
    // currency and method chosen at once, the amount typed, its value shown,
    // "Sell PLIM" sends the amount as typed and the provider's page opens in
    // a window of its own; Back returns to the options sheet.
    void plimIsSoldFromTheDemoWallet()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([] { return SheetPresenter::instance().count() == 0; }, QStringLiteral("no sheet left open")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySellOptionsDropup")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buyButton"), f.shown(QStringLiteral("assetsSectionBottomBar"))), qPrintable(f.error()));
        QQuickItem *options = f.waitForShown(QStringLiteral("buySellOptionsDropup"));
        QVERIFY2(options, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySellTile_sell_banxa"), options), qPrintable(f.error()));
        QQuickItem *scroll = f.waitForShown(QStringLiteral("sellScroll"));
        QVERIFY2(scroll, qPrintable(f.error()));
        QVERIFY2(barIconIs(QStringLiteral("material-call-made")), qPrintable(f.error()));
        QQuickItem *tokens = f.waitForShown(QStringLiteral("sellTokenPicker"), scroll);
        QVERIFY2(tokens, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return tokens->property("currentLabel").toString() == QLatin1String("PLIM"); },
                           QStringLiteral("PLIM to sell")),
                 qPrintable(f.error()));
        QQuickItem *methods = f.waitForShown(QStringLiteral("sellPaymentMethodPicker"), scroll);
        QVERIFY2(methods, qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return methods->property("currentLabel").toString() == QLatin1String("Visa/Mastercard"); },
                           QStringLiteral("the first payment method")),
                 qPrintable(f.error()));
        // No balance line: the form is the provider's.
        QVERIFY(!f.shownWithText(QStringLiteral("Balance:"), scroll));
        QVERIFY2(fill(scroll, QStringLiteral("sellAmountField"), QStringLiteral("1000")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *line = f.shown(QStringLiteral("sellEquivalent"), scroll);
                     return line && line->property("text").toString().endsWith(QLatin1String(" USD"));
                 }, QStringLiteral("the amount's value in USD")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("trading-sell-banxa")), qPrintable(f.error()));
        const QString sales = QStringLiteral("/api/v1/trade-plim/sell-token-with-banxa");
        const int sent = f.platform().requestCount(sales);
        QVERIFY2(f.clickShown(QStringLiteral("sellButton"), scroll), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.platform().requestCount(sales) == sent + 1; }, QStringLiteral("the sale sent")),
                 qPrintable(f.error()));
        const RecordedRequest sale = f.platform().lastRequest(sales);
        QCOMPARE(sale.field(QStringLiteral("source_amount")), QStringLiteral("1000"));
        QCOMPARE(sale.field(QStringLiteral("source")), QStringLiteral("PLIM"));
        QCOMPARE(sale.field(QStringLiteral("target")), QStringLiteral("USD"));
        QCOMPARE(sale.field(QStringLiteral("tokenId")), QStringLiteral("0.0.731861"));
        const QString page = f.platform().origin() + QStringLiteral("/demo-checkout/banxa?order=");
        QPointer<QQuickWindow> window;
        QVERIFY2(f.waitFor([&] { return (window = windowTitledFrom(page)) != nullptr; }, QStringLiteral("the sale page window")),
                 qPrintable(f.error()));
        window->close();
        QVERIFY2(f.waitFor([&] { return !windowTitledFrom(page); }, QStringLiteral("the sale page window closing")), qPrintable(f.error()));
        f.window()->requestActivate();
        QVERIFY2(f.waitFor([&] { return f.window()->isActive(); }, QStringLiteral("the program's window active again")), qPrintable(f.error()));
        // The screen stays with its entries.
        QVERIFY2(f.waitForShown(QStringLiteral("sellScroll")), qPrintable(f.error()));
        QVERIFY2(backToTheOptionsSheet(QStringLiteral("sellScroll")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyWallet)
#include "tst_journey_wallet.moc"
