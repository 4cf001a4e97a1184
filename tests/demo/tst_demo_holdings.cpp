// The demo platform agrees with itself: what a wallet shows is what the
// purchases, mints, claims and listings left; the relisting's serials are
// the ones it lists; every song its owner manages has its data; every demo
// user has a picture; drawn pictures have colours; an authenticator set up
// in the settings asks for its code at the next sign-in.
#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "common/services/session_state.h"
#include "common/utils/money.h"
#include "common/utils/toast_presenter.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/library_routes.h"
#include "support/totp.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;

class TestDemoHoldings : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    QString url(const QString &path) const { return m_platform.origin() + path; }

    // Signs in afresh; the reply of the login itself.
    QJsonObject signIn(const QString &email, const QString &password)
    {
        if (!QTest::qWaitFor([] { return !SessionState::isLoggingOut(); }, 30000))
            return {};
        QCoro::waitFor(SecureStorageService::clearAllData());
        UserSession::instance().reset();
        WalletState::instance().reset();
        ApiMap form{{"email", email}, {"password", password}};
        const QJsonObject reply = await(APIService::postRequest(url("/api/v1/auth/login"), false, std::move(form))).toObject();
        if (reply.contains("access_token"))
            await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        return reply;
    }

    ApiReply get(const QString &path, ApiMap query = {}) { return ApiReply(await(APIService::getRequest(url(path), true, std::move(query)))); }
    ApiReply post(const QString &path, ApiMap form) { return ApiReply(await(APIService::postRequest(url(path), true, std::move(form)))); }

    // The PLIM row of the wallet page and the balance the player reads.
    std::pair<std::optional<Money>, std::optional<Money>> plimShown()
    {
        const ApiReply wallet = get("/api/v1/wallet/wallet");
        std::optional<Money> row;
        for (const QJsonValue &asset : wallet.map().value("assets").toArray())
            if (asset.toObject().value("isPlim").toBool())
                row = Money::fromJson(asset.toObject().value("balance"), Money::kPlimDecimals);
        const ApiReply balance = get("/api/v1/wallet/plim-balance");
        return {row, Money::fromUnitsJson(balance.map().value("plim_balance"), Money::kPlimDecimals)};
    }

    QSet<QString> collectiblesOf(const QString &accountId)
    {
        QSet<QString> held;
        const ApiReply page = get("/api/v1/nft/hedera-account-nft-details",
                                  ApiMap{{"accountId", accountId}, {"lastNftId", "0"}, {"lastNftSerial", "0"}, {"count", 100}});
        for (const QJsonValue &nft : page.map().value("nfts").toArray())
            held.insert(nft.toObject().value("token_id").toString() + QLatin1Char('/')
                        + QString::number(nft.toObject().value("serial_number").toInteger()));
        return held;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        // The sign-in's code step names its login by a cookie, as the app sends it.
        APIService::setupDioForCookies();
    }

    void cleanup() { ToastPresenter::instance().dismiss(); }

    // A mint charges the one balance both the wallet's row and the player
    // read, and the new serial is in the buyer's wallet with its count.
    void aMintIsChargedAndHeld()
    {
        QVERIFY(signIn("sam@ondrix.test", "RiversDemo#1").contains("access_token"));
        const auto before = plimShown();
        QVERIFY(before.first && before.second);
        QCOMPARE(before.first->compare(*before.second), 0);
        const QSet<QString> heldBefore = collectiblesOf("0.0.4803");
        QVERIFY(!heldBefore.contains("0.0.7101/4"));

        const ApiReply bought = post("/api/v1/nft/buy-nft", ApiMap{{"listing", "0"}, {"nft", "9101"}});
        QVERIFY2(bought.success(), qPrintable(bought.message().toString()));

        const auto after = plimShown();
        QVERIFY(after.first && after.second);
        QCOMPARE(after.first->compare(*after.second), 0);
        const std::optional<Money> paid = before.second->minus(*after.second);
        QVERIFY(paid);
        QCOMPARE(paid->toPlainText(), QStringLiteral("12.5"));
        const QSet<QString> heldAfter = collectiblesOf("0.0.4803");
        QCOMPARE(heldAfter - heldBefore, QSet<QString>{"0.0.7101/4"});
        qint64 count = -1;
        for (const QJsonValue &asset : get("/api/v1/wallet/wallet").map().value("assets").toArray())
            if (asset.toObject().value("tokenId").toString() == QLatin1String("0.0.7101"))
                count = asset.toObject().value("balance").toInteger();
        QCOMPARE(count, 1);
    }

    // A claim delivers the creator's serials to their wallet; a relisting of
    // all lists every serial the tier's record says the owner holds, the
    // ones on sale already too, so its fee rows name the serials listed.
    void claimedSerialsArriveAndRelistingListsEverySerialHeld()
    {
        QVERIFY(signIn("harbor@ondrix.test", "HarborDemo#1").contains("access_token"));
        QVERIFY(!collectiblesOf("0.0.4802").contains("0.0.7101/1"));
        const ApiReply claimed = post("/api/v1/nft/claim-all-minted-nfts", ApiMap{{"nft_id", "9101"}});
        QVERIFY2(claimed.success(), qPrintable(claimed.message().toString()));
        QVERIFY(collectiblesOf("0.0.4802").contains("0.0.7101/1"));

        // Serials 1 and 2 of the Silver tier are on sale already.
        const ApiReply serials = get("/api/v1/nft/account-id-nft-serial-numbers",
                                     ApiMap{{"token_id", "0.0.7102"}, {"account_id", "0.0.4802"}});
        QVERIFY(serials.success());
        QCOMPARE(serials.map().value("serial_numbers").toArray(), QJsonArray({1, 2}));
        const ApiReply relisted = post("/api/v1/nft/relist-all-nfts",
                                       ApiMap{{"token_id", "0.0.7102"}, {"nft_type", "FIXED_PRICE"}, {"nft_price", "20"},
                                              {"available_from", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                              {"available_to", QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODate)}});
        QVERIFY2(relisted.success(), qPrintable(relisted.message().toString()));
        QVERIFY2(relisted.message().toString().startsWith(QLatin1String("2 ")), qPrintable(relisted.message().toString()));
        int harborListings = 0;
        for (const QJsonValue &v : m_data.object("collectible_market").value("listings").toArray())
            if (v.toObject().value("seller").toString() == QLatin1String("the-harbor-lights")) {
                ++harborListings;
                QCOMPARE(v.toObject().value("price").toDouble(), 20.0);
            }
        QCOMPARE(harborListings, 2);
    }

    // Every song a demo user owns opens its management data.
    void everyOwnedSongHasItsManagementData()
    {
        QHash<QString, QString> passwords{{"nova-lumen", "LumenDemo#1"}, {"the-harbor-lights", "HarborDemo#1"}};
        QHash<QString, QString> emails{{"nova-lumen", "nova@ondrix.test"}, {"the-harbor-lights", "harbor@ondrix.test"}};
        int checked = 0;
        for (auto owner = passwords.begin(); owner != passwords.end(); ++owner) {
            QVERIFY(signIn(emails.value(owner.key()), owner.value()).contains("access_token"));
            for (const QJsonValue &v : m_data.array("songs")) {
                const QJsonObject song = v.toObject();
                if (song.value("artistKeyword").toString() != owner.key())
                    continue;
                const QString id = QString::number(song.value("id").toInteger());
                const ApiReply meta = get("/api/v1/dashboard/music/song-meta-data", ApiMap{{"songId", id}});
                QVERIFY2(meta.success(), qPrintable(song.value("title").toString() + ": " + meta.message().toString()));
                const ApiReply listens = get("/api/v1/dashboard/music/paged-song-listens",
                                             ApiMap{{"songid", id}, {"count", 12}, {"offset", 0}});
                QVERIFY2(listens.success(), qPrintable(song.value("title").toString() + ": " + listens.message().toString()));
                ++checked;
            }
        }
        QVERIFY(checked >= 8);
    }

    // Each demo user's account has a picture, and the drawn drop pictures
    // are in colours (an SVG colour Qt cannot read draws black).
    void usersHavePicturesAndPicturesHaveColour()
    {
        for (const QJsonValue &user : m_data.users())
            QVERIFY2(!user.toObject().value("img_path").toString().isEmpty(), qPrintable(user.toObject().value("keyword").toString()));
        FakePlatform::Handler picture = m_platform.handlerReaching("GET", "/media/drops/harbor-gold.svg");
        QVERIFY(picture);
        RecordedRequest request;
        request.method = "GET";
        request.path = "/media/drops/harbor-gold.svg";
        const ScriptedReply svg = picture(request);
        const QImage image = QImage::fromData(svg.body, "SVG");
        QVERIFY(!image.isNull());
        const QColor corner = image.pixelColor(10, 10);
        QVERIFY2(corner.lightness() > 40, qPrintable(corner.name()));
    }

    // Setting an authenticator up turns on the code step of the sign-in,
    // which then takes the app's code.
    void anAuthenticatorAsksForItsCodeAtSignIn()
    {
        QVERIFY(signIn("sam@ondrix.test", "RiversDemo#1").contains("access_token"));
        const ApiReply setup = post("/api/v1/settings/two-factor/setup/initiate", ApiMap{{"name", "Phone"}});
        QVERIFY2(setup.success(), qPrintable(setup.message().toString()));
        const QString secret = setup.map().value("secret").toString();
        const ApiReply confirmed = post("/api/v1/settings/two-factor/setup/confirm",
                                        ApiMap{{"device_id", setup.map().value("device_id").toInteger()},
                                               {"token", Totp::code(secret, QDateTime::currentSecsSinceEpoch())}});
        QVERIFY2(confirmed.success(), qPrintable(confirmed.message().toString()));

        const QJsonObject login = signIn("sam@ondrix.test", "RiversDemo#1");
        QVERIFY(login.value("two_factor_required").toBool());
        QVERIFY(!login.contains("access_token"));
        const QJsonObject right = await(APIService::postRequest(url("/api/v1/auth/verify-2fa"), false,
                                                                ApiMap{{"token", Totp::code(secret, QDateTime::currentSecsSinceEpoch())}}))
                                      .toObject();
        QVERIFY2(right.contains("access_token"), qPrintable(right.value("message").toString()));
    }
};

ONDRIX_TEST_MAIN(TestDemoHoldings)
#include "tst_demo_holdings.moc"
