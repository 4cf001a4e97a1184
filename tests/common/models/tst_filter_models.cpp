// The discover filter set and the library page data: their text forms are how
// screens tell a new model from the one on screen, so every field counts and
// the same values always give the same text.

#include "support/test_registry.h"
#include "common/models/discover_filters_model.h"
#include "common/models/library_page_data_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <QtTest>

#include <functional>

using Change = std::function<void(DiscoverFiltersModel &)>;
// Puts the function type into Qt's meta-type system, so that a test table can hold it in a column
// and QFETCH can take it out again. The macro specialises a Qt template and so has to stay at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Change)

namespace {
// Text that does not parse, or whose top level is not an object, gives an empty object here. A
// slip in a fixture therefore shows up as a differing model text, not as a parse error.
QJsonObject map(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// QtTest finds the tests through the private slots that moc records. Every test builds its own
// models, so the slots share no state and can run alone or in another order.
class TestFilterModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsText();
    void everyFieldText();
    // QtTest runs a slot with the _data suffix first, to fill the table, and then calls the slot
    // of the same name once for each row. Renaming one of the pair means renaming the other.
    void oneFieldChangesTheText_data();
    void oneFieldChangesTheText();
    void sameValuesSameText();
    void copiesAreIndependent();
    void searchChangesTheHeldModel();
    void libraryText_data();
    void libraryText();
    void libraryEquality();
    void travelInVariants();
};

// Pins the starting values and the exact layout. The two flags that start true are enforceHasMusic
// and requestInitiatedFromSelectingTab. The one separator is the comma after StandardFilter; from
// there on a value runs straight into the next label.
void TestFilterModels::defaultsText()
{
    QCOMPARE(DiscoverFiltersModel{}.toString(),
             QStringLiteral("StandardFilter: null,locationFilter: nullgenreFilter: nullinstrumentFilter: null"
                            "subNoun: nullenforceHasMusic: truerequestInitiatedFromSelectingTab: true"
                            "hasAppLinkingSongOrAlbumFilters: falseappLinkingEntityKeywordToLoad: null"
                            "appLinkingEntityTypeForLoadedKeyword: nullappLinkingEntityOwnerProfileKeyword: null"
                            "hasStandardAppLinkingDiscoverFilters: falseselectedAppLinkingDiscoverTab: null"
                            "appLinkingDiscoverSearchTerm: null"));
}

void TestFilterModels::everyFieldText()
{
    // The four flags are set to the opposite of their defaults and the other fields all get a
    // value, so a field missing from the text cannot pass. The first map is written label first
    // but prints key first, because QJsonObject keeps its keys sorted. The initialisers have to
    // follow the order of the fields in the struct.
    const DiscoverFiltersModel m{
        .standardFilter = map(R"({"label":"Rising","key":"rising"})"),
        .locationFilter = QStringLiteral("Berlin"),
        .genreFilter = QStringLiteral("Rock"),
        .instrumentFilter = QStringLiteral("Piano"),
        .subNoun = QStringLiteral("singles"),
        .enforceHasMusic = false,
        .requestInitiatedFromSelectingTab = false,
        .hasAppLinkingSongOrAlbumFilters = true,
        .appLinkingEntityKeywordToLoad = QStringLiteral("night-drive"),
        .appLinkingEntityTypeForLoadedKeyword = QStringLiteral("album"),
        .appLinkingEntityOwnerProfileKeyword = QStringLiteral("jane"),
        .hasStandardAppLinkingDiscoverFilters = true,
        .selectedAppLinkingDiscoverTab = map(R"({"tab":"music","index":1})"),
        .appLinkingDiscoverSearchTerm = QStringLiteral("late night"),
    };
    QCOMPARE(m.toString(),
             QStringLiteral("StandardFilter: {key: rising, label: Rising},locationFilter: BerlingenreFilter: Rock"
                            "instrumentFilter: PianosubNoun: singlesenforceHasMusic: false"
                            "requestInitiatedFromSelectingTab: falsehasAppLinkingSongOrAlbumFilters: true"
                            "appLinkingEntityKeywordToLoad: night-driveappLinkingEntityTypeForLoadedKeyword: album"
                            "appLinkingEntityOwnerProfileKeyword: janehasStandardAppLinkingDiscoverFilters: true"
                            "selectedAppLinkingDiscoverTab: {index: 1, tab: music}"
                            "appLinkingDiscoverSearchTerm: late night"));
}

// A row holds one edit to a default model and the piece of text it has to produce. Most pieces
// reach into the next label, as in "genreFilter: JazzinstrumentFilter", which shows where the
// value ends and that nothing stands between the two.
void TestFilterModels::oneFieldChangesTheText_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("shows");
    // The Change wrapper is needed because a column takes only values of its declared type, and a
    // bare lambda has a type of its own. The plain literal works for the QString column since
    // QtTest stores C strings as QString.
    QTest::newRow("standardFilter") << Change([](auto &m) { m.standardFilter = map(R"({"key":"new"})"); })
                                    << "StandardFilter: {key: new},";
    // Starts with the comma to pin the single separator between the first two fields.
    QTest::newRow("locationFilter") << Change([](auto &m) { m.locationFilter = QStringLiteral("Oslo"); })
                                    << ",locationFilter: OslogenreFilter";
    QTest::newRow("genreFilter") << Change([](auto &m) { m.genreFilter = QStringLiteral("Jazz"); })
                                 << "genreFilter: JazzinstrumentFilter";
    // An empty text is not an absent one.
    QTest::newRow("empty genre") << Change([](auto &m) { m.genreFilter = QString(); })
                                 << "genreFilter: instrumentFilter";
    QTest::newRow("instrumentFilter") << Change([](auto &m) { m.instrumentFilter = QStringLiteral("Bass"); })
                                      << "instrumentFilter: BasssubNoun";
    QTest::newRow("subNoun") << Change([](auto &m) { m.subNoun = QStringLiteral("eps"); })
                             << "subNoun: epsenforceHasMusic";
    QTest::newRow("enforceHasMusic") << Change([](auto &m) { m.enforceHasMusic = false; })
                                     << "enforceHasMusic: falserequest";
    QTest::newRow("requestInitiatedFromSelectingTab")
        << Change([](auto &m) { m.requestInitiatedFromSelectingTab = false; })
        << "requestInitiatedFromSelectingTab: falsehas";
    QTest::newRow("hasAppLinkingSongOrAlbumFilters")
        << Change([](auto &m) { m.hasAppLinkingSongOrAlbumFilters = true; })
        << "hasAppLinkingSongOrAlbumFilters: trueapp";
    QTest::newRow("appLinkingEntityKeywordToLoad")
        << Change([](auto &m) { m.appLinkingEntityKeywordToLoad = QStringLiteral("k"); })
        << "appLinkingEntityKeywordToLoad: kapp";
    QTest::newRow("appLinkingEntityTypeForLoadedKeyword")
        << Change([](auto &m) { m.appLinkingEntityTypeForLoadedKeyword = QStringLiteral("song"); })
        << "appLinkingEntityTypeForLoadedKeyword: songapp";
    QTest::newRow("appLinkingEntityOwnerProfileKeyword")
        << Change([](auto &m) { m.appLinkingEntityOwnerProfileKeyword = QStringLiteral("o"); })
        << "appLinkingEntityOwnerProfileKeyword: ohas";
    QTest::newRow("hasStandardAppLinkingDiscoverFilters")
        << Change([](auto &m) { m.hasStandardAppLinkingDiscoverFilters = true; })
        << "hasStandardAppLinkingDiscoverFilters: trueselected";
    QTest::newRow("selectedAppLinkingDiscoverTab")
        << Change([](auto &m) { m.selectedAppLinkingDiscoverTab = map(R"({"tab":"artists"})"); })
        << "selectedAppLinkingDiscoverTab: {tab: artists}app";
    // This is the last field, so no label follows and the piece cannot show where the text ends;
    // everyFieldText compares that end exactly.
    QTest::newRow("appLinkingDiscoverSearchTerm")
        << Change([](auto &m) { m.appLinkingDiscoverSearchTerm = QStringLiteral("q"); })
        << "appLinkingDiscoverSearchTerm: q";
}

