// What demo/README.md tells a user about the demo holds for its data and
// routes: every fixed code is in its table, the history it counts is the
// data's, and a drop made on the demo keeps the moments its artist entered.
#include "support/test_registry.h"
#include "components/shared/player/wallet_side_sheet_model.h"
#include "demo/demo_data.h"

#include "support/drop_routes.h"
#include "support/fake_platform.h"
#include "support/minting_routes.h"
#include "support/settings_routes.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An unset variable or a file that can't be opened gives an empty string, not an error.
// initTestCase checks for that once, so the tests can search the text without checking it again.
QString readme()
{
    QFile file(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/demo/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README's table of codes: each code with the uses its row names.
QHash<QString, QString> readmeCodes()
{
    // The rows are keyed by code, so if a code stood in two rows the later one would replace the
    // earlier.
    QHash<QString, QString> rows;
    // MultilineOption lets ^ and $ match at each line; without it they would match only at the
    // ends of the whole file. The code must be exactly six digits, which leaves out the table's
    // heading and its dashes. A row "| 123456 | a phone |" gives the code 123456 and the use "a
    // phone".
    static const QRegularExpression row(QStringLiteral("^\\| (\\d{6}) \\| (.*) \\|$"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(readme()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rows.insert(m.captured(1), m.captured(2));
    }
    return rows;
}

} // namespace

// Qt Test runs initTestCase first, and if it fails the other tests are not run, so they can rely
// on loaded data and a README with text in it.
class TestDemoClaims : public QObject
{
    Q_OBJECT

    DemoData m_data;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/demo/data"), &error),
                 qPrintable(error));
        QVERIFY(!readme().isEmpty());
    }

    // Every code the demo takes as "sent": its data's and the settings
    // routes' (the switch of the transfer two-factor, a password change, a
    // phone), each in the table, and nothing listed that it does not take.
    void everyFixedCodeIsListed()
    {
        // A set, because the same code may serve several keys or files and still needs just one
        // row.
        QSet<QString> fixed;
        for (const QString &file : {QStringLiteral("onboarding"), QStringLiteral("wallet_codes")}) {
            const QJsonObject codes = m_data.object(file);
            // The key's ending picks the codes out, so a new code in these files is covered
            // without a change here as long as its key ends in "_code". A value that is not a
            // string becomes an empty one, which no row can match, and the comparison below fails.
            for (auto it = codes.begin(); it != codes.end(); ++it)
                if (it.key().endsWith(QLatin1String("_code")))
                    fixed.insert(it.value().toString());
        }
        // These two come from constants of the settings routes, not from the data files, so they
        // are added by hand.
        fixed << SettingsRoutes::kMailedCode << SettingsRoutes::kPhoneCode;
        const QHash<QString, QString> listed = readmeCodes();
        // Comparing sets works both ways: a code without a row fails, and so does a row whose code
        // is not taken.
        QCOMPARE(QSet<QString>(listed.keyBegin(), listed.keyEnd()), fixed);
        // The set comparison ignores what a row says, so the wording of these two rows is checked
        // separately.
        QVERIFY2(listed.value(SettingsRoutes::kMailedCode).contains(QLatin1String("transfer two-factor")),
                 qPrintable(listed.value(SettingsRoutes::kMailedCode)));
        QVERIFY2(listed.value(SettingsRoutes::kPhoneCode).contains(QLatin1String("phone")),
                 qPrintable(listed.value(SettingsRoutes::kPhoneCode)));
    }

    // "nova@ondrix.test has N transactions, M pages of the player's wallet side sheet".
    void theHistoryCountIsTheData()
    {
        // The README wraps its lines, so \s+ lets a line break stand before "player's"; the other
        // gaps must be single spaces. The numbers are plain digits, so one written with a
        // thousands separator would not match.
        static const QRegularExpression claim(
            QStringLiteral("nova@ondrix.test has (\\d+) transactions, (\\d+) pages of the\\s+player's wallet side sheet"));
        const QRegularExpressionMatch m = claim.match(readme());
        QVERIFY2(m.hasMatch(), "the README counts nova's history");
        // A missing wallet or key falls through to an empty array and counts as 0 rows, which then
        // fails against the README's number.
        const qsizetype rows = m_data.object("wallets").value("nova-lumen").toObject().value("transactions").toArray().size();
        QCOMPARE(m.captured(1).toLongLong(), qlonglong(rows));
        const qsizetype pageSize = WalletSideSheetModel::kPageSize;
        // Rounds up, so a last page that is only partly filled counts. With a page size of 20, 45
        // rows give (45 + 19) / 20 = 3 pages and 40 rows give 59 / 20 = 2.
        QCOMPARE(m.captured(2).toLongLong(), qlonglong((rows + pageSize - 1) / pageSize));
    }

    // A drop made an hour after the platform started opens and closes at the
    // moments the artist entered, as its details and its being live say.
    void aNewDropKeepsItsTimes_data()
    {
        // Both columns are minutes from the moment the row runs, negative for the past.
        QTest::addColumn<int>("startsInMinutes");
        QTest::addColumn<int>("endsInMinutes");
        QTest::addColumn<bool>("live");
        QTest::newRow("starts in an hour") << 60 << 600 << false;
        QTest::newRow("started ten minutes ago") << -10 << 600 << true;
        // This start lies ten hours back, nine hours before the platform's epoch, so a time
        // earlier than the epoch is covered too.
        QTest::newRow("ended five minutes ago") << -600 << -5 << false;
    }
    void aNewDropKeepsItsTimes()
    {
        QFETCH(int, startsInMinutes);
        QFETCH(int, endsInMinutes);
        QFETCH(bool, live);
        FakePlatform platform;
        QVERIFY(platform.start());
        // The callbacks are copied into the catalogue, so they share one object through the
        // pointer: what creating the drop writes is what the details read. Each row starts with a
        // new, empty state.
        auto state = std::make_shared<QJsonObject>();
        DropCatalogue catalogue;
        catalogue.read = [state] { return *state; };
        catalogue.write = [state](const QJsonObject &value) { *state = value; };
        catalogue.readWallets = [] { return QJsonObject(); };
        catalogue.writeWallets = [](const QJsonObject &) {};
        const QJsonObject nova{{"keyword", "nova-lumen"}, {"name", "Nova Lumen"}, {"account_type", "artist"}};
        // Whatever the request carries, the viewer is the artist, so no tokens have to be issued
        // here.
        catalogue.viewer = [nova](const RecordedRequest &) { return std::optional<QJsonObject>(nova); };
        catalogue.userByKeyword = [nova](const QString &) { return std::optional<QJsonObject>(nova); };
        // The epoch must differ from now for the test to mean anything. If offsets were counted
        // from now but resolved from the epoch, the drop would come out an hour early; with equal
        // moments that mistake would not show.
        catalogue.epoch = QDateTime::currentDateTimeUtc().addSecs(-3600);
        MintingRoutes::installAll(platform, catalogue, [](const QString &) { return QJsonArray(); });
        DropRoutes::installAll(platform, catalogue);

        // Whole seconds, as the details give them.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        const QDateTime from = now.addSecs(startsInMinutes * 60);
        const QDateTime to = now.addSecs(endsInMinutes * 60);
        const QJsonObject visual{{"url", "/media/uploads/a.png"}, {"is_default", true}};
        // The tier fields follow the formset convention: TOTAL_FORMS gives the number of tiers and
        // each tier's fields carry its index. A second tier would need form-1- fields and a total
        // of 2.
        const QList<QPair<QByteArray, QByteArray>> fields{
            {"drop_name", "Night Set"},
            {"drop_description", "One night, one set."},
            {"drop_available_from", from.toString(Qt::ISODateWithMs).toUtf8()},
            {"drop_available_to", to.toString(Qt::ISODateWithMs).toUtf8()},
            {"drop_is_private", "false"},
            {"drop_password", ""},
            {"form-MIN_NUM_FORMS", "0"},
            {"form-MAX_NUM_FORMS", "1000"},
            {"form-INITIAL_FORMS", "0"},
            {"form-TOTAL_FORMS", "1"},
            {"form-0-nft_type", "FIXED_PRICE"},
            {"form-0-nft_name", "Night Set"},
            {"form-0-nft_tier_name", "Gold"},
            {"form-0-nft_symbol", "NSG"},
            {"form-0-nft_max_supply", "10"},
            {"form-0-nft_price", "5"},
            {"form-0-nft_usd_based", "false"},
            {"form-0-nft_price_usd", "0"},
            {"form-0-nft_tier_color", "#FFD700"},
            {"form-0-nft_description", "Gold tier"},
            {"form-0-nft_memo", ""},
            {"form-0-nft_us_restrict", "false"},
            {"form-0-nft_has_event", "false"},
            {"form-0-nft_streaming_royalty_percentage", "0"},
            {"form-0-nft_sales_royalty_percentage", "0"},
            {"form-0-nft_custom_splits", "[]"},
            {"form-0-nft_songs", "[]"},
            {"form-0-nft_visuals", QJsonDocument(QJsonArray{visual}).toJson(QJsonDocument::Compact)}};
        QNetworkAccessManager nam;
        // Sends the form and waits for the answer, so the calls below can use its result at once.
        // An answer that is not a JSON object comes back as an empty object.
        const auto post = [&](const QString &path, const QList<QPair<QByteArray, QByteArray>> &form) {
            auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            // As the client's API service sends a form: with the app's flag.
            QList<QPair<QByteArray, QByteArray>> whole = form;
            whole.append({QByteArray("is_mobile_app"), QByteArray("true")});
            for (const auto &field : whole) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + field.first + '"');
                part.setBody(field.second);
                multi->append(part);
            }
            QNetworkRequest request(QUrl(platform.origin() + path));
            request.setRawHeader("Authorization", "None");
            QNetworkReply *reply = nam.post(request, multi);
            // The network manager does not take over the multipart, which must live as long as the
            // request is being sent. As the reply's child it is deleted with it.
            multi->setParent(reply);
            // A reply that has already finished will not emit the signal again, and waiting for it
            // would use up the full ten seconds.
            if (!reply->isFinished())
                QSignalSpy(reply, &QNetworkReply::finished).wait(10000);
            const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
            reply->deleteLater();
            return body;
        };
        const QJsonObject made = post(MintingRoutes::kCreateDrop, fields);
        // If the drop is refused, the whole answer is printed, so the reason is in the test's
        // output.
        QVERIFY2(made.value("drop_slug").isString(), QJsonDocument(made).toJson().constData());
        const QJsonObject details = post(DropRoutes::kDropDetails,
                                         {{"drop_slug", made.value("drop_slug").toString().toUtf8()},
                                          {"drop_creator_profile_keyword", "nova-lumen"}});
        // The expected text is made with the routes' own formatter, so this compares the moments
        // and does not pin down the format.
        QCOMPARE(details.value("available_from").toString(), DropRoutes::dropTime(from));
        QCOMPARE(details.value("available_to").toString(), DropRoutes::dropTime(to));
        QCOMPARE(details.value("is_live").toBool(), live);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDemoClaims)
#include "tst_demo_claims.moc"
