// The demo platform reads every amount at the places of what it counts: a
// send at the token's own decimals, an order at the token's or the
// currency's, a swap at each token's. Sends of 10 PLIM or more and Banxa
// orders go through, and the balances move by exactly what was sent.
#include "support/test_registry.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "common/utils/money.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "support/api_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

namespace {

// Drives the API client against a local fake platform and checks both the reply and the wallets
// behind it. The setup loads the demo data, registers the routes over that same object and logs
// in, so each test can post a form and then read the changed balances straight from memory. Those
// balances carry over from one row or test to the next, which is why the balance checks compare
// with a snapshot taken just before the request and not with fixed figures.
const QString kPlim = QStringLiteral("0.0.731861");
const QString kUsdc = QStringLiteral("0.0.456858");

} // namespace

class TestDemoAmounts : public QObject {
    Q_OBJECT
    DemoData m_data;
    // Declared after m_data so that it is destroyed first: the routes registered on it work on
    // that data.
    FakePlatform m_platform;

    // Waits for the reply, so the wallets can be read as soon as this returns. A reply that is not
    // a JSON object becomes an empty one, where "success" reads false and "message" reads empty.
    QJsonObject post(const QString &path, ApiMap form)
    {
        return await(APIService::postRequest(m_platform.origin() + path, true, std::move(form))).toObject();
    }

    // Looks the wallet up afresh on each call, so a call after a request sees what the request
    // changed.
    QJsonObject wallet(const QString &keyword) const { return m_data.object("wallets").value(keyword).toObject(); }

