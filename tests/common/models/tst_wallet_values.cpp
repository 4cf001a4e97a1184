// The wallet read as typed values: balances at each token's decimals from
// every form the platform sends, prices that are unknown when missing, zero
// or unreadable, typed amounts refused when they are no amount, links that
// open only over https, and the record's credits and send options.

#include "support/test_registry.h"
#include "common/models/wallet_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds one entry of a reply's asset list. The name doubles as the symbol, and balance stays a
// raw QJsonValue so that a test can pass a number, text or null through the same path. Undefined,
// not null, is the default for decimals, because it stands for a key that was never sent.
QJsonObject asset(const QString &type, const QString &name, const QString &id, const QJsonValue &balance,
                  const QJsonValue &decimals = QJsonValue::Undefined, bool plim = false)
{
    QJsonObject map{{"type", type}, {"assetName", name}, {"tokenId", id}, {"symbol", name},
                    {"balance", balance}, {"isPlim", plim}, {"tokenUrl", "https://hashscan.io/token/" + id}};
    // Left out entirely when undefined, so the reader meets a missing field and has to choose the
    // decimals itself.
    if (!decimals.isUndefined())
        map.insert("decimals", decimals);
    return map;
}

} // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once for each
// row; slots without a table run once. The class holds no fields, so no test depends on another's
// result or on their order.
class TestWalletValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assetBalancesKeepTheirUnits_data()
    {
        // The column names and types here must match the QFETCH and QTEST calls in the test below,
        // or the run stops on an assertion.
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QJsonValue>("decimals");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        // 1250.75 at 8 decimals is 1250.75 × 10^8 = 125075000000 units.
        QTest::newRow("8 decimals, a fraction") << QJsonValue(1250.75) << QJsonValue(8) << true << qint64(125075000000) << "1,250.75000000";
        QTest::newRow("6 decimals") << QJsonValue(0.000001) << QJsonValue(6) << true << qint64(1) << "0.000001";
        // Tells the rounding rule apart from half-to-even, which would give 2.
        QTest::newRow("0 decimals rounds half away") << QJsonValue(2.5) << QJsonValue(0) << true << qint64(3) << "3";
        // Sent as text because a double carries only about 16 significant digits. The units are
        // exactly the largest qint64, the most that this column can hold.
        QTest::newRow("long digit string") << QJsonValue("92233720368.54775807") << QJsonValue(8) << true
                                           << qint64(9223372036854775807) << "92,233,720,368.54775807";
        // Times 10^8 this is 2^127, one more than a signed 128-bit integer can hold, so the
        // balance must come out unknown instead of wrapping round.
        QTest::newRow("past 128 bits") << QJsonValue("1701411834604692317316873037158.84105728") << QJsonValue(8) << false
                                       << qint64(0) << "";
        // 0.4 of a unit rounds down to 0, yet the balance is still known: a tiny amount is not an
        // unreadable one.
        QTest::newRow("tiny at 8") << QJsonValue(0.000000004) << QJsonValue(8) << true << qint64(0) << "0.00000000";
        // Null means unknown, not zero. With known false, the units and text of the row are never
        // compared.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue(8) << false << qint64(0) << "";
        QTest::newRow("text not a number") << QJsonValue("lots") << QJsonValue(8) << false << qint64(0) << "";
        QTest::newRow("no decimals: read at 8") << QJsonValue(1234567.891) << QJsonValue(QJsonValue::Undefined) << true
                                                << qint64(123456789100000) << "1,234,567.89100000";
    }
    void assetBalancesKeepTheirUnits()
    {
        QFETCH(QJsonValue, balance);
        QFETCH(QJsonValue, decimals);
        QFETCH(bool, known);
        const WalletAsset a = WalletAsset::fromJson(asset("FUNGIBLE_COMMON", "T", "0.0.9", balance, decimals));
        QCOMPARE(a.balance.has_value(), known);
        // An unknown balance has nothing to dereference, so the figures are read only when the row
        // promises one.
        if (known) {
            QTEST(*a.balance->units64(), "units");
            // Formatted at the asset's own decimals, so the row without decimals also proves that
            // 8 was stored and not merely used to read the balance.
            QTEST(a.balance->toFixed(a.decimals, true), "shown");
        }
    }

    void unknownPricesNeverCount_data()
    {
        QTest::addColumn<QJsonValue>("priceUsd");
        QTest::addColumn<QString>("usd");
        // The test holds 3 tokens, so 3 × 0.5 = 1.5 dollars. An empty text in this column means
        // that no value may be given.
        QTest::newRow("half a dollar") << QJsonValue(0.5) << "1.50000000";
        QTest::newRow("price as text") << QJsonValue("0.0125") << "0.03750000";
        // A zero price gives no value at all, rather than a holding worth 0.00.
        QTest::newRow("zero") << QJsonValue(0) << "";
        QTest::newRow("negative") << QJsonValue(-1) << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("infinite text") << QJsonValue("inf") << "";
        QTest::newRow("not a number text") << QJsonValue("NaN") << "";
    }
    void unknownPricesNeverCount()
    {
        QFETCH(QJsonValue, priceUsd);
        QFETCH(QString, usd);
        QJsonObject entry{{"id", "0.0.9"}, {"decimals", 8}};
        // The missing row sends an entry with no priceUsd key, which keeps it distinct from the
        // null row.
        if (!priceUsd.isUndefined())
            entry.insert("priceUsd", priceUsd);
        const WalletToken token{WalletAsset::fromJson(asset("FUNGIBLE_COMMON", "T", "0.0.9", 3, 8)),
                                ExchangeToken::fromJson(entry)};
        const std::optional<Money> value = token.usdValue();
        // Checks presence before the figure, so a price wrongly accepted fails here even though
        // the row has no text to compare.
        QCOMPARE(value.has_value(), !usd.isEmpty());
        if (value)
            QCOMPARE(value->toFixed(8), usd);
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("units"); // -1: refused
        QTest::newRow("whole") << "12" << 8 << qint64(1200000000);
        QTest::newRow("fraction") << "0.5" << 8 << qint64(50000000);
        QTest::newRow("leading point") << ".25" << 2 << qint64(25);
        // The point may stand last even at 0 decimals, since no places follow it: 7 units.
        QTest::newRow("trailing point") << "7." << 0 << qint64(7);
        // Zero is accepted as typed, so callers can tell it from a refusal, which is an empty
        // optional.
        QTest::newRow("zero is an amount") << "0" << 8 << qint64(0);
        QTest::newRow("a lone point") << "." << 8 << qint64(-1);
        QTest::newRow("empty") << "" << 8 << qint64(-1);
        // Nine places at 8 decimals are refused, not rounded, unlike a balance sent by the
        // platform, which is rounded to a unit.
        QTest::newRow("too many places") << "0.123456789" << 8 << qint64(-1);
        QTest::newRow("places at 6") << "1.1234567" << 6 << qint64(-1);
        QTest::newRow("exponent") << "1e3" << 8 << qint64(-1);
        QTest::newRow("sign") << "-1" << 8 << qint64(-1);
        QTest::newRow("two points") << "1.2.3" << 8 << qint64(-1);
        // The digits alone exceed the signed 128-bit maximum of about 1.7 × 10^38, even before
        // scaling by 10^8.
        QTest::newRow("past 128 bits") << "9999999999999999999999999999999999999999" << 8 << qint64(-1);
        // In a QRegularExpression a plain $ also matches just before a final line break, so a
        // pattern that ends that way would let this row and the next through.
        QTest::newRow("a final line break") << "80.\n" << 8 << qint64(-1);
        QTest::newRow("whole and a line break") << "12\n" << 0 << qint64(-1);
        QTest::newRow("a leading line break") << "\n12" << 0 << qint64(-1);
    }
    void typedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(qint64, units);
        const std::optional<Money> amount = WalletValues::parseTypedAmount(text, decimals);
        QCOMPARE(amount.has_value(), units >= 0);
        if (amount) {
            QCOMPARE(*amount->units64(), units);
            // The units mean nothing without their scale: 25 is 0.25 only at 2 decimals, so the
            // amount must carry the decimals it was parsed with.
            QCOMPARE(amount->decimals(), decimals);
        }
    }

    void linksOpenOnlySafely_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://hashscan.io/mainnet/token/0.0.1" << true;
        QTest::newRow("http elsewhere") << "http://hashscan.io/x" << false;
        // Plain http opens for the local machine alone, by number or by name; the row above shows
        // it refused for another host.
        QTest::newRow("http on loopback") << "http://127.0.0.1:8123/checkout" << true;
        QTest::newRow("http on localhost") << "http://localhost:8123/checkout" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // The scheme is right but three slashes leave the host empty, so checking the scheme alone
        // would not be enough.
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linksOpenOnlySafely()
    {
        QFETCH(QString, address);
        QTEST(WalletValues::isOpenableLink(address), "opens");
    }

    void recordGivesCreditsAndSendOptions()
    {
        // Each asset brings one case: a zero balance, the network's coin, a collection sent
        // without decimals, and a token flagged as PLIM that has no exchange entry.
        const QJsonObject reply{
            {"success", true},
            {"hedera_account_id", "0.0.4801"},
            {"assets", QJsonArray{asset("FUNGIBLE_COMMON", "Zero", "0.0.1", 0, 8),
                                  asset("HBAR", "HBAR", "0.0.0", 12.5, 8),
                                  asset("NON_FUNGIBLE_UNIQUE", "Gold", "0.0.7", 2),
                                  asset("FUNGIBLE_COMMON", "Ondrix", "0.0.731861", 1250.75, 8, true)}}};
        const WalletRecord record = WalletRecord::fromJson(reply);
        QVERIFY(record.valid);
        QCOMPARE(record.hederaAccountId, "0.0.4801");
        const QList<ExchangeToken> exchange = ExchangeToken::listFromJson(
            QJsonArray{QJsonObject{{"id", "0.0.0"}, {"priceUsd", 0.071}, {"decimals", 8}},
                       QJsonObject{{"id", "0.0.0"}, {"priceUsd", 9}, {"decimals", 8}}});
        const QList<WalletToken> hidden = record.tokens(exchange, true);
        // True drops the zero balance, leaving HBAR and Ondrix. The collection is in neither list,
        // which is why the call with false gives three and not four.
        QCOMPARE(hidden.size(), 2);
        QCOMPARE(hidden.at(0).asset.assetName, "HBAR");
        // The first exchange entry of an id wins.
        QCOMPARE(hidden.at(0).usdValue()->toFixed(8), "0.88750000");
        // A token without an exchange entry stays listed; it only lacks a price.
        QVERIFY(!hidden.at(1).exchange);
        const QList<WalletToken> shown = record.tokens(exchange, false);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).asset.assetName, "Zero");
        // The network's coin is never sent from here; the collection is.
        const QList<WalletAsset> options = record.sendable();
        // Zero, Gold and Ondrix, in the order of the reply. Sending does not filter out the empty
        // balance as the hidden token list does.
        QCOMPARE(options.size(), 3);
        QVERIFY(options.at(1).isCollectible());
        // A collection's balance is a plain count of 2. The fallback to 8 decimals seen for
        // fungible tokens must not scale it to 200000000.
        QCOMPARE(options.at(1).balance->units(), Int128(2));
        // The asset is found by its isPlim flag, and the text leads with PLIM instead of the
        // symbol it was sent with. The middle dot is not ASCII, hence fromUtf8.
        QCOMPARE(record.plimAsset()->optionText(), QString::fromUtf8("PLIM (Ondrix) · 0.0.731861"));
        QVERIFY(!WalletRecord::fromJson(QJsonValue::Null).valid);
        // An empty map is no wallet: nothing is asked for an account it lacks.
        QVERIFY(!WalletRecord::fromJson(QJsonObject{}).valid);
    }

    void collectiblesPageGivesThePagerItsIds()
    {
        const WalletCollectiblesPage page = WalletCollectiblesPage::fromJson(QJsonObject{
            {"success", true},
            {"has_more_data", true},
            {"nfts", QJsonArray{QJsonObject{{"token_id", "0.0.9"}, {"serial_number", 3}},
                                QJsonObject{{"token_id", "0.0.9"}, {"serial_number", "4"}}}}});
        // A serial sent as a number or as text is one id.
        QCOMPARE(page.ids, (QStringList{"0.0.9 3", "0.0.9 4"}));
        // Both entries share a token id and differ only by serial, so neither may be merged away
        // as a duplicate.
        QCOMPARE(page.nfts.size(), 2);
        QVERIFY(page.hasMore);
        // Only a true flag says there is more.
        QVERIFY(!WalletCollectiblesPage::fromJson(QJsonObject{{"has_more_data", "true"}}).hasMore);
    }

    void usableRatesAreAboveZero_data()
    {
        QTest::addColumn<QJsonValue>("price");
        QTest::addColumn<bool>("usable");
        QTest::newRow("price") << QJsonValue(0.0125) << true;
        QTest::newRow("text") << QJsonValue("0.5") << true;
        QTest::newRow("zero") << QJsonValue(0) << false;
        QTest::newRow("negative") << QJsonValue(-1) << false;
        // A default QJsonValue is null, so this row passes a null price.
        QTest::newRow("missing") << QJsonValue() << false;
        QTest::newRow("not a number") << QJsonValue("n/a") << false;
    }

    void usableRatesAreAboveZero()
    {
        QFETCH(QJsonValue, price);
        QFETCH(bool, usable);
        // The result of fromJson goes straight into usableRate, so a price that could not be read
        // and one that is not above zero end the same way, as no rate.
        QCOMPARE(WalletValues::usableRate(Money::fromJson(price, Money::kRateDecimals)).has_value(), usable);
    }

    void transactionsReadOnce()
    {
        const WalletTransaction row = WalletTransaction::fromJson(QJsonObject{
            {"transaction_id", "0.0.4801@1717400000.000000001"},
            {"timestamp", "1717400000.000000001"},
            {"amount", "150000000"},
            {"isPlim", true},
            {"listen_or_video_play", QJsonValue::Null}});
        // The cursor keeps its nanoseconds exactly; a double would not.
        QCOMPARE(row.timestamp, "1717400000.000000001");
        // A transaction's amount arrives already in units: 150000000 / 10^8 = 1.5. An asset's
        // balance, by contrast, arrives in whole tokens and is scaled up.
        QCOMPARE(row.amount->toFixed(8), "1.50000000");
        QVERIFY(!row.isListenOrPlay());
        QCOMPARE(row.identity(), "0.0.4801@1717400000.000000001");
        QVERIFY(!WalletTransaction::fromJson(QJsonObject{{"amount", true}}).amount);
        // An empty play is no play.
        QVERIFY(!WalletTransaction::fromJson(QJsonObject{{"listen_or_video_play", QJsonObject{}}}).isListenOrPlay());
    }

    void listenOrPlayRows_data()
    {
        QTest::addColumn<QJsonObject>("play");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<qint64>("length"); // -1: none
        // One object serves under both the song and the video key, so the rows show that the key
        // decides the kind while title and artist are read alike.
        const QJsonObject song{{"title", "Lumen"}, {"profile", QJsonObject{{"name", "Nova"}, {"keyword", "nova"}}}};
        QTest::newRow("a song with its time") << QJsonObject{{"song", song}, {"timestamp", "1717400000.5"}, {"seconds", 185}}
                                              << false << "Lumen" << "nova" << true << qint64(185);
        QTest::newRow("a video, length as text") << QJsonObject{{"video", song}, {"seconds", "61"}} << true << "Lumen"
                                                 << "nova" << false << qint64(61);
        // A fraction of a second is no length; a null time is still a time.
        QTest::newRow("fractional length") << QJsonObject{{"song", song}, {"seconds", 1.5}, {"timestamp", QJsonValue::Null}}
                                           << false << "Lumen" << "nova" << true << qint64(-1);
        // A keyword sent as the number 42 is read as the text "42", and a missing title becomes
        // empty text without making the play invalid.
        QTest::newRow("numeric keyword") << QJsonObject{{"song", QJsonObject{{"profile", QJsonObject{{"keyword", 42}}}}}}
                                         << false << "" << "42" << false << qint64(-1);
    }
    void listenOrPlayRows()
    {
        QFETCH(QJsonObject, play);
        const WalletTransaction row = WalletTransaction::fromJson(QJsonObject{{"listen_or_video_play", play}});
        // Must hold before the dereference below, since listenOrPlay is empty for a row that is no
        // play.
        QVERIFY(row.isListenOrPlay());
        const WalletListenOrPlay &p = *row.listenOrPlay;
        QTEST(p.isVideo, "video");
        QTEST(p.title, "title");
        QTEST(p.artistKeyword, "keyword");
        // Only the presence of a time is checked, which is how a null timestamp can count as
        // timed.
        QTEST(p.playedAtSeconds.has_value(), "timed");
        QFETCH(qint64, length);
        // A missing length becomes -1 to match the table's marker for none.
        QCOMPARE(p.lengthSeconds.value_or(-1), length);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it, or its meta-object would be missing at link time.
ONDRIX_TEST_GUILESS_MAIN(TestWalletValues)
#include "tst_wallet_values.moc"