// The expected piece alone could pass if the default text already held it, so the text is also
// compared with an untouched model's, and then operator== has to see the change too. QVERIFY2
// prints the whole text when the piece is not found.
void TestFilterModels::oneFieldChangesTheText()
{
    QFETCH(Change, change);
    QFETCH(QString, shows);
    const DiscoverFiltersModel before;
    DiscoverFiltersModel after;
    change(after);
    QVERIFY2(after.toString().contains(shows), qPrintable(after.toString()));
    QVERIFY(after.toString() != before.toString());
    QVERIFY(!(after == before));
}

void TestFilterModels::sameValuesSameText()
{
    // Keys given in another order are the same map.
    const DiscoverFiltersModel a{.standardFilter = map(R"({"key":"rising","label":"Rising"})"),
                                 .genreFilter = QStringLiteral("Rock")};
    // Both maps sort to the same keys and read {key: rising, label: Rising}, so the order a reply
    // was written in cannot make two models differ.
    const DiscoverFiltersModel b{.standardFilter = map(R"({"label":"Rising","key":"rising"})"),
                                 .genreFilter = QStringLiteral("Rock")};
    QCOMPARE(a.toString(), b.toString());
    QVERIFY(a == b);
    // Null and absent both read "null".
    QVERIFY((DiscoverFiltersModel{.locationFilter = QJsonValue::Null}) == DiscoverFiltersModel{});
}

