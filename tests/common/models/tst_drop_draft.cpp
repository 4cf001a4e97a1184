// Minting draft records: their stored bytes, built here by hand from the
// layout (kind bytes, field counts and indices, little-endian numbers), what
// reads and what does not, their JSON form, copies and tier deletion.

#include "support/test_registry.h"
#include "common/actions/minting/minting_rules.h"
#include "common/models/drop_draft.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"
#include "common/services/object_db/type_adapter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <QtTest>

#include <bit>
#include <cstring>
#include <limits>

using namespace drop_draft;
using objectdb::Error;

namespace {

// Stored bytes written out field by field.
struct Bytes {
    QByteArray b;
    Bytes &byte(int v)
    {
        b.append(char(quint8(v)));
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char raw[4];
        qToLittleEndian(v, raw);
        b.append(raw, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char raw[8];
        qToLittleEndian(bits, raw);
        b.append(raw, 8);
        return *this;
    }
    Bytes &null() { return byte(0); }
    Bytes &integer(qint64 v) { return byte(1).f64(double(v)); }
    Bytes &real(double v) { return byte(2).f64(v); }
    Bytes &boolean(bool v) { return byte(3).byte(v ? 1 : 0); }
    Bytes &text(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        byte(4).u32(quint32(utf8.size()));
        b.append(utf8);
        return *this;
    }
    Bytes &integers(const QList<qint64> &v)
    {
        byte(6).u32(quint32(v.size()));
        for (qint64 i : v)
            f64(double(i));
        return *this;
    }
    Bytes &texts(const QStringList &v)
    {
        byte(9).u32(quint32(v.size()));
        for (const QString &s : v) {
            const QByteArray utf8 = s.toUtf8();
            u32(quint32(utf8.size()));
            b.append(utf8);
        }
        return *this;
    }
    Bytes &list(int count) { return byte(10).u32(quint32(count)); }
    Bytes &record(int typeId, int fields) { return byte(typeId + 32).byte(fields); }
    Bytes &field(int index) { return byte(index); }
};

// The sample draft: one fixed-price tier with one of each list.
Bytes sampleDetails(Bytes b)
{
    return b.record(2, 7)
        .field(0).text("Night Drive")
        .field(1).text("Ten songs")
        .field(2).text("01-05-2025 20:30:00")
        .field(3).text("02-05-2025 20:30:00")
        .field(4).null()
        .field(5).boolean(true)
        .field(6).null();
}

Bytes sampleTier(Bytes b)
{
    b.record(3, 16)
        .field(0).text("Gold")
        .field(1).text("ffd1b000")
        .field(2).text("Night Drive Gold")
        .field(3).integer(25)
        .field(4).text("NDG")
        .field(5).text("The gold edition")
        .field(6).text("")
        .field(7).boolean(true)
        .field(8).boolean(false)
        .field(9);
    b.record(4, 5).field(0).text("FIXED_PRICE").field(1).real(250.5).field(2).boolean(false).field(3).real(12.53).field(4).null();
    b.field(10).record(5, 2).field(0).real(5).field(1).null();
    b.field(11).list(1).record(6, 4).field(0).integer(77).field(1).text("Intro").field(2).text("songs/intro.mp3").field(3).boolean(true);
    b.field(12).list(1).record(7, 4).field(0).text("cover").field(1).text("https://cdn.test/cover.png").field(2).boolean(true).field(3).text("image/png");
    b.field(13).list(1).record(8, 6).field(0).text("Backstage").field(1).text("A call").field(3).text("ipfs://bafy1").field(4).text("ipfs://bafy1").field(5).integers({0, 2}).field(6).texts({"0.0.999"});
    b.field(14).list(1).record(9, 6).field(0).integer(7).field(1).text("Nova").field(2).text("nova").field(3).text("img/nova.png").field(4).real(100).field(5).boolean(true);
    b.field(15).real(0.2);
    return b;
}

QByteArray sampleBytes()
{
    Bytes b;
    b.record(1, 2).field(0);
    b = sampleDetails(b);
    b.field(1).list(1);
    b = sampleTier(b);
    return b.b;
}

std::shared_ptr<Drop> sampleDrop()
{
    auto d = std::make_shared<Drop>();
    d->dropDetails = std::make_shared<DropDetails>();
    d->dropDetails->dropName = QStringLiteral("Night Drive");
    d->dropDetails->dropDescription = QStringLiteral("Ten songs");
    d->dropDetails->startDateAndTime = QStringLiteral("01-05-2025 20:30:00");
    d->dropDetails->endDateAndTime = QStringLiteral("02-05-2025 20:30:00");
    d->dropDetails->dropIsPrivate = true;
    d->dropDetails->dropPrivateAccessPassword = QStringLiteral("never-on-disk");
    auto t = newTier(CreatorProfile{7, QStringLiteral("Nova"), QStringLiteral("nova"), QStringLiteral("img/nova.png")});
    t->tierName = QStringLiteral("Gold");
    t->tierColor = QStringLiteral("ffd1b000");
    t->nftName = QStringLiteral("Night Drive Gold");
    t->tokenAmount = 25;
    t->nftSymbol = QStringLiteral("NDG");
    t->description = QStringLiteral("The gold edition");
    t->usRestricted = true;
    t->saleType->type = QString::fromLatin1(kFixedPrice);
    t->saleType->priceInPLIM = 250.5;
    t->saleType->priceInUSD = 12.53;
    t->nftRoyalties->streamingRoyalties = 5;
    auto a = std::make_shared<NFTAudio>();
    a->songId = 77;
    a->songTitle = QStringLiteral("Intro");
    a->songUrl = QStringLiteral("songs/intro.mp3");
    a->isNFTGated = true;
    t->nftAudio.append(a);
    auto v = std::make_shared<NFTVisual>();
    v->visualTitle = QStringLiteral("cover");
    v->visualUrl = QStringLiteral("https://cdn.test/cover.png");
    v->isDefaultVisual = true;
    v->fileType = QStringLiteral("image/png");
    t->nftVisuals.append(v);
    auto p = std::make_shared<UnlockableContent>();
    p->visibleTitle = QStringLiteral("Backstage");
    p->visibleDescription = QStringLiteral("A call");
    p->lockedContent = QStringLiteral("ipfs://bafy1");
    p->lockedFileUrl = QStringLiteral("ipfs://bafy1");
    p->selectedUnlockableGatingTierIndices = {0, 2};
    p->selectedUnlockableGatingExternalTokenIds = {QStringLiteral("0.0.999")};
    t->unlockableContent.append(p);
    t->mintingFeeUSD = *Money::parse(u"0.2", 8);
    d->tiers.append(t);
    return d;
}

objectdb::AdapterRegistry &registry()
{
    static objectdb::AdapterRegistry r;
    registerAdapters(r);
    return r;
}

std::optional<Error::Kind> readFailure(const QByteArray &bytes, QString *message = nullptr)
{
    try {
        decode(bytes, registry());
    } catch (const Error &e) {
        if (message)
            *message = e.message();
        return e.kind();
    }
    return std::nullopt;
}

} // namespace

class TestDropDraft : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheLayoutByteForByte()
    {
        // The password is left out of the stored bytes.
        QCOMPARE(encode(*sampleDrop(), registry()).toHex(), sampleBytes().toHex());
    }

