// The fields of the one profile update request, per sheet and account type:
// the checks in their order, trimmed texts, and no field of a section the
// account type does not have.
#include "common/actions/profile/profile_update.h"
#include "support/test_registry.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// Keeps the order in which entries() yields the fields, neither sorting nor merging. A comparison
// with an expected list therefore also catches a field in the wrong place, sent twice or added.
QStringList namesOf(const ApiMap &form)
{
    QStringList names;
    for (const ApiMap::Entry &entry : form.entries())
        names.append(entry.first);
    return names;
}

// Values are compared as the text that goes over the wire, which is why a flag is expected as "t"
// or "f" and not as a bool.
QString textOf(const ApiMap &form, const QString &key) { return form.value(key).toWireText(); }

// Label first, form field second: the ticked lists hold labels such as "Producer", the form holds
// "is_producer". The flags are expected in the order of these rows.
const QList<ProfileUpdate::Specialization> kRows{{"Singer", "is_singer"}, {"Producer", "is_producer"}};

} // namespace

// The builders are called directly, without a platform or session. detailsForm and aboutForm give
// either a form or the message for the user; the other builders give just a form. Qt runs a test
// once for each row of the _data slot of the same name.
class TestProfileUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detailsForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<bool>("hasSpecializations");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("fields");
        const QStringList base{"name", "account_type", "city"};
        // An empty error column marks a row that must give a form. Ticking only "Producer" must
        // send is_singer as "f" and is_producer as "t", so an unticked row is sent too.
        QTest::newRow("artist with specializations")
            << " Nova " << "artist" << true << " Lisbon " << QStringList{"Producer"} << ""
            << (base + QStringList{"is_singer", "is_producer"});
        // The flags go whatever the type: the ticks are kept for the profile.
        QTest::newRow("type without specializations") << "Sam" << "listener" << false << "Porto" << QStringList{"Singer"} << ""
                                                      << (base + QStringList{"is_singer", "is_producer"});
        // Account type, city and ticks are missing as well, so this message can only come first if
        // the name is checked before them.
        QTest::newRow("blank name first") << "  " << "" << true << "" << QStringList{} << "Please enter your name" << QStringList{};
        QTest::newRow("no account type") << "Sam" << "" << false << "Porto" << QStringList{} << "Please select your account type"
                                         << QStringList{};
        // The city is a single blank, so it has to be trimmed before it is tested for being empty.
        QTest::newRow("no location") << "Sam" << "listener" << false << " " << QStringList{} << "Please enter your location"
                                     << QStringList{};
        QTest::newRow("nothing ticked") << "Nova" << "artist" << true << "Lisbon" << QStringList{}
                                        << "Please select your specializations" << QStringList{};
    }
    void detailsForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, accountType);
        QFETCH(bool, hasSpecializations);
        QFETCH(QString, city);
        QFETCH(QStringList, ticked);
        QFETCH(QString, error);
        // The braces fill the request by position. Name and account type are both strings, so
        // swapping them would still compile.
        const auto result = ProfileUpdate::detailsForm({name, accountType, hasSpecializations, city, kRows, ticked});
        if (!error.isEmpty()) {
            // The alternative is checked before std::get, which throws when the variant holds the
            // other one.
            QVERIFY(std::holds_alternative<QString>(result));
            QCOMPARE(std::get<QString>(result), error);
            return;
        }
        QVERIFY(std::holds_alternative<ApiMap>(result));
        const ApiMap form = std::get<ApiMap>(result);
        // QTEST looks up the "fields" column itself, so it is not fetched above. Error rows have
        // returned by now and their empty list is never compared.
        QTEST(namesOf(form), "fields");
        QCOMPARE(textOf(form, "name"), name.trimmed());
        QCOMPARE(textOf(form, "city"), city.trimmed());
        // The fixed values fit the one successful row with specializations, which ticks
        // "Producer". A new row with other ticks needs its own expected values.
        if (hasSpecializations) {
            QCOMPARE(textOf(form, "is_singer"), "f");
            QCOMPARE(textOf(form, "is_producer"), "t");
        }
    }

    // The sheet column picks the builder. The place of account_type matters: it leads in the about
    // and links forms and comes last in the genres and instruments forms.
    void otherSheets_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("about of a listener") << "about" << "listener" << QStringList{"account_type", "goals"};
        QTest::newRow("genres of an artist") << "genres" << "artist" << QStringList{"genre", "account_type"};
        QTest::newRow("genres of a listener") << "genres" << "listener" << QStringList{"genre", "account_type"};
        QTest::newRow("instruments of an artist") << "instruments" << "artist" << QStringList{"instruments", "account_type"};
        QTest::newRow("instruments of a listener") << "instruments" << "listener" << QStringList{"instruments", "account_type"};
        QTest::newRow("links of a listener") << "links" << "listener" << QStringList{"account_type", "social_media_links"};
    }
    void otherSheets()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, accountType);
        QFETCH(QStringList, fields);
        std::optional<ApiMap> form;
        if (sheet == "about") {
            const auto result = ProfileUpdate::aboutForm(accountType, "goals", "Goals", "  Tour  ");
            QVERIFY(std::holds_alternative<ApiMap>(result));
            form = std::get<ApiMap>(result);
            QCOMPARE(textOf(*form, "goals"), "Tour");
        } else if (sheet == "genres") {
            // Taken as chosen: a name read back with its blanks or twice stays so.
            form = ProfileUpdate::genresForm(accountType, {" Indie ", "Pop", "Indie"});
            // Names are joined with a comma and a blank. The extra blank before the first comma
            // belongs to " Indie " itself.
            QCOMPARE(textOf(*form, "genre"), " Indie , Pop, Indie");
        } else if (sheet == "instruments") {
            form = ProfileUpdate::instrumentsForm(accountType, {"Bell"});
        } else {
            // Written in the order given, not sorted by name.
            form = ProfileUpdate::socialLinksForm(
                accountType, {{"YouTube", "https://a.example"}, {"Instagram", ""}, {"X (formerly Twitter)", "@a\"b"}});
            // A QJsonObject would sort its keys and put Instagram first, so this text pins the
            // given order. The empty link stays as "", and the quote in the handle goes out as \".
            QCOMPARE(textOf(*form, "social_media_links"),
                     "{\"YouTube\":\"https://a.example\",\"Instagram\":\"\",\"X (formerly Twitter)\":\"@a\\\"b\"}");
        }
        // A form that was never filled is compared as an empty list, so the test fails with a
        // readable difference instead of reading an empty optional.
        QCOMPARE(form ? namesOf(*form) : QStringList{}, fields);
        if (form)
            QCOMPARE(textOf(*form, "account_type"), accountType);
    }

    void aboutChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // The message is built with the label "Goals", not with the key "goals".
        QTest::newRow("blank") << "goals" << "   " << "Please enter your Goals";
        // The text is not blank, so the refusal comes from the key: account_type is a field of the
        // form but not an entry of the about sheet.
        QTest::newRow("not an about entry") << "account_type" << "x" << "This entry cannot be edited here";
    }
    void aboutChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const auto result = ProfileUpdate::aboutForm("artist", key, "Goals", text);
        QVERIFY(std::holds_alternative<QString>(result));
        QTEST(std::get<QString>(result), "error");
    }
};

ONDRIX_TEST_MAIN(TestProfileUpdate)
#include "tst_profile_update.moc"