    // The balance of `tokenId` in the seeded wallet, at the asset's own places.
    Money held(const QString &keyword, const QString &tokenId) const
    {
        for (const QJsonValue &asset : wallet(keyword).value("assets").toArray()) {
            if (asset.toObject().value("tokenId").toString() == tokenId)
                return *Money::fromJson(asset.toObject().value("balance"), asset.toObject().value("decimals").toInt());
        }
        // A wallet without the token ends here with a default amount, whose places come from no
        // asset.
        return Money();
    }

private Q_SLOTS:
    // Qt Test runs this once before the tests, and a failed check here keeps them from running.
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        // Login waits for any logout still in progress, for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        ApiMap form{{"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        // The tokens must be stored before the first post(), which passes true where the login
        // passed false.
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
    }

    // Rows run in order on the same wallet. The PLIM sends take 1010.00000001 in all, so the
    // seeded balance must cover that and leave less than 5000 for the last row to be refused.
    void sendsMoveWhatWasTyped_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("10 PLIM") << kPlim << "10" << "Transfer sent.";
        QTest::newRow("1,000 PLIM") << kPlim << "1000" << "Transfer sent.";
        QTest::newRow("the smallest PLIM unit") << kPlim << "0.00000001" << "Transfer sent.";
        QTest::newRow("USDC at its 6 places") << kUsdc << "1.5" << "Transfer sent.";
        // Nine places, one more than PLIM has, so the amount is refused like zero and not rounded
        // up to one unit.
        QTest::newRow("below a PLIM unit") << kPlim << "0.000000001" << "Enter an amount above zero.";
        QTest::newRow("zero") << kPlim << "0" << "Enter an amount above zero.";
        QTest::newRow("more than held") << kPlim << "5000" << "Insufficient balance.";
    }
    void sendsMoveWhatWasTyped()
    {
        QFETCH(QString, token);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        const Money before = held("nova-lumen", token);
        const Money theirs = held("sam-rivers", token);
        const QJsonObject reply = post("/api/v1/wallet/send-token",
                                       ApiMap{{"to_account", "0.0.4803"}, {"token_id", token}, {"amount", amount},
                                              {"password", "LumenDemo#1"}, {"twofa", "864200"}, {"memo", "Amounts"}});
        QCOMPARE(reply.value("message").toString(), message);
        const bool sent = reply.value("success").toBool();
        QCOMPARE(sent, message == QLatin1String("Transfer sent."));
        // A refused send counts as zero moved, so the two comparisons below also prove that
        // neither wallet changed. Only a sent amount is parsed: "1.5" USDC at 6 places is 1500000
        // units.
        const Money moved = sent ? *Money::parse(amount, before.decimals()) : Money(0, before.decimals());
        QCOMPARE(held("nova-lumen", token).compare(*before.minus(moved)), 0);
        QCOMPARE(held("sam-rivers", token).compare(*theirs.plus(moved)), 0);
        // The wallet also keeps its PLIM balance as a whole number of units, which must stay in
        // step with the asset entry. Sending 10 PLIM lowers it by 1000000000.
        if (token == kPlim) {
            const qint64 units = *before.minus(moved)->rescaled(Money::kPlimDecimals)->units64();
            QCOMPARE(wallet("nova-lumen").value("plim_balance").toInteger(), units);
        }
    }

    void ordersReadTheirAmounts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("taken");
        const QString buy = QStringLiteral("/api/v1/trade-plim/buy-plim-with-banxa");
        const QString sell = QStringLiteral("/api/v1/trade-plim/sell-token-with-banxa");
        QTest::newRow("Banxa buy of 1,000 PLIM") << buy << "target_amount" << "1000" << true;
        QTest::newRow("Banxa buy of the smallest PLIM unit") << buy << "target_amount" << "0.00000001" << true;
        // The field decides the unit: target_amount counts PLIM, source_amount on a buy counts
        // dollars. So 0.01 passes here, while 0.001 is below a cent and is refused.
        QTest::newRow("Banxa buy for 250 dollars") << buy << "source_amount" << "250" << true;
        QTest::newRow("Banxa buy for a cent") << buy << "source_amount" << "0.01" << true;
        QTest::newRow("Banxa buy for less than a cent") << buy << "source_amount" << "0.001" << false;
        QTest::newRow("C14 buy of 10 PLIM") << "/api/v1/trade-plim/buy-plim-with-c14" << "target_amount" << "10" << true;
        QTest::newRow("Banxa sale of 100 PLIM") << sell << "source_amount" << "100" << true;
        QTest::newRow("Banxa sale of nothing") << sell << "source_amount" << "0" << false;
    }
    void ordersReadTheirAmounts()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, amount);
        QFETCH(bool, taken);
        // Each order carries its own route's fields.
        ApiMap form;
        // This must be tested first, because the sell path contains "banxa" too and would
        // otherwise get the buy form.
        if (path.contains("sell-token")) {
            form = ApiMap{{field, amount}, {"source", "PLIM"}, {"target", "USD"}, {"tokenId", kPlim}};
        } else if (path.contains("banxa")) {
            form = ApiMap{{"fiat_currency", "USD"}, {"billingDetails", "{}"}, {field, amount}, {"paymentMethodId", "1"},
                          {"crypto_currency", "PLIM"}};
        } else {
            form = ApiMap{{"fiat_currency", "USD"}, {"billingDetails", "{}"}, {field, amount}};
        }
        const QJsonObject reply = post(path, std::move(form));
        QCOMPARE(reply.value("success").toBool(), taken);
        // An accepted order must link to the fake platform's own checkout page.
        if (taken)
            QVERIFY(reply.value("link").toString().startsWith(m_platform.origin() + "/demo-checkout/"));
        else
            QCOMPARE(reply.value("message").toString(), QStringLiteral("Enter an amount above zero."));
    }

    // A swap reads each side at its token's places and moves the balances.
    void swapsReadEachSideAtItsPlaces()
    {
        const Money plim = held("nova-lumen", kPlim);
        const Money usdc = held("nova-lumen", kUsdc);
        const QJsonObject route = post("/api/v1/trade-plim/determine-saucerswap-swap-path",
                                       ApiMap{{"fromTokenId", kPlim}, {"toTokenId", kUsdc}, {"fromTokenSymbol", "PLIM"},
                                              {"toTokenSymbol", "USDC"}});
        QVERIFY(route.value("success").toBool());
        // The client sends its minimum from the To estimate; the route names no amount.
        const QString quote = QStringLiteral("1.000000");
        const std::optional<Money> quoted = Money::parse(quote, 6);
        QVERIFY(quoted);
        // Hands back the swap_version that the route request returned, so that request has to come
        // first.
        const QJsonObject reply = post("/api/v1/trade-plim/swap-tokens",
                                       ApiMap{{"fromTokenId", kPlim}, {"toTokenId", kUsdc}, {"fromTokenSymbol", "PLIM"},
                                              {"toTokenSymbol", "USDC"}, {"fromTokenAmount", "100"},
                                              {"toTokenAmount", quote}, {"swapName", "saucerswap"},
                                              {"swapVersion", route.value("swap_version").toString()}});
        QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
        // The PLIM side is exact: 100 at 8 places is 10000000000 units. The USDC side has only a
        // lower bound, 1000000 units at 6 places.
        QCOMPARE(held("nova-lumen", kPlim).compare(*plim.minus(*Money::parse(u"100", 8))), 0);
        // At least the minimum the client sent: the exchange gives its own quote.
        QVERIFY(held("nova-lumen", kUsdc).compare(*usdc.plus(*quoted)) >= 0);
        QVERIFY(held("nova-lumen", kUsdc).compare(usdc) > 0);
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class, or the meta-object code
// is missing at link time.
ONDRIX_TEST_MAIN(TestDemoAmounts)
#include "tst_demo_amounts.moc"
