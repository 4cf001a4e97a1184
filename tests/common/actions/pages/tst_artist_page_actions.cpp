// Artist pages against the local platform: switching the acting profile and
// back (the user's profile read again each time), the member rules the rows
// follow and the platform keeps, the split checks, and the create request's
// fields for each kind of account type.
#include "support/test_registry.h"

#include "common/actions/pages/artist_page_actions.h"
#include "common/actions/pages/artist_page_requests.h"
#include "common/models/artist_page_values.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"

#include "support/api_test_support.h"
#include "support/artist_page_routes.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

namespace {

// Nova (101, person 1) admins Cedar Choir (page 6003, group 301) with Harbor
// (102, person 2) as a member and Sam (103) invited; a second admin, Ivy
// (104, person 4), shares the page.
std::shared_ptr<ArtistPageState> seeded(const QString &viewer)
{
    // Memberships are listed as group, profile, admin, pending, split. Nova and Harbor hold the
    // whole split (60 + 40), and Sam and Ivy hold 0. There are two admins, so one can leave or
    // lose the role while the page still has another; a test about a sole admin has to remove
    // Ivy's row first.
    auto s = std::make_shared<ArtistPageState>();
    s->people.insert("101", {"101", "1", "Nova Lumen", "nova-lumen", ""});
    s->people.insert("102", {"102", "2", "Harbor Lights", "the-harbor-lights", ""});
    s->people.insert("103", {"103", "3", "Sam Rivers", "sam-rivers", ""});
    s->people.insert("104", {"104", "4", "Ivy Marsh", "ivy-marsh", ""});
    s->pages.append({"6003", "301", "Cedar Choir", "cedar-choir", "", "band", {}});
    s->memberships.append({"301", "101", true, false, "60"});
    s->memberships.append({"301", "102", false, false, "40"});
    s->memberships.append({"301", "103", false, true, "0"});
    s->memberships.append({"301", "104", true, false, "0"});
    // The request is ignored, so each call is answered as this one viewer whatever token it
    // carries. The lambda keeps its own copy of the name because it outlives this function.
    s->viewer = [viewer](const RecordedRequest &) { return std::optional<QString>(viewer); };
    return s;
}

// Built through fromJson with numeric ids, so the pages under test come from the same parser as a
// platform reply. The view object describes the viewer rather than the page: whether they are an
// admin, and their own profile id.
ArtistPage cedarChoir(const QString &viewer, bool viewerAdmin)
{
    return ArtistPage::fromJson(QJsonObject{{"id", 6003}, {"group_id", 301}, {"name", "Cedar Choir"},
                                            {"account_type", "band"},
                                            {"view", QJsonObject{{"is_page_admin", viewerAdmin}, {"profile_id", viewer.toInt()}}}});
}

// A row as the given viewer sees it: id and admin describe the row, the view object describes the
// viewer. The person id defaults to Harbor's 2 whatever profile id is passed, so a call that
// addresses someone else by person id must pass it, as the split of Nova's row does with 1.
PageMember member(const QString &id, bool admin, const QString &viewer, bool viewerAdmin, const QString &personId = "2")
{
    return PageMember::fromJson(QJsonObject{{"id", id.toInt()}, {"person_id", personId.toInt()}, {"name", "Someone"},
                                            {"percentage_split", 40}, {"is_page_admin", admin},
                                            {"view", QJsonObject{{"is_page_admin", viewerAdmin}, {"id", viewer.toInt()}}}});
}

// The title and value are the same for each type; only the sections vary. The four free-text
// sections are switched together by texts.
AccountType type(bool specializations, bool genres, bool instruments, bool texts)
{
    AccountType t;
    t.title = QStringLiteral("Band");
    t.value = QStringLiteral("band");
    t.specializations = specializations;
    t.genres = genres;
    t.instruments = instruments;
    t.bio = t.goals = t.experience = t.influences = texts;
    return t;
}

} // namespace

// QTest::addColumn and QFETCH carry their values through QMetaType, and these types are used as
// table columns below. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PageMember)
Q_DECLARE_METATYPE(MemberControls)
Q_DECLARE_METATYPE(AccountType)

