// The artist pages' views against the local platform: the dashboard, a
// page's actions and members sheets, the create form and the pickers in both
// layouts without QML warnings; the dashboard's tabs and counts, the rows'
// controls as the member rules give them, what the create form shows and
// sends per account type, and a page made with the type chosen in the form's
// own drop-down showing on the dashboard; the pickers edit the form's own
// lists, so a pick outlives a close without "Save".
#include "support/test_registry.h"

#include "common/notifiers/user_session.h"
#include "components/settings/pages/artist_page_views.h"
#include "components/settings/pages/create_page_model.h"
#include "components/settings/pages/page_members_model.h"
#include "components/settings/pages/pages_dashboard_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/pickers/picker_models.h"
#include "ff/ff_keyboard.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"

#include "support/api_test_support.h"
#include "support/artist_page_routes.h"
#include "support/media_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQmlContext>
#include <QtTest>

using namespace ApiTestSupport;
using testsupport::child;

// Each case sets the account state, builds one widget from a line of QML in a test window, takes
// the C++ model from it or makes a bare model, and compares the model's data with the visible
// items. The fake platform answers the requests from a state object that the cases change midway,
// so a later read gives new results. That state has to be in place before a view is shown, because
// the dashboard loads by itself. Waiting checks cover what follows a request or an animation;
// plain ones cover what has to hold at once.
class TestArtistPageViews : public QObject {
    Q_OBJECT

    // The items named `name` under `root` that are visible.
    static int visibleNamed(QQuickItem *root, const QString &name)
    {
        // A Quick item's visibility is the effective one, so an item under a hidden parent counts
        // as hidden and the recursion need not stop there. The root is counted as well if its own
        // name matches.
        int count = root->objectName() == name && root->isVisible() ? 1 : 0;
        for (QQuickItem *child : root->childItems())
            count += visibleNamed(child, name);
        return count;
    }

    // Members are destroyed in reverse order, which would take the platform down before the
    // engine. cleanupTestCase() therefore resets this pointer by hand.
    std::unique_ptr<QmlHarness> m_qml;
    FakePlatform m_platform;
    // Shared with the installed routes: a case that edits the people or memberships here changes
    // what the next request is answered with.
    std::shared_ptr<ArtistPageState> m_state;
    // A guarded pointer, so it turns null when the item is deleted, and the delete in cleanup()
    // does nothing after a case has already deleted its view.
    QPointer<QQuickItem> m_root;

    // `type` and `props` are pasted into the QML source as they are, so `props` has to be valid
    // QML bindings such as "page: cedarPage". A second call overwrites m_root without deleting the
    // first view; a case that shows two deletes the first itself.
    QQuickItem *show(const QByteArray &type, const QByteArray &props, QSize size)
    {
        // The metrics get the size before the item is created, so that the first layout is already
        // the desktop or the mobile one.
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        m_root = m_qml->createInWindow("import QtQuick\nimport Ondrix.Components\n" + type + " {\n anchors.fill: parent\n" + props
                                           + "\n}\n",
                                       size);
        return m_root;
    }

    // Seen by "101", this gives one active page, Cedar Choir, and one invitation, Golden Sound.
    // Seen by "102", Cedar Choir is a page without admin rights. Many counts in the cases rest on
    // these five memberships, so a change here moves the expected numbers there.
    void seed(const QString &viewer)
    {
        m_state = std::make_shared<ArtistPageState>();
        m_state->people.insert("101", {"101", "1", "Nova Lumen", "nova-lumen", ""});
        m_state->people.insert("102", {"102", "2", "Harbor Lights", "the-harbor-lights", ""});
        m_state->people.insert("103", {"103", "3", "Sam Rivers", "sam-rivers", ""});
        m_state->pages.append({"6003", "301", "Cedar Choir", "cedar-choir", "", "band", {}});
        m_state->pages.append({"6007", "302", "Golden Sound", "golden-sound", "", "band", {}});
        // The fields are group, person, admin, pending and split. The first one is the 301 group
        // with person 101 as admin, not pending, at 60.
        m_state->memberships.append({"301", "101", true, false, "60"});
        m_state->memberships.append({"301", "102", false, false, "40"});
        m_state->memberships.append({"301", "103", false, true, "0"});
        m_state->memberships.append({"302", "102", true, false, "100"});
        m_state->memberships.append({"302", "101", false, true, "0"});
        // The viewer is captured by value, because the function is kept in the state and called
        // for requests that arrive after seed() has returned.
        m_state->viewer = [viewer](const RecordedRequest &) { return std::optional<QString>(viewer); };
        ArtistPageRoutes::install(m_platform, m_state);
    }

