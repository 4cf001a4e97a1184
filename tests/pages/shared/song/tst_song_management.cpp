// A song owner's screens against the local platform: metadata saves that go
// out one at a time with the newest text of a field, a field that keeps what
// is being typed, the changes still waiting sent when the screen closes and
// before a credit is added, collaborators removed by name after the list
// changed order, the custom splits' percentage checks and removal by profile
// id, the promotion toggle held while a change runs and a budget checked and
// confirmed, the listens paged by twelve through a failed and a late page,
// the collaboration requests accepted, rejected and removed by their ids
// after a confirmation, and every screen drawn in both layouts.

#include "components/settings/pages/artist_page_views.h"
#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/song_management_routes.h"
#include "support/test_views.h"

#include "common/notifiers/wallet_state.h"
#include "common/notifiers/user_session.h"
#include "components/profile/other_dropups/artist_agreement_dropup/artist_agreement_dropup_model.h"
#include "components/profile/other_dropups/song_collaborations_dropup/song_collaborations_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "common/utils/restartable_timer.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/nav/view_registry.h"
#include "pages/shared/song/song_custom_splits_screen/song_custom_splits_screen_model.h"
#include "pages/shared/song/song_metadata_screen/song_metadata_screen_model.h"
#include "pages/shared/song/song_pages.h"
#include "pages/shared/song/song_promotion_screen/song_promotion_screen_model.h"
#include "pages/shared/song/song_transactions_history_screen/song_transactions_history_screen_model.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QQmlEngine>
#include <QTimeZone>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Full route paths, matched as plain strings: the cases use them to replace a handler, to filter
// the recorded requests and to count them, so a path spelled differently from the screens'
// requests makes a count 0 rather than an error.
const QString kMetadata = QStringLiteral("/api/v1/dashboard/music/song-meta-data");
const QString kSplits = QStringLiteral("/api/v1/dashboard/music/song-custom-splits");
// Only the front part of a split request's path. A case appends the song and the profile, so the
// row of profile 105 on song 701 is counted under "/701/105" after this text.
const QString kSplitUser = QStringLiteral("/api/v1/dashboard/music/song-custom-split-user");
const QString kListens = QStringLiteral("/api/v1/dashboard/music/paged-song-listens");
const QString kChangeOption = QStringLiteral("/api/v1/dashboard/music/change-song-first-stream-options");
const QString kBudget = QStringLiteral("/api/v1/dashboard/music/add-song-promotion-budget");
const QString kCollaboration = QStringLiteral("/api/v1/dashboard/music/process-collabo-request");

// A debounce that fires only when the test says so.
class ManualTimer : public RestartableTimer {
public:
    // The one callback waiting, empty when none is. A second start replaces the first, so two
    // edits of a field before fire() lead to one call, as a restarted debounce would.
    std::function<void()> pending;
    // The delay is ignored; nothing here runs by the clock, so a case decides exactly which edits
    // are still unsent.
    void start(int, std::function<void()> fire) override { pending = std::move(fire); }
    void stop() override { pending = nullptr; }
    bool isActive() const override { return bool(pending); }
    // Runs the waiting callback, or does nothing when none waits, which is what lets firePending()
    // go over timers that were never started.
    void fire()
    {
        // The callback is taken out and the member cleared before the call. A callback that starts
        // this timer again keeps its new entry, and isActive() is already false while it runs.
        auto f = std::move(pending);
        pending = nullptr;
        if (f)
            f();
    }
};

// Collects the visible items of one objectName, the root included, parent before child and
// siblings in childItems() order. Cases rely on that order when they pick a row by index. An empty
// list means that no such item is shown, so it serves for checks of absence too.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> items;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
        // isVisible() is the effective visibility in Qt Quick, so items under a hidden parent are
        // left out as well.
        if (i->objectName() == name && i->isVisible())
            items << i;
        for (QQuickItem *c : i->childItems())
            walk(c);
    };
    // The walk captures itself by reference, which works because it is only called while this
    // function is still running.
    walk(root);
    return items;
}

QJsonObject person(int id, const char *name, const char *keyword)
{
    return {{"id", id}, {"name", name}, {"img_path", ""}, {"keyword", keyword}};
}

// One row of the splits list. The keyword repeats the name and the date is fixed, so the cases
// tell rows apart by profile id and percentage.
QJsonObject split(int id, const char *name, double percent, bool owner = false)
{
    return {{"profile", QJsonObject{{"id", id}, {"name", name}, {"image", ""}, {"keyword", name}}},
            {"revenue_split", percent},
            {"isOwner", owner},
            {"created_date", "Mar 04, 2026"}};
}

// The platform's state at the start of each case. Many expected numbers further down come from
// here: three artists and one pending, splits of 80, 15 and 5 that add up to 100, 40 listens and a
// wallet of 1250 PLIM.
QJsonObject seed()
{
    const QJsonObject metadata{
        {"song_propertities", QJsonObject{{"artists", QJsonArray{"Nova Lumen", "The Harbor Lights", "Ray Lowe"}},
                                          {"pending_artists", QJsonArray{"Ivy Marsh"}},
                                          {"genres", "Rock, Indie Rock"},
                                          {"label", "Lumen Records"},
                                          {"bpm", "118"},
                                          {"key", "A minor"}}},
        {"credits", QJsonArray{QJsonObject{{"producer", "Nova Lumen"}}}},
        {"additional_credits", QJsonArray{}}};
    // Amounts are whole numbers of the smallest unit with eight decimals: 125000000000 / 100000000
    // = 1250 PLIM. The budget rows "1250" and "1250.00000001" sit exactly on and one unit above
    // this balance.
    const QJsonObject song{{"first_stream_options", "paid"},
                           {"metrics", QJsonObject{{"total_streams", 1284}}},
                           {"wallet_balance", qint64(125000000000)},
                           {"metadata", metadata},
                           {"splits", QJsonArray{split(101, "Nova Lumen", 80, true), split(102, "Harbor", 15),
                                                 split(105, "Lee", 5)}},
                           {"listens", 40}};
    // A copy that differs in the option only. Inserting under an existing key replaces its value,
    // and song itself stays "paid".
    QJsonObject promoted = song;
    promoted.insert("first_stream_options", "promoted");
    // The id is a QJsonValue so that a request can carry it as a number or as text. 903 and 905
    // are numbers and "904" is text, and the rows of both kinds must come out with the same form
    // of key, such as "904/c3f1a3".
    const auto request = [](QJsonValue metaId, const char *viewId, const char *title, bool accepted) {
        return QJsonObject{{"song_meta_data_id", metaId}, {"view_id", viewId}, {"song_title", title},
                           {"song_artwork", ""}, {"artist_name", "Harbor"}, {"artist_img_path", ""},
                           {"accepted", accepted}};
    };
    // Songs are keyed by their id as text: 701 is the default of show(), 702 is the promoted one
    // that the budget cases open.
    return {{"people", QJsonArray{person(101, "Nova Lumen", "nova-lumen"), person(102, "Harbor", "harbor"),
                                  person(104, "Ivy Marsh", "ivy-marsh"), person(105, "Lee", "lee")}},
            {"songs", QJsonObject{{"701", song}, {"702", promoted}}},
            {"collaborations",
             // The routes' signed-in user is "viewer" here.
             QJsonObject{{"viewer", QJsonArray{request(903, "c3f1a2", "Harbor Bell", false),
                                                   request("904", "c3f1a3", "Slow Tide", false),
                                                   request(905, "c3f1a4", "Tidewater", true)}}}}};
}

// The song as a page receives it in songJSON. It carries the id and the names but no stream option
// or splits, so what the cases see of those has come from the platform.
QJsonObject listing(qint64 id)
{
    return {{"entity", QJsonObject{{"id", id}, {"title", "First Light"}, {"artistName", "Nova Lumen"},
                                   {"is_own_song", true}, {"type", "song"}}}};
}

} // namespace