    void storesADraftAsOneFrameUnderItsKey()
    {
        const QByteArray value = sampleBytes();
        Bytes expected;
        const QByteArray key = "dropAutoSaveKey";
        expected.u32(quint32(4 + 2 + key.size() + value.size() + 4)).byte(1).byte(key.size());
        expected.b.append(key);
        expected.b.append(value);
        expected.u32(objectdb::frame::crc32(expected.b));
        QCOMPARE(objectdb::frame::encode(QStringLiteral("dropAutoSaveKey"), encode(*sampleDrop(), registry())).toHex(),
                 expected.b.toHex());
    }

    void readsTheLayoutBack()
    {
        const auto drop = decode(sampleBytes(), registry());
        QVERIFY(drop);
        auto expected = sampleDrop();
        expected->dropDetails->dropPrivateAccessPassword.reset();
        QCOMPARE(QJsonDocument(drop->toJson()).toJson(), QJsonDocument(expected->toJson()).toJson());
        const Tier &t = *drop->tiers.first();
        // Fields the JSON form leaves out.
        QCOMPARE(t.saleType->isUSDPegged, false);
        QCOMPARE(*t.saleType->priceInUSD, 12.53);
        QCOMPARE(*t.saleType->priceInPLIM, 250.5);
        QCOMPARE(t.mintingFeeUSD.toPlainText(), QStringLiteral("0.2"));
        QCOMPARE(t.unlockableContent.first()->selectedUnlockableGatingTierIndices, (QList<qint64>{0, 2}));
        // Writing what was read gives the same bytes.
        QCOMPARE(encode(*drop, registry()).toHex(), sampleBytes().toHex());
    }

