// The kit's sheets as their models run them: the playlist delete request
// against the local platform and what its opener gets back, the confirmation
// and two-action buttons, the share texts, copy and share, and the
// identity-verification sheet's way to the verification screen.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "ff/window_metrics.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "support/api_test_support.h"
#include "common/utils/dropup_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/toast_presenter.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/kyc_required_dropup_model.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/shared/dropups/two_actions_dropup_model.h"
#include "ff/nav/app_router.h"

#include <QClipboard>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QJsonObject>
#include <QtTest>

#include <optional>

using namespace ApiTestSupport;

namespace {

// Shared by all tests of the class. init() empties the list before each row but leaves outcome
// alone, so a test that changes outcome has to set it back to SheetOpened itself, as
// shareOutcomeShows does on its last line.
class RecordingSharePlugin : public SharePlugin {
public:
    QList<QPair<QString, QString>> shared;
    // What this desktop's share service answers.
    Outcome outcome = Outcome::SheetOpened;
    Outcome share(const QString &text, const QString &subject) override
    {
        // An empty text is refused before anything is recorded and before outcome is looked at, so
        // a refused call leaves no entry even when outcome is Copied.
        if (text.isEmpty())
            return Outcome::Refused;
        shared.append({text, subject});
        return outcome;
    }
};

// A copy of what the presenter showed at one moment, so a later dismiss() or a new toast does not
// change values a test still has to compare.
struct Toast {
    QString title;
    QString message;
    bool hasMessage = false;
    int durationMs = 0;
    QRgb color = 0;
};

// Flushes the frame scheduler first, so a toast still waiting for a frame counts as shown. No
// visible toast gives nullopt, which keeps "nothing was said" apart from a toast whose message is
// empty.
std::optional<Toast> shownToast()
{
    FrameScheduler::flush();
    ToastPresenter &p = ToastPresenter::instance();
    if (!p.isVisible())
        return std::nullopt;
    return Toast{p.title(), p.message(), p.hasMessage(), p.durationMs(), p.backgroundColor().rgba()};
}

// An open sheet and the value its opener gets.
struct OpenSheet {
    // Becomes null by itself if the route object is destroyed, so a test may keep it past the
    // close without a dangling pointer.
    QPointer<DropupRoute> route;
    // Has two levels: an empty optional means the opener is still waiting, while a held but
    // invalid QVariant means the sheet closed without a value. Tests check has_value() before they
    // look inside.
    std::optional<QVariant> result;
};

// The default widget names a view that the model tests never load; they need a route, not a
// picture. The route is read from top() straight after showDropup, so the helper relies on the
// sheet being pushed before that call first suspends.
std::shared_ptr<OpenSheet> openSheet(const DropupWidget &widget = DropupWidget(QUrl(QStringLiteral("qrc:/none.qml"))))
{
    auto sheet = std::make_shared<OpenSheet>();
    auto task = DropupUtils::showDropup(widget, nullptr, 360);
    sheet->route = SheetPresenter::instance().top();
    // The lambda captures nothing and takes the task and the sheet as parameters, because
    // parameters are moved into the coroutine's frame while captures would die with the temporary
    // lambda at the end of this statement. The shared pointer keeps the OpenSheet alive until the
    // result is written, even if the test has let go of it.
    [](QCoro::Task<QVariant> t, std::shared_ptr<OpenSheet> s) -> QCoro::Task<void> {
        s->result = co_await std::move(t);
    }(std::move(task), sheet);
    return sheet;
}

// nullopt leaves the key out altogether, which differs from a false or an empty value:
// reply(std::nullopt, "Hm") gives an object with only "message" in it.
QJsonObject reply(std::optional<bool> success, std::optional<QString> message)
{
    QJsonObject o;
    if (success)
        o.insert(QStringLiteral("success"), *success);
    if (message)
        o.insert(QStringLiteral("message"), *message);
    return o;
}

// The 42 at the end matches the id that the tests below pass to deletePlaylist; change one and the
// scripted replies no longer meet the requests.
const QString kPlaylistPath = QStringLiteral("/api/v1/playlist/42");

} // namespace