// The window and the platform live for the whole run, while init() gives each case fresh routes
// and data. A case opens one page with show(), drives its model or clicks in the window, fires the
// held debounces itself, and then compares the requests recorded, the state the routes hold and
// the toasts. cleanup() takes the page down and fails the case on messages left by the engine.
class TestSongManagement : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built on the harness above it and holding on to its window, so it has to be released first,
    // as cleanupTestCase() does.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    std::unique_ptr<SongManagementRoutes> m_song;
    // The QPointer turns null when the page is deleted, so a case may delete its page to close the
    // screen and cleanup() can still delete it again without harm.
    QPointer<QQuickItem> m_page;
    // Borrowed pointers: each timer belongs to whoever received it from the factory. They can be
    // fired only while that model lives, and the list is emptied in cleanup() after the page is
    // gone.
    QList<ManualTimer *> m_timers;

    // Opens a route's page on a song and returns its model. The result is null when the route
    // yields no item or when the page's model is not of the type asked for, so callers verify it
    // before use.
    template<typename Model>
    Model *show(const QString &route, qint64 songId = 701)
    {
        // The previous page goes first, so that one page at a time answers to m_page and sends
        // requests.
        delete m_page.data();
        const QVariantMap properties{{"songJSON", listing(songId).toVariantMap()}};
        m_page = qobject_cast<QQuickItem *>(
            ViewRegistry::instance().createView(&m_h->engine(), route, properties, m_sheets->pages()));
        if (!m_page)
            return nullptr;
        // The page takes the window's size once, here. A case that wants another layout has to
        // resize the window before it calls show().
        m_page->setSize(m_sheets->pages()->size());
        return qobject_cast<Model *>(m_page->property("model").value<QObject *>());
    }
    // Opens song 701 and waits until its first read has arrived and ended. An edit made before
    // that could be mixed up with the load. Null stands for a timeout as well as a wrong page,
    // because a QVERIFY cannot return a value from here.
    SongMetadataScreenModel *showMetadata()
    {
        auto *model = show<SongMetadataScreenModel>(QStringLiteral("SongMetadataScreen"));
        if (!model || !QTest::qWaitFor([model] { return model->hasContent() && !model->loading(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        return model;
    }
    // The debounce of `key` fires.
    void firePending()
    {
        // All timers made so far are fired, whatever field they serve; those with nothing waiting
        // do nothing. A case therefore controls what goes out by the moment it calls this: an edit
        // made afterwards stays unsent.
        for (ManualTimer *t : m_timers)
            t->fire();
    }
    // The metadata saves recorded so far. Other methods on the same path are filtered out, so that
    // reads of the metadata do not shift the indexes the cases use.
    QList<RecordedRequest> saves() const
    {
        QList<RecordedRequest> posts;
        for (const RecordedRequest &r : m_platform.requests(kMetadata)) {
            if (r.method == "POST")
                posts << r;
        }
        return posts;
    }
    // The session's collaboration lists as the own music read leaves them.
    void readCollaborations()
    {
        // Both lists are taken from one answer of the routes and set before the flush, so the
        // sheet is not brought up to date with a new accepted list beside an old pending one.
        const QJsonObject lists = m_song->collaborationLists(QStringLiteral("viewer"));
        UserSession::instance().setMyAcceptedCollaborationsFromSongMetadata(lists.value("accepted_collabos"));
        UserSession::instance().setMyPendingCollaborationsFromSongMetadata(lists.value("pending_collabos"));
        FrameScheduler::flush();
    }
    // The pending list the session was read from.
    QJsonArray platformPending() const
    {
        return m_song->collaborationLists(QStringLiteral("viewer")).value("pending_collabos").toArray();
    }
    QList<RecordedRequest> collaborationPosts() const { return m_platform.requests(kCollaboration); }
    // The sheet, its lists read; `reads` counts the re-reads its actions ask
    // for and `toastsAtRead` the toasts already shown at each.
    QQuickItem *openCollaborations(int *reads, QList<int> *toastsAtRead)
    {
        // The session has to hold the lists before the sheet opens, since the cases look at the
        // rows as soon as this returns.
        readCollaborations();
        const QVariant onChanged = DropupCallback::wrap(
            [this, reads, toastsAtRead]() -> QCoro::Task<void> {
                // The counters belong to the calling test and are written through pointers, so
                // they must still exist whenever an action on the sheet ends.
                ++*reads;
                // The number of toasts is noted before the lists are read again. A 0 here proves
                // that the platform's message had not yet been shown when the re-read began.
                toastsAtRead->append(int(m_toasts.toasts().size()));
                readCollaborations();
                co_return;
            },
            m_sheets->pages());
        return m_sheets->open(SongCollaborationsDropupModel::widget(onChanged));
    }
    // The keys of the visible rows in a section, top to bottom in item order. A key is what
    // follows "collaborationRow_", a prefix of 17 characters, so "collaborationRow_903/c3f1a2"
    // gives "903/c3f1a2".
    static QStringList rowKeys(QQuickItem *section)
    {
        QStringList keys;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->objectName().startsWith(QLatin1String("collaborationRow_")) && i->isVisible())
                keys << i->objectName().mid(17);
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(section);
        return keys;
    }

    // The metadata saves from now on are held until released, one by one.
    void holdSaves()
    {
        // The handler in place now does the work and only its reply is held back. The platform has
        // therefore already stored the text while the screen is still waiting for its answer.
        const FakePlatform::Handler save = m_platform.handler("POST", kMetadata);
        m_platform.on("POST", kMetadata, [save](const RecordedRequest &r) { return save(r).held(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        // The views are registered before a page or sheet is made, because show() creates a page
        // by its route name and finds only what has been installed.
        DropupViews::install();
        SongPages::install();
        SongCollaborationsDropupModel::install();
        ArtistPageViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
        // Hands ownership of a new timer to the model and keeps a plain pointer to it, so that
        // firePending() can reach timers that sit inside a model.
        const auto factory = [this]() -> std::unique_ptr<RestartableTimer> {
            auto timer = std::make_unique<ManualTimer>();
            m_timers << timer.get();
            return timer;
        };
        // Set before the first page exists: a model made earlier would debounce by the clock and
        // its edits would go out without the test asking.
        SongMetadataScreenModel::setTimerFactory(factory);
        SongCustomSplitsScreenModel::setTimerFactory(factory);
    }
    void init()
    {
        // The shared reset comes first and the song routes after it, so each case starts from an
        // untouched seed(), whatever the one before it saved or removed.
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        TestViews::setRootNavigatorShown(true);
        m_song = std::make_unique<SongManagementRoutes>(m_platform, seed(),
                                                        [](qint64 id, const QString &) { return listing(id); });
        // "Rock" is listed twice on purpose: the genres case expects it once among the options.
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/profile/autocomplete"),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"genres", QJsonArray{"Rock", "Indie Rock", "Pop", "Rock"}}}));
        // Half a dollar for one PLIM.
        m_platform.on("GET", QStringLiteral("/api/v1/trade-plim/price"),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"plim_price", 0.5}}));
        signInAs("101", QStringLiteral("nova-lumen"));
        // The narrow rows of screensDraw leave the window at 800, so each case sets the wide
        // layout again.
        m_sheets->resize(1280);
        // Toasts and engine messages are cleared last, so that a case counts only what it causes
        // itself.
        m_toasts.clear();
        m_h->clearMessages();
    }
    void cleanup()
    {
        // Sheets close before the page that may lie under them is deleted. The session's lists are
        // emptied too, because UserSession is a single instance that outlives the case.
        m_sheets->closeAll();
        UserSession::instance().setMyAcceptedCollaborationsFromSongMetadata(QJsonArray());
        UserSession::instance().setMyPendingCollaborationsFromSongMetadata(QJsonArray());
        delete m_page.data();
        // Only now, after the page and its model have gone, is the list of borrowed timers
        // dropped.
        m_timers.clear();
        // Replies still held by a case that stopped early are let go here, so that they do not
        // count as held in the next one.
        m_platform.releaseHeld();
        // The check comes last and so covers warnings raised while the page was being torn down,
        // not only those from the case itself.
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        // The factories are static and their lambda captures this object, so they are taken back
        // before it goes away.
        SongMetadataScreenModel::setTimerFactory(nullptr);
        SongCustomSplitsScreenModel::setTimerFactory(nullptr);
        // The sheets go before the harness they were built on.
        m_sheets.reset();
        m_h.reset();
    }

    // Three saves made while the first is out: the field's two changes become
    // one with the newest text, nothing goes out until the one before has
    // come back, and no reply brings back a text the user has replaced.
    void savesGoOutOneAtATimeWithTheNewestText()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // Called after the page has loaded. From here on each save stays out until releaseHeld(),
        // and waitForHeld(1) marks the moment when the next one has reached the platform.
        holdSaves();
        model->edit("label", " A ");
        firePending();
        QVERIFY(m_platform.waitForHeld(1));
        model->edit("label", "AB");
        firePending();
        model->edit("label", "ABC");
        firePending();
        model->edit("key", "C#");
        firePending();
        // Typed, not fired: nobody has asked for this one yet.
        model->edit("bpm", "120");
        // Four timers' worth of changes have been asked for, yet one request is out: the others
        // wait in the model. The spaces around " A " are already gone from what was sent.
        QCOMPARE(saves().size(), 1);
        QCOMPARE(saves().at(0).field("label"), QStringLiteral("A"));

        m_platform.releaseHeld();
        QVERIFY(m_platform.waitForHeld(1));
        // "AB" was never sent. It was still waiting when "ABC" came, so the field's waiting save
        // took the newer text and kept its place ahead of "key".
        QCOMPARE(saves().size(), 2);
        QCOMPARE(saves().at(1).field("label"), QStringLiteral("ABC"));
        // One field goes out per request, so the change of "key" needs its own turn.
        QVERIFY(!saves().at(1).hasField("key"));
        // The first reply ("A") is in; the field shows what is typed.
        QCOMPARE(model->metadata().properties.value("label"), "A");
        QCOMPARE(model->fieldText("label"), QStringLiteral("ABC"));
        QCOMPARE(model->fieldText("bpm"), QStringLiteral("120"));

        m_platform.releaseHeld();
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(saves().at(2).field("key"), QStringLiteral("C#"));
        m_platform.releaseHeld();
        // The count reaches 0 although "bpm" is still typed: an edit becomes a pending save only
        // when its debounce fires.
        QTRY_COMPARE(model->pendingSaves(), 0);
        QCOMPARE(saves().size(), 3);
        QCOMPARE(m_song->metadata(701).value("song_propertities").toObject().value("label").toString(), "ABC");
        // The confirmed text equals the typed one, so the field has left editing and now shows the
        // platform's value.
        QVERIFY(!model->isEditing("label"));
        QCOMPARE(model->fieldText("label"), QStringLiteral("ABC"));
        QCOMPARE(model->fieldText("key"), QStringLiteral("C#"));
        // Still typed, never sent: the replies left it alone.
        QVERIFY(model->isEditing("bpm"));
        QCOMPARE(model->fieldText("bpm"), QStringLiteral("120"));
        for (const RecordedRequest &r : saves())
            QCOMPARE(r.field("songId"), QStringLiteral("701"));
        QCOMPARE(m_toasts.count(), 0);
    }

    // A refused save leaves the field with what was typed.
    void aRefusedSaveKeepsTheTypedText()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // The refusal is scripted after the page has loaded, and for POST only, so the field
        // starts out with the platform's "Lumen Records" before the save fails.
        m_platform.on("POST", kMetadata,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Metadata is locked"}}, 400));
        auto *field = testsupport::findItem(m_page, "metadataField_label");
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Lumen Records"));
        // As typed: the field holds the text and hands it on.
        field->setProperty("text", "Other Records");
        model->edit("label", "Other Records");
        firePending();
        QTRY_VERIFY(m_toasts.count() == 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Metadata is locked"));
        QCOMPARE(m_toasts.last().durationMs, 5000);
        // The field stays in editing after the refusal. Otherwise it would fall back to the
        // confirmed "Lumen Records" and the typed text would be lost.
        QVERIFY(model->isEditing("label"));
        QCOMPARE(model->fieldText("label"), QStringLiteral("Other Records"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Other Records"));
    }

    // Leaving the screen less than a pause after typing still saves it, in
    // the order the fields show, and shows nothing for it.
    void closingSendsTheChangesStillWaiting()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // "producer" is edited before "isrc", but the requests are expected the other way round:
        // what waits is sent in the order of the fields, not in the order of typing.
        model->edit("producer", "  Ray  ");
        model->edit("isrc", "USLUM2600009");
        // Neither debounce is fired in this case, so the requests that follow can only come from
        // closing the page.
        QCOMPARE(saves().size(), 0);
        delete m_page.data();
        // The page and its model are already deleted here, so the sending must not depend on
        // either of them while the event loop runs.
        QTRY_COMPARE(saves().size(), 2);
        QCOMPARE(saves().at(0).field("isrc"), QStringLiteral("USLUM2600009"));
        QCOMPARE(saves().at(1).field("producer"), QStringLiteral("Ray"));
        // The producer is stored in the first entry of the credits and not among the song's
        // properties, which is why it is looked up there.
        QTRY_COMPARE(m_song->metadata(701).value("credits").toArray().first().toObject().value("producer").toString(),
                     QStringLiteral("Ray"));
        QCOMPARE(m_toasts.count(), 0);
    }

    // A picked day and time show at once and go out without a pause as UTC
    // text with milliseconds; a day without a time is its local midnight.
    void aPickedReleaseDateIsSavedAsUtc_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("day and time") << 14 << 30;
        // Dismissing the time picker reaches the model as hour 0 and minute 0.
        QTest::newRow("time picker dismissed") << 0 << 0;
    }
    void aPickedReleaseDateIsSavedAsUtc()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        QQuickItem *shown = testsupport::findItem(m_page, "releaseDateShown");
        QVERIFY(shown);
        model->pickReleaseDate(2024, 5, 1, hour, minute);
        // Built in the machine's own time zone, so the case holds wherever it runs. In a zone two
        // hours ahead of UTC, 14:30 on 1 May 2024 is expected as "2024-05-01T12:30:00.000Z".
        const QDateTime local(QDate(2024, 5, 1), QTime(hour, minute), QTimeZone::systemTimeZone());
        const QString expected = local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
        // The C locale keeps the day and month names in English on any machine: "Wed May 1, 2024
        // 14:30". This is compared before the save has been answered, so the text comes from the
        // pick itself.
        QCOMPARE(shown->property("text").toString(), QLocale::c().toString(local, QStringLiteral("ddd MMM d, yyyy HH:mm")));
        // No debounce is fired before this, so a pick that waited for a timer would time out here.
        QTRY_COMPARE(saves().size(), 1);
        QCOMPARE(saves().at(0).field("releaseDate"), expected);
        QVERIFY(expected.endsWith(QLatin1String(".000Z")));
        QTRY_COMPARE(model->pendingSaves(), 0);
        // The platform's stored text reads back as the same moment.
        QCOMPARE(model->releaseDate(), local);
        QCOMPARE(model->releaseDatePickerStart(), local);
        QCOMPARE(m_toasts.count(), 0);
    }

    void addCredit_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true << true;
        QTest::newRow("refused") << false << false;
    }
    // "Add credit" first sends the field still waiting; the form is emptied
    // only when the credit was saved.
    void addCredit()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, saved);
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // Only the credit itself is refused. The composer's save still goes through the real
        // handler, so both rows see the same two requests and differ in the second answer alone.
        if (!accepted) {
            const FakePlatform::Handler save = m_platform.handler("POST", kMetadata);
            m_platform.on("POST", kMetadata, [save](const RecordedRequest &r) {
                if (r.hasField("creditUpdate"))
                    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Too many credits"}}, 400);
                return save(r);
            });
        }
        // Left without firing its timer, so that it is still waiting when the button is pressed.
        model->edit("composer", "Ivy");
        auto *title = testsupport::findItem(m_page, "creditTitleField");
        auto *content = testsupport::findItem(m_page, "creditContentField");
        QVERIFY(title && content);
        QMetaObject::invokeMethod(title, "setText", Q_ARG(QVariant, " Guitarist "));
        QMetaObject::invokeMethod(content, "setText", Q_ARG(QVariant, "Sam Rivers"));
        auto *button = testsupport::findItem(m_page, "addCreditButton");
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "press");
        // Two requests in a fixed order: the waiting composer first, the credit after it.
        QTRY_COMPARE(saves().size(), 2);
        QCOMPARE(saves().at(0).field("composer"), QStringLiteral("Ivy"));
        // The credit travels as JSON text inside one form field. It is parsed before comparing, so
        // the order of its keys does not matter, and the spaces around "Guitarist" have to be
        // gone.
        const QJsonObject credit = QJsonDocument::fromJson(saves().at(1).field("creditUpdate").toUtf8()).object();
        QCOMPARE(credit, (QJsonObject{{"creditKey", "Guitarist"}, {"creditValue", "Sam Rivers"}}));
        // The form and the toast are looked at only once the button has stopped loading, that is
        // after the credit's answer has been handled.
        QTRY_VERIFY(!button->property("loading").toBool());
        QCOMPARE(title->property("text").toString().isEmpty(), saved);
        QCOMPARE(content->property("text").toString().isEmpty(), saved);
        QCOMPARE(model->extraCredits().size(), saved ? 1 : 0);
        QCOMPARE(m_toasts.last().title, saved ? QStringLiteral("Success") : QStringLiteral("Oops"));
    }

    // The list changed order while the removal waited: it goes by the name's
    // place in the newest list, and a name gone meanwhile sends nothing.
    void aCollaboratorIsRemovedByNameAfterAReorder()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // The platform answers the next save with the artists in a new order.
        const FakePlatform::Handler save = m_platform.handler("POST", kMetadata);
        // Only the first save is answered with the reordered list; the removal that follows goes
        // to the normal handler, which works on the order set here.
        int calls = 0;
        m_platform.on("POST", kMetadata, [this, save, &calls](const RecordedRequest &r) {
            if (calls++ > 0)
                return save(r);
            save(r);
            m_song->setArtists(701, QJsonArray{"Nova Lumen", "Ray Lowe", "Zed", "The Harbor Lights"});
            QJsonObject meta = m_song->metadata(701);
            meta.insert("success", true);
            return ScriptedReply::json(meta).held();
        });
        // This save is held and so keeps the removals waiting behind it. Its reply brings the list
        // Nova Lumen, Ray Lowe, Zed, The Harbor Lights.
        auto added = model->save("addToArtists", QStringLiteral("Zed"), true);
        QVERIFY(m_platform.waitForHeld(1));
        // Asked for while the list on screen still had it second.
        QCOMPARE(model->artists().indexOf("The Harbor Lights"), 1);
        // Both removals are started before the release, while the old list is on screen. The tasks
        // are kept and awaited later, because awaiting them here would wait for a reply that is
        // still held.
        auto removed = model->removeArtist("The Harbor Lights", false);
        auto gone = model->removeArtist("Nobody Here", true);
        m_platform.releaseHeld();
        QVERIFY(await(std::move(added)));
        QVERIFY(await(std::move(removed)));
        // A name found in no list yields false without a request, so the count below stays at two:
        // the added artist and one removal.
        QVERIFY(!await(std::move(gone)));
        QCOMPARE(saves().size(), 2);
        // The index is worked out when the removal's turn comes. "The Harbor Lights" was at 1 when
        // asked for and is at 3 in the new list; sending 1 would have removed Ray Lowe.
        QCOMPARE(saves().at(1).field("removeIndex"), QStringLiteral("3"));
        QCOMPARE(model->artists(), (QStringList{"Nova Lumen", "Ray Lowe", "Zed"}));
        QCOMPARE(model->pendingArtists(), (QStringList{"Ivy Marsh"}));
    }

    // Each person the artist search finds is a row whose avatar lies on the
    // platform (a full address stays as it is); picking a row saves that
    // person as an artist and empties the search.
    void thePeopleFoundAreRowsToPick()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // A real image is served for the avatars, because a failed image load would leave a
        // warning and cleanup() fails on those.
        QByteArray png;
        {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        m_platform.onPrefix("GET", QStringLiteral("/media/"),
                            [png](const RecordedRequest &) { return ScriptedReply::text(png, 200, "image/png"); });
        const QString full = m_platform.origin() + QStringLiteral("/media/lee.png");
        // One relative path and one full address: "media/ivy.png" has to gain the platform's
        // origin and a slash, while Lee's address must come out unchanged.
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/music/searched-persons"),
                      ScriptedReply::json(QJsonObject{
                          {"success", true},
                          {"people", QJsonArray{QJsonObject{{"id", 104}, {"name", "Ivy Marsh"}, {"img_path", "media/ivy.png"}},
                                                QJsonObject{{"id", 105}, {"name", "Lee"}, {"img_path", full}}}}}));
        QQuickItem *field = testsupport::findItem(m_page, "personSearchField");
        QVERIFY(field);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // Setting the property changes the text without the signal of a user's typing, so the
        // search is also asked for on the model. Its debounce is then fired by hand.
        field->setProperty("text", QStringLiteral("e"));
        model->searchPeople(QStringLiteral("e"));
        firePending();
        QTRY_COMPARE(findItems(m_page, "personResult").size(), 2);
        QStringList avatars;
        // An avatar is recognised by having an isImage property at all, whatever its value, and
        // its source is read from the same item.
        for (QQuickItem *row : findItems(m_page, "personResult")) {
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
                if (i->property("isImage").isValid())
                    avatars << i->property("source").toString();
                for (QQuickItem *c : i->childItems())
                    walk(c);
            };
            walk(row);
        }
        QCOMPARE(avatars, (QStringList{m_platform.origin() + "/media/ivy.png", full}));
        m_sheets->click(findItems(m_page, "personResult").at(1));
        firePending();
        QTRY_COMPARE(saves().size(), 1);
        // The second row was clicked, so the profile id of Lee is sent and not the text of the
        // search.
        QCOMPARE(saves().at(0).field("artist_profile_id"), QStringLiteral("105"));
        QTRY_COMPARE(findItems(m_page, "personResult").size(), 0);
        QCOMPARE(field->property("text").toString(), QString());
    }

    // The results box shows while the search field has the focus and while
    // the keyboard is on one of its rows; what is picked in it, by a click
    // or by Tab and Enter, is saved, and the box goes with the focus.
    void theResultsFollowTheSearchFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sent");
        QTest::newRow("a click on a result") << "click" << "e" << "artist_profile_id" << "105";
        QTest::newRow("Tab and Enter on a result") << "keys" << "e" << "artist_profile_id" << "105";
        QTest::newRow("a click on add anyway") << "add" << " Zed " << "addToArtists" << "Zed";
        QTest::newRow("Tab and Enter on add anyway") << "addKeys" << " Zed " << "addToArtists" << "Zed";
    }
    void theResultsFollowTheSearchFocus()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, sent);
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        // Derived from the row's tag: the "add" and "addKeys" rows get an empty answer from the
        // search, which leaves the button for adding the typed name as the only target.
        const bool found = !how.startsWith(QLatin1String("add"));
        m_platform.on("GET", QStringLiteral("/api/v1/dashboard/music/searched-persons"),
                      ScriptedReply::json(QJsonObject{
                          {"success", true},
                          {"people", found ? QJsonArray{QJsonObject{{"id", 104}, {"name", "Ivy Marsh"}, {"img_path", ""}},
                                                        QJsonObject{{"id", 105}, {"name", "Lee"}, {"img_path", ""}}}
                                           : QJsonArray{}}}));
        QQuickWindow *window = m_sheets->window();
        QQuickItem *search = testsupport::findItem(m_page, "personSearchField");
        QQuickItem *results = testsupport::findItem(m_page, "personResults");
        QVERIFY(search && results);
        QVERIFY(!results->isVisible());
        search->forceActiveFocus();
        QTRY_VERIFY(search->hasActiveFocus());
        QTRY_VERIFY(results->isVisible());
        // Real key events, one for each character, so that the field's own typing path starts the
        // search. keyClick() takes a plain char, hence the conversion.
        for (const QChar c : typed)
            QTest::keyClick(window, c.toLatin1());
        firePending();
        QTRY_VERIFY(!model->searching());
        QTRY_COMPARE(findItems(m_page, "personResult").size(), found ? 2 : 0);
        // Enter lets go of the field: the box goes, and comes back with the focus.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!results->isVisible());
        search->forceActiveFocus();
        QTRY_VERIFY(results->isVisible());
        // Hiding the box does not empty the search: the same rows are back without a new request
        // being fired.
        QCOMPARE(findItems(m_page, "personResult").size(), found ? 2 : 0);
        QQuickItem *target = found ? findItems(m_page, "personResult").at(1)
                                   : testsupport::findItem(m_page, "addTypedArtistButton");
        QVERIFY(target && target->isVisible());
        if (how == QLatin1String("keys") || how == QLatin1String("addKeys")) {
            // The focus on the target or on the control inside it.
            const auto onTarget = [&] {
                // Focus may sit on a control within the row, so the parents are climbed until the
                // target or the top is reached. Without focus anywhere the item is null and the
                // answer is false.
                QQuickItem *i = window->activeFocusItem();
                while (i && i != target)
                    i = i->parentItem();
                return i == target;
            };
            // Tab is pressed until the target has the focus, at most eight times, so a broken
            // focus chain fails the check below instead of looping for ever. The box must survive
            // each step, since focus has already left the search field by then.
            for (int i = 0; i < 8 && !onTarget(); ++i) {
                QTest::keyClick(window, Qt::Key_Tab);
                QVERIFY(results->isVisible());
            }
            QVERIFY(onTarget());
            QTest::keyClick(window, Qt::Key_Return);
        } else {
            m_sheets->click(target);
        }
        QTRY_COMPARE(saves().size(), 1);
        // A found person is sent by id, "105", and a typed name as text with its spaces trimmed,
        // so " Zed " becomes "Zed".
        QCOMPARE(saves().at(0).field(field), sent);
        QTRY_VERIFY(!results->isVisible());
        QVERIFY(!search->hasActiveFocus());
        QCOMPARE(search->property("text").toString(), QString());
    }

    // Removing from the screen asks first; the song's own artist offers no removal.
    void removingACollaboratorAsksFirst()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        QList<QQuickItem *> rows = findItems(m_page, "collaboratorRow");
        // Three artists followed by the one still pending, so row 3 is Ivy Marsh and row 0 the
        // song's own artist.
        QCOMPARE(rows.size(), 4);
        // The control exists in the own artist's row as well but is hidden, so its visibility is
        // checked and not whether it is found.
        QVERIFY(!testsupport::findItem(rows.at(0), "removeCollaborator")->isVisible());
        QVERIFY(testsupport::findItem(rows.at(3), "removeCollaborator")->isVisible());
        m_sheets->click(testsupport::findItem(rows.at(3), "removeCollaborator"));
        QVERIFY(m_sheets->waitForSheets(1));
        QCOMPARE(m_sheets->item("promptTitle")->property("text").toString(), QStringLiteral("Remove Collaborator?"));
        QCOMPARE(m_sheets->item("promptText")->property("text").toString(),
                 QStringLiteral("Are you sure you want to remove ") + model->pendingArtists().value(0)
                     + QStringLiteral(" from song?"));
        // Cancelling must close the question and send nothing. The same row is then asked about
        // again, which shows that the refusal left nothing behind.
        m_sheets->click(m_sheets->item("promptCancelButton"));
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(saves().size(), 0);
        m_sheets->click(testsupport::findItem(rows.at(3), "removeCollaborator"));
        QVERIFY(m_sheets->waitForSheets(1));
        // No spinner while the question is open; the row spins while its removal runs.
        QCOMPARE(model->removingArtists(), QStringList());
        m_sheets->click(m_sheets->item("promptActionButton"));
        QTRY_COMPARE(saves().size(), 1);
        // The index counts within the pending list, where Ivy Marsh is first. Her place on screen,
        // 3, would be wrong here.
        QCOMPARE(saves().at(0).field("removePendingIndex"), QStringLiteral("0"));
        QTRY_COMPARE(model->pendingArtists(), QStringList());
        // The spinner ends by itself once the list has been updated.
        QTRY_COMPARE(model->removingArtists(), QStringList());
    }

    // Genres come from the list; the first stays, a pick already there sends the list unchanged.
    void genres()
    {
        SongMetadataScreenModel *model = showMetadata();
        QVERIFY(model);
        QTRY_COMPARE(model->genres(), (QStringList{"Rock", "Indie Rock"}));
        // The platform's genre names come by a read of their own.
        QTRY_COMPARE(model->genreOptions("rock"), (QStringList{"Rock", "Indie Rock"}));
        // With nothing typed there are no suggestions, rather than the whole list.
        QCOMPARE(model->genreOptions(""), QStringList());
        // The first genre cannot be removed, so this sends nothing.
        model->removeGenre("Rock");
        QCOMPARE(saves().size(), 0);
        // "Jazz" is not among the platform's names, so it is ignored instead of being added as
        // free text.
        model->pickGenre("Jazz");
        QCOMPARE(saves().size(), 0);
        model->pickGenre("Rock");
        QTRY_COMPARE(saves().size(), 1);
        QCOMPARE(saves().at(0).field("genres"), QStringLiteral("Rock, Indie Rock"));
        model->removeGenre("Indie Rock");
        QTRY_COMPARE(saves().size(), 2);
        QCOMPARE(saves().at(1).field("genres"), QStringLiteral("Rock"));
        QTRY_COMPARE(model->genres(), QStringList{"Rock"});
    }

    void splitPercentage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("sent");
        // Three outcomes are told apart: a toast without a request, silence without a request, and
        // a request whose answer gives the toast.
        QTest::newRow("empty") << "" << "" << "Please enter percentage split" << false;
        QTest::newRow("a lone point") << "." << "." << "" << false;
        QTest::newRow("sign cannot be typed") << "-5" << "" << "Please enter percentage split" << false;
        QTest::newRow("second point cut") << "12.5.3" << "12.5" << "Split saved" << true;
        // The text is cut at the first character that does not fit, and what follows is dropped
        // too: "7a1" keeps "7" and not "71".
        QTest::newRow("letters cut") << "7a1" << "7" << "Split saved" << true;
        QTest::newRow("zero") << "0" << "0" << "Split saved" << true;
        QTest::newRow("all of it") << "20" << "20" << "Split saved" << true;
        // The client sets no upper bound: the platform answers for the total.
        QTest::newRow("over a hundred") << "100.5" << "100.5" << "Enter a percentage from 0 to 100" << true;
        // Harbor holds 15, so 90 for Lee would make 105 before the owner has anything. The 20
        // above passes: 15 + 20 leaves the owner 65.
        QTest::newRow("platform refuses the total") << "90" << "90" << "The splits would exceed 100%" << true;
    }
    // What a row's field keeps of the typed text, and what a save then does.
    void splitPercentage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, toast);
        QFETCH(bool, sent);
        auto *model = show<SongCustomSplitsScreenModel>(QStringLiteral("SongCustomSplitsScreen"));
        QVERIFY(model);
        QTRY_COMPARE(model->splitUsers().size(), 3);
        QCOMPARE(model->typeRow("105", typed), kept);
        // Cleared after the page has loaded and the text is typed, so the counts below belong to
        // the save alone.
        m_toasts.clear();
        m_platform.clearRequests();
        const bool saved = await(model->saveSplit("105"));
        // True only when the platform accepted the split; a request that was sent and refused
        // gives false as well.
        QCOMPARE(saved, sent && toast == QLatin1String("Split saved"));
        QCOMPARE(m_platform.requestCount(kSplitUser + "/701/105"), sent ? 1 : 0);
        if (sent)
            QCOMPARE(m_platform.lastRequest(kSplitUser + "/701/105").field("percentage_split"), kept);
        QCOMPARE(m_toasts.count(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(m_toasts.last().message, toast);
    }

    // A reload refreshes every row but the one being typed into; a removal
    // goes at once, by the profile id.
    void splitRowsGoByProfileId()
    {
        auto *model = show<SongCustomSplitsScreenModel>(QStringLiteral("SongCustomSplitsScreen"));
        QVERIFY(model);
        QTRY_COMPARE(model->splitUsers().size(), 3);
        QCOMPARE(model->rowText("101"), QStringLiteral("80"));
        // Typed but never saved. The platform still has 15 for this row, so a reload that
        // overwrote it would show up in the check below.
        model->typeRow("102", "33");
        model->typeRow("105", "10");
        QVERIFY(await(model->saveSplit("105")));
        // The owner's share is what the others leave: 100 - 15 - 10 = 75. Seeing 75 proves that
        // the reload has arrived, so the rows can be compared.
        QTRY_VERIFY(!model->loading() && model->rowText("101") == QLatin1String("75"));
        QCOMPARE(model->rowText("102"), QStringLiteral("33"));
        QCOMPARE(model->rowText("105"), QStringLiteral("10"));

        // The cross removes at once, without a question.
        QVERIFY(await(model->removeUser("102")));
        QCOMPARE(m_sheets->openCount(), 0);
        QCOMPARE(m_platform.requestCount(kSplitUser + "/701/102"), 1);
        QCOMPARE(m_platform.lastRequest(kSplitUser + "/701/102").method, QByteArray("DELETE"));
        // With Harbor gone the owner is left with 100 - 10 = 90, and Lee moves up to index 1 while
        // her profile id stays 105.
        QTRY_VERIFY(!model->loading() && model->splitUsers().size() == 2);
        QCOMPARE(model->splitUsers().at(1).profileId, QStringLiteral("105"));
        QCOMPARE(model->rowText("101"), QStringLiteral("90"));
    }

    // The toggle stays live while a change runs; a refused change leaves it
    // on the chosen option.
    void theStreamOptionToggle()
    {
        auto *model = show<SongPromotionScreenModel>(QStringLiteral("SongPromotionScreen"));
        QVERIFY(model);
        // The opening reload has answered (the route's listing names no option).
        QTRY_COMPARE(model->storedOption(), QStringLiteral("paid"));
        QCOMPARE(model->selectedOption(), QStringLiteral("paid"));
        // Refused and held: both changes below stay out until the release, which leaves time to
        // look at the toggle in between.
        m_platform.on("POST", kChangeOption,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not now"}}, 400).held());
        auto change = model->changeOption("promoted");
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(model->selectedOption(), QStringLiteral("promoted"));
        QVERIFY(model->changing());
        auto second = model->changeOption("free");
        // The second change does not wait for the first, unlike the metadata saves: two requests
        // are out at the same time.
        QVERIFY(m_platform.waitForHeld(2));
        QCOMPARE(m_platform.requestCount(kChangeOption), 2);
        QCOMPARE(m_platform.lastRequest(kChangeOption).field("first_stream_options"), QStringLiteral("free"));
        QCOMPARE(model->selectedOption(), QStringLiteral("free"));
        m_platform.releaseHeld();
        QVERIFY(!await(std::move(change)));
        QVERIFY(!await(std::move(second)));
        // selectedOption() is the user's choice and storedOption() the platform's. A refusal
        // leaves them apart, "free" against "paid", and does not move the toggle back.
        QCOMPARE(model->selectedOption(), QStringLiteral("free"));
        QCOMPARE(model->storedOption(), QStringLiteral("paid"));
        QVERIFY(!model->changing());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Not now"));

        // New routes replace the refusing handler and start again from the seed, so the changes
        // from here on are accepted.
        m_song = std::make_unique<SongManagementRoutes>(m_platform, seed(),
                                                        [](qint64 id, const QString &) { return listing(id); });
        QVERIFY(await(model->changeOption("promoted")));
        QCOMPARE(m_platform.lastRequest(kChangeOption).field("first_stream_options"), QStringLiteral("promoted"));
        QCOMPARE(model->storedOption(), QStringLiteral("promoted"));
        QVERIFY(await(model->changeOption("free")));
        QCOMPARE(m_platform.lastRequest(kChangeOption).field("first_stream_options"), QStringLiteral("free"));
        QCOMPARE(model->storedOption(), QStringLiteral("free"));
        QCOMPARE(model->selectedOption(), QStringLiteral("free"));
        // The metric's label follows the stored option.
        QCOMPARE(model->metrics().at(1).label, QStringLiteral("Total Free Streams"));

        // The next change, once that one is answered, goes out as well.
        QVERIFY(await(model->changeOption("paid")));
        // Two refused changes and three accepted ones: promoted, free and paid.
        QCOMPARE(m_platform.requestCount(kChangeOption), 5);
        QCOMPARE(m_platform.lastRequest(kChangeOption).field("first_stream_options"), QStringLiteral("paid"));
        QCOMPARE(model->storedOption(), QStringLiteral("paid"));
        QCOMPARE(model->selectedOption(), QStringLiteral("paid"));
    }

    void budget_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asks");
        QTest::newRow("empty") << "  " << "Please enter PLIM amount" << false;
        QTest::newRow("zero") << "0.000" << "Amount needs to be greater than 0" << false;
        // A lone point counts as an amount of 0 and not as an empty field, so it gets the second
        // message.
        QTest::newRow("a lone point") << "." << "Amount needs to be greater than 0" << false;
        // No local wallet check and no question: the platform answers.
        QTest::newRow("more than the wallet") << "1250.00000001" << "Insufficient PLIM balance" << true;
        QTest::newRow("the whole wallet") << "1250" << "Promotion budget added" << true;
        QTest::newRow("part, trimmed") << " 12.5 " << "Promotion budget added" << true;
    }
    // A budget is sent as typed once it reads as a number above 0.
    void budget()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, asks);
        // Song 702 is used because it is already promoted; the budget is checked without changing
        // the option first.
        auto *model = show<SongPromotionScreenModel>(QStringLiteral("SongPromotionScreen"), 702);
        QVERIFY(model);
        QTRY_COMPARE(model->storedOption(), QStringLiteral("promoted"));
        // The balance is waited for, so the row above the wallet's amount shows that a known
        // balance does not stop the request.
        QTRY_VERIFY(model->walletBalance().has_value());
        auto add = model->addBudget(typed);
        QCOMPARE(await(std::move(add)), asks && message == QLatin1String("Promotion budget added"));
        QCOMPARE(m_sheets->openCount(), 0);
        QCOMPARE(m_platform.requestCount(kBudget), asks ? 1 : 0);
        // The text goes out with its spaces removed but not reformatted: " 12.5 " is sent as
        // "12.5".
        if (asks)
            QCOMPARE(m_platform.lastRequest(kBudget).field("plim_amount"), typed.trimmed());
        QCOMPARE(m_toasts.last().message, message);
        QVERIFY(!model->addingBudget());
    }

    // The platform reads the budget whole and resets the connection: it got
    // one, and the screen says it failed.
    void aBudgetOnAResetConnectionIsSentOnce()
    {
        const FakePlatform::Handler budget = m_platform.handler("POST", kBudget);
        QVERIFY(budget);
        // The normal handler runs first and only its reply is turned into a reset, so the platform
        // has taken the budget although the screen never hears of it.
        m_platform.on("POST", kBudget, [budget](const RecordedRequest &r) { return budget(r).reset(); });
        auto *model = show<SongPromotionScreenModel>(QStringLiteral("SongPromotionScreen"), 702);
        QVERIFY(model);
        QTRY_COMPARE(model->storedOption(), QStringLiteral("promoted"));
        QTRY_VERIFY(model->walletBalance().has_value());
        QVERIFY(!await(model->addBudget(QStringLiteral("12.5"))));
        // The count must stay at 1: sending the budget again after the lost reply would pay it
        // twice.
        QCOMPARE(m_platform.requestCount(kBudget), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred, please try again"));
        QVERIFY(!model->addingBudget());
    }

    // Pages of twelve: a failed page is asked for again, a page that comes
    // after a refresh started is dropped, and the offset moves only on success.
    void listensArePagedByTwelve()
    {
        // Switches for the handler below, which captures them by reference; the case sets them
        // just before the request they are meant for.
        int failNext = 0;
        bool holdNext = false;
        const FakePlatform::Handler page = m_platform.handler("GET", kListens);
        m_platform.on("GET", kListens, [page, &failNext, &holdNext](const RecordedRequest &r) {
            if (failNext > 0) {
                --failNext;
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Listens are resting"}}, 500);
            }
            if (holdNext) {
                // Switched off by the request it holds. A refresh started meanwhile is answered at
                // once and so overtakes the held page.
                holdNext = false;
                return page(r).held();
            }
            return page(r);
        });
        auto *model = show<SongTransactionsHistoryScreenModel>(QStringLiteral("SongTransactionsHistoryScreen"));
        QVERIFY(model);
        QTRY_VERIFY(model->listens().size() == 12 && !model->loading());
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("count"), QStringLiteral("12"));
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("0"));

        failNext = 1;
        model->loadMoreData();
        QTRY_VERIFY(m_toasts.count() == 1 && !model->loading());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Listens are resting"));
        QCOMPARE(model->listens().size(), 12);
        // The retry after the failure asks for offset 12 again. Had the failed page moved the
        // offset, this would be 24 and twelve listens would be missing.
        model->loadMoreData();
        QTRY_VERIFY(model->listens().size() == 24 && !model->loading());
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("12"));

        holdNext = true;
        model->loadMoreData();
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("24"));
        // The list starts over while the page at offset 24 is still out. Added to the new list,
        // that page would make 24 rows with a gap in the middle.
        model->refresh();
        QTRY_VERIFY(model->listens().size() == 12 && !model->loading());
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // The late page of the earlier list never lands.
        QCOMPARE(model->listens().size(), 12);
        // Compared with the listen the routes build for index 0, so the list begins with the first
        // page and not only has its length.
        QCOMPARE(model->listens().first().toObject(),
                 SongManagementRoutes::listen(seed().value("people").toArray(), 701, 0));
        model->loadMoreData();
        QTRY_VERIFY(model->listens().size() == 24 && !model->loading());
        model->loadMoreData();
        QTRY_VERIFY(model->listens().size() == 36 && !model->loading());
        model->loadMoreData();
        // 40 in all: a short page is not the end, nor is the empty page after it.
        QTRY_VERIFY(model->listens().size() == 40 && !model->loading());
        const int beforeEmpty = m_platform.requestCount(kListens);
        // The offset moves by twelve for each answered page, not by the rows received: after 12,
        // 12, 12 and 4 rows it stands at 48 although there are 40 listens.
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(kListens), beforeEmpty + 1);
        QTRY_VERIFY(!model->loading());
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("48"));
        QCOMPARE(model->listens().size(), 40);
        // Each new arrival at the end asks again, one page on.
        const int asked = m_platform.requestCount(kListens);
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(kListens), asked + 1);
        QTRY_VERIFY(!model->loading());
        // An empty page counts as a success too, so the offset has moved on from 48 to 60.
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("60"));
        QCOMPARE(model->listens().size(), 40);

        // A pull asks for the first page and keeps the rows in view, without
        // the placeholders, until that page replaces them.
        holdNext = true;
        (void)model->handlePullToRefresh();
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(m_platform.lastRequest(kListens).queryValue("offset"), QStringLiteral("0"));
        // A pull differs from refresh(): loading() stays false and the old rows remain while the
        // first page is out.
        QVERIFY(!model->loading());
        QCOMPARE(model->listens().size(), 40);
        m_platform.releaseHeld();
        QTRY_COMPARE(model->listens().size(), 12);
        QVERIFY(!model->loading());
    }

    void listenRow_data()
    {
        QTest::addColumn<QJsonObject>("listen");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("dollars");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QVariantList>("openable");
        // 200000000 units are 2 PLIM, or 1.00 dollar at half a dollar each. Of the links only
        // those with https can be opened; the others keep their place and number.
        QTest::newRow("paid, two links")
            << QJsonObject{{"first_stream_options", "paid"}, {"total_value", 200000000}, {"seconds", 65},
                           {"transfer_tx_ids", QJsonArray{"https://hashscan.io/tx/1", "javascript:alert(1)"}}}
            << "2.00000000" << "$ 1.00" << "paid" << "" << QVariantList{true, false};
        // The amount may arrive as text, and 150000000 units become 1.5 PLIM and 0.75 dollars.
        QTest::newRow("promoted as text")
            << QJsonObject{{"first_stream_options", "promoted"}, {"total_value", "150000000"},
                           {"transfer_tx_ids", QJsonArray{"ftp://x/1", "https://a.test/2", "https://a.test/3"}}}
            << "1.50000000" << "$ 0.75" << "promoted" << "promoted" << QVariantList{false, true, true};
        // Without a value and links the row shows "0.0", no dollar text and an empty list of links
        // instead of failing.
        QTest::newRow("free, nothing")
            << QJsonObject{{"first_stream_options", "free"}} << "0.0" << "" << "other" << "free" << QVariantList{};
    }
    // One listen as a row shows it, at a PLIM price of half a dollar.
    void listenRow()
    {
        QFETCH(QJsonObject, listen);
        QFETCH(QString, amount);
        QFETCH(QString, dollars);
        QFETCH(QString, kind);
        QFETCH(QString, option);
        QFETCH(QVariantList, openable);
        // rowFor() is static and takes the price as an argument, so neither a page nor the price
        // route is needed.
        const ListenRow row = SongTransactionsHistoryScreenModel::rowFor(SongListen::fromJson(listen),
                                                                        Money::parse(u"0.5", Money::kRateDecimals));
        QCOMPARE(row.amountText, amount);
        QCOMPARE(row.dollarText, dollars);
        QCOMPARE(row.amountKind, kind);
        QCOMPARE(row.optionText, option);
        QCOMPARE(row.links.size(), openable.size());
        for (int i = 0; i < row.links.size(); ++i) {
            // Labels count from 1 over all links, including those that cannot be opened.
            QCOMPARE(row.links.at(i).label, QStringLiteral("TX %1").arg(i + 1));
            QCOMPARE(row.links.at(i).openable, openable.at(i).toBool());
        }
        QVERIFY(row.dateText.isEmpty());
    }

    void agreementAsksConsent_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("asks");
        // The address shown, read where the map holds it.
        QTest::addColumn<QString>("city");
        const QJsonObject address{{"p_city", "Lagos"}, {"p_country", "Nigeria"}, {"p_address1", "1 Marina"}};
        QTest::newRow("address on file, not signed") << QJsonObject{{"signed_agreement", false}, {"entity", address}} << true << "Lagos";
        QTest::newRow("signed, no address") << QJsonObject{{"signed_agreement", true}} << true << "";
        QTest::newRow("signed, address on file") << QJsonObject{{"signed_agreement", true}, {"entity", address}} << false << "Lagos";
        // The session's profile is flat and may say it is signed itself.
        QTest::newRow("flat, signed within")
            << QJsonObject{{"signed_agreement", true}, {"p_city", "Accra"}, {"p_country", "Ghana"}} << false << "Accra";
        // A city alone is not an address on file: the signed profile still asks for consent,
        // though its city is shown.
        QTest::newRow("city without a country") << QJsonObject{{"signed_agreement", true}, {"entity", QJsonObject{{"p_city", "Lagos"}}}}
                                                << true << "Lagos";
        QTest::newRow("nothing") << QJsonObject{} << true << "";
    }
    // An address on file (city and country) makes the sheet an address
    // editor, once the agreement is signed; otherwise it asks for consent.
    void agreementAsksConsent()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, asks);
        QFETCH(QString, city);
        // The model is used by itself, without a sheet, since the choice depends only on the
        // profile it is given.
        ArtistAgreementDropupModel model;
        model.setProfile(profile.toVariantMap());
        QCOMPARE(model.asksConsent(), asks);
        QCOMPARE(model.city(), city);
        QCOMPARE(model.buttonText(), asks ? QStringLiteral("I Agree") : QStringLiteral("Save Address"));
        QVERIFY(!model.countries().isEmpty());
    }

    void agreementSave_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<QString>("message");
        // Spaces alone count as empty for the required fields.
        QTest::newRow("no first line") << QStringList{"  ", "", "Lagos", "", "", "Nigeria"} << true << "Please enter Address Line 1";
        QTest::newRow("no city") << QStringList{"1 Marina", "", " ", "", "", "Nigeria"} << true << "Please enter your city";
        QTest::newRow("no country") << QStringList{"1 Marina", "", "Lagos", "", "", ""} << true << "Please select your country";
        // The consent is checked last: all the fields are in order here and only this one is
        // missing.
        QTest::newRow("no consent") << QStringList{"1 Marina", "", "Lagos", "", "", "Nigeria"} << false << "Please accept the Artist Agreement";
        QTest::newRow("saved") << QStringList{" 1 Marina ", "", "Lagos", "LA", "", "Nigeria"} << true << "Artist agreement saved";
    }
    // The checks come in order and nothing is sent until they pass; the
    // fields go out trimmed, the optional ones empty.
    void agreementSave()
    {
        QFETCH(QStringList, entry);
        QFETCH(bool, consent);
        QFETCH(QString, message);
        ArtistAgreementDropupModel::Entry e{entry[0], entry[1], entry[2], entry[3], entry[4], entry[5], consent};
        const bool saved = await(ArtistAgreementDropupModel::save(nullptr, nullptr, true, e, QVariant()));
        QCOMPARE(saved, message == QLatin1String("Artist agreement saved"));
        const QString path = QStringLiteral("/api/v1/dashboard/music/save-artist-agreement");
        QCOMPARE(m_platform.requestCount(path), saved ? 1 : 0);
        if (saved) {
            const RecordedRequest r = m_platform.lastRequest(path);
            QCOMPARE(r.field("address1"), QStringLiteral("1 Marina"));
            QCOMPARE(r.field("address2"), QString(""));
            QCOMPARE(r.field("state"), QStringLiteral("LA"));
            QCOMPARE(r.field("country"), QStringLiteral("Nigeria"));
            // Consent is a condition for sending and is not itself sent.
            QVERIFY(!r.hasField("consent"));
            QCOMPARE(m_song->agreement("viewer").value("city").toString(), QStringLiteral("Lagos"));
        } else {
            QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
            QCOMPARE(m_toasts.last().message, message);
        }
    }

    void collaborationAction_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("pendingAfter");
        QTest::addColumn<QStringList>("acceptedAfter");
        // A key joins the request's two ids, song_meta_data_id and view_id, with a slash.
        const QStringList pending{"903/c3f1a2", "904/c3f1a3"};
        const QStringList accepted{"905/c3f1a4"};
        // An accepted request moves to the front of the accepted list, ahead of 905.
        QTest::newRow("accept") << "903/c3f1a2" << "acceptCollaboration" << true << "Accept collaboration?" << "accept"
                                << QStringList{"904/c3f1a3"} << QStringList{"903/c3f1a2", "905/c3f1a4"};
        QTest::newRow("reject") << "904/c3f1a3" << "rejectCollaboration" << true << "Reject collaboration?" << "reject"
                                << QStringList{"903/c3f1a2"} << accepted;
        QTest::newRow("remove") << "905/c3f1a4" << "removeCollaboration" << true << "Remove collaboration?" << "remove"
                                << pending << QStringList();
        // An empty action marks the row that expects no request; both lists stay as they were.
        QTest::newRow("not now") << "903/c3f1a2" << "acceptCollaboration" << false << "Accept collaboration?" << ""
                                 << pending << accepted;
    }
    // Each control asks first and spins until the question has closed; a
    // confirmed action sends the request's own ids, the lists are read again
    // before the platform's message shows, and "Not now" sends nothing.
    void collaborationAction()
    {
        QFETCH(QString, key);
        QFETCH(QString, control);
        QFETCH(bool, confirm);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QStringList, pendingAfter);
        QFETCH(QStringList, acceptedAfter);
        int reads = 0;
        QList<int> toastsAtRead;
        QQuickItem *sheet = openCollaborations(&reads, &toastsAtRead);
        QVERIFY(sheet);
        QQuickItem *pendingSection = testsupport::findItem(sheet, "pendingCollaborations");
        QQuickItem *acceptedSection = testsupport::findItem(sheet, "acceptedCollaborations");
        QCOMPARE(rowKeys(pendingSection), (QStringList{"903/c3f1a2", "904/c3f1a3"}));
        QCOMPARE(rowKeys(acceptedSection), QStringList{"905/c3f1a4"});
        QCOMPARE(testsupport::findItem(pendingSection, "collaborationCount")->property("text").toString(), "(2)");
        QCOMPARE(testsupport::findItem(acceptedSection, "collaborationCount")->property("text").toString(), "(1)");
        // A pending row offers reject and accept, an accepted one removal only.
        QQuickItem *acceptedRow = testsupport::findItem(acceptedSection, "collaborationRow_905/c3f1a4");
        QVERIFY(findItems(acceptedRow, "acceptCollaboration").isEmpty());
        QCOMPARE(findItems(acceptedRow, "removeCollaboration").size(), 1);

        QQuickItem *row = testsupport::findItem(sheet, "collaborationRow_" + key);
        QVERIFY(row);
        m_sheets->click(testsupport::findItem(row, control));
        // Two sheets: the list and the question above it.
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("confirmationTitle")->property("text").toString(), title);
        // The button repeats the title without its question mark: "Accept collaboration?" gives
        // "Accept collaboration".
        QCOMPARE(m_sheets->item("confirmButton")->property("text").toString(), title.chopped(1));
        auto *model = modelOf<SongCollaborationsDropupModel>(sheet);
        QVERIFY(model);
        // Being busy is tracked by action and request together, so one control of one row spins
        // and not the whole list.
        QVERIFY(model->isBusy(control == "acceptCollaboration" ? "accept" : control == "rejectCollaboration" ? "reject" : "remove", key));
        // The row shows its control at work while the confirmation is open.
        const char *working = control == "acceptCollaboration" ? "accepting" : control == "rejectCollaboration" ? "rejecting" : "removing";
        QTRY_VERIFY(row->property(working).toBool());
        m_sheets->click(m_sheets->item(confirm ? "confirmButton" : "notNowButton"));
        QTRY_COMPARE(m_sheets->openCount(), 1);
        // Waited for in both cases: "Not now" has to end the spinner just as a finished action
        // does.
        QTRY_VERIFY(model->busy().isEmpty());
        if (!confirm) {
            QVERIFY(collaborationPosts().isEmpty());
            QCOMPARE(reads, 0);
            QVERIFY(m_toasts.toasts().isEmpty());
        } else {
            QCOMPARE(collaborationPosts().size(), 1);
            const RecordedRequest sent = collaborationPosts().constFirst();
            // Both ids are put together again and compared with the tapped row's key, which also
            // covers 904, whose id is text in the list.
            QCOMPARE(sent.field("song_meta_data_id") + "/" + sent.field("view_id"), key);
            QCOMPARE(sent.field("action"), action);
            QCOMPARE(reads, 1);
            // One re-read, made while no toast was up: the message appears over lists that are
            // already current.
            QCOMPARE(toastsAtRead, QList<int>{0});
            QTRY_COMPARE(m_toasts.toasts().size(), 1);
            QCOMPARE(m_toasts.toasts().constFirst().kind, QStringLiteral("success"));
            QCOMPARE(m_toasts.toasts().constFirst().title, QStringLiteral("Success"));
        }
        QTRY_COMPARE(rowKeys(pendingSection), pendingAfter);
        QTRY_COMPARE(rowKeys(acceptedSection), acceptedAfter);
    }

    // A refused action shows the platform's message and leaves both lists; a
    // request the lists dropped while its question was open is not sent.
    void collaborationRefusedOrGone()
    {
        int reads = 0;
        QList<int> toastsAtRead;
        QQuickItem *sheet = openCollaborations(&reads, &toastsAtRead);
        QVERIFY(sheet);
        m_platform.on("POST", kCollaboration,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try again later"}}, 500));
        m_sheets->click(testsupport::findItem(testsupport::findItem(sheet, "collaborationRow_903/c3f1a2"), "acceptCollaboration"));
        QVERIFY(m_sheets->waitForSheets(2));
        m_sheets->click(m_sheets->item("confirmButton"));
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QTRY_COMPARE(m_toasts.toasts().size(), 1);
        QCOMPARE(m_toasts.toasts().constFirst().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.toasts().constFirst().message, QStringLiteral("Try again later"));
        // A refusal changes nothing on the platform, so no re-read is asked for.
        QCOMPARE(reads, 0);
        QCOMPARE(rowKeys(testsupport::findItem(sheet, "pendingCollaborations")), (QStringList{"903/c3f1a2", "904/c3f1a3"}));

        // The lists change under the question: the tapped request is gone.
        const int sent = int(collaborationPosts().size());
        m_sheets->click(testsupport::findItem(testsupport::findItem(sheet, "collaborationRow_904/c3f1a3"), "rejectCollaboration"));
        QVERIFY(m_sheets->waitForSheets(2));
        QJsonArray reordered = platformPending();
        // Index 1 is the request 904, the one whose question is open.
        reordered.removeAt(1);
        UserSession::instance().setMyPendingCollaborationsFromSongMetadata(reordered);
        FrameScheduler::flush();
        // Confirming closes the question as usual, but the request is looked up in the current
        // list and no longer found there.
        m_sheets->click(m_sheets->item("confirmButton"));
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QCOMPARE(int(collaborationPosts().size()), sent);
    }

    // After a reorder under the question, the request tapped is the one sent.
    void collaborationGoesByIdAfterAReorder()
    {
        int reads = 0;
        QList<int> toastsAtRead;
        QQuickItem *sheet = openCollaborations(&reads, &toastsAtRead);
        QVERIFY(sheet);
        // 904 is second in the list when it is tapped.
        m_sheets->click(testsupport::findItem(testsupport::findItem(sheet, "collaborationRow_904/c3f1a3"), "acceptCollaboration"));
        QVERIFY(m_sheets->waitForSheets(2));
        const QJsonArray pending = platformPending();
        // The two pending requests trade places while the question is open. An action that
        // remembered index 1 would now accept 903.
        UserSession::instance().setMyPendingCollaborationsFromSongMetadata(QJsonArray{pending.at(1), pending.at(0)});
        FrameScheduler::flush();
        m_sheets->click(m_sheets->item("confirmButton"));
        QTRY_COMPARE(collaborationPosts().size(), 1);
        QCOMPARE(collaborationPosts().constFirst().field("song_meta_data_id"), QStringLiteral("904"));
        QCOMPARE(collaborationPosts().constFirst().field("view_id"), QStringLiteral("c3f1a3"));
        QTRY_COMPARE(rowKeys(testsupport::findItem(sheet, "acceptedCollaborations")),
                     (QStringList{"904/c3f1a3", "905/c3f1a4"}));
    }

    void screensDraw_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        // Each route gives two rows, one at 1280 and one at 800, to cover the wide and the narrow
        // layout.
        for (const char *route : {"SongMetadataScreen", "SongCustomSplitsScreen", "SongPromotionScreen",
                                  "SongTransactionsHistoryScreen"}) {
            QTest::addRow("%s wide", route) << QString::fromLatin1(route) << 1280;
            QTest::addRow("%s narrow", route) << QString::fromLatin1(route) << 800;
        }
    }
    // Every screen comes up with its content in both layouts, warning-free.
    void screensDraw()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        // Before show(), because the page takes the window's size when it is created.
        m_sheets->resize(width);
        // The routes have different models, so the common base type is asked for; it is needed
        // only to show that the page came up with one.
        auto *model = show<FFModel>(route);
        QVERIFY(model);
        QTRY_VERIFY(m_platform.requests().size() > 0);
        // Each screen is judged by content that needs an answer from the platform: three splits,
        // four metrics, or the first page of twelve listens. The warnings are checked afterwards
        // by cleanup().
        if (route == QLatin1String("SongMetadataScreen"))
            QTRY_VERIFY(testsupport::findItem(m_page, "creditsCard")->isVisible());
        else if (route == QLatin1String("SongCustomSplitsScreen"))
            QTRY_COMPARE(findItems(m_page, "splitRow").size(), 3);
        else if (route == QLatin1String("SongPromotionScreen"))
            QTRY_COMPARE(findItems(m_page, "metricRow").size(), 4);
        else
            QTRY_COMPARE(findItems(m_page, "listenRow").size(), 12);
        QVERIFY(m_page->width() > 0);
    }
};

ONDRIX_TEST_MAIN(TestSongManagement)
#include "tst_song_management.moc"