class TestArtistPageActions : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Shared with the routes, so a test can look at or alter what the platform holds. It is
    // replaced by each install, and pointers taken from membership() before that must not be kept.
    std::shared_ptr<ArtistPageState> m_state;
    QObject m_holder;

    // The platform's user read, of the profile the viewer acts as.
    void serveUser()
    {
        // The acting profile is worked out when the request arrives, not when the route is set, so
        // a read after a switch answers for the new profile. With 6003 a page is found and its
        // name and keyword go out; with 101 there is none and Nova's are used. Any profile that is
        // not a page reads as Nova, Sam and Harbor included.
        m_platform.on("GET", QStringLiteral("/api/v1/accounts/user"), [this](const RecordedRequest &) {
            const QString acting = m_state->actingProfile("101");
            const ArtistPageState::Page *page = m_state->pageByProfile(acting);
            const QJsonObject view{{"id", acting.toInt()},
                                   {"name", page ? page->name : QStringLiteral("Nova Lumen")},
                                   {"keyword", page ? page->keyword : QStringLiteral("nova-lumen")}};
            return ScriptedReply::json(QJsonObject{{"success", true}, {"view", view}, {"accounts", QJsonArray{}}});
        });
    }

    // Puts the session and the platform back to a known start. The state must be seeded before the
    // routes are installed, since they are handed the shared pointer. Calling it again within a
    // test throws away every change made so far and changes who the viewer is.
    void install(const QString &viewer)
    {
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));
        m_state = seeded(viewer);
        ArtistPageRoutes::install(m_platform, m_state);
        serveUser();
    }

    // Counts recorded requests by the start of their path, so leaving off the trailing ids counts
    // the calls for any group or person. The exact counts the tests expect rely on install
    // starting them from a log without earlier calls.
    int requests(const QString &pathPrefix)
    {
        int n = 0;
        for (const RecordedRequest &r : m_platform.requests())
            n += r.path.startsWith(pathPrefix) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // Qt Test runs this once before the other test functions and runs none of them if it fails, so
    // each may assume the platform is up.
    void initTestCase() { QVERIFY(startPlatform(m_platform)); }

    void switchingToAPageAndBack()
    {
        install("101");
        const ArtistPage page = cedarChoir("101", true);
        // waitFor spins an event loop until the coroutine ends, which lets these tests read as
        // plain sequential code. The result holds the keyword of the profile switched to, and is
        // empty when the switch did not happen.
        const std::optional<QString> keyword = QCoro::waitFor(ArtistPageActions::switchTo(&m_holder, page));
        QCOMPARE(keyword, std::optional<QString>(QStringLiteral("cedar-choir")));
        // The acting profile everywhere is the page's now.
        QCOMPARE(UserSession::instance().profile().name, QStringLiteral("Cedar Choir"));
        // The switch is addressed by the page's profile id, 6003, not by its group id, 301, which
        // the membership calls use.
        QCOMPARE(m_platform.lastRequest(QStringLiteral("/api/v1/profile/switch-profile")).queryValue("profileid"),
                 QStringLiteral("6003"));
        // The dashboard marks the page acted as, and no longer offers switching to it.
        const ApiReply pages = QCoro::waitFor(ArtistPageRequests::userPages());
        QVERIFY(pages.success());
        // Going through QVariant gives the same text whether the id arrives as a number or a
        // string; QJsonValue::toString would return an empty string for a number.
        const QString acting = pages.value(QLatin1String("profile")).toObject().value("id").toVariant().toString();
        // value(0) yields a default page when the list is empty, so a missing page shows up as a
        // failed comparison below rather than an out-of-range access.
        const ArtistPage listed = ArtistPage::listFromJson(pages.value(QLatin1String("groups"))).value(0);
        QCOMPARE(listed.roleLine(acting), QStringLiteral("Band (You)"));
        QVERIFY(!listed.canSwitchTo(acting));
        QVERIFY(listed.canEdit());

        // Back to the user's own profile.
        ArtistPage own = page;
        // Only the id differs from the page, and the name still says Cedar Choir. That the session
        // then reads Nova Lumen shows that the id picks the target and that the profile comes from
        // the platform's user read, not from the object passed in.
        own.id = QStringLiteral("101");
        QVERIFY(QCoro::waitFor(ArtistPageActions::switchTo(&m_holder, own)).has_value());
        QCOMPARE(UserSession::instance().profile().name, QStringLiteral("Nova Lumen"));
        // The same listed page, judged against another acting profile, loses the "(You)" mark. The
        // space after the type stays in the text.
        QCOMPARE(listed.roleLine(QStringLiteral("101")), QStringLiteral("Band "));
    }

    void switchingToAPageOneIsNotIn()
    {
        install("103"); // Sam is only invited
        // The whole profile JSON is kept, so the comparison after the refusal covers every field
        // and not just the name.
        const SessionProfile before = UserSession::instance().profile();
        const std::optional<QString> keyword = QCoro::waitFor(ArtistPageActions::switchTo(&m_holder, cedarChoir("103", false)));
        QVERIFY(!keyword);
        QCOMPARE(UserSession::instance().profile().json, before.json);
        // The user read belongs to a switch that succeeded; a refused one must not trigger it.
        QCOMPARE(requests(QStringLiteral("/api/v1/accounts/user")), 0);
    }

    void pageActionsFollowTheViewer_data()
    {
        QTest::addColumn<QString>("pageId");
        QTest::addColumn<QString>("viewerProfile");
        QTest::addColumn<bool>("viewerAdmin");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QStringList>("offered");
        // While the acting profile is not the page, an admin gets all four actions. In the next
        // row acting is 6003, the page's own id, and only the switch drops out.
        QTest::newRow("admin acting as self") << "6003" << "101" << true << "101" << QStringList{"switch", "edit", "leave", "delete"};
        QTest::newRow("admin acting as the page") << "6003" << "101" << true << "6003" << QStringList{"edit", "leave", "delete"};
        QTest::newRow("member, no admin") << "6003" << "102" << false << "102" << QStringList{"switch", "leave"};
        // The page id equals the viewer's own profile id, 101. Leaving and deleting are withheld
        // although the viewer counts as admin, and switching is withheld because 101 is already
        // acted as.
        QTest::newRow("the viewer's own main profile") << "101" << "101" << true << "101" << QStringList{"edit"};
    }
    void pageActionsFollowTheViewer()
    {
        QFETCH(QString, pageId);
        QFETCH(QString, viewerProfile);
        QFETCH(bool, viewerAdmin);
        QFETCH(QString, acting);
        QFETCH(QStringList, offered);
        // The builder always gives 6003, so the id is replaced afterwards to let one row stand for
        // the viewer's main profile.
        ArtistPage page = cedarChoir(viewerProfile, viewerAdmin);
        page.id = pageId;
        // List comparison depends on order, so the actions are gathered in the order the table
        // writes them: switch, edit, leave, delete.
        QStringList got;
        if (page.canSwitchTo(acting))
            got << "switch";
        if (page.canEdit())
            got << "edit";
        if (page.canLeave())
            got << "leave";
        if (page.canDelete())
            got << "delete";
        QCOMPARE(got, offered);
    }

    void memberControls_data()
    {
        QTest::addColumn<PageMember>("row");
        QTest::addColumn<bool>("pending");
        // The expected braces read split, make admin, remove admin, remove.
        QTest::addColumn<MemberControls>("expected");
        // Outside Pending every viewer has the split field; only admins the role and removal controls.
        QTest::newRow("viewer no admin") << member("102", false, "103", false) << false << MemberControls{true, false, false, false};
        QTest::newRow("viewer no admin, own row") << member("103", false, "103", false) << false << MemberControls{true, false, false, false};
        QTest::newRow("admin, plain member") << member("102", false, "101", true) << false << MemberControls{true, true, false, true};
        // Making and removing an admin exclude each other: the row's own role decides which is
        // offered, here removal because Ivy already is one.
        QTest::newRow("admin, another admin") << member("104", true, "101", true) << false << MemberControls{true, false, true, true};
        // The row id and the viewer id are both 101, which takes away the role control that the
        // row above has, while removal stays.
        QTest::newRow("admin, own row") << member("101", true, "101", true) << false << MemberControls{true, false, false, true};
        // A pending row has no split field, yet an admin may already give the invitee the role or
        // remove them.
        QTest::newRow("admin, invitee") << member("103", false, "101", true) << true << MemberControls{false, true, false, true};
        QTest::newRow("viewer no admin, invitee") << member("103", false, "102", false) << true << MemberControls{};
    }
    void memberControls()
    {
        QFETCH(PageMember, row);
        QFETCH(bool, pending);
        QFETCH(MemberControls, expected);
        // The fields are compared one by one so that a failure names the control that differs.
        const MemberControls got = MemberControls::of(row, pending);
        QCOMPARE(got.split, expected.split);
        QCOMPARE(got.makeAdmin, expected.makeAdmin);
        QCOMPARE(got.removeAdmin, expected.removeAdmin);
        QCOMPARE(got.remove, expected.remove);
    }

    void splitInput_data()
    {
        QTest::addColumn<QString>("typed");
        // The text left after filtering. The problem column is judged on this text, not on what
        // was typed.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a fraction") << "12.5" << "12.5" << "";
        // The input is cut at the second point, so "1.2.3" leaves "1.2" and not "1.23".
        QTest::newRow("two points") << "1.2.3" << "1.2" << "";
        // Letters are dropped, which leaves nothing, so the message for an empty field appears.
        QTest::newRow("letters") << "abc" << "" << "Please enter percentage split";
        QTest::newRow("a hundred") << "100" << "100" << "";
        QTest::newRow("a hundred with zeros") << "100.00" << "100.00" << "";
        // No range on the client: the platform's reply decides.
        QTest::newRow("just over a hundred") << "100.01" << "100.01" << "";
        QTest::newRow("far over") << "150" << "150" << "";
        QTest::newRow("blanks") << "   " << "" << "Please enter percentage split";
        // The text is filtered but not normalised: "0099" is not turned into "99", just as
        // "100.00" above keeps its zeros.
        QTest::newRow("leading zeros") << "0099" << "0099" << "";
        QTest::newRow("zero") << "0" << "0" << "";
        // Not empty after filtering, so it passes the client's check even though it has no digits.
        QTest::newRow("a lone point") << "." << "." << "";
    }
    void splitInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, problem);
        QCOMPARE(PageSplits::filterInput(typed), kept);
        QCOMPARE(PageSplits::problem(kept).value_or(QString()), problem);
    }

    void platformKeepsTheMemberRules()
    {
        // One state runs through all the steps up to the next install, so their order matters: the
        // request counts and the stored split build on the steps before.
        install("101");
        const QString group = QStringLiteral("301");
        // An out-of-range split goes as typed; the platform refuses it and nothing changes.
        QVERIFY(!QCoro::waitFor(ArtistPageActions::saveSplit(&m_holder, group, member("102", false, "101", true), "150")));
        // A count of one shows that the 150 was really sent and that the refusal came from the
        // platform rather than from a check in the client.
        QCOMPARE(requests(QStringLiteral("/api/v1/dashboard/pages/membership-split/")), 1);
        // The path holds the group id and then the person id: Harbor is profile 102 but person 2.
        QCOMPARE(m_platform.lastRequest(QStringLiteral("/api/v1/dashboard/pages/membership-split/301/2")).field("percentage_split"),
                 QStringLiteral("150"));
        QVERIFY(m_state->membership(group, "102")->split != QStringLiteral("150"));
        // A blank split goes nowhere.
        QVERIFY(!QCoro::waitFor(ArtistPageActions::saveSplit(&m_holder, group, member("102", false, "101", true), "  ")));
        // Still one: two spaces are stopped before any request is made.
        QCOMPARE(requests(QStringLiteral("/api/v1/dashboard/pages/membership-split/")), 1);
        // An admin's split lands.
        QVERIFY(QCoro::waitFor(ArtistPageActions::saveSplit(&m_holder, group, member("102", false, "101", true), " 35 ")));
        // The spaces around " 35 " are gone both in the stored membership and in the field sent.
        QCOMPARE(m_state->membership(group, "102")->split, QStringLiteral("35"));
        QCOMPARE(m_platform.lastRequest(QStringLiteral("/api/v1/dashboard/pages/membership-split/301/2")).field("percentage_split"),
                 QStringLiteral("35"));
        // An admin does not take the role from their own row; the platform refuses it too.
        const ApiReply ownRole = QCoro::waitFor(ArtistPageRequests::removeAdmin(group, "101"));
        // The request is made directly because MemberControls offers no such control on one's own
        // row; this checks the platform's rule by itself.
        QVERIFY(!ownRole.success());
        QVERIFY(m_state->isAdmin(group, "101"));
        QVERIFY(QCoro::waitFor(ArtistPageActions::makeAdmin(&m_holder, group, member("102", false, "101", true))));
        QVERIFY(m_state->isAdmin(group, "102"));
        QVERIFY(QCoro::waitFor(ArtistPageActions::removeMember(&m_holder, group, member("103", false, "101", true))));
        // Removing an invitee deletes the membership altogether, so the lookup returns null.
        QVERIFY(!m_state->membership(group, "103"));

        // A member who is no admin changes nothing.
        install("102");
        // The new install has undone the steps above, so Harbor is a plain member again and not an
        // admin. The person id 1 aims the request at Nova's row; the default 2 would address
        // Harbor's own and say nothing about changing someone else's.
        QVERIFY(!QCoro::waitFor(ArtistPageActions::saveSplit(&m_holder, group, member("101", true, "102", false, "1"), "10")));
        QCOMPARE(m_state->membership(group, "101")->split, QStringLiteral("60"));
        QVERIFY(!QCoro::waitFor(ArtistPageActions::removeMember(&m_holder, group, member("104", true, "102", false))));
        QVERIFY(m_state->membership(group, "104"));
        // Leaving is one's own to do.
        QVERIFY(QCoro::waitFor(ArtistPageActions::leave(&m_holder, cedarChoir("102", false))));
        QVERIFY(!m_state->membership(group, "102"));
    }

    void theLastAdminDoesNotLeave()
    {
        install("101");
        // Has to come after install, which seeds Ivy again. Without her row Nova is the only
        // admin, while Harbor and Sam still belong to the group.
        m_state->memberships.removeIf([](const ArtistPageState::Membership &m) { return m.profileId == "104"; });
        QVERIFY(!QCoro::waitFor(ArtistPageActions::leave(&m_holder, cedarChoir("101", true))));
        QVERIFY(m_state->membership("301", "101"));
        // Joining an invitation makes a member.
        install("103");
        QVERIFY(QCoro::waitFor(ArtistPageActions::join(&m_holder, cedarChoir("103", false))));
        // Sam's membership existed before as an invitation; joining clears its pending flag.
        QVERIFY(!m_state->membership("301", "103")->pending);
    }

    void createFormPerAccountType_data()
    {
        QTest::addColumn<AccountType>("accountType");
        QTest::addColumn<QStringList>("fields");
        // Matched to the fields column by position: the third value is what the third field must
        // hold.
        QTest::addColumn<QStringList>("values");
        QTest::newRow("every section") << type(true, true, true, true)
                                       << QStringList{"name", "account_type", "city", "genre", "instruments", "biography", "goals",
                                                      "experience", "influences", "vocals", "producer"}
                                       << QStringList{"Night Owls", "band", "Lisbon", "Jazz, Soul", "Piano", "Bio", "Goals", "Years",
                                                      "Miles", "t", "t"};
        // Values entered under a type that showed them are sent also once the type hides them.
        QTest::newRow("no sections") << type(false, false, false, false)
                                     << QStringList{"name", "account_type", "city", "genre", "instruments", "biography", "goals",
                                                    "experience", "influences", "vocals", "producer"}
                                     << QStringList{"Night Owls", "band", "Lisbon", "Jazz, Soul", "Piano", "Bio", "Goals", "Years",
                                                    "Miles", "t", "t"};
        // The expected request is the same in all three rows; only the account type differs.
        QTest::newRow("genres only") << type(false, true, false, false)
                                     << QStringList{"name", "account_type", "city", "genre", "instruments", "biography", "goals",
                                                    "experience", "influences", "vocals", "producer"}
                                     << QStringList{"Night Owls", "band", "Lisbon", "Jazz, Soul", "Piano", "Bio", "Goals", "Years",
                                                    "Miles", "t", "t"};
    }
    void createFormPerAccountType()
    {
        QFETCH(AccountType, accountType);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        NewPageForm form;
        form.name = QStringLiteral("  Night Owls ");
        form.accountType = accountType;
        form.location = QStringLiteral("Lisbon ");
        // The titles are not what is sent. Each entry of the values list becomes a field name of
        // its own holding "t", which gives the vocals and producer fields at the end of the
        // expected list.
        form.specializationTitles = {"Vocals", "Producer"};
        form.specializationValues = {"vocals", "producer"};
        // Several genres travel in a single field, joined as "Jazz, Soul".
        form.genres = {"Jazz", "Soul"};
        form.instruments = {"Piano"};
        form.biography = QStringLiteral(" Bio ");
        form.goals = QStringLiteral("Goals");
        form.experience = QStringLiteral("Years");
        form.influences = QStringLiteral("Miles");
        // The form is complete under each of the three types, so hidden sections that hold values
        // are no obstacle.
        QVERIFY(!form.problem());

        install("101");
        QVERIFY(QCoro::waitFor(ArtistPageRequests::create(form)).success());
        const RecordedRequest sent = m_platform.lastRequest(QStringLiteral("/api/v1/dashboard/pages/create-page"));
        QStringList names = sent.fieldNames();
        // Taken out before comparing, so that the table lists just the fields that come from the
        // form.
        names.removeAll(QStringLiteral("is_mobile_app"));
        // Order-sensitive: the fields must also be sent in the order the table gives.
        QCOMPARE(names, fields);
        QStringList got;
        for (const QString &name : fields)
            got << sent.field(name);
        QCOMPARE(got, values);
        // The new page is the creator's to run.
        QVERIFY(m_state->isAdmin(m_state->pages.last().groupId, "101"));
    }

    void createFormChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typeChosen");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("genres");
        QTest::addColumn<QString>("problem");
        // Everything is missing here, yet the name is what gets reported, which shows that it is
        // checked first. The rows after it each lack a single thing.
        QTest::newRow("a name of spaces first") << "   " << false << "" << false << "Please enter the page name";
        QTest::newRow("no account type") << "Owls" << false << "Lisbon" << true << "Please select your account type";
        // A location of one space counts as missing, as a name of spaces does.
        QTest::newRow("no location") << "Owls" << true << " " << true << "Please enter your location";
        // Genres are demanded because the chosen type has its genres section switched on.
        QTest::newRow("no genre the type asks for") << "Owls" << true << "Lisbon" << false << "Please select your genres";
        QTest::newRow("complete") << "Owls" << true << "Lisbon" << true << "";
    }
    void createFormChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(bool, typeChosen);
        QFETCH(QString, location);
        QFETCH(bool, genres);
        QFETCH(QString, problem);
        NewPageForm form;
        form.name = name;
        // Otherwise the form keeps its default account type, which is what counts as none
        // selected.
        if (typeChosen)
            form.accountType = type(false, true, false, false);
        form.location = location;
        if (genres)
            form.genres = {"Jazz"};
        QCOMPARE(form.problem().value_or(QString()), problem);
    }

    void pickerNames()
    {
        // The repeated "Jazz" and the number 3 are dropped, and the rest keep the order in which
        // they first appear.
        const QStringList options = distinctNames(QJsonArray{"Jazz", "Soul", "jazz fusion", "Jazz", 3});
        QCOMPARE(options, (QStringList{"Jazz", "Soul", "jazz fusion"}));
        // Letter case is ignored, so "JAZ" finds both "Jazz" and "jazz fusion".
        QCOMPARE(matchingNames(options, "JAZ"), (QStringList{"Jazz", "jazz fusion"}));
        // The match may start anywhere and run across a space: "z f" sits in the middle of "jazz
        // fusion".
        QCOMPARE(matchingNames(options, "z f"), QStringList{"jazz fusion"});
        // An empty search offers nothing, although an empty string is contained in every name and
        // a plain substring test would return them all.
        QVERIFY(matchingNames(options, "").isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
ONDRIX_TEST_MAIN(TestArtistPageActions)
#include "tst_artist_page_actions.moc"