    // A price reads back from the draft as the very number the field took,
    // however large or fine, and a pegged price is stored as its binary64
    // quotient: the bytes of 10 / 0.03. No stored number makes the draft
    // unreadable.
    void pricesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("usdEntry");
        QTest::addColumn<QString>("plim");
        QTest::newRow("a typed price") << "250.5" << false << "250.5";
        QTest::newRow("2^26 whole PLIM") << "67108864" << false << "67108864.0";
        QTest::newRow("a hundred million") << "100000000" << false << "100000000.0";
        QTest::newRow("nine decimals") << "0.123456789" << false << "0.123456789";
        QTest::newRow("many digits") << "12345678.87654321" << false << "12345678.87654321";
        QTest::newRow("beyond every amount") << QString(40, QLatin1Char('9')) << false
                                             << "10000000000000000000000000000000000000000.0";
        QTest::newRow("a pegged quotient") << "10" << true << "333.33333333333337";
    }
    void pricesReadBackAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(bool, usdEntry);
        QFETCH(QString, plim);
        const minting::Prices prices = minting::pricesFromEntry(typed, usdEntry, Money::parse(u"0.03", Money::kRateDecimals));
        auto d = sampleDrop();
        d->tiers.first()->saleType->priceInPLIM = prices.plim;
        d->tiers.first()->saleType->priceInUSD = prices.usd;
        const QByteArray bytes = encode(*d, registry());
        if (usdEntry) {
            char stored[8];
            qToLittleEndian(std::bit_cast<quint64>(10.0 / 0.03), stored);
            QVERIFY(bytes.contains(QByteArray(stored, 8)));
        }
        const auto back = decode(bytes, registry());
        QCOMPARE(minting::priceText(*back->tiers.first()->saleType->priceInPLIM), plim);
        QCOMPARE(*back->tiers.first()->saleType->priceInPLIM, prices.plim);
        QCOMPARE(*back->tiers.first()->saleType->priceInUSD, prices.usd);
        QCOMPARE(encode(*back, registry()), bytes);

        for (const double odd : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                 -1.5, std::numeric_limits<double>::infinity()}) {
            d->tiers.first()->saleType->priceInPLIM = odd;
            const auto read = decode(encode(*d, registry()), registry());
            QCOMPARE(*read->tiers.first()->saleType->priceInPLIM, odd);
        }
    }

    void roundTripsAbsentFieldsAndEmptyLists()
    {
        auto d = std::make_shared<Drop>();
        d->dropDetails = std::make_shared<DropDetails>();
        d->tiers.append(newTier(CreatorProfile{}));
        const QByteArray bytes = encode(*d, registry());
        const auto back = decode(bytes, registry());
        QCOMPARE(encode(*back, registry()), bytes);
        const Tier &t = *back->tiers.first();
        QVERIFY(!t.tokenAmount);
        QVERIFY(!t.saleType->priceInPLIM && !t.saleType->priceInUSD && !t.saleType->minimumBidIncreaseAmount);
        QVERIFY(!t.nftRoyalties->streamingRoyalties && !t.nftRoyalties->creatorRoyalties);
        QVERIFY(t.nftAudio.isEmpty() && t.nftVisuals.isEmpty() && t.unlockableContent.isEmpty());
        QVERIFY(!back->dropDetails->dropThumbnailUrl && !back->dropDetails->dropPrivateAccessPassword);
    }

    void readsOrRefusesUnusualRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");

        QTest::newRow("royalties without fields")
            << Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b
                   + Bytes().field(1).list(1).b + tierWith(Bytes().record(5, 0).b)
            << true;
        QTest::newRow("drop without fields") << Bytes().record(1, 0).b << false;
        QTest::newRow("details without fields") << Bytes().record(1, 2).field(0).record(2, 0).field(1).list(0).b << false;
        QTest::newRow("tier without fields")
            << Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b + Bytes().field(1).list(1).record(3, 0).b << false;
        QTest::newRow("sale terms without fields")
            << Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b + Bytes().field(1).list(1).b
                   + tierWith(Bytes().record(5, 2).field(0).null().field(1).null().b, Bytes().record(4, 0).b)
            << false;
        QTest::newRow("details without thumbnail and password")
            << Bytes().record(1, 2).field(0).record(2, 5).field(0).text("a").field(1).text("b").field(2).text("c")
                   .field(3).text("d").field(5).boolean(false).field(1).list(0).b
            << true;
        QTest::newRow("a text where a bool belongs")
            << Bytes().record(1, 2).field(0).record(2, 7).field(0).text("a").field(1).text("b").field(2).text("c")
                   .field(3).text("d").field(4).null().field(5).text("yes").field(6).null().field(1).list(0).b
            << false;
        QTest::newRow("a list of texts where tiers belong")
            << Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b + Bytes().field(1).texts({"x"}).b << false;
    }
    void readsOrRefusesUnusualRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        const std::optional<Error::Kind> failure = readFailure(bytes);
        if (reads)
            QVERIFY2(!failure, "the record should read");
        else
            QCOMPARE(failure, std::optional<Error::Kind>(Error::Kind::Type));
    }

    void dropsAnExtraValueUnderTheUnusedPerkIndex()
    {
        Bytes perk;
        perk.record(8, 7).field(0).text("t").field(1).text("d").field(2).text("stray").field(3).text("c")
            .field(4).null().field(5).integers({1}).field(6).texts({});
        const QByteArray bytes = Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b
            + Bytes().field(1).list(1).b + tierWith(Bytes().record(5, 0).b, {}, perk.b);
        const auto drop = decode(bytes, registry());
        const UnlockableContent &p = *drop->tiers.first()->unlockableContent.first();
        QCOMPARE(p.lockedContent, QStringLiteral("c"));
        QCOMPARE(p.selectedUnlockableGatingTierIndices, QList<qint64>{1});
        QVERIFY(p.selectedUnlockableGatingExternalTokenIds.isEmpty());
        // Written again, index 2 is gone.
        QVERIFY(!encode(*drop, registry()).contains("stray"));
    }

    void readsAWholeNumberWhereADoubleBelongs_data()
    {
        QTest::addColumn<QByteArray>("feeBytes");
        QTest::addColumn<QString>("fee");
        QTest::newRow("integer 3") << Bytes().integer(3).b << QStringLiteral("3.0");
        QTest::newRow("double 3") << Bytes().real(3).b << QStringLiteral("3.0");
        QTest::newRow("double 0.1") << Bytes().real(0.1).b << QStringLiteral("0.1");
    }
    void readsAWholeNumberWhereADoubleBelongs()
    {
        // A record written by another build may hold an integer there.
        QFETCH(QByteArray, feeBytes);
        QFETCH(QString, fee);
        const QByteArray bytes = Bytes().record(1, 2).field(0).b + sampleDetails(Bytes()).b
            + Bytes().field(1).list(1).b + tierWith(Bytes().record(5, 0).b, {}, {}, feeBytes);
        const auto drop = decode(bytes, registry());
        QCOMPARE(drop->tiers.first()->mintingFeeUSD.toPlainText(), fee);
    }

    void failsOnEveryCutShort()
    {
        const QByteArray bytes = sampleBytes();
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QString message;
            const auto failure = readFailure(bytes.left(n), &message);
            QVERIFY2(failure == Error::Kind::NotEnoughBytes, qPrintable(QStringLiteral("cut at %1").arg(n)));
            QCOMPARE(message, QStringLiteral("Not enough bytes available."));
        }
    }

    void jsonFormKeepsItsOwnRules()
    {
        auto d = sampleDrop();
        SaleType pegged = *d->tiers.first()->saleType;
        pegged.isUSDPegged = true;
        pegged.priceInUSD = 99.0;
        QCOMPARE(pegged.toJson(), d->tiers.first()->saleType->toJson());

        UnlockableContent perk;
        const QJsonObject perkJson = perk.toJson();
        QCOMPARE(perkJson.value(QLatin1String("selectedUnlockableGatingTierIndices")), QJsonValue(QStringLiteral("[]")));
        QCOMPARE(perkJson.value(QLatin1String("selectedUnlockableGatingExternalTokenIds")), QJsonValue(QStringLiteral("[]")));
        QCOMPARE(d->tiers.first()->unlockableContent.first()->toJson().value(QLatin1String("selectedUnlockableGatingTierIndices")),
                 QJsonValue(QStringLiteral("[0,2]")));

        QCOMPARE(newTier(CreatorProfile{})->toJson().value(QLatin1String("tokenAmount")), QJsonValue(QJsonValue::Null));
        Drop empty;
        empty.dropDetails = std::make_shared<DropDetails>();
        QCOMPARE(empty.toJson().value(QLatin1String("tiers")), QJsonValue(QJsonArray()));
    }

    void aCopyIsIndependentOfItsOriginal()
    {
        auto d = sampleDrop();
        const QByteArray before = encode(*d, registry());
        auto copy = d->clone();
        copy->tiers.first()->saleType->priceInPLIM.reset();
        copy->tiers.first()->unlockableContent.first()->selectedUnlockableGatingTierIndices.append(5);
        copy->tiers.first()->nftCustomSplits.first()->profileName = QStringLiteral("changed");
        copy->dropDetails->dropName.clear();
        deleteTier(*copy, 0);
        QCOMPARE(encode(*d, registry()), before);
    }

    void deletingATierShiftsEveryPerksGating_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<qint64>>("gating");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("below all") << 0 << QList<qint64>{1, 2, 3} << QList<qint64>{0, 1, 2};
        QTest::newRow("in the middle") << 2 << QList<qint64>{3, 1, 2} << QList<qint64>{2, 1};
        QTest::newRow("above all") << 3 << QList<qint64>{1, 2} << QList<qint64>{1, 2};
        QTest::newRow("the only one") << 1 << QList<qint64>{1} << QList<qint64>{};
    }
    void deletingATierShiftsEveryPerksGating()
    {
        QFETCH(int, deleted);
        QFETCH(QList<qint64>, gating);
        QFETCH(QList<qint64>, expected);
        Drop d;
        for (int i = 0; i < 4; ++i)
            d.tiers.append(newTier(CreatorProfile{}));
        // The perk lives in a tier that is not deleted.
        const int holder = deleted == 3 ? 0 : 3;
        auto perk = std::make_shared<UnlockableContent>();
        perk->selectedUnlockableGatingTierIndices = gating;
        d.tiers[holder]->unlockableContent.append(perk);
        QVERIFY(deleteTier(d, deleted));
        QCOMPARE(d.tiers.size(), 3);
        QCOMPARE(perk->selectedUnlockableGatingTierIndices, expected);
        QVERIFY(!deleteTier(d, 3));
        QVERIFY(!deleteTier(d, -1));
    }

private:
    // A minimal tier around the given royalties (and sale terms, perk, fee).
    static QByteArray tierWith(const QByteArray &royalties, QByteArray sale = {}, QByteArray perk = {},
                               QByteArray fee = {})
    {
        if (sale.isEmpty())
            sale = Bytes().record(4, 5).field(0).text("AUCTION").field(1).null().field(2).boolean(false).field(3).null().field(4).null().b;
        if (fee.isEmpty())
            fee = Bytes().real(0).b;
        Bytes b;
        b.record(3, 16).field(0).text("").field(1).text("").field(2).text("").field(3).null().field(4).text("")
            .field(5).text("").field(6).text("").field(7).boolean(false).field(8).boolean(false).field(9);
        b.b += sale;
        b.field(10);
        b.b += royalties;
        b.field(11).list(0).field(12).list(0).field(13).list(perk.isEmpty() ? 0 : 1);
        b.b += perk;
        b.field(14).list(0).field(15);
        b.b += fee;
        return b.b;
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDropDraft)
#include "tst_drop_draft.moc"
