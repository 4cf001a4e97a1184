// The wallet tabs as drawn: a History row shows what its transaction is (the
// listener of someone else's listen, whose avatar and name open their
// profile; a collectible's memo in place of an amount; the listen date with
// its media icon), the tabs shimmer their placeholder rows while a page or
// the exchange's list loads and stand in their pull to refresh, and a token
// logo that fails shows the default picture; the send sheet's amount takes
// digits and "." only and groups them as typed, and its profile rows open
// their profile; the action bar places its buttons by tab, layout and
// approval. The trading views' pictures: a swap token's icon by the image
// rule, shimmering while it loads, and a service tile's logo, its name
// without one and its grey when disabled.
#include "common/notifiers/wallet_state.h"
#include "common/services/endpoints.h"
#include "ff/nav/nav.h"
#include "ff/nav/route_stack_model.h"
#include "ff/window_metrics.h"
#include "common/utils/ui_timing.h"
#include "components/wallet/transaction_item_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QQmlContext>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::RouterFixture;

namespace {

const QString kAccount = QStringLiteral("0.0.4801");

QJsonObject transfer(bool sent)
{
    return {{"transaction_id", "0.0.4801@1717400000.5"},
            {"timestamp", "1717400000.5"},
            {"sender", sent ? kAccount : "0.0.4802"},
            {"receiver", sent ? "0.0.4802" : kAccount},
            {"amount", 150000000},
            {"isPlim", true},
            {"transaction_url", "https://hashscan.io/tx/1"},
            {"listen_or_video_play", QJsonValue::Null}};
}

QJsonObject listen(bool mine, int listenedAt)
{
    QJsonObject row = transfer(false);
    row.insert("listen_or_video_play",
               QJsonObject{{"song", QJsonObject{{"title", "Night Drive"},
                                                {"profile", QJsonObject{{"name", "Nova"}, {"keyword", "nova-lumen"}}}}},
                           {"user", QJsonObject{{"name", "Lena Listener"}, {"keyword", "lena-listener"}}},
                           {"is_mine", mine},
                           {"timestamp", listenedAt},
                           {"seconds", 75},
                           {"transfer_tx_ids", QJsonArray{"https://hashscan.io/tx/a", "https://hashscan.io/tx/b"}}});
    return row;
}

QJsonObject walletRecord(double plimBalance)
{
    return {{"success", true},
            {"hedera_account_id", kAccount},
            {"assets", QJsonArray{QJsonObject{{"type", "FUNGIBLE_COMMON"}, {"assetName", "PLIM"}, {"tokenId", "0.0.731861"},
                                              {"symbol", "PLIM"}, {"balance", plimBalance}, {"decimals", 8},
                                              {"isPlim", true}, {"tokenImage", "https://127.0.0.1:1/none/logo.png"}}}}};
}

// The items called `name` under `root` that show.
QList<QQuickItem *> shown(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == name)
            found.append(item);
        pending.append(item->childItems());
    }
    return found;
}

QQuickItem *shownIn(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> items = shown(root, name);
    return items.isEmpty() ? nullptr : items.first();
}

// The messages other than the token logo's failed load, which the rows expect.
QStringList otherThanTheLogo(const QStringList &messages)
{
    QStringList rest;
    for (const QString &m : messages)
        if (!m.contains(QLatin1String("TokenItemWidget.qml")))
            rest << m;
    return rest;
}

// The texts of the visible text items under `root`.
QStringList visibleTexts(QQuickItem *root)
{
    QStringList texts;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickText"))
            texts << item->property("text").toString();
        pending.append(item->childItems());
    }
    return texts;
}

} // namespace

class TestWalletViews : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    RouterFixture m_routes;
    std::unique_ptr<QmlHarness> m_harness;

