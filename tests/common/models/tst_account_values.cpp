// The values of the settings, fan-mail, trading and home screens read from the
// platform's maps: the shapes the fake platform and the demo serve, and the
// ways a field can be off (absent, null, a number where a text belongs).

#include "support/test_registry.h"
#include "common/models/fan_mail_values.h"
#include "common/models/home_values.h"
#include "common/models/security_values.h"
#include "common/models/trade_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
QJsonObject parsedMap(const char *json)
{
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return object;
}
} // namespace

class TestAccountValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void authenticatorDevice_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasCreated");
        QTest::addColumn<bool>("hasLastUsed");
        QTest::newRow("as served") << R"({"id": 7, "name": "Laptop", "created": "2024-05-01T10:00:00Z", "last_used": null})"
                                   << "7" << "Laptop" << true << false;
        QTest::newRow("id as text") << R"({"id": "dev-9", "name": "Phone", "last_used": "2024-06-02T08:30:00Z"})"
                                    << "dev-9" << "Phone" << false << true;
        QTest::newRow("id as whole double") << R"({"id": 12.0, "name": "Tablet"})" << "12" << "Tablet" << false << false;
        // A fractional id names no device: no path is made of it.
        QTest::newRow("fractional id") << R"({"id": 1.5, "name": "Odd"})" << "" << "Odd" << false << false;
        QTest::newRow("wrong types") << R"({"id": true, "name": 5, "created": 1717400000})" << "" << "" << false << false;
    }
    void authenticatorDevice()
    {
        QFETCH(QString, json);
        const AuthenticatorDevice d = AuthenticatorDevice::fromJson(parsedMap(json.toUtf8().constData()));
        QTEST(d.id, "id");
        QTEST(d.name, "name");
        QTEST(!d.createdText().isEmpty(), "hasCreated");
        QTEST(!d.lastUsedText().isEmpty(), "hasLastUsed");
    }

    void authenticatorDeviceList()
    {
        // Elements that are no map are skipped; anything but a list is no device.
        const QJsonArray list{QJsonObject{{"id", 1}, {"name", "A"}}, 3, "x", QJsonObject{{"id", 2}, {"name", "B"}}};
        const QList<AuthenticatorDevice> devices = AuthenticatorDevice::listFromJson(list);
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(1).id, QStringLiteral("2"));
        QVERIFY(AuthenticatorDevice::listFromJson(QJsonObject{{"id", 1}}).isEmpty());
        QVERIFY(AuthenticatorDevice::listFromJson(QJsonValue::Null).isEmpty());
        // The readable date is the platform's date, not its raw text.
        const AuthenticatorDevice dated = AuthenticatorDevice::fromJson(parsedMap(R"({"created": "2024-01-05T15:04:00Z"})"));
        QVERIFY(dated.createdText().contains("2024"));
        QVERIFY(dated.createdText() != QStringLiteral("2024-01-05T15:04:00Z"));
        QVERIFY(devices.first().createdText().isEmpty());
    }

    void fanMailProfile_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("hasAvatar");
        QTest::newRow("artist with a place")
            << R"({"keyword": "aria", "name": "Aria", "account_type": "artist", "location": {"name": "Lisbon"}, "image": "media/aria.png"})"
            << "aria" << "Aria" << "Artist · Lisbon" << true;
        QTest::newRow("no place") << R"({"keyword": "kai", "name": "Kai", "account_type": "listener"})" << "kai" << "Kai"
                                  << "Listener" << false;
        QTest::newRow("place without a name") << R"({"keyword": "io", "account_type": "band", "location": {"id": 3}})"
                                              << "io" << "" << "Band" << false;
        // An image that is not a picture's address draws the shipped one.
        QTest::newRow("not a picture") << R"({"keyword": "x", "image": "docs/file.pdf"})" << "x" << "" << "" << false;
        QTest::newRow("wrong types") << R"({"keyword": 5, "name": null, "location": "Lisbon", "image": 4})" << "" << ""
                                     << "" << false;
    }
    void fanMailProfile()
    {
        QFETCH(QString, json);
        const QJsonObject source = parsedMap(json.toUtf8().constData());
        const FanMailProfile p = FanMailProfile::fromJson(source);
        QTEST(p.keyword, "keyword");
        QTEST(p.name, "name");
        QTEST(p.details(), "details");
        QTEST(!p.avatarUrl().isEmpty(), "hasAvatar");
        // The map travels on as it came.
        QCOMPARE(p.json, source);
    }

    void fanMailChatRow()
    {
        const FanMailChat chat = FanMailChat::fromJson(parsedMap(R"({"profile": {"keyword": "aria", "name": "Aria"},
            "message": {"id": 4, "body": "Hello", "isYou": true, "read": false, "short_timestamp": "2m"}})"));
        QCOMPARE(chat.keyword(), QStringLiteral("aria"));
        QCOMPARE(chat.message.preview(), QStringLiteral("You: Hello"));
        // The user's own message is never unread for the user.
        QVERIFY(!chat.message.unreadByMe());
        const FanMailChat received = FanMailChat::fromJson(parsedMap(R"({"profile": {"keyword": "kai"},
            "message": {"id": 5, "body": "Hi", "isYou": false, "read": false}})"));
        QCOMPARE(received.message.preview(), QStringLiteral("Hi"));
        QVERIFY(received.message.unreadByMe());
        const FanMailChat empty = FanMailChat::fromJson(QJsonObject{});
        QVERIFY(empty.profile.isEmpty() && empty.keyword().isEmpty() && empty.message.preview().isEmpty());
    }

    void homeSection_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("apiUrl");
        QTest::addColumn<int>("args");
        QTest::addColumn<bool>("nft");
        QTest::newRow("as served") << R"({"title": "New releases", "apiUrl": "/api/v1/home/listings", "args": {"section": "new"}})"
                                   << "New releases" << "/api/v1/home/listings" << 1 << false;
        QTest::newRow("collectibles") << R"({"title": "Drops", "apiUrl": "/x", "args": {}, "isNFTSection": true})" << "Drops"
                                      << "/x" << 0 << true;
        // Only a JSON true marks collectibles; arguments that are no map are none.
        QTest::newRow("flag as text") << R"({"title": "D", "isNFTSection": "true", "args": [1, 2]})" << "D" << "" << 0 << false;
        QTest::newRow("wrong types") << R"({"title": 4, "apiUrl": null, "args": "section=new"})" << "" << "" << 0 << false;
    }
    void homeSection()
    {
        QFETCH(QString, json);
        const QJsonObject source = parsedMap(json.toUtf8().constData());
        const HomeSection s = HomeSection::fromJson(source);
        QTEST(s.title, "title");
        QTEST(s.apiUrl, "apiUrl");
        QTEST(int(s.args.size()), "args");
        QTEST(s.isNFTSection, "nft");
        QCOMPARE(s.json, source);
        QVERIFY(!s.isEmpty());
        // Anything but a map is no section.
        QVERIFY(HomeSection::fromJson(QJsonValue(QStringLiteral("New releases"))).isEmpty());
    }

    void fiatPlatforms()
    {
        const FiatPlatforms p = FiatPlatforms::fromJson(parsedMap(R"({
            "billing_address": {"billing_country": "Portugal", "billing_city": "Lisbon", "billing_line1": "Rua 1",
                                "billing_line2": null, "billing_district": "Lisboa", "billing_post_code": 1100},
            "countries": ["Portugal", 3, "Spain"],
            "support": {"banxa": "support@banxa.test", "c14": ""},
            "supported_tokens": {"banxa": ["0.0.42", 7], "c14": "0.0.42"},
            "fiat_currencies": {"banxa": [{"fiat_code": "EUR", "rate": "0.25"}, {"rate": 1}], "c14": []}})"));
        QCOMPARE(p.billing.country, QStringLiteral("Portugal"));
        QCOMPARE(p.billing.city, QStringLiteral("Lisbon"));
        QCOMPARE(p.billing.line1, QStringLiteral("Rua 1"));
        // A field that is no text is left empty for the user to fill in.
        QVERIFY(p.billing.line2.isEmpty() && p.billing.postalCode.isEmpty());
        QCOMPARE(p.countries, (QStringList{"Portugal", "Spain"}));
        QCOMPARE(p.support.value("banxa"), QStringLiteral("support@banxa.test"));
        QVERIFY(p.support.value("c14").isEmpty() && p.support.value("stripe").isEmpty());
        QCOMPARE(p.supportedTokens.value("banxa"), QStringList{"0.0.42"});
        QVERIFY(p.supportedTokens.value("c14").isEmpty());
        const QList<FiatCurrency> euro = p.currencies.value("banxa");
        QCOMPARE(euro.size(), 1);
        QCOMPARE(euro.first().code, QStringLiteral("EUR"));
        QCOMPARE(euro.first().rate->toFixed(2), QStringLiteral("0.25"));
        QVERIFY(p.currencies.value("c14").isEmpty());
        // A reply without any of it reads as nothing offered.
        const FiatPlatforms none = FiatPlatforms::fromJson(QJsonObject{});
        QVERIFY(none.countries.isEmpty() && none.support.isEmpty() && none.billing == BillingAddress());
    }

    void swapTokenOption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("searchText");
        // A wallet token by its name and symbol, an exchange token by symbol and id.
        QTest::newRow("named") << "Plim Token" << QString::fromUtf8("Plim Token \u00b7 PLIM") << "Plim Token PLIM 0.0.42";
        QTest::newRow("unnamed") << "" << QString::fromUtf8("PLIM \u00b7 0.0.42") << " PLIM 0.0.42";
    }
    void swapTokenOption()
    {
        QFETCH(QString, name);
        const SwapTokenOption option = SwapTokenOption::of("0.0.42", name, "PLIM", "https://x/plim.png");
        QTEST(option.label(), "label");
        QTEST(option.searchText(), "searchText");
        QVERIFY(option.isChosen());
        // Made by default it is no choice.
        QVERIFY(!SwapTokenOption().isChosen());
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestAccountValues)
#include "tst_account_values.moc"