// The tests share one platform, one plugin registry and one router, and they work on process-wide
// presenters. What a test leaves behind there reaches the next one unless init() takes it away.
class TestDropupModels : public QObject {
    Q_OBJECT

private:
    FakePlatform m_platform;
    // Installed as the global registry by address, so it has to outlive every lookup; being a
    // member of the test object keeps it there for the whole run.
    PluginRegistry m_registry;
    RecordingSharePlugin *m_share = nullptr;
    AppRouter *m_router = nullptr;

private Q_SLOTS:
    // Runs once before the first test. If the platform does not start, the failed check makes Qt
    // Test skip all the test functions instead of running them without a server.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_share = new RecordingSharePlugin;
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kShare), m_share);
        PluginRegistry::setInstance(&m_registry);
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        // 800 is under the 1080 at which sheets turn into side sheets, so these tests run with
        // bottom sheets.
        WindowMetrics::instance().setWindowSize(QSizeF(800, 700));
    }

    // Runs before each data row, not just once per function. The stored tokens are what the
    // "Bearer " header checked in deleteOutcome is built from.
    void init()
    {
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        TestViews::setRootNavigatorShown(true);
        // Several tests end with a sheet still open on purpose, such as the one below in
        // closedDuringRequest. Left on the stack it would be counted by anyOpen() in a later test.
        while (SheetPresenter::instance().top())
            SheetPresenter::instance().pop();
        ToastPresenter::instance().dismiss();
        m_share->shared.clear();
        // Comes last so that work scheduled by the pops and the dismissal above runs now and not
        // in the middle of the test.
        FrameScheduler::flush();
    }

    // ---- playlist delete ----

    void playlistIdInPath_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QString>("url");
        const QString base = QStringLiteral("/api/v1/playlist/");
        QTest::newRow("whole number") << QVariant(42) << base + "42";
        // QML numbers arrive as doubles, so 42.0 has to become "42" and not "42.0" in the path.
        QTest::newRow("number from a view") << QVariant(42.0) << base + "42";
        QTest::newRow("JSON number") << QVariant::fromValue(QJsonValue(7)) << base + "7";
        QTest::newRow("text") << QVariant(QStringLiteral("pl-9")) << base + "pl-9";
        // The slash becomes %2F, the question mark %3F and the equals sign %3D, while dots stay as
        // they are. Unescaped, this id would add path segments and a query, and the request would
        // address something other than a playlist.
        QTest::newRow("slash and query stay in the segment") << QVariant(QStringLiteral("1/../x?y=2"))
                                                             << base + "1%2F..%2Fx%3Fy%3D2";
    }

    // Builds the address only and sends nothing, so no reply is scripted. The origin comes from
    // the running platform because it is not a constant the row could hold.
    void playlistIdInPath()
    {
        QFETCH(QVariant, id);
        QFETCH(QString, url);
        QCOMPARE(PlaylistDeleteDropupModel::requestUrl(id), m_platform.origin() + url);
    }

    // The toastMessage column has two special values: a null string means the toast must have no
    // message, and "__default__" means any text will do as long as there is some. Successes are
    // expected for 3000 ms, failures for 5000 ms.
    void deleteOutcome_data()
    {
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("toastTitle");
        QTest::addColumn<QString>("toastMessage");
        QTest::addColumn<int>("toastMs");

        QTest::newRow("deleted") << ScriptedReply::json(reply(true, QStringLiteral("Playlist deleted")))
                                 << true << "Success" << "Playlist deleted" << 3000;
        // QString() and not "": deleteOutcome tells this case by isNull(), and an empty literal
        // would not be null.
        QTest::newRow("deleted, no message") << ScriptedReply::json(reply(true, std::nullopt))
                                             << true << "Success" << QString() << 3000;
        QTest::newRow("refused") << ScriptedReply::json(reply(false, QStringLiteral("Not yours")), 403)
                                 << false << "Oops" << "Not yours" << 5000;
        // The status alone does not decide: a 200 whose body says false still counts as a failure
        // and shows the body's message.
        QTest::newRow("success false with 200") << ScriptedReply::json(reply(false, QStringLiteral("Nope")))
                                                << false << "Oops" << "Nope" << 5000;
        QTest::newRow("no success key") << ScriptedReply::json(reply(std::nullopt, QStringLiteral("Hm")))
                                        << false << "Oops" << "Hm" << 5000;
        // Only the JSON boolean true counts as success. The text "true" is a failure, yet its
        // message "x" is still shown.
        QTest::newRow("success as text") << ScriptedReply::json(QJsonObject{{"success", "true"}, {"message", "x"}})
                                         << false << "Oops" << "x" << 5000;
        // The body is not JSON, so there is no message to take from it. The row asks for some
        // fallback text without fixing its wording.
        QTest::newRow("server error page") << ScriptedReply::text("<html>boom</html>", 500, "text/html")
                                           << false << "Oops" << "__default__" << 5000;
    }

    // Follows one delete from the request through the toast and the callback to the opener's
    // result. The reply is scripted before the call, since the request goes out as soon as
    // deletePlaylist runs.
    void deleteOutcome()
    {
        QFETCH(ScriptedReply, answer);
        QFETCH(bool, deleted);
        QFETCH(QString, toastTitle);
        QFETCH(QString, toastMessage);
        QFETCH(int, toastMs);
        m_platform.on("DELETE", kPlaylistPath, answer);

        auto sheet = openSheet();
        bool openWhenCalledBack = false;
        int callbacks = 0;
        QObject owner;
        // Notes whether the sheet is still open at the moment of the call. That proves the order,
        // callback first and close second, which could not be seen once both have happened.
        const QVariant onDeleted = DropupCallback::wrap([&]() -> QCoro::Task<void> {
            ++callbacks;
            openWhenCalledBack = DropupActions::isOpen(sheet->route);
            co_return;
        }, &owner);

        const bool ok = await(PlaylistDeleteDropupModel::deletePlaylist(42, sheet->route, &owner, onDeleted));
        QCOMPARE(ok, deleted);

        // The id travels in the path only: the request must carry neither multipart parts nor a
        // body.
        const RecordedRequest request = m_platform.lastRequest(kPlaylistPath);
        QCOMPARE(request.method, QByteArray("DELETE"));
        QVERIFY(request.parts.isEmpty());
        QVERIFY(request.body.isEmpty());
        QVERIFY(request.header("Authorization").startsWith("Bearer "));

        const std::optional<Toast> toast = shownToast();
        QVERIFY(toast);
        QCOMPARE(toast->title, toastTitle);
        // The null case has to be asked first, because a null string compared with an empty
        // message would be equal and would hide a toast that does carry one.
        if (toastMessage.isNull())
            QVERIFY(!toast->hasMessage);
        else if (toastMessage != QLatin1String("__default__"))
            QCOMPARE(toast->message, toastMessage);
        else
            QVERIFY(!toast->message.isEmpty());
        QCOMPARE(toast->durationMs, toastMs);

        // Exactly one call after a success and none after a failure; a plain flag would miss a
        // second call.
        QCOMPARE(callbacks, deleted ? 1 : 0);
        if (deleted) {
            QVERIFY(openWhenCalledBack);
            // The opener's coroutine resumes through the event loop, so the result may arrive a
            // little after deletePlaylist has returned; hence the retrying check.
            QTRY_VERIFY(sheet->result.has_value());
            QCOMPARE(sheet->result->toString(), PlaylistDeleteDropupModel::deletedResult());
        } else {
            QVERIFY(DropupActions::isOpen(sheet->route));
            QVERIFY(!sheet->result.has_value());
        }
    }

    // A failure leaves the sheet usable: the next press sends the request again.
    void retryAfterFailure()
    {
        // The platform answers the first request with the 409 and the second with the success.
        // Both calls use the same route, which works only if the failure has left it open, and
        // they pass no owner and no callback, so both are optional.
        m_platform.onSequence("DELETE", kPlaylistPath,
                              {ScriptedReply::json(reply(false, QStringLiteral("Busy")), 409),
                               ScriptedReply::json(reply(true, QStringLiteral("Gone")))});
        auto sheet = openSheet();
        QVERIFY(!await(PlaylistDeleteDropupModel::deletePlaylist(42, sheet->route, nullptr, {})));
        QVERIFY(await(PlaylistDeleteDropupModel::deletePlaylist(42, sheet->route, nullptr, {})));
        QCOMPARE(m_platform.requestCount(kPlaylistPath), 2);
        QTRY_VERIFY(sheet->result.has_value());
        QCOMPARE(sheet->result->toString(), QStringLiteral("deleted"));
    }

    // The connection ends without an answer, so there is neither status nor body to read. The
    // outcome must still match a refusal: title "Oops", 5000 ms, sheet open.
    void transportFailure()
    {
        m_platform.on("DELETE", kPlaylistPath, ScriptedReply{}.dropped());
        auto sheet = openSheet();
        QVERIFY(!await(PlaylistDeleteDropupModel::deletePlaylist(42, sheet->route, nullptr, {})));
        const std::optional<Toast> toast = shownToast();
        QVERIFY(toast);
        QCOMPARE(toast->title, QStringLiteral("Oops"));
        QCOMPARE(toast->durationMs, 5000);
        QVERIFY(DropupActions::isOpen(sheet->route));
    }

    // Closed while the request runs: the opener has its null, no toast shows,
    // the caller's callback still runs after a success and nothing is closed.
    void closedDuringRequest_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("deleted") << true;
        QTest::newRow("refused") << false;
    }

    // Two sheets are stacked so that a close issued too late has something to hit: if the model
    // closed whatever is on top, the lower sheet would go and the last check would fail.
    void closedDuringRequest()
    {
        QFETCH(bool, success);
        m_platform.on("DELETE", kPlaylistPath, ScriptedReply::json(reply(success, QStringLiteral("M"))).held());
        auto below = openSheet();
        auto sheet = openSheet();
        int callbacks = 0;
        QObject owner;
        const QVariant onDeleted = DropupCallback::wrap([&]() -> QCoro::Task<void> {
            ++callbacks;
            co_return;
        }, &owner);

        bool done = false;
        bool outcome = false;
        // Started without waiting, because the test has to act while the request hangs. The done
        // flag and the outcome are references to locals of this function, so the coroutine must
        // have finished before the function is left.
        [](QPointer<DropupRoute> r, QVariant cb, bool &d, bool &o) -> QCoro::Task<void> {
            o = co_await PlaylistDeleteDropupModel::deletePlaylist(42, r, nullptr, cb);
            d = true;
        }(sheet->route, onDeleted, done, outcome);

        // Waits until the request has reached the platform. Dismissing sooner would test a sheet
        // closed before the request and not during it.
        QVERIFY(m_platform.waitForHeld(1));
        sheet->route->dismiss();
        QTRY_VERIFY(sheet->result.has_value());
        // The opener gets its empty result while the reply is still held, so closing does not wait
        // for the request.
        QVERIFY(!sheet->result->isValid());
        m_platform.releaseHeld();
        QTRY_VERIFY(done);
        // The return value reports what the platform did and not whether the sheet was still
        // there: a delete that succeeded returns true although its sheet is gone.
        QCOMPARE(outcome, success);
        QCOMPARE(callbacks, success ? 1 : 0);
        QVERIFY(!shownToast());
        // The sheet below is not the one that was deleted from.
        QVERIFY(DropupActions::isOpen(below->route));
    }

    // ---- confirmation and two actions ----

    void actionThenClose_data()
    {
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<bool>("throws");
        QTest::newRow("confirm") << true << false;
        QTest::newRow("confirm throws") << true << true;
        QTest::newRow("two actions") << false << false;
        QTest::newRow("two actions throws") << false << true;
    }

    // Both models are handed the same confirmation sheet, since running an action needs only the
    // route and not a matching view.
    void actionThenClose()
    {
        QFETCH(bool, confirmation);
        QFETCH(bool, throws);
        auto sheet = openSheet(ConfirmationDropupModel::widget(QStringLiteral("Delete Song?"), std::nullopt,
                                                               QStringLiteral("Delete Song"), {}));
        bool openDuringAction = false;
        QObject owner;
        const QVariant action = DropupCallback::wrap([&]() -> QCoro::Task<void> {
            openDuringAction = DropupActions::isOpen(sheet->route);
            // Makes the action really suspend. Without it the action would end inside the call,
            // and a model that does not wait for it would pass too.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            if (throws)
                throw std::runtime_error("refused");
        }, &owner);

        const bool ok = confirmation
            ? await(ConfirmationDropupModel::confirm(sheet->route, &owner, action))
            : await(TwoActionsDropupModel::runAction(sheet->route, &owner, action));
        // An exception from the action does not reach the caller; it becomes a false return and
        // the sheet stays open for another try.
        QCOMPARE(ok, !throws);
        QVERIFY(openDuringAction);
        if (throws) {
            QVERIFY(DropupActions::isOpen(sheet->route));
        } else {
            QTRY_VERIFY(sheet->result.has_value());
            // A confirmed sheet closes with no value, just as a dismissed one does, so an opener
            // cannot tell the two apart by the result. Work that depends on the answer belongs in
            // the action.
            QVERIFY(!sheet->result->isValid());
        }
    }

    // Closed by other means while the action runs: the action finishes and no
    // second close reaches the sheet below.
    void closedWhileActionRuns()
    {
        auto below = openSheet();
        auto sheet = openSheet();
        bool finished = false;
        QObject owner;
        // The 20 ms leave the action suspended when dismiss() is called below; with no wait here
        // it would be over before the sheet closes.
        const QVariant action = DropupCallback::wrap([&]() -> QCoro::Task<void> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            finished = true;
        }, &owner);
        bool done = false;
        [](QPointer<DropupRoute> r, QObject *o, QVariant a, bool &d) -> QCoro::Task<void> {
            co_await ConfirmationDropupModel::confirm(r, o, a);
            d = true;
        }(sheet->route, &owner, action, done);
        sheet->route->dismiss();
        QTRY_VERIFY(done);
        QVERIFY(finished);
        QVERIFY(DropupActions::isOpen(below->route));
    }

    // A message that is given but empty stays in the property map, while nullopt leaves the key
    // out. The view depends on the difference: it shows an empty message and hides a missing one.
    void confirmationProperties()
    {
        const DropupWidget withMessage = ConfirmationDropupModel::widget(
            QStringLiteral("Hide player?"), QStringLiteral(""), QStringLiteral("Hide player"), {});
        QCOMPARE(withMessage.view, ConfirmationDropupModel::view());
        QCOMPARE(withMessage.properties.value("message"), QVariant(QString()));
        QVERIFY(withMessage.properties.contains("message"));
        const DropupWidget without = ConfirmationDropupModel::widget(
            QStringLiteral("Hide player?"), std::nullopt, QStringLiteral("Hide player"), {});
        QVERIFY(!without.properties.contains("message"));
    }

    // ---- share ----

    void shareTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("subject");

        QTest::newRow("song") << "song" << "Share song" << "Share this song with someone directly using the link below"
                              << "Share song" << "Check out this song on Ondrix";
        // For "nft" the title and the description say "collectible", but the button and the
        // subject keep the raw type. The texts cannot all be made from one display name.
        QTest::newRow("nft") << "nft" << "Share collectible"
                             << "Share this collectible with someone directly using the link below"
                             << "Share nft" << "Check out this nft on Ondrix";
        QTest::newRow("drop") << "drop" << "Share drop" << "Share this drop with someone directly using the link below"
                              << "Share drop" << "Check out this drop on Ondrix";
        // The match is case sensitive, so "NFT" gets the general wording with the type put in
        // unchanged.
        QTest::newRow("NFT is not nft") << "NFT" << "Share NFT"
                                        << "Share this NFT with someone directly using the link below"
                                        << "Share NFT" << "Check out this NFT on Ondrix";
    }

    // The shared text is the subject, a colon, a line break and then the link, unshortened and
    // with its query. The plugin gets that text first and the bare subject second.
    void shareTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, button);
        QFETCH(QString, subject);
        const QString link = QStringLiteral("https://ondrix.example/songs/a-very-long-name?x=1");
        QCOMPARE(ShareDropupModel::titleText(type), title);
        QCOMPARE(ShareDropupModel::descriptionText(type), description);
        QCOMPARE(ShareDropupModel::buttonLabelText(type), button);
        QCOMPARE(ShareDropupModel::shareSubject(type), subject);
        QCOMPARE(ShareDropupModel::shareText(type, link), subject + ":\n" + link);

        ShareDropupModel model;
        model.shareLink(type, link);
        QCOMPARE(m_share->shared, (QList<QPair<QString, QString>>{{subject + ":\n" + link, subject}}));
    }

    // The second call passes an empty address and must add no entry, so the expected list holds
    // just the first. Here the text is the bare address and the subject is fixed.
    void plainLinkShare()
    {
        WhatsAppSmsShareDropupModel model;
        model.shareUrl(QStringLiteral("https://ondrix.example/t/1"));
        model.shareUrl(QString());
        QCOMPARE(m_share->shared,
                 (QList<QPair<QString, QString>>{{"https://ondrix.example/t/1", "Ticket scan url"}}));
    }

    // Where the desktop has no share sheet the text is copied instead and a
    // toast says so; a sheet that opened, or a refused share, says nothing.
    void shareOutcomeShows_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("told");
        QTest::newRow("copied") << int(SharePlugin::Outcome::Copied) << "https://ondrix.example/s/2" << true;
        QTest::newRow("sheet opened") << int(SharePlugin::Outcome::SheetOpened) << "https://ondrix.example/s/2" << false;
        // The outcome is Copied although nothing gets copied: the plugin refuses the empty link
        // first, so a toast here would mean that the model had not looked at the answer.
        QTest::newRow("refused") << int(SharePlugin::Outcome::Copied) << "" << false;
    }
    void shareOutcomeShows()
    {
        QFETCH(int, outcome);
        QFETCH(QString, link);
        QFETCH(bool, told);
        m_share->outcome = SharePlugin::Outcome(outcome);
        WhatsAppSmsShareDropupModel plain;
        plain.shareUrl(link);
        const std::optional<Toast> toast = shownToast();
        QCOMPARE(toast.has_value(), told);
        if (told) {
            QCOMPARE(toast->title, QStringLiteral("Success"));
            QCOMPARE(toast->message, QStringLiteral("Copied to clipboard, ready to share"));
            QCOMPARE(toast->durationMs, 3000);
        }
        // Takes away the first model's toast, so the next check can only see one raised by the
        // second.
        ToastPresenter::instance().dismiss();
        ShareDropupModel entity;
        entity.shareLink(QStringLiteral("song"), QStringLiteral("https://ondrix.example/s/3"));
        // Compares with outcome and not with told, because this link is never empty. In the
        // "refused" row the first share says nothing, but this one is copied and does show its
        // toast.
        QCOMPARE(shownToast().has_value(), m_share->outcome == SharePlugin::Outcome::Copied);
        m_share->outcome = SharePlugin::Outcome::SheetOpened;
    }

    void copyPutsLinkOnClipboard_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("open");
        QTest::newRow("open sheet") << "https://ondrix.example/p/7" << true;
        QTest::newRow("empty link") << "" << true;
        QTest::newRow("closed sheet") << "https://ondrix.example/p/8" << false;
    }

    void copyPutsLinkOnClipboard()
    {
        QFETCH(QString, link);
        QFETCH(bool, open);
        // A known earlier text makes the "empty link" row meaningful: the clipboard has to go from
        // "before" to empty, so a copy that skips empty links would fail.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto sheet = openSheet();
        if (!open)
            sheet->route->dismiss();
        // Copying succeeds with the sheet closed as well; what the closed sheet takes away is the
        // toast, not the copy.
        QVERIFY(ShareSheetActions::copyToClipboard(link, sheet->route));
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        const std::optional<Toast> toast = shownToast();
        QCOMPARE(toast.has_value(), open);
        if (toast) {
            QCOMPARE(toast->title, QStringLiteral("Success"));
            QCOMPARE(toast->message, QStringLiteral("Link copied to clipboard"));
            QCOMPARE(toast->durationMs, 3000);
        }
        // Sharing and copying leave the sheet as it was.
        QCOMPARE(DropupActions::isOpen(sheet->route), open);
    }

    // ---- identity verification ----

    void verificationTitles()
    {
        // The last two checks show that widget() without an argument means the error form, the one
        // titled "ID Verification Required".
        QCOMPARE(KYCRequiredDropupModel::titleText(true), QStringLiteral("ID Verification Required"));
        QCOMPARE(KYCRequiredDropupModel::titleText(false), QStringLiteral("ID Verification"));
        QCOMPARE(KYCRequiredDropupModel::widget().properties.value("isErrorAlert"), QVariant(true));
        QCOMPARE(KYCRequiredDropupModel::widget(false).properties.value("isErrorAlert"), QVariant(false));
    }

    // The verification screen opens over the screen that opened the sheet;
    // going back from it returns there.
    void goToVerification()
    {
        // Puts a known screen under the sheet. safePop() can return to it only if the verification
        // screen was pushed on top; had it replaced the wallet, the last location would differ.
        m_router->goNamed(QStringLiteral("WalletScreen"));
        auto sheet = openSheet(KYCRequiredDropupModel::widget(true));
        KYCRequiredDropupModel::goToVerification(sheet->route);
        QTRY_VERIFY(sheet->result.has_value());
        QVERIFY(!sheet->result->isValid());
        QCOMPARE(m_router->location(), QStringLiteral("/KYCLevelSelectionScreen"));
        m_router->safePop();
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    // The counterpart of goToVerification: closing alone must leave the location as it was.
    void notNowDoesNotNavigate()
    {
        m_router->goNamed(QStringLiteral("WalletScreen"));
        auto sheet = openSheet(KYCRequiredDropupModel::widget(true));
        sheet->route->dismiss();
        QTRY_VERIFY(sheet->result.has_value());
        QCOMPARE(m_router->location(), QStringLiteral("/WalletScreen"));
    }
};

// The test class is declared in this .cpp file, so its moc file has to be included below it;
// without that the class has no meta object and the program does not link.
ONDRIX_TEST_MAIN(TestDropupModels)
#include "tst_dropup_models.moc"