private Q_SLOTS:
    void initTestCase()
    {
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_routes.router()->goNamed(QStringLiteral("WalletScreen"));
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 900));
        WalletState::instance().setUserWallet(walletRecord(12.5));
        WalletState::instance().setPlimPrice(QJsonValue(2.0));
        m_harness->clearMessages();
    }

    // Every row's amount line reads its units as PLIM's: a collectible
    // transfer's in the side sheet too (1 unit is 0.00000001).
    void amountLineReadsUnitsOfEightPlaces()
    {
        QJsonObject nft = transfer(true);
        nft.insert("isNFT", true);
        nft.insert("isPlim", false);
        nft.insert("symbol", "GOLD");
        nft.insert("amount", 1);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{transfer(true), nft});
        const int role = rows.roleNames().key("amountText");
        QCOMPARE(rows.data(rows.index(0), role).toString(), QString::fromUtf8("Ᵽ 1.50000000"));
        QCOMPARE(rows.data(rows.index(1), role).toString(), QStringLiteral("GOLD 0.00000001"));
    }

    void historyRowShowsItsTransaction_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("listener");  // "" for no name line
        QTest::addColumn<QString>("memo");      // "" for the amount line
        QTest::addColumn<bool>("listenDate");
        QTest::addColumn<QString>("avatarOpens"); // the profile the avatar opens, "" for none
        QJsonObject nft = transfer(true);
        nft.insert("isNFT", true);
        nft.insert("amount", 1);
        nft.insert("memo", "Gold #3 to a friend");
        QTest::newRow("transfer sent") << transfer(true) << "" << "" << false << "";
        QTest::newRow("collectible transfer") << nft << "" << "Gold #3 to a friend" << false << "";
        QTest::newRow("someone else's listen, another minute")
            << listen(false, 1717300000) << "Lena Listener" << "" << true << "lena-listener";
        QTest::newRow("someone else's listen, same minute")
            << listen(false, 1717400000) << "Lena Listener" << "" << false << "lena-listener";
        QTest::newRow("the user's own listen") << listen(true, 1717300000) << "" << "" << true << "";
    }
    void historyRowShowsItsTransaction()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, listener);
        QFETCH(QString, memo);
        QFETCH(bool, listenDate);
        QFETCH(QString, avatarOpens);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row});
        m_harness->engine().rootContext()->setContextProperty(QStringLiteral("testRows"), &rows);
        QQuickItem *list = m_harness->createInWindow(R"(
import QtQuick
import Ondrix.Components
ListView {
    anchors.fill: parent
    model: testRows
    delegate: TransactionItemWidget { width: ListView.view.width; rows: testRows }
}
)",
                                                     QSize(600, 400));
        QVERIFY(list);
        QTRY_VERIFY(shownIn(list, "transactionItem"));
        QQuickItem *card = shownIn(list, "transactionItem");
        QQuickItem *name = shownIn(card, "transactionListener");
        QCOMPARE(name ? name->property("text").toString() : QString(), listener);
        QQuickItem *memoLine = shownIn(card, "transactionMemo");
        QQuickItem *amount = shownIn(card, "transactionAmount");
        QCOMPARE(memoLine ? memoLine->property("text").toString() : QString(), memo);
        // A collectible shows its memo, never "HNG 0" or any amount.
        QCOMPARE(amount == nullptr, !memo.isEmpty());
        QCOMPARE(shownIn(card, "transactionListenDate") != nullptr, listenDate);

        // The avatar opens the listener's profile of someone else's listen only.
        QQuickItem *avatar = testsupport::findItem(card, "transactionAvatar");
        QVERIFY(avatar);
        QMetaObject::invokeMethod(avatar, "activated");
        if (avatarOpens.isEmpty()) {
            QCOMPARE(m_routes.topRoute(), QStringLiteral("WalletScreen"));
        } else {
            QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
            QCOMPARE(m_routes.topQuery("profileKeyword"), avatarOpens);
            // So does the name line.
            m_routes.router()->goNamed(QStringLiteral("WalletScreen"));
            QMetaObject::invokeMethod(name->childItems().first(), "activated");
            QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
            QCOMPARE(m_routes.topQuery("profileKeyword"), avatarOpens);
        }
        delete list;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The dollar line stands for any known price, a zero one too, and takes
    // no amount as zero; another token and an unknown price have none.
    void dollarLineFollowsAKnownPrice_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QJsonValue>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("dollars");
        QJsonObject noAmount = transfer(true);
        noAmount.remove("amount");
        QJsonObject gold = transfer(true);
        gold.insert("isPlim", false);
        gold.insert("symbol", "GOLD");
        QTest::newRow("PLIM") << transfer(true) << QJsonValue(2.0) << QString::fromUtf8("Ᵽ 1.50000000") << "$ 3.00000000";
        QTest::newRow("zero price") << transfer(true) << QJsonValue(0) << QString::fromUtf8("Ᵽ 1.50000000") << "$ 0.00000000";
        QTest::newRow("unknown price") << transfer(true) << QJsonValue() << QString::fromUtf8("Ᵽ 1.50000000") << "";
        QTest::newRow("no amount") << noAmount << QJsonValue(2.0) << QString::fromUtf8("Ᵽ 0.00000000") << "$ 0.00000000";
        QTest::newRow("another token") << gold << QJsonValue(2.0) << "GOLD 1.50000000" << "";
    }
    void dollarLineFollowsAKnownPrice()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QJsonValue, price);
        QFETCH(QString, amount);
        QFETCH(QString, dollars);
        WalletState::instance().setPlimPrice(price);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row});
        QCOMPARE(rows.data(rows.index(0), rows.roleNames().key("amountText")).toString(), amount);
        QCOMPARE(rows.data(rows.index(0), rows.roleNames().key("dollarText")).toString(), dollars);
    }

    // A listen's "by" line opens the song's profile with the page-transition
    // marker; a transfer's opens no page.
    void counterpartOpensTheSongsProfile()
    {
        QJsonObject row = listen(false, 1717300000);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row, transfer(true)});
        rows.openCounterpart(1);
        QCOMPARE(m_routes.topRoute(), QStringLiteral("WalletScreen"));
        rows.openCounterpart(0);
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_routes.topQuery("profileKeyword"), QStringLiteral("nova-lumen"));
        QVERIFY(m_routes.router()->topPage()->extra.contains(kTransitionInfoKey));
    }

    // The side sheet's avatar follows the History row's rule: an arrow on
    // red or green without a picture, an unfilled circle with the arrow for
    // an address that is no image, the picture for one that is.
    void sideSheetAvatarFollowsTheImageRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<bool>("filled");
        QTest::newRow("none") << "" << true << true;
        QTest::newRow("not an image") << "https://127.0.0.1:1/avatar/page" << true << false;
        QTest::newRow("an image") << "https://127.0.0.1:1/avatar/face.png" << false << false;
    }
    void sideSheetAvatarFollowsTheImageRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, arrow);
        QFETCH(bool, filled);
        QJsonObject row = listen(true, 1717300000);
        QJsonObject play = row.value("listen_or_video_play").toObject();
        QJsonObject user = play.value("user").toObject();
        if (!path.isEmpty())
            user.insert("sqr_path", path);
        play.insert("user", user);
        row.insert("listen_or_video_play", play);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row});
        m_harness->engine().rootContext()->setContextProperty(QStringLiteral("testRows"), &rows);
        QQuickItem *list = m_harness->createInWindow(R"(
import QtQuick
import Ondrix.Components
ListView {
    anchors.fill: parent
    model: testRows
    delegate: SideSheetTransactionItemWidget { width: ListView.view.width; rows: testRows }
}
)",
                                                     QSize(400, 300));
        QVERIFY(list);
        QTRY_VERIFY(shownIn(list, "sideSheetTransactionItem"));
        QQuickItem *avatar = shownIn(list, "transactionAvatar");
        QVERIFY(avatar);
        QCOMPARE(shownIn(avatar, "transactionAvatarArrow") != nullptr, arrow);
        QCOMPARE(avatar->property("color").value<QColor>().alpha() > 0, filled);
        delete list;
        // Only the picture that cannot load is reported (Qt may also report
        // the refused connection twice from its network code).
        QStringList rest;
        for (const QString &m : m_harness->messages())
            if (!m.contains(QLatin1String("face.png")) && !m.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem")))
                rest << m;
        QCOMPARE(rest, QStringList());
    }

    // A listen paid by many transfers: its links stand in a strip that
    // scrolls sideways, and each one opens its own transfer.
    void manyTransferLinksScrollSideways()
    {
        QJsonObject row = listen(false, 1717300000);
        QJsonObject play = row.value("listen_or_video_play").toObject();
        QJsonArray ids;
        for (int k = 0; k < 30; ++k)
            ids.append(QStringLiteral("https://hashscan.io/tx/%1").arg(k));
        play.insert("transfer_tx_ids", ids);
        row.insert("listen_or_video_play", play);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row});
        QCOMPARE(rows.row(0)->linkUrls.size(), 30);
        m_harness->engine().rootContext()->setContextProperty(QStringLiteral("testRows"), &rows);
        QQuickItem *list = m_harness->createInWindow(R"(
import QtQuick
import Ondrix.Components
ListView {
    anchors.fill: parent
    model: testRows
    delegate: TransactionItemWidget { width: ListView.view.width; rows: testRows }
}
)",
                                                     QSize(600, 400));
        QVERIFY(list);
        QTRY_VERIFY(shownIn(list, "transactionLinks"));
        QQuickItem *strip = shownIn(list, "transactionLinks");
        QVERIFY(strip->property("interactive").toBool());
        QVERIFY(strip->property("contentWidth").toDouble() > strip->width());
        // It stays within the card.
        QQuickItem *card = shownIn(list, "transactionItem");
        QVERIFY(strip->x() >= 0 && strip->x() + strip->width() <= card->width());
        QCOMPARE(shown(strip, "transactionLink").size(), 30);
        delete list;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The History tab: eight shimmering rows while its first page loads, then
    // the rows in the pull to refresh; an empty history is an empty state
    // that is pulled as well.
    void historyTabShimmersThenShowsItsRows_data()
    {
        QTest::addColumn<int>("total");
        QTest::newRow("three rows") << 3;
        QTest::newRow("no rows") << 0;
    }
    void historyTabShimmersThenShowsItsRows()
    {
        QFETCH(int, total);
        m_platform.on("GET", pathOf(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        QJsonArray page;
        for (int n = 0; n < total; ++n) {
            QJsonObject row = transfer(n % 2 == 1);
            row.insert("transaction_id", QStringLiteral("tx-%1").arg(n));
            page.append(row);
        }
        m_platform.on("POST", pathOf(WalletEndpoints::getWalletTransactions()), [page](const RecordedRequest &r) {
            // The first page waits; any other is empty.
            ScriptedReply reply = ScriptedReply::json(
                QJsonObject{{"success", true}, {"transactions", r.field("offset").toInt() == 0 ? page : QJsonArray()}});
            reply.holdOpen = r.field("offset").toInt() == 0;
            return reply;
        });
        QQuickItem *tab = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nWalletTransactionsWidget {}", QSize(700, 900));
        QVERIFY2(tab, qPrintable(testsupport::joined(m_harness->messages())));
        QTRY_VERIFY2(shown(tab, "transactionItemPlaceholder").size() == 8, qPrintable(testsupport::joined(m_harness->messages())));
        QVERIFY(!shownIn(tab, "historyEmpty"));
        QVERIFY(m_platform.waitForHeld(1));
        m_platform.releaseHeld();
        if (total > 0) {
            QTRY_COMPARE(shown(tab, "transactionItem").size(), total);
            QVERIFY(shownIn(tab, "walletHistoryPull"));
        } else {
            QTRY_VERIFY(shownIn(tab, "historyEmpty"));
            QCOMPARE(shownIn(tab, "historyEmpty")->property("message").toString(), QStringLiteral("No transactions"));
            QVERIFY(shownIn(tab, "historyEmpty")->property("pullToRefresh").toBool());
        }
        QTRY_COMPARE(shown(tab, "transactionItemPlaceholder").size(), 0);
        delete tab;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The Credits tab: eight placeholder rows alone while the exchange's list
    // loads, then the rows in the pull to refresh; a logo that cannot be
    // loaded shows the default picture.
    void creditsTabShimmersThenShowsItsRows()
    {
        WalletState::instance().setSaucerSwapTokens(QJsonArray());
        m_platform.on("GET", pathOf(TradePlimEndpoints::getSaucerSwapTokens()), [](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::json(
                QJsonObject{{"success", true}, {"tokens", QJsonArray{QJsonObject{{"id", "0.0.0"}, {"priceUsd", 0.5}}}}});
            reply.holdOpen = true;
            return reply;
        });
        QQuickItem *tab = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nWalletTokensWidget {}", QSize(700, 1100));
        QVERIFY2(tab, qPrintable(testsupport::joined(m_harness->messages())));
        QTRY_COMPARE(shown(tab, "tokenItemPlaceholder").size(), 8);
        QVERIFY(!shownIn(tab, "tokenRow") && !shownIn(tab, "zeroBalanceText"));
        QVERIFY(m_platform.waitForHeld(1));
        m_platform.releaseHeld();
        QTRY_VERIFY(shownIn(tab, "tokenRow"));
        QCOMPARE(shown(tab, "tokenItemPlaceholder").size(), 0);
        QVERIFY(shownIn(tab, "walletTokensPull"));
        QQuickItem *logo = testsupport::findItem(tab, "tokenLogo");
        QVERIFY(logo);
        QTRY_VERIFY(logo->property("source").toUrl().toString().endsWith(QStringLiteral("default_music_listing.svg")));
        delete tab;
        QCOMPARE(otherThanTheLogo(m_harness->messages()), QStringList());
    }

    // The balance read after a mint or a purchase shows on the Credits tab
    // too, without a reload of its own.
    void creditsFollowAWalletReadElsewhere()
    {
        WalletState::instance().setSaucerSwapTokens(QJsonArray{QJsonObject{{"id", "0.0.0"}, {"priceUsd", 0.5}}});
        QQuickItem *tab = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nWalletTokensWidget {}", QSize(700, 900));
        QVERIFY(tab);
        QTRY_VERIFY(shownIn(tab, "tokenBalance"));
        QCOMPARE(shownIn(tab, "tokenBalance")->property("text").toString(), QStringLiteral("12.50000000"));
        WalletState::instance().setUserWallet(walletRecord(7.25));
        QTRY_VERIFY(shownIn(tab, "tokenBalance")
                    && shownIn(tab, "tokenBalance")->property("text").toString() == QStringLiteral("7.25000000"));
        delete tab;
        QCOMPARE(otherThanTheLogo(m_harness->messages()), QStringList());
    }

    // What the amount field shows after typing: only digits and "." pass,
    // and the number is grouped as it is typed; the amount sent is plain.
    void sendAmountIsFilteredAndGrouped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("thousands") << "1234" << "1,234";
        QTest::newRow("with decimals") << "1234.5" << "1,234.5";
        QTest::newRow("letters and signs dropped") << "12a3-4 b" << "1,234";
        QTest::newRow("a lone point") << "." << ".";
        QTest::newRow("millions") << "1234567.25" << "1,234,567.25";
    }
    void sendAmountIsFilteredAndGrouped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        m_platform.on("GET", pathOf(SettingsEndpoints::get2FAStatus()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"two_factor_auth", false}}));
        QQuickItem *sheet = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nSendDropupWidget {}", QSize(600, 1400));
        QVERIFY(sheet);
        QQuickItem *field = sheet->property("amountField").value<QQuickItem *>();
        QVERIFY(field);
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        QVERIFY(input);
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        for (const QChar c : typed)
            QTest::keyClick(input->window(), c.toLatin1());
        QTRY_COMPARE(input->property("text").toString(), shown);
        QCOMPARE(input->property("cursorPosition").toInt(), shown.size());
        delete sheet;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // However short the sheet, "Send" is wholly in view under the fields
    // before anything is scrolled, and the fields scroll above it.
    void sendStaysInViewUnderTheFields_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("a short sheet") << 450;
        QTest::newRow("0.9 of 800") << 720;
        QTest::newRow("0.9 of 1080") << 970;
    }
    void sendStaysInViewUnderTheFields()
    {
        QFETCH(int, height);
        m_platform.on("GET", pathOf(SettingsEndpoints::get2FAStatus()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"two_factor_auth", false}}));
        QQuickItem *sheet = m_harness->createInWindow("import QtQuick\nimport Ondrix.Components\nSendDropupWidget {}",
                                                      QSize(600, height));
        QVERIFY(sheet);
        QQuickItem *button = testsupport::findItem(sheet, "sendButton");
        QQuickItem *box = testsupport::findItem(sheet, "sheetFrameBox");
        QQuickItem *fields = testsupport::findItem(sheet, "sheetFrameContent");
        QVERIFY(button && box && fields);
        const auto sceneRect = [](QQuickItem *it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
        QTRY_VERIFY(button->isVisible() && button->height() > 0);
        QCOMPARE(fields->property("contentY").toReal(), 0.0);
        QVERIFY2(sceneRect(box).contains(sceneRect(button)), qPrintable(QStringLiteral("%1 in %2").arg(sceneRect(button).bottom()).arg(sceneRect(box).bottom())));
        QVERIFY(sceneRect(fields).bottom() <= sceneRect(button).top());
        delete sheet;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The profile row: the name beside the avatar; a tap opens the profile.
    void sendProfileRowOpensTheProfile()
    {
        QQuickItem *row = m_harness->createInWindow(R"(
import QtQuick
import Ondrix.Components
SendTokenUserItemWidget { profile: ({ "name": "Harbor Nights", "img_path": "", "keyword": "harbor-nights" }) }
)",
                                                    QSize(300, 60));
        QVERIFY(row);
        QQuickItem *name = testsupport::findItem(row, "sendTokenUserName");
        QVERIFY(name);
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("Harbor Nights"));
        QQuickItem *avatar = testsupport::findItem(row, "sendTokenUserAvatar");
        QVERIFY(avatar && avatar->width() == 24 && avatar->height() == 24);
        QVERIFY(avatar->property("source").toUrl().toString().endsWith(QStringLiteral("default_music_listing.svg")));
        QMetaObject::invokeMethod(row, "activated");
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_routes.topQuery("profileKeyword"), QStringLiteral("harbor-nights"));
        delete row;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The action bar's buttons: which show, where the row stands and the
    // gaps between them.
    void actionBarPlacesItsButtons_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("nfts");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("place"); // "spread", "end" or "centre"
        QTest::addColumn<int>("gap");       // the least gap between buttons
        const QStringList all{"sendButton", "receiveButton", "buyButton"};
        QTest::newRow("narrow credits, approved") << 820 << false << true << all << "spread" << 20;
        QTest::newRow("narrow credits, not approved") << 820 << false << false << QStringList{"receiveButton", "buyButton"} << "end" << 20;
        QTest::newRow("narrow collectibles, approved") << 820 << true << true << QStringList{"sendButton", "receiveButton"} << "centre" << 50;
        QTest::newRow("narrow collectibles, not approved") << 820 << true << false << QStringList{"receiveButton"} << "centre" << 50;
        QTest::newRow("wide credits, approved") << 1280 << false << true << all << "end" << 50;
        QTest::newRow("wide collectibles") << 1280 << true << true << QStringList{"sendButton", "receiveButton"} << "end" << 50;
    }
    void actionBarPlacesItsButtons()
    {
        QFETCH(int, width);
        QFETCH(bool, nfts);
        QFETCH(bool, approved);
        QFETCH(QStringList, buttons);
        QFETCH(QString, place);
        QFETCH(int, gap);
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *bar = m_harness->createInWindow(
            QStringLiteral("import QtQuick\nimport Ondrix.Components\nAssetsSectionBottomBarWidget { isNFTsTab: %1; approved: %2 }")
                .arg(nfts ? "true" : "false", approved ? "true" : "false")
                .toUtf8(),
            QSize(width, 100));
        QVERIFY(bar);
        bar->setWidth(width);
        QStringList seen;
        for (const char *name : {"sendButton", "receiveButton", "buyButton"})
            if (QQuickItem *b = testsupport::findItem(bar, name); b && b->isVisible())
                seen << QString::fromLatin1(name);
        QCOMPARE(seen, buttons);
        // Where the row stands once it is laid out: "" when as it should be.
        const auto fault = [&]() -> QString {
            QList<QRectF> boxes;
            for (const QString &name : buttons) {
                QQuickItem *b = testsupport::findItem(bar, name);
                boxes << b->mapRectToItem(bar, QRectF(0, 0, b->width(), b->height()));
            }
            QString where;
            for (const QRectF &r : boxes)
                where += QStringLiteral(" %1..%2").arg(r.left()).arg(r.right());
            for (int i = 1; i < boxes.size(); ++i) {
                const double between = boxes[i].left() - boxes[i - 1].right();
                if (between < gap - 0.5 || (place != QLatin1String("spread") && qAbs(between - gap) > 0.5))
                    return QStringLiteral("gap") + where;
            }
            if (place == QLatin1String("spread")
                && (qAbs(boxes.first().left() - 20) > 0.5 || qAbs(boxes.last().right() - (width - 20)) > 0.5))
                return QStringLiteral("not spread") + where;
            if (place == QLatin1String("end") && qAbs(boxes.last().right() - (width - 20)) > 0.5)
                return QStringLiteral("not at the end") + where;
            if (place == QLatin1String("centre") && qAbs(boxes.first().left() + boxes.last().right() - width) > 1)
                return QStringLiteral("not centred") + where;
            return {};
        };
        QTRY_COMPARE(fault(), QString());
        // The approved third button's icon changes colour as time goes.
        if (approved && buttons.contains(QStringLiteral("buyButton"))) {
            QQuickItem *icon = testsupport::findItem(bar, "buyButtonIcon");
            QVERIFY(icon);
            const QColor first = icon->property("color").value<QColor>();
            QTRY_VERIFY(icon->property("color").value<QColor>() != first);
        }
        delete bar;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A swap token's icon: the exchange's picture while its address ends in
    // an image extension, shimmering until it comes; the default picture
    // without an extension, without an address, or when it cannot be loaded.
    void swapTokenIconFollowsTheImageRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("served"); // the reply's content type; empty: nothing served
        QTest::addColumn<bool>("fallsBack");
        const QString origin = m_platform.origin();
        QTest::newRow("png") << origin + "/swap-icons/token.png" << QByteArray("image/png") << false;
        QTest::newRow("svg") << origin + "/swap-icons/token.svg" << QByteArray("image/svg+xml") << false;
        QTest::newRow("no image extension") << origin + "/swap-icons/token" << QByteArray() << true;
        QTest::newRow("no address") << QString() << QByteArray() << true;
        QTest::newRow("unreachable") << QStringLiteral("https://127.0.0.1:1/none/token.png") << QByteArray() << true;
    }
    void swapTokenIconFollowsTheImageRule()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, served);
        QFETCH(bool, fallsBack);
        if (!served.isEmpty()) {
            QByteArray bytes;
            if (served == "image/png") {
                QImage picture(8, 8, QImage::Format_ARGB32);
                picture.fill(Qt::red);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                picture.save(&buffer, "PNG");
            } else {
                bytes = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
            }
            m_platform.on("GET", QUrl(url).path(), ScriptedReply::text(bytes, 200, served).held());
        }
        QQuickItem *row = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nSwapTokenItemWidget { width: 300; tokenName: \"Plim\"; "
            "tokenSymbol: \"PLIM\"; showSymbol: true; tokenImageUrl: \"" + url.toUtf8() + "\" }",
            QSize(320, 60));
        QVERIFY2(row, qPrintable(testsupport::joined(m_harness->messages())));
        QQuickItem *picture = testsupport::findItem(row, "swapTokenPicture");
        QQuickItem *placeholder = testsupport::findItem(row, "swapTokenPicturePlaceholder");
        QVERIFY(picture && placeholder);
        if (!served.isEmpty()) {
            QVERIFY(m_platform.waitForHeld(1));
            QVERIFY(placeholder->isVisible());
            m_platform.releaseHeld();
        }
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(picture->property("source").toUrl().toString().endsWith(QStringLiteral("default_music_listing.svg")), fallsBack);
        QVERIFY(!placeholder->isVisible());
        QCOMPARE(picture->width(), 30.0); // with the symbol line: the larger icon
        const QStringList texts = visibleTexts(row);
        QVERIFY2(texts.contains(QStringLiteral("Plim")) && texts.contains(QStringLiteral("PLIM")), qPrintable(texts.join(", ")));
        delete row;
    }

    // A trading service's tile shimmers while its logo loads, falls back to
    // the default picture when the logo fails, shows its name in capitals
    // without a logo, and is drawn in grey when disabled.
    void tradingTileShimmersAndFallsBack()
    {
        m_platform.on("GET", QStringLiteral("/swap-icons/banxa.png"),
                      ScriptedReply::text("not a picture", 200, "image/png").held());
        const QByteArray qml = "import QtQuick\nimport Ondrix.Components\nRow {\n"
                               "BuySellSwapPlatformItemWidget { objectName: \"loading\"; name: \"banxa\"; logoUrl: \""
            + m_platform.origin().toUtf8() + "/swap-icons/banxa.png\" }\n"
                                             "BuySellSwapPlatformItemWidget { objectName: \"named\"; name: \"c14\"; logoUrl: \"\" }\n"
                                             "BuySellSwapPlatformItemWidget { objectName: \"off\"; name: \"bitget\"; isEnabled: false }\n}";
        QQuickItem *tiles = m_harness->createInWindow(qml, QSize(600, 100));
        QVERIFY2(tiles, qPrintable(testsupport::joined(m_harness->messages())));
        QQuickItem *loading = testsupport::findItem(tiles, "loading");
        QVERIFY(m_platform.waitForHeld(1));
        QQuickItem *shimmer = testsupport::findItem(loading, "platformLogoPlaceholder");
        QVERIFY(shimmer && shimmer->isVisible());
        m_platform.releaseHeld();
        QQuickItem *logo = testsupport::findItem(loading, "platformLogo");
        QTRY_VERIFY(logo->property("source").toUrl().toString().endsWith(QStringLiteral("default_music_listing.svg")));
        QTRY_VERIFY(!shimmer->isVisible());
        QVERIFY(visibleTexts(testsupport::findItem(tiles, "named")).contains(QStringLiteral("C14")));
        QQuickItem *off = testsupport::findItem(tiles, "off");
        QVERIFY(visibleTexts(off).contains(QStringLiteral("BITGET")));
        QQuickItem *grey = testsupport::findItem(off, "platformGreyscale");
        QVERIFY(grey && grey->property("active").toBool());
        QVERIFY(!testsupport::findItem(testsupport::findItem(tiles, "named"), "platformGreyscale")->property("active").toBool());
        delete tiles;
    }
};

ONDRIX_TEST_MAIN(TestWalletViews)
#include "tst_wallet_views.moc"