    static AppTourViewsTrackerModel tourRecord(bool dashboardSeen)
    {
        // Only the dashboard's flag varies. Passing false lets the dashboard run its tour, which
        // covers the view and takes the clicks meant for it.
        AppTourViewsTrackerModel record;
        record.hasStartedAppTour = true;
        record.setFlag(QStringLiteral("seenPagesDashboardPageTour"), dashboardSeen);
        return record;
    }

    // Gives null when the view has no such property or it holds another type. Cases with a local
    // variable called `model` hide this function and read the property themselves.
    static PagesDashboardModel *model(QQuickItem *root) { return root->property("model").value<PagesDashboardModel *>(); }

    // The entry carries the viewer's own rights in "view", which is what the page's actions depend
    // on. Its ids match the Cedar Choir that seed() puts on the platform.
    QJsonObject cedarEntry(bool viewerAdmin, int viewer)
    {
        return QJsonObject{{"id", 6003}, {"group_id", 301}, {"name", "Cedar Choir"}, {"account_type", "band"},
                           {"view", QJsonObject{{"is_page_admin", viewerAdmin}, {"profile_id", viewer}}}};
    }

private Q_SLOTS:
    // Qt Test runs this once, and a failed check here skips all the cases. init() and cleanup()
    // run around each data row, not just around each case.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_qml = std::make_unique<QmlHarness>();
        AppRouter::setCurrent(createRouter(this));
        ArtistPageViews::install();
        // The member search waits this long after typing before it asks. The short delay keeps the
        // waiting checks on suggestions quick.
        PageMembersModel::setSearchDelayMs(5);
    }
    // The engine and its views go while the platform and the session they use still exist.
    void cleanupTestCase() { m_qml.reset(); }
    void init()
    {
        // The reset comes first, since the tokens and the tour record stored after it are what the
        // case starts from.
        resetSession(m_platform);
        storeTokens(validJwt("access"), validJwt("refresh"));
        // The dashboard's tour was seen, but where a case shows it.
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(true));
        // Cleared last, so warnings from the setup are not charged to the case that follows.
        m_qml->clearMessages();
    }
    void cleanup()
    {
        // The view is deleted before the messages are checked, so warnings raised while it is torn
        // down fail the case too.
        delete m_root.data();
        CHECK_NO_MESSAGES(*m_qml);
    }

    void dashboardTabsAndRows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 800);
        QTest::newRow("mobile") << QSize(420, 800);
    }
    void dashboardTabsAndRows()
    {
        QFETCH(QSize, size);
        seed("101");
        QQuickItem *root = show("PagesScreenContentWidget", {}, size);
        QVERIFY(root);
        auto *model = root->property("model").value<PagesDashboardModel *>();
        QVERIFY(model);
        // Only the selected tab's pages are rows. The viewer has two memberships, but the one to
        // Golden Sound is pending, so the Active tab has one row.
        QTRY_COMPARE(model->rows().size(), 1);
        QCOMPARE(model->rows().first().name, QStringLiteral("Cedar Choir"));
        // The role line is compared exactly, with its trailing space.
        QCOMPARE(model->rows().first().roleLine, QStringLiteral("Band "));
        QStringList labels;
        for (const PagesDashboardTab &tab : model->tabs())
            labels << tab.label;
        QCOMPARE(labels, (QStringList{"Active (1)", "Pending Invites (1)"}));
        QVERIFY(model->tabs().first().selected && !model->tabs().last().selected);
        // A tab changes the list shown and asks nothing.
        const int asked = m_platform.requests(QStringLiteral("/api/v1/dashboard/pages/user-pages")).size();
        // The rows are compared straight after the switch with no waiting, so the model must
        // already hold both lists and change over synchronously.
        model->selectTab(PagesDashboardModel::kPending);
        QCOMPARE(model->rows().first().name, QStringLiteral("Golden Sound"));
        QVERIFY(model->rows().first().isPending && !model->rows().first().isJoining);
        QVERIFY(!model->tabs().first().selected && model->tabs().last().selected);
        QCOMPARE(m_platform.requests(QStringLiteral("/api/v1/dashboard/pages/user-pages")).size(), asked);
        // Joining reads the lists again: the page is active now.
        model->join(0);
        QTRY_COMPARE(model->tabs().first().label, QStringLiteral("Active (2)"));
        // The Pending tab stays selected after joining. Its only invitation became an active page,
        // so the counts go from 1 and 1 to 2 and 0 and this list is empty.
        QVERIFY(model->rows().isEmpty());
        QTRY_VERIFY(child<QQuickItem>(root, "pagesEmpty")->isVisible());
    }

    // The first load shows only the 8 placeholder rows; they stay 500 ms
    // below the rows once these came; a pull reloads without them; the empty
    // state pulls too.
    void dashboardPlaceholderAndPull()
    {
        seed("101");
        QQuickItem *root = show("PagesScreenContentWidget", {}, QSize(420, 800));
        QVERIFY(root);
        auto *model = root->property("model").value<PagesDashboardModel *>();
        QQuickItem *placeholder = testsupport::findItem(root, QStringLiteral("pagesLoading"));
        QVERIFY(model && placeholder);
        // Checked without waiting: no reply has been handled yet, so the placeholder has to be
        // there from the start.
        QVERIFY(placeholder->isVisible());
        QTRY_COMPARE(visibleNamed(root, QStringLiteral("pageRowPlaceholder")), 8);
        QVERIFY(!testsupport::findItem(root, QStringLiteral("pagesEmpty"))->isVisible());
        // The rows came: both show, each in half of the height below the tabs.
        QTRY_COMPARE(visibleNamed(root, QStringLiteral("pageRow")), 1);
        // This and the height check have to run within the 500 ms in which the placeholder
        // outlives the arrival of the rows.
        QVERIFY(placeholder->isVisible());
        QQuickItem *pull = testsupport::findItem(root, QStringLiteral("pagesPull"));
        // The two heights may differ by less than one pixel, which leaves room for the rounding of
        // an odd height.
        QVERIFY(qAbs(pull->height() - placeholder->height()) < 1);
        QTRY_VERIFY(!placeholder->isVisible());
        // With the placeholder gone the list takes over its half. The margin of 100 tells a real
        // growth from a rounding difference.
        QVERIFY(pull->height() > placeholder->height() + 100);

        // A pull reads again without the placeholder.
        m_state->memberships.removeIf([](const ArtistPageState::Membership &m) { return m.pending; });
        const QString path = QStringLiteral("/api/v1/dashboard/pages/user-pages");
        const int asked = m_platform.requests(path).size();
        QMetaObject::invokeMethod(pull, "refresh");
        QTRY_COMPARE(m_platform.requests(path).size(), asked + 1);
        // The request has just been recorded, yet the model must not report loading. A pull that
        // did so would bring the placeholder rows back over the list.
        QVERIFY(!model->isLoading());
        QVERIFY(!placeholder->isVisible());
        QTRY_COMPARE(model->tabs().last().label, QStringLiteral("Pending Invites (0)"));

        // The empty state of the other tab pulls too.
        model->selectTab(PagesDashboardModel::kPending);
        QQuickItem *empty = testsupport::findItem(root, QStringLiteral("pagesEmpty"));
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(empty->property("pullToRefresh").toBool());
        QMetaObject::invokeMethod(empty, "refresh");
        // Counted from before the first pull: one request for that pull and one for this. A higher
        // number would mean that the tab switch had asked as well.
        QTRY_COMPARE(m_platform.requests(path).size(), asked + 2);
        QVERIFY(!placeholder->isVisible());
    }

    // The dashboard's tour, once per user: the create button, the first row's
    // members and actions buttons, the invitations tab, in this order.
    void dashboardTourOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 800);
        QTest::newRow("mobile") << QSize(420, 800);
    }
    void dashboardTourOnce()
    {
        QFETCH(QSize, size);
        seed("101");
        // Replaces the record from init(), which says the tour was seen. It has to be stored
        // before the view is created, since the view decides on the tour by itself.
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(false));
        QQuickItem *root = show("PagesScreenContentWidget", {}, size);
        QVERIFY(root);
        QQuickItem *tour = testsupport::findItem(root, QStringLiteral("pagesTour"));
        QVERIFY(tour);
        QTRY_VERIFY(tour->property("running").toBool());
        // It starts once the placeholder has gone.
        QVERIFY(!testsupport::findItem(root, QStringLiteral("pagesLoading"))->isVisible());
        QQuickItem *first = testsupport::findItem(root, QStringLiteral("pageRow"));
        QVERIFY(first);
        // The expected targets in tour order, index for index with `texts` below. The two row
        // buttons come from the first row, so the tour needs at least one active page.
        const QList<QQuickItem *> targets{testsupport::findItem(root, QStringLiteral("createPageButton")),
                                          first->property("membersButton").value<QQuickItem *>(),
                                          first->property("actionsButton").value<QQuickItem *>(),
                                          [&] {
                                              QQuickItem *second = nullptr;
                                              int n = 0;
                                              // The counter goes up only for children named
                                              // "pagesTab", because the name is tested first.
                                              // Other children are skipped, and the second tab is
                                              // found when the counter reads 1.
                                              for (QQuickItem *tab : testsupport::findItem(root, QStringLiteral("pagesTabs"))->childItems())
                                                  if (tab->objectName() == QLatin1String("pagesTab") && n++ == 1)
                                                      second = tab;
                                              return second;
                                          }()};
        const QStringList texts{"Create a new page (sub-account) that will fall under your main account",
                                "Invite and manage members of a page (sub-account)", "Edit page, switch to page or leave page",
                                "View your invites to other pages"};
        for (qsizetype i = 0; i < targets.size(); ++i) {
            QVERIFY(targets.at(i));
            // The wait is needed after each click, as the tour moves to its next target in its own
            // time. Clicking earlier could hit the old position.
            QTRY_COMPARE(tour->property("currentTarget").value<QQuickItem *>(), targets.at(i));
            QCOMPARE(testsupport::findItem(tour, QStringLiteral("tourText"))->property("text").toString(), texts.at(i));
            // The click lands in the middle of the lit control. It must move the tour on and not
            // reach the control, which the check on the selected tab confirms after the last step.
            QTest::mouseClick(m_qml->window(), Qt::LeftButton, {},
                              targets.at(i)->mapToScene(QPointF(targets.at(i)->width() / 2, targets.at(i)->height() / 2)).toPoint());
        }
        QTRY_VERIFY(!tour->property("running").toBool());
        const auto record = UserSession::instance().userDesktopAppPageTourViewsModel();
        // The seen flag must be in the session's record, because the view shown next reads it from
        // there.
        QVERIFY(record && record->flag(QStringLiteral("seenPagesDashboardPageTour")).value_or(false));
        // The lit controls were not acted on.
        QCOMPARE(model(root)->selectedTab(), PagesDashboardModel::kActive);

        // Shows the dashboard a second time in the same session, where the stored flag has to keep
        // the tour from starting.
        delete m_root.data();
        root = show("PagesScreenContentWidget", {}, size);
        QTRY_COMPARE(visibleNamed(root, QStringLiteral("pageRow")), 1);
        // The tour starts only after the placeholder has gone. Without this wait and the drained
        // events, "not running" would hold merely because it was too early.
        QTRY_VERIFY(!testsupport::findItem(root, QStringLiteral("pagesLoading"))->isVisible());
        testsupport::drainEvents();
        QVERIFY(!testsupport::findItem(root, QStringLiteral("pagesTour"))->property("running").toBool());
    }

    void actionsFollowTheViewer_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("admin") << true << "101" << QStringList{"switch", "edit", "leave", "delete"};
        // The acting id equals the page's own id, 6003, so there is nothing to switch to and
        // "switch" drops out. The admin's other actions stay.
        QTest::newRow("admin acting as the page") << true << "6003" << QStringList{"edit", "leave", "delete"};
        QTest::newRow("member") << false << "102" << QStringList{"switch", "leave"};
    }
    void actionsFollowTheViewer()
    {
        QFETCH(bool, admin);
        QFETCH(QString, acting);
        QFETCH(QStringList, keys);
        seed("101");
        PageActionsDropupModel model;
        // The viewer's id follows the role: 101 is the admin of Cedar Choir in the seed and 102
        // the plain member. The model works from the entry alone, so nothing is awaited.
        model.setPage(ArtistPage::fromJson(cedarEntry(admin, admin ? 101 : 102)));
        model.setActingProfileId(acting);
        QStringList got;
        for (const PageAction &a : model.actions())
            got << a.key;
        QCOMPARE(got, keys);
    }

    void membersSheetShowsTheRules_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("removable");
        QTest::addColumn<int>("splits");
        // An admin removes every row, the own and the invitee's too; every
        // viewer has the split field on the rows outside Pending.
        QTest::newRow("admin desktop") << "101" << QSize(1280, 800) << 3 << 2;
        QTest::newRow("admin mobile") << "101" << QSize(420, 800) << 3 << 2;
        // Cedar Choir has three memberships, one of them pending. That gives two split fields for
        // either viewer, and three remove controls for the admin against none for the member.
        QTest::newRow("member desktop") << "102" << QSize(1280, 800) << 0 << 2;
    }
    void membersSheetShowsTheRules()
    {
        QFETCH(QString, viewer);
        QFETCH(QSize, size);
        QFETCH(int, removable);
        QFETCH(int, splits);
        seed(viewer);
        // Set on the root context before the view is created, because its "page: cedarPage"
        // binding looks the name up there. The entry has no "view" and is the same for each row,
        // so the viewer's rights can only come from the platform's answer.
        m_qml->engine().rootContext()->setContextProperty(
            QStringLiteral("cedarPage"),
            QVariant::fromValue(ArtistPage::fromJson({{"id", 6003}, {"group_id", 301}, {"name", "Cedar Choir"}})));
        QQuickItem *root = show("PageMembersDropupWidget", "page: cedarPage", size);
        QVERIFY(root);
        // A null name makes the lookup go by type alone.
        auto *model = child<PageMembersModel>(root, nullptr);
        QVERIFY(model);
        QTRY_VERIFY(!model->isLoading() && model->sections().size() == 3);
        int removeCount = 0, splitCount = 0;
        for (const PageMemberSection &section : model->sections()) {
            QCOMPARE(section.count(), int(section.rows.size()));
            for (const PageMemberRow &row : section.rows) {
                // Each row repeats its section's title, since calls such as saveSplit() address a
                // row by title and index.
                QCOMPARE(row.section, section.title);
                removeCount += row.showRemove ? 1 : 0;
                splitCount += row.showSplit ? 1 : 0;
            }
        }
        // The views draw a remove control for each removable row.
        QTRY_COMPARE(visibleNamed(root, QStringLiteral("removeMemberTap")), removable);
        // Model and view are counted separately and compared with the same number, so a control
        // drawn without its rule, or a rule without its control, fails.
        QCOMPARE(removeCount, removable);
        QCOMPARE(splitCount, splits);
        QTRY_COMPARE(visibleNamed(root, QStringLiteral("saveSplitButton")), splits);
    }

    void memberChangesReachTheOpener()
    {
        seed("101");
        // Declared before the model, so it outlives the callback that holds a reference to it.
        int changes = 0;
        PageMembersModel model;
        model.setPage(ArtistPage::fromJson(cedarEntry(true, 101)));
        model.setChangeCallback(DropupCallback::wrap([&changes]() -> QCoro::Task<void> {
            ++changes;
            co_return;
        }, &model));
        // Blocks until the members are loaded; saveSplit() below needs the rows to be there.
        QVERIFY(QCoro::waitFor(model.load()));
        // A blank split goes nowhere and changes nothing.
        // (A model's tasks are for its view; the test waits on what they change.)
        model.saveSplit(QStringLiteral("Members"), 0, QStringLiteral("  "));
        QCOMPARE(changes, 0);
        // Row 0 of "Members" is person 102, the only active member who is not an admin. The split
        // goes from 40 to 25, and the callback runs once the change is made.
        model.saveSplit(QStringLiteral("Members"), 0, QStringLiteral("25"));
        QTRY_COMPARE(changes, 1);
        QTRY_COMPARE(model.sections().at(1).rows.first().split, QStringLiteral("25"));
        // The search offers who is not in the page yet; a query of spaces asks nothing.
        m_state->people.insert("104", {"104", "4", "Ivy Marsh", "ivy-marsh", ""});
        model.setQuery(QStringLiteral("   "));
        QVERIFY(model.suggestions().isEmpty());
        model.setQuery(QStringLiteral("iv"));
        // "iv" is also in "Sam Rivers", but that person is already invited to the page and must be
        // left out, so only "Ivy Marsh" remains.
        QTRY_COMPARE(model.suggestions().size(), 1);
        QCOMPARE(model.suggestions().first().name, QStringLiteral("Ivy Marsh"));
        // The sheet's spinner shows while the invitation is on its way.
        model.invite(model.suggestions().first().id);
        // Not awaited: the flag has to be set before invite() returns, or the spinner would start
        // late.
        QVERIFY(model.isInviting());
        QTRY_VERIFY(!model.isInviting());
        QTRY_COMPARE(changes, 2);
        // Section 2 is Pending: the seeded invitation of 103 and the new one of 104.
        QTRY_COMPARE(model.sections().at(2).count(), 2);
    }

    void createFormPerAccountType_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 800);
        QTest::newRow("mobile") << QSize(420, 800);
    }
    void createFormPerAccountType()
    {
        QFETCH(QSize, size);
        seed("101");
        // "Label" comes without any "proceedTo" keys. A missing key must count as false, so
        // choosing it leaves the form with no extra sections.
        m_platform.on("GET", QStringLiteral("/api/v1/profile/account-types"),
                      ScriptedReply::json(QJsonArray{
                          QJsonObject{{"title", "Band"}, {"value", "band"}, {"proceedToGenreSelection", true}, {"proceedToEnterBio", true}},
                          QJsonObject{{"title", "Label"}, {"value", "label"}}}));
        QQuickItem *root = show("CreatePageScreenWidget", {}, size);
        QVERIFY(root);
        auto *form = root->property("model").value<CreatePageScreenModel *>();
        QVERIFY(form);
        QTRY_COMPARE(form->accountTypeTitles(), (QStringList{"Band", "Label"}));
        form->chooseAccountType(QStringLiteral("Band"));
        QCOMPARE(form->sections(), (QStringList{"genres", "bio"}));
        QTRY_VERIFY(child<QQuickItem>(root, "genresRow")->isVisible());
        // Only the sections the type asks for show.
        QVERIFY(child<QQuickItem>(root, "bioField")->isVisible());
        QVERIFY(!child<QQuickItem>(root, "goalsField")->isVisible());
        QVERIFY(!child<QQuickItem>(root, "influencesField")->isVisible());
        // The field wraps the real input item, and typed text has to be set on that one.
        QQuickItem *bio = child<QQuickItem>(root, "bioField")->property("input").value<QQuickItem *>();
        QVERIFY(bio);
        bio->setProperty("text", QStringLiteral("Our story"));
        QCOMPARE(form->form().biography, QStringLiteral("Our story"));
        form->chooseAccountType(QStringLiteral("Label"));
        QVERIFY(form->sections().isEmpty());
        QTRY_VERIFY(!child<QQuickItem>(root, "genresRow")->isVisible());
        QVERIFY(!child<QQuickItem>(root, "bioField")->isVisible());
        // A hidden section keeps what was entered in it, and it is sent.
        QCOMPARE(form->form().biography, QStringLiteral("Our story"));
        // The position is part of the check: the biography is the sixth pair of the fields that
        // are sent.
        QCOMPARE(form->form().fields().at(5), (std::pair<QString, QString>{"biography", "Our story"}));
        form->chooseAccountType(QStringLiteral("Band"));
        QTRY_VERIFY(child<QQuickItem>(root, "bioField")->isVisible());
        // `bio` was fetched before the section was hidden, so the same item has to survive.
        // Sections are hidden and shown, not destroyed and rebuilt.
        QCOMPARE(bio->property("text").toString(), QStringLiteral("Our story"));
    }

    // Escape with the location suggestions open closes them and nothing else:
    // the form and what was typed stay.
    void escapeClosesTheSuggestionsFirst()
    {
        seed("101");
        // The names sit in an array inside "locations". The two suggestions expected below show
        // that the inner list is unpacked.
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/profile/location-search"),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"locations", QJsonArray{QJsonArray{"Porto, Portugal", "Portland, USA"}}}}));
        QQuickItem *root = show("CreatePageScreenWidget", {}, QSize(1280, 800));
        QVERIFY(root);
        auto *form = root->property("model").value<CreatePageScreenModel *>();
        QVERIFY(form);
        form->setLocation(QStringLiteral("Port"));
        QTRY_COMPARE(form->locationSuggestions().size(), 2);
        // Does what Escape does: the topmost open thing is closed, and true means that something
        // was. Here it has to be the suggestions, not the form.
        QVERIFY(FFKeyboard::dismissTop());
        QVERIFY(form->locationSuggestions().isEmpty());
        QCOMPARE(form->location(), QStringLiteral("Port"));
        QVERIFY(root->isVisible());
    }

    // The account type chosen in the form's own drop-down is kept and sent,
    // and the new page shows on the dashboard.
    void aPageIsCreatedWithTheChosenAccountType()
    {
        seed("101");
        m_platform.on("GET", QStringLiteral("/api/v1/profile/account-types"),
                      ScriptedReply::json(QJsonArray{
                          QJsonObject{{"title", "Band"}, {"value", "band"}, {"proceedToGenreSelection", true}},
                          QJsonObject{{"title", "Label"}, {"value", "label"}}}));
        QQuickItem *root = show("CreatePageScreenWidget", {}, QSize(1280, 800));
        QVERIFY(root);
        auto *form = root->property("model").value<CreatePageScreenModel *>();
        QVERIFY(form);
        QTRY_COMPARE(form->accountTypeTitles(), (QStringList{"Band", "Label"}));
        // Keys go to the window and reach whatever has focus, so the input takes the focus first.
        // The text must be Latin-1, as each character is sent as one byte.
        auto typeInto = [&](const char *name, const QString &text) {
            QQuickItem *input = child<QQuickItem>(root, name)->property("input").value<QQuickItem *>();
            QVERIFY(input);
            input->forceActiveFocus();
            for (const QChar c : text)
                QTest::keyClick(m_qml->window(), c.toLatin1());
        };
        typeInto("pageNameField", QStringLiteral("Tide Records"));
        QTRY_COMPARE(form->form().name, QStringLiteral("Tide Records"));
        QQuickItem *types = child<QQuickItem>(root, "accountTypeField");
        QVERIFY(types);
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {},
                          types->mapToScene(QPointF(types->width() / 2, types->height() / 2)).toPoint());
        QTRY_VERIFY(types->property("menuOpen").toBool());
        // Picks by zero-based index, so 1 is "Label". The argument is wrapped in a QVariant
        // because functions written in QML take their untyped parameters that way.
        QMetaObject::invokeMethod(types, "chooseAt", Q_ARG(QVariant, 1));
        QTRY_COMPARE(form->accountTypeTitle(), QStringLiteral("Label"));
        QCOMPARE(types->property("currentLabel").toString(), QStringLiteral("Label"));
        typeInto("pageLocationField", QStringLiteral("Lisbon"));
        QTRY_COMPARE(form->form().location, QStringLiteral("Lisbon"));
        const QString create = QStringLiteral("/api/v1/dashboard/pages/create-page");
        form->submit();
        // Waits for the recorded request to carry a status as well, not just for its arrival, so
        // the reply has been made before the case goes on.
        QTRY_VERIFY(m_platform.requestCount(create) == 1 && m_platform.lastRequest(create).status != 0);
        QTRY_VERIFY(!form->isSubmitting());
        const RecordedRequest sent = m_platform.lastRequest(create);
        QCOMPARE(sent.field("name"), QStringLiteral("Tide Records"));
        // The value "label" is sent, not the title "Label" shown in the drop-down. The location
        // likewise goes out under another name, "city".
        QCOMPARE(sent.field("account_type"), QStringLiteral("label"));
        QCOMPARE(sent.field("city"), QStringLiteral("Lisbon"));
        // The next show() overwrites m_root, so the form has to be deleted here or nothing would
        // delete it before the messages are checked.
        delete m_root.data();

        QQuickItem *dashboard = show("PagesScreenContentWidget", {}, QSize(1280, 800));
        QVERIFY(dashboard);
        auto *pages = dashboard->property("model").value<PagesDashboardModel *>();
        QVERIFY(pages);
        // Cedar Choir and the new page. The invitation to Golden Sound is not among the active
        // rows.
        QTRY_COMPARE(pages->rows().size(), 2);
        QStringList names;
        for (const auto &row : pages->rows())
            names << row.name;
        QVERIFY2(names.contains(QStringLiteral("Tide Records")), qPrintable(names.join(", ")));
    }

    // The form opens each picker on its own lists: picks stay in the form
    // however the sheet closes; only the specializations picked while the
    // form held none go with a close without "Save".
    void thePickersEditTheFormsOwnLists_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("after");
        QTest::newRow("genres, Escape") << "genres" << QStringList{} << false << "Jazz";
        QTest::newRow("genres, Save") << "genres" << QStringList{} << true << "Jazz";
        QTest::newRow("instruments, Escape") << "instruments" << QStringList{} << false << "Piano";
        // The form held no specializations, so closing without "Save" drops the pick and the text
        // is empty. The row from "Vocals" below keeps its pick under the same Escape, because
        // there the form already had a list.
        QTest::newRow("specializations from none, Escape") << "specializations" << QStringList{} << false << "";
        QTest::newRow("specializations from none, Save") << "specializations" << QStringList{} << true << "Producer";
        QTest::newRow("specializations from one, Escape") << "specializations" << QStringList{"Vocals"} << false
                                                         << "Vocals, Producer";
    }
    void thePickersEditTheFormsOwnLists()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, before);
        QFETCH(bool, save);
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/profile/autocomplete"),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"genres", QJsonArray{"Jazz", "Soul"}},
                                                      {"instruments", QJsonArray{"Piano"}}}));
        m_platform.on("GET", QStringLiteral("/api/v1/profile/specializations"),
                      ScriptedReply::json(QJsonArray{QJsonObject{{"title", "Vocals"}, {"value", "vocals"}},
                                                     QJsonObject{{"title", "Producer"}, {"value", "producer"}}}));
        MediaTestSupport::SheetWindow sheets(*m_qml);
        sheets.resize(1280, 800);
        CreatePageScreenModel form;
        // Titles and values are two lists matched by index: "Vocals" goes with "vocals".
        if (!before.isEmpty())
            form.specializations()->set(before, {QStringLiteral("vocals")});
        form.openPicker(which);
        QQuickItem *sheet = sheets.waitForSheets(1);
        QVERIFY(sheet);
        if (which == QLatin1String("specializations")) {
            auto *picker = sheet->property("model").value<SpecializationPickerModel *>();
            QVERIFY(picker);
            QTRY_COMPARE(picker->rows().size(), 2);
            // Toggled by value, not by the title shown.
            picker->toggle(QStringLiteral("producer"));
        } else {
            auto *picker = sheet->property("model").value<NamePickerModel *>();
            QVERIFY(picker);
            QTRY_VERIFY(!picker->allNames().isEmpty());
            // Typed into the search, the first match taken with Enter.
            QQuickItem *search = sheet->property("searchField").value<QQuickItem *>();
            QVERIFY(search);
            search->forceActiveFocus(Qt::TabFocusReason);
            // The case of the letters differs from "Jazz" and "Piano" on purpose: the search must
            // ignore it.
            for (const char c : QByteArray(which == QLatin1String("genres") ? "JA" : "pi"))
                QTest::keyClick(sheets.window(), c);
            // Enter takes the first match, so the options have to be on screen before the key is
            // sent.
            QTRY_VERIFY(testsupport::child<QQuickItem>(sheet, "pickerAutocomplete")->property("optionsShown").toBool());
            QTest::keyClick(sheets.window(), Qt::Key_Return);
            QTRY_COMPARE(picker->selected().size(), 1);
            // The pick leaves the field; the next Tab goes on to the chip, not
            // back to the sheet's close at its top.
            QVERIFY(!search->hasActiveFocus());
            QQuickItem *chip = nullptr;
            // The assignment is inside the waiting check, so the lookup is repeated until the chip
            // for the new pick has been created.
            QTRY_VERIFY((chip = testsupport::findItem(sheet, QStringLiteral("pickerChip_0"))));
            QTest::keyClick(sheets.window(), Qt::Key_Tab);
            QTRY_VERIFY(sheets.window()->activeFocusItem());
            // The focus may be on an item inside the chip, so the chip has to be an ancestor of
            // it.
            QVERIFY2(chip->isAncestorOf(sheets.window()->activeFocusItem()),
                     qPrintable(sheets.window()->activeFocusItem()->objectName()));
        }
        if (save) {
            QQuickItem *button = testsupport::child<QQuickItem>(sheet, "pickerSaveButton");
            QVERIFY(button);
            // The counter is shared by the whole run, so only the difference over the click means
            // anything.
            const int ticks = HapticFeedback::instance().lightImpactCount();
            QTest::mouseClick(sheets.window(), Qt::LeftButton, {}, testsupport::centreOf(button));
            // "Save" ticks once, by the kit's button.
            QTRY_COMPARE(sheets.openCount(), 0);
            QCOMPARE(HapticFeedback::instance().lightImpactCount() - ticks, 1);
        } else {
            QVERIFY(FFKeyboard::dismissTop());
        }
        QTRY_COMPARE(sheets.openCount(), 0);
        QFETCH(QString, after);
        // Read from the form after the sheet has closed, not from the picker, since the form's
        // lists are what gets sent.
        const QString shown = which == QLatin1String("genres")        ? form.genresText()
                              : which == QLatin1String("instruments") ? form.instrumentsText()
                                                                      : form.specializationsText();
        QCOMPARE(shown, after);
        const NewPageForm sent = form.form();
        // The number of values is worked out from the text: "Vocals, Producer" has one comma and
        // needs two values, "Producer" needs one and an empty text none.
        if (which == QLatin1String("specializations"))
            QCOMPARE(sent.specializationValues.size(), after.isEmpty() ? 0 : int(after.count(',')) + 1);
        CHECK_NO_MESSAGES(*m_qml);
    }

    void pickersInBothLayouts_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QSize>("size");
        for (const char *type : {"AddGenresDropupWidget", "AddInstrumentsDropupWidget", "AddSpecializationsDropupWidget"}) {
            QTest::newRow(QByteArray(type) + " desktop") << QByteArray(type) << QSize(1280, 800);
            QTest::newRow(QByteArray(type) + " mobile") << QByteArray(type) << QSize(420, 800);
        }
    }
    void pickersInBothLayouts()
    {
        QFETCH(QByteArray, type);
        QFETCH(QSize, size);
        // "Jazz" is listed twice in the reply. The single option expected for "JA" shows that
        // repeated names are merged.
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/profile/autocomplete"),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"genres", QJsonArray{"Jazz", "Soul", "Jazz"}},
                                                      {"instruments", QJsonArray{"Piano"}}}));
        m_platform.on("GET", QStringLiteral("/api/v1/profile/specializations"),
                      ScriptedReply::json(QJsonArray{QJsonObject{{"title", "Vocals"}, {"value", "vocals"}},
                                                     QJsonObject{{"title", "Producer"}, {"value", "producer"}}}));
        QQuickItem *root = show(type, {}, size);
        QVERIFY(root);
        // The genre and instrument sheets have this model. For the specializations the lookup
        // gives null, and the other branch runs.
        if (auto *names = child<NamePickerModel>(root, nullptr)) {
            QTRY_VERIFY(!names->options().isEmpty() || names->query().isEmpty());
            names->setQuery(type.contains("Genres") ? QStringLiteral("JA") : QStringLiteral("pi"));
            QTRY_COMPARE(names->options().size(), 1);
            names->add(names->options().first());
            // Adding a name that is already selected must change nothing, so the selection stays
            // at one. Adding also empties the query.
            names->add(names->selected().first());
            QCOMPARE(names->selected().size(), 1);
            QVERIFY(names->query().isEmpty());
        } else {
            auto *specs = child<SpecializationPickerModel>(root, nullptr);
            QVERIFY(specs);
            QTRY_COMPARE(specs->rows().size(), 2);
            // "producer" is toggled three times and ends up on, "vocals" once. Turning an entry
            // off has to remove both its title and its value, or the two lists in the result would
            // no longer match by index.
            specs->toggle(QStringLiteral("producer"));
            specs->toggle(QStringLiteral("vocals"));
            specs->toggle(QStringLiteral("producer"));
            specs->toggle(QStringLiteral("producer"));
            QCOMPARE(specs->result(), QStringLiteral("{\"titles\":[\"Vocals\",\"Producer\"],\"values\":[\"vocals\",\"producer\"]}"));
        }
    }
};

// The moc include after this is required, because the Q_OBJECT class is defined in a .cpp file and
// its meta-object code has to be compiled along with it.
ONDRIX_TEST_MAIN(TestArtistPageViews)
#include "tst_artist_page_views.moc"