void TestFilterModels::copiesAreIndependent()
{
    DiscoverFiltersModel original{.genreFilter = QStringLiteral("Rock")};
    DiscoverFiltersModel copy = original;
    QVERIFY(copy == original);
    copy.genreFilter = QStringLiteral("Jazz");
    // The field is an optional, and reading it with * is allowed only because the original was
    // built with a genre. A copy that shared its storage would show Jazz here.
    QCOMPARE(*original.genreFilter, QStringLiteral("Rock"));
    QVERIFY(!(copy == original));
}

// A model edited in place cannot be compared with itself, so a change is detected against the text
// taken before the edit. The flag alone would already alter the text; the check of its start
// proves that the new filter got in as well.
void TestFilterModels::searchChangesTheHeldModel()
{
    DiscoverFiltersModel held{.standardFilter = map(R"({"key":"rising"})")};
    // Has to be taken before the two assignments: it is a string of its own and keeps the old
    // state.
    const QString before = held.toString();
    held.requestInitiatedFromSelectingTab = false;
    held.standardFilter = map(R"({"key":"search"})");
    QVERIFY(held.toString() != before);
    QVERIFY(held.toString().startsWith(QStringLiteral("StandardFilter: {key: search},")));
}

// With three fields the whole text is compared, not a piece of it. The comma again stands only
// after the first field, and a section that is not set reads null.
void TestFilterModels::libraryText_data()
{
    QTest::addColumn<LibraryPageDataModel>("model");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own without section")
        << LibraryPageDataModel{.libraryProfileKeyword = QStringLiteral("jane"), .libraryIsOwn = true}
        << "libraryProfileKeyword: jane,libraryIsOwn: trueselectedLibrarySection: null";
    QTest::newRow("other with section")
        << LibraryPageDataModel{.libraryProfileKeyword = QStringLiteral("sam"), .libraryIsOwn = false,
                                .selectedLibrarySection = QStringLiteral("Playlists")}
        << "libraryProfileKeyword: sam,libraryIsOwn: falseselectedLibrarySection: Playlists";
}

void TestFilterModels::libraryText()
{
    QFETCH(LibraryPageDataModel, model);
    QFETCH(QString, expected);
    QCOMPARE(model.toString(), expected);
}

void TestFilterModels::libraryEquality()
{
    const LibraryPageDataModel own{.libraryProfileKeyword = QStringLiteral("jane"), .libraryIsOwn = true};
    LibraryPageDataModel same = own;
    QVERIFY(same == own);
    // The copy equalled its source one line earlier, so the section alone makes the difference.
    // The last check shows that the source still has none.
    same.selectedLibrarySection = QStringLiteral("Albums");
    QVERIFY(!(same == own));
    QVERIFY(!(own == LibraryPageDataModel{.libraryProfileKeyword = QStringLiteral("jane"), .libraryIsOwn = false}));
    QVERIFY(own.toString().endsWith(QStringLiteral("selectedLibrarySection: null")));
}

// A QVariant that lost its value would hand back a default model, so the fields used here are set
// away from their defaults; otherwise the comparison could pass on an empty result.
void TestFilterModels::travelInVariants()
{
    const DiscoverFiltersModel filters{.subNoun = QStringLiteral("eps"), .enforceHasMusic = false};
    const QVariant v = QVariant::fromValue(filters);
    QVERIFY(v.value<DiscoverFiltersModel>() == filters);
    const LibraryPageDataModel page{.libraryProfileKeyword = QStringLiteral("k"), .libraryIsOwn = true};
    QVERIFY(QVariant::fromValue(page).value<LibraryPageDataModel>() == page);
}

// The Q_OBJECT class is defined in a source file, so the output of moc is included after it;
// without that the meta-object code would be missing at link time.
ONDRIX_TEST_GUILESS_MAIN(TestFilterModels)
#include "tst_filter_models.moc"
