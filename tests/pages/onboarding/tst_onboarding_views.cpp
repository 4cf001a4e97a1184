// The onboarding views offscreen: every screen and component loads and draws
// without a QML warning in both layouts, the router shows the screens, and
// the keyboard, the layout switch, the chip and the suggestion list behave.
#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "components/onboarding/onboarding_key_focus_node.h"
#include "pages/onboarding/onboarding_pages.h"
#include "ff/nav/view_registry.h"
#include "pages/onboarding/sign_in_screen/sign_in_screen_model.h"
#include "pages/onboarding/tag_selection_screen_model.h"
#include "support/qml_harness.h"

#include "support/onboarding_test_support.h"
#include "support/client_replies.h"
#include "support/quick_items.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>
#include <tuple>

using testsupport::centreOf;
using testsupport::child;
using testsupport::findItem;
using testsupport::joined;

using namespace ApiTestSupport;
using namespace OnboardingTestSupport;

namespace {

// The layout width comes from WindowMetrics: layoutSwitchKeepsTheTexts goes from large to narrow
// through this call alone, with the harness window left at its size. The flush runs the scheduled
// frame work before returning, so a caller can look at the effect without waiting for a real
// frame.
void setWindowSize(double w, double h = 800)
{
    WindowMetrics::instance().setWindowSize(QSizeF(w, h));
    FrameScheduler::flush();
}

// What the last input set off: posted events, deferred deletes, the next frame's work.
void settleEvents()
{
    // Two rounds, because work done in the flush can itself post events or deferred deletes, and
    // the second round picks those up. Tests call this before checking that something did not
    // happen, where there is no condition to wait for.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        // A plain processEvents() call outside a running event loop leaves deleteLater() requests
        // pending, so they are delivered here by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameScheduler::flush();
    }
}

// Sends one press and release per character to the window, so the text lands in whichever item
// holds the focus. Callers click a field first, or leave the focus on the key node on purpose.
void typeText(QWindow *window, const QString &text)
{
    // toLatin1() yields a null character for anything outside Latin-1, so the texts passed in have
    // to stay within that set.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// Drives the real onboarding QML in a harness window against a scripted platform. Qt Test runs
// init() and cleanup() around each test and each data row, so a case starts from the sign-in
// route, fresh scripted lists and a 1280 wide layout. The usual path is make() to build a view,
// synthetic mouse and key input through window(), then checks on the view's model, the recorded
// requests and the toasts, ending with CHECK_NO_MESSAGES so that a QML warning fails the case.
class TestOnboardingViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    FakePlatform m_platform;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    // The views made by the running case. They are kept here and not deleted at the end of a test
    // because a failing QVERIFY returns early, while cleanup() still runs. QPointer turns null if
    // a view has already gone, so nothing is deleted twice.
    QList<QPointer<QQuickItem>> m_roots;

    // Wraps the body in the imports every snippet needs and creates it in the harness window. The
    // root can be null when the QML fails to load, which is why callers check it and print the
    // harness messages. cleanup() deletes the root, so a test must not do so through another
    // owner.
    QQuickItem *make(const QByteArray &body, const QSize &size = QSize(1280, 800))
    {
        QQuickItem *root = m_h->createInWindow("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Onboarding\n" + body + "\n", size);
        m_roots.append(root);
        return root;
    }
    QQuickWindow *window() const { return m_h->window(); }

    // Scripts the answers to the lists the screens load by themselves. Both genre and instrument
    // screens use the autocomplete path, so that reply is chosen from the request's "info" value:
    // "genres" gives the four genres, anything else gives the two instruments. The genre tests
    // wait for exactly four suggestions and rely on these names and their order, so a change here
    // has to be carried into them.
    void serveLists()
    {
        m_platform.on("GET", kSettings, okReply({{"firebase_app_check_enabled", false}}));
        m_platform.on("GET", kAccountTypes,
                      ScriptedReply::json(QJsonArray{QJsonObject{{"value", "fan"}, {"title", "Fan"}},
                                                     QJsonObject{{"value", "artist"}, {"title", "Artist"}}}));
        m_platform.on("GET", kSpecializations,
                      ScriptedReply::json(QJsonArray{QJsonObject{{"value", "is_dj"}, {"title", "DJ"}}}));
        m_platform.on("GET", kAutocomplete, [](const RecordedRequest &r) {
            return r.queryValue("info") == "genres"
                ? okReply({{"genres", QJsonArray{"Jazz", "Jazz Fusion", "Soul", "Acid Jazz"}}})
                : okReply({{"instruments", QJsonArray{"Bass", "Drums"}}});
        });
    }

private Q_SLOTS:
    // Runs once before the first case. The platform has to be up before any view can ask it for a
    // list, and the onboarding views have to be registered before the router tests look them up.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_h = std::make_unique<QmlHarness>();
        OnboardingPages::install();
    }
    // resetCase() comes first and the list replies are scripted after it. The route it is given,
    // SignInScreen, matters to aFieldKeepsEnterUntilTheNodeIsBack, which needs the sign-in screen
    // to be the current route.
    void init()
    {
        resetCase(m_platform, m_routes, QStringLiteral("SignInScreen"), m_toasts);
        serveLists();
        // Earlier cases leave the width at 800, 900 or 1320, so the large layout is set again
        // here.
        setWindowSize(1280);
        // Done last, so that messages from the setup or from the case before do not count against
        // this one in CHECK_NO_MESSAGES.
        m_h->clearMessages();
    }
    void cleanup()
    {
        // A null entry, from a view that failed to load or has already gone, is harmless, since
        // deleting a null pointer does nothing.
        for (const QPointer<QQuickItem> &root : std::as_const(m_roots))
            delete root.data();
        m_roots.clear();
        // Lets events posted by the deletions run now and not in the middle of the next case.
        QCoreApplication::processEvents();
    }
    // Ends the harness, and the QML engine it gives out, while the platform, router and toast
    // members still exist.
    void cleanupTestCase() { m_h.reset(); }

    // Builds two rows for each view, one at width 1280 for the large layout and one at 800 for the
    // narrow one. The "loads" column names the request to wait for; an empty one means that the
    // view is checked without waiting for any list.
    void everyViewLoads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("loads"); // the list the view asks the platform for, if any
        const QList<std::tuple<const char *, QByteArray, QString>> views{
            {"splash", "SplashScreenWidget {}", kSettings},
            {"welcome", "WelcomeScreenWidget {}", {}},
            {"sign in", "SignInScreenWidget {}", {}},
            {"two-factor", "TwoFactorAuthenticationCodeScreenWidget {}", {}},
            {"e-mail verification", "EmailVerificationScreenWidget { userEmail: \"ada@ondrix.test\" }", {}},
            {"sign up", "SignUpScreenWidget {}", {}},
            {"forgot password", "ForgotPasswordScreenWidget {}", {}},
            {"account type", "AccountTypeSelectionScreenWidget { registrationDraft: \"none\" }", kAccountTypes},
            {"specialization", "SpecializationSelectionScreenWidget {}", kSpecializations},
            {"genre", "GenreSelectionScreenWidget {}", kAutocomplete},
            {"instrument", "InstrumentSelectionScreenWidget {}", kAutocomplete},
            {"rounded background", "OnboardingRoundedBgImageWidget { width: 400; height: 600 }", {}},
            {"chips", "Flow { width: 300; spacing: 8\n"
                      "  TagItemWidget { name: \"Jazz\"; showRemoveIcon: true }\n"
                      "  TagItemWidget { name: \"Soul\"; selected: true }\n"
                      "  TagItemWidget { name: \"Funk\"; alternateStyle: true } }", {}},
        };
        for (const auto &[name, body, loads] : views) {
            QTest::newRow(qPrintable(QStringLiteral("%1, large").arg(QLatin1String(name)))) << body << 1280 << loads;
            QTest::newRow(qPrintable(QStringLiteral("%1, narrow").arg(QLatin1String(name)))) << body << 800 << loads;
        }
    }

    void everyViewLoads()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, width);
        QFETCH(QString, loads);
        // Created before the view, so that it is already there when the reply to a list the view
        // asks for on creation comes in.
        ClientReplies replies;
        // Set before the view is made, so the view is built in the layout under test and does not
        // start in one and switch to the other.
        setWindowSize(width);
        QQuickItem *root = make(body, QSize(width, 800));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        // The view shows what it loaded.
        if (!loads.isEmpty()) {
            // Two stages: first the request has reached the platform, then its reply has reached
            // the client. Waiting only for the first could end the test before the view had drawn
            // any loaded rows, and a warning from those rows would be missed.
            QVERIFY(m_platform.waitForRequest(loads));
            QVERIFY(replies.waitFor(loads));
        }
        // Bindings and delegates that follow from the reply are worked off here, before the
        // messages are checked.
        settleEvents();
        QVERIFY(root->childItems().size() > 0);
        CHECK_NO_MESSAGES(*m_h);
    }

    // The shipped pictures are decoded at the size they are drawn: the
    // logo's file is 680 by 400, the launcher icon's 256 by 256.
    void picturesAreDecodedAtTheirDrawnSize_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QSize>("file");
        QTest::newRow("logo on the welcome screen") << QByteArray("WelcomeScreenWidget {}")
                                                    << QStringLiteral("onboardingLogoImage") << QSize(680, 400);
        QTest::newRow("logo in the form frame") << QByteArray("SignInScreenWidget {}")
                                                << QStringLiteral("onboardingLogoImage") << QSize(680, 400);
        QTest::newRow("launcher icon on the artwork pane")
            << QByteArray("OnboardingRoundedBgImageWidget { width: 400; height: 600 }")
            << QStringLiteral("onboardingLauncherIcon") << QSize(256, 256);
    }
    // Compares three sizes: the drawn box in device pixels, the decoded picture as given by the
    // image's implicit size, and the file's own size from the data row. The decoded size has to
    // fit the first, stay below the last and keep the last one's aspect.
    void picturesAreDecodedAtTheirDrawnSize()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, image);
        QFETCH(QSize, file);
        QQuickItem *root = make(body, QSize(1280, 800));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *picture = findItem(root, image);
        QVERIFY(picture);
        // Pictures may load asynchronously, and the implicit size means nothing until loading has
        // finished.
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        // Item sizes are in logical pixels, while decoding goes by device pixels. At a ratio of 2
        // an item 100 wide may be decoded up to 200 wide.
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QSizeF drawn(picture->width() * ratio, picture->height() * ratio);
        const QSizeF decoded(picture->implicitWidth(), picture->implicitHeight());
        // Guards the checks below: a box without a size would make the comparison meaningless.
        QVERIFY(drawn.width() > 0 && drawn.height() > 0);
        // Fitted in its box, aspect kept: no side larger than the box's.
        QVERIFY2(decoded.width() <= std::ceil(drawn.width()) && decoded.height() <= std::ceil(drawn.height()),
                 qPrintable(QStringLiteral("decoded %1x%2 for %3x%4 drawn")
                                .arg(decoded.width()).arg(decoded.height()).arg(drawn.width()).arg(drawn.height())));
        // This is what tells a scaled decode from a full one: a logo decoded at its file width of
        // 680 fails here even if its box were larger than that.
        QVERIFY(decoded.width() < file.width());
        // The tolerance takes up the rounding to whole pixels. The logo's aspect is 680 / 400 =
        // 1.7, so a decode of 170 by 100 matches exactly and one of 171 by 100, at 1.71, still
        // passes.
        QVERIFY(qAbs(decoded.width() / decoded.height() - qreal(file.width()) / file.height()) < 0.05);
        CHECK_NO_MESSAGES(*m_h);
    }

    // The router's pages are the screens, created with the route's parameters.
    void routerShowsTheScreens_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QueryParams>("params");
        QTest::newRow("splash") << "SplashScreen" << QueryParams{};
        QTest::newRow("welcome") << "WelcomeScreen" << QueryParams{};
        QTest::newRow("e-mail verification") << "EmailVerificationScreen"
                                             << QueryParams{{"userEmail", "ada@ondrix.test"}};
        QTest::newRow("genre") << "GenreSelectionScreen" << QueryParams{{"registrationDraft", "abc"}};
    }

    // Follows the path a route takes to the screen by hand: push the route, take the page's view
    // name and properties, get the component for that view from the registry and create it with
    // those properties.
    void routerShowsTheScreens()
    {
        QFETCH(QString, route);
        QFETCH(QueryParams, params);
        m_routes.router()->pushNamed(route, params);
        const RoutePage *page = m_routes.router()->topPage();
        QVERIFY(!page->isPlaceholder());
        QQmlComponent *component = ViewRegistry::instance().component(&m_h->engine(), page->view);
        QVERIFY(component);
        // The caller owns an object made by createWithInitialProperties(), hence the unique_ptr.
        // It is not added to m_roots, as it is never put into the harness window.
        std::unique_ptr<QObject> object(component->createWithInitialProperties(page->properties));
        QVERIFY2(object, qPrintable(component->errorString()));
        // Only the rows that pass a parameter have something to compare; the others just have to
        // load.
        if (route == "EmailVerificationScreen")
            QCOMPARE(object->property("userEmail").toString(), QStringLiteral("ada@ondrix.test"));
        if (route == "GenreSelectionScreen")
            QCOMPARE(object->property("registrationDraft").toString(), QStringLiteral("abc"));
        // Destroyed before the messages are read, so that a warning raised while the screen is
        // torn down counts too.
        object.reset();
        CHECK_NO_MESSAGES(*m_h);

        // The page the router started on is replaced once the screens are known.
        ViewRegistry::instance().unregisterView(QStringLiteral("SplashScreen"));
        AppRouter fresh;
        QVERIFY(fresh.topPage()->isPlaceholder());
        OnboardingPages::install();
        QVERIFY(!fresh.topPage()->isPlaceholder());
        QCOMPARE(fresh.location(), QStringLiteral("/SplashScreen"));
    }

    // Covers Enter while the key focus node, and not a text field, holds the focus. There the
    // submission belongs to the release of the key, so press and release are sent apart and
    // checked one after the other.
    void enterReleaseSubmitsOnceAtATime()
    {
        // A held reply stays back until releaseHeld(), which keeps the model busy for as long as
        // the test needs to try further submissions.
        m_platform.on("POST", kLogin, failReply("Invalid email or password.").held());
        QQuickItem *root = make("SignInScreenWidget {}");
        QVERIFY(root);
        auto *model = root->property("model").value<SignInScreenModel *>();
        QVERIFY(model);
        // The texts go in through the model, since a click into a field would take the focus away
        // from the key node.
        model->emailTextController()->setText("ada@ondrix.test");
        model->passwordTextController()->setText("secret");
        auto *keyNode = child<OnboardingKeyFocusNode>(root, "keyFocusNode");
        QTRY_VERIFY(keyNode->hasActiveFocus());

        // Letters typed at the node change nothing.
        typeText(window(), "xyz");
        QCOMPARE(model->emailTextController()->text(), QStringLiteral("ada@ondrix.test"));

        // A press alone, and the keypad's Enter, do not submit. A submission
        // starts at once (the model turns busy in the call), so what the keys
        // set off has shown once the events are through.
        QSignalSpy submitting(model, &SignInScreenModel::submittingChanged);
        QTest::keyPress(window(), Qt::Key_Return);
        settleEvents();
        QCOMPARE(submitting.count(), 0);
        QCOMPARE(m_platform.requestCount(kLogin), 0);
        QTest::keyRelease(window(), Qt::Key_Return);
        QVERIFY(m_platform.waitForRequest(kLogin));
        QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);

        // While the reply is awaited, neither Enter nor the button starts another.
        QTest::keyClick(window(), Qt::Key_Return);
        auto *button = child(root, "primaryButton");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(button));
        // Gives a wrongly started second submission the time to show up before the counts are
        // read.
        settleEvents();
        QCOMPARE(submitting.count(), 1);
        QCOMPARE(m_platform.requestCount(kLogin), 1);
        QVERIFY(model->submitting());
        m_platform.releaseHeld();
        QTRY_VERIFY(!model->submitting());
        QCOMPARE(submitting.count(), 2);
        QCOMPARE(m_platform.requestCount(kLogin), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Invalid email or password."));
        CHECK_NO_MESSAGES(*m_h);
    }

    // Follows the focus between a field and the key node. Clicking a field takes it from the node,
    // Enter in the field does not give it back, and a change of window size does, but only while
    // the sign-in route is the current one.
    void aFieldKeepsEnterUntilTheNodeIsBack()
    {
        m_platform.on("POST", kLogin, failReply("Invalid email or password."));
        QQuickItem *root = make("SignInScreenWidget {}");
        auto *model = root->property("model").value<SignInScreenModel *>();
        auto *email = child(root, "emailField");
        auto *keyNode = child<OnboardingKeyFocusNode>(root, "keyFocusNode");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(email));
        QTRY_VERIFY(!keyNode->hasActiveFocus());
        typeText(window(), "ada@ondrix.test");
        QCOMPARE(model->emailTextController()->text(), QStringLiteral("ada@ondrix.test"));
        // Enter finishes the field and leaves the node without the focus; the
        // form's submission stops at the empty password.
        QTest::keyClick(window(), Qt::Key_Return);
        settleEvents();
        QCOMPARE(m_platform.requestCount(kLogin), 0);
        QVERIFY(!keyNode->hasActiveFocus());

        // A window change while the screen's route is current brings the node back.
        setWindowSize(1300);
        QTRY_VERIFY(keyNode->hasActiveFocus());
        model->passwordTextController()->setText("secret");
        // With the node focused again and both texts present, this click's release sends the login
        // that the empty password stopped before.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(m_platform.waitForRequest(kLogin));

        // Under another route it stays where it is.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(email));
        QTRY_VERIFY(!keyNode->hasActiveFocus());
        // The sign-in view stays alive in the harness window; only the router's current route
        // changes, and that is what the node has to take into account.
        m_routes.router()->pushNamed("ForgotPasswordScreen");
        // The node takes the focus back in the window change itself.
        setWindowSize(1320);
        settleEvents();
        QVERIFY(!keyNode->hasActiveFocus());
        CHECK_NO_MESSAGES(*m_h);
    }

    // The way a user signs in: a click into each field, the texts typed, and
    // the main Enter key in a field (the password field with its text hidden
    // or shown, or the e-mail field) sends the login, one at a time. The
    // keypad's Enter only finishes the field.
    void returnInAFieldSubmits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("showPassword");
        QTest::newRow("password field, text hidden") << "passwordField" << false;
        QTest::newRow("password field, text shown") << "passwordField" << true;
        QTest::newRow("e-mail field") << "emailField" << false;
    }

    // Runs a whole sign-in by mouse and keyboard, then checks three things in turn: the keypad's
    // Enter sends nothing, the main Enter sends exactly one login however often it is pressed, and
    // the form can be sent again once a reply is in.
    void returnInAFieldSubmits()
    {
        QFETCH(QString, field);
        QFETCH(bool, showPassword);
        m_platform.on("POST", kLogin, failReply("Invalid email or password.").held());
        QQuickItem *root = make("SignInScreenWidget {}");
        QVERIFY(root);
        auto *model = root->property("model").value<SignInScreenModel *>();
        QQuickItem *target = child(root, qPrintable(field));
        // Waits until the field reports the focus, because keys typed before that would go to the
        // item focused earlier.
        const auto clickInto = [this](QQuickItem *item) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
            QTRY_VERIFY(item->property("fieldFocused").toBool());
        };
        clickInto(child(root, "emailField"));
        typeText(window(), "ada@ondrix.test");
        clickInto(child(root, "passwordField"));
        typeText(window(), "secret");
        if (showPassword) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(child(root, "passwordEye")));
            QVERIFY(model->passwordFieldVisibility());
        }
        QCOMPARE(model->emailTextController()->text(), QStringLiteral("ada@ondrix.test"));
        QCOMPARE(model->passwordTextController()->text(), QStringLiteral("secret"));

        // Typing and a click on the eye may leave the focus elsewhere, so the field under test is
        // clicked again before each key.
        clickInto(target);
        QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);
        // No waiting is needed: a submission sets the busy state within the key event, so it would
        // already show here. The same holds for the positive check after the main Enter.
        QVERIFY(!model->submitting());

        clickInto(target);
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(model->submitting());
        QVERIFY(m_platform.waitForRequest(kLogin));
        const RecordedRequest login = m_platform.lastRequest(kLogin);
        QCOMPARE(login.field("email"), QStringLiteral("ada@ondrix.test"));
        QCOMPARE(login.field("password"), QStringLiteral("secret"));

        // Enter again while the reply is awaited starts nothing.
        clickInto(target);
        QTest::keyClick(window(), Qt::Key_Return);
        m_platform.releaseHeld();
        QTRY_VERIFY(!model->submitting());
        QCOMPARE(m_platform.requestCount(kLogin), 1);
        // One toast means one failed reply was handled, so the Enter pressed while waiting was not
        // queued for later either.
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Invalid email or password."));

        // Once it has ended, the next Enter sends the next login.
        clickInto(target);
        QTest::keyClick(window(), Qt::Key_Return);
        // The 2 waits for the second login in all, since the first one is still counted. Its reply
        // is held like the first and has to be released as well.
        QVERIFY(m_platform.waitForRequest(kLogin, 2));
        m_platform.releaseHeld();
        QTRY_VERIFY(!model->submitting());
        CHECK_NO_MESSAGES(*m_h);
    }

    // One press, one submission: a form refused at once shows its check once.
    void oneSubmissionPerPress()
    {
        QQuickItem *root = make("SignInScreenWidget {}");
        auto *email = child(root, "emailField");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(email));
        QTRY_VERIFY(email->property("fieldFocused").toBool());
        typeText(window(), "ada@ondrix.test");
        QTest::keyPress(window(), Qt::Key_Return);
        QTest::keyRelease(window(), Qt::Key_Return);
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter your password"));

        // A release whose press went elsewhere submits nothing.
        auto *keyNode = child<OnboardingKeyFocusNode>(root, "keyFocusNode");
        // Puts the focus on the node without a key press, so the release that follows has no press
        // before it.
        keyNode->requestFocus();
        QTest::keyRelease(window(), Qt::Key_Return);
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_platform.requestCount(kLogin), 0);
        CHECK_NO_MESSAGES(*m_h);
    }

    // A screen declares the eye of a password field as an item of its own; the
    // field takes it in at its end, clear of the text, and a tap shows the text.
    void passwordEyeSitsInItsField_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("sign in") << QByteArray("SignInScreenWidget {}") << QByteArray("passwordField");
        QTest::newRow("sign up, password") << QByteArray("SignUpScreenWidget {}") << QByteArray("passwordField");
        QTest::newRow("sign up, confirmation") << QByteArray("SignUpScreenWidget {}")
                                               << QByteArray("confirmPasswordField");
    }

    // Checks the eye by geometry and by effect. The field, the eye and the text input sit at
    // different depths of the item tree, so their rectangles are mapped to scene coordinates
    // before they are compared.
    void passwordEyeSitsInItsField()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, field);
        QQuickItem *root = make(body);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *box = child(root, field.constData());
        auto *eye = qvariant_cast<QQuickItem *>(box->property("trailing"));
        auto *input = qvariant_cast<QQuickItem *>(box->property("input"));
        QVERIFY(eye && input);
        // The eye gets its place and size in a layout pass, so the rectangles are only taken once
        // it is visible and has a width.
        QTRY_VERIFY(eye->isVisible() && eye->width() > 0);
        QVERIFY(box->isAncestorOf(eye));
        const QRectF fieldRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const QRectF eyeRect = eye->mapRectToScene(QRectF(0, 0, eye->width(), eye->height()));
        const QRectF inputRect = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
        QVERIFY2(fieldRect.contains(eyeRect), "the eye lies inside its field");
        QVERIFY2(inputRect.right() <= eyeRect.left(), "the text ends before the eye");

        QCOMPARE(input->property("echoMode").toInt(), 2); // TextInput.Password
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(eye));
        QTRY_COMPARE(input->property("echoMode").toInt(), 0); // TextInput.Normal
        CHECK_NO_MESSAGES(*m_h);
    }

    // The link row and the footer a screen declares show under the form: the
    // row centred on it, the footer below the row and as wide as the form.
    void linkRowAndFooterFollowTheForm()
    {
        QQuickItem *root = make("ForgotPasswordScreenWidget {}");
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        auto *linkRow = qvariant_cast<QQuickItem *>(root->property("linkRow"));
        auto *footer = qvariant_cast<QQuickItem *>(root->property("footer"));
        QQuickItem *email = child(root, "emailField");
        QQuickItem *button = child(root, "primaryButton");
        QVERIFY(linkRow && footer);
        QTRY_VERIFY(linkRow->isVisible() && linkRow->width() > 0 && footer->isVisible() && footer->height() > 0);
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // Waits for the layout to settle; the checks after it read positions once and do not
        // retry.
        QTRY_COMPARE(footer->width(), email->width());
        QCOMPARE(sceneRect(footer).left(), sceneRect(email).left());
        // Centres may differ by less than one pixel, which allows for rounding when the widths are
        // odd.
        QVERIFY(qAbs(sceneRect(linkRow).center().x() - sceneRect(email).center().x()) < 1.0);
        QVERIFY(sceneRect(button).bottom() <= sceneRect(linkRow).top());
        QVERIFY(sceneRect(linkRow).bottom() <= sceneRect(footer).top());
        CHECK_NO_MESSAGES(*m_h);
    }

    // The input item is looked up once and read again after the switch, so the test also needs the
    // same item to live on through it. A layout that rebuilt its fields would lose what the user
    // had typed.
    void layoutSwitchKeepsTheTexts()
    {
        QQuickItem *root = make("SignUpScreenWidget {}");
        auto *name = child(root, "nameField");
        auto *input = qvariant_cast<QQuickItem *>(name->property("input"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(name));
        typeText(window(), "Ada");
        QCOMPARE(input->property("text").toString(), QStringLiteral("Ada"));
        QVERIFY(root->property("large").toBool());
        setWindowSize(900);
        QTRY_VERIFY(!root->property("large").toBool());
        QCOMPARE(input->property("text").toString(), QStringLiteral("Ada"));
        // Each layout has its own back button, and only the narrow one's may show now.
        QVERIFY(child(root, "appBarBackButton")->isVisible());
        QVERIFY(!child(root, "floatingBackButton")->isVisible());
        CHECK_NO_MESSAGES(*m_h);
    }

    // Puts four chips in one column to check the fill colours, the split between tapping a chip
    // and tapping its remove icon, and how a long name is fitted.
    void chip()
    {
        QQuickItem *root = make(R"(
            Column {
                property int taps: 0
                property var removed: []
                width: 200
                TagItemWidget { objectName: "both"; name: "Jazz"; selected: true; alternateStyle: true }
                TagItemWidget { objectName: "plain"; name: "Soul" }
                TagItemWidget { objectName: "removable"; name: "Funk"; showRemoveIcon: true
                    onTap: (n) => parent.taps++
                    onRemove: (n) => parent.removed.push(n) }
                TagItemWidget { objectName: "long"; width: 120; name: "A very long genre name that cannot fit" }
            })", QSize(400, 300));
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        // The chip with both flags set has to come out white, and the one with neither in the dark
        // fill, so the combination has a settled result.
        QCOMPARE(child(root, "both")->property("fillColor").value<QColor>(), QColor(Qt::white));
        QCOMPARE(child(root, "plain")->property("fillColor").value<QColor>(), QColor(0xFF1D1D1D));

        QQuickItem *removable = child(root, "removable");
        // A point near the chip's left edge, clear of the remove icon, so that only onTap should
        // answer.
        QTest::mouseClick(window(), Qt::LeftButton, {}, removable->mapToScene(QPointF(12, 17)).toPoint());
        QCOMPARE(root->property("taps").toInt(), 1);
        auto *remove = child(removable, "removeIcon");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(remove));
        // Still 1: a click on the icon is not passed on as a tap on the chip as well.
        QCOMPARE(root->property("taps").toInt(), 1);
        QCOMPARE(root->property("removed").toStringList(), QStringList{"Funk"});

        QQuickItem *longChip = child(root, "long");
        auto *label = qvariant_cast<QQuickItem *>(longChip->property("labelItem"));
        // At a width of 120 the name does not fit. The chip must not grow in height; its label may
        // shrink to 9 pixels and is cut off beyond that.
        QCOMPARE(longChip->height(), 35.0);
        QVERIFY(label->property("truncated").toBool());
        QCOMPARE(label->property("minimumPixelSize").toInt(), 9);
        CHECK_NO_MESSAGES(*m_h);
    }

    void genreSuggestionsAndChips()
    {
        QQuickItem *root = make("GenreSelectionScreenWidget {}");
        auto *model = root->property("model").value<GenreSelectionScreenModel *>();
        // Nothing can be suggested before the list has arrived, so typing waits for the four
        // genres.
        QTRY_COMPARE(model->suggestions().size(), 4);
        auto *search = child(root, "searchField");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(search));
        typeText(window(), "JAZ");
        QTRY_VERIFY(search->property("optionsShown").toBool());
        // The match ignores case and may start anywhere in the name: "JAZ" finds "Acid Jazz" too,
        // and only "Soul" drops out. The order is the one the platform sent.
        QCOMPARE(search->property("options").toStringList(), (QStringList{"Jazz", "Jazz Fusion", "Acid Jazz"}));
        // The first option is highlighted from the start, so one step down goes from "Jazz" to
        // "Jazz Fusion", which Return then picks.
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(model->selectedNames(), QStringList{"Jazz Fusion"});
        // A pick empties the search text, and with it the list closes.
        QCOMPARE(model->searchTextController()->text(), QString());
        QTRY_VERIFY(!search->property("optionsShown").toBool());

        // Clearing the field hides the list; a tap on a chip's remove icon removes it.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(search));
        typeText(window(), "so");
        QTRY_VERIFY(search->property("optionsShown").toBool());
        // One Backspace for each of the two letters typed, which leaves the field empty.
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTRY_VERIFY(!search->property("optionsShown").toBool());
        auto *remove = findItem(child(root, "chips"), "removeIcon");
        QVERIFY(remove);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(remove));
        QCOMPARE(model->selectedNames(), QStringList{});
        CHECK_NO_MESSAGES(*m_h);
    }

    // A click on a chip's remove icon right after a pick, before the screen is
    // drawn again, takes that chip and not one made after it.
    void aChipsRemoveIconRightAfterAPick()
    {
        QQuickItem *root = make("GenreSelectionScreenWidget {}");
        auto *model = root->property("model").value<GenreSelectionScreenModel *>();
        QTRY_COMPARE(model->suggestions().size(), 4);
        QQuickItem *flow = child(root, "chips");
        // Collects the chips afresh on each call, as picks and removals change the flow's
        // children. Children without a remove icon are not chips and are skipped.
        const auto chips = [&] {
            QList<QQuickItem *> out;
            for (QQuickItem *item : flow->childItems())
                if (findItem(item, "removeIcon"))
                    out << item;
            return out;
        };
        model->pickSuggestion("Soul");
        model->pickSuggestion("Jazz");
        // Waits until both chips exist and the second has been placed to the right of the first,
        // so the starting layout is known to be finished.
        QTRY_VERIFY(chips().size() == 2 && chips().at(1)->x() > 0);
        // There is deliberately no wait after this pick: the click has to arrive while the third
        // chip is new and perhaps not yet laid out. It must remove "Soul", the first chip, and
        // leave the other two in order.
        model->pickSuggestion("Jazz Fusion");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(findItem(chips().at(0), "removeIcon")));
        QCOMPARE(model->selectedNames(), (QStringList{"Jazz", "Jazz Fusion"}));
        CHECK_NO_MESSAGES(*m_h);
    }

    // A chip removed by the keyboard leaves the focus on the chip now in its
    // place, and on the search once none is left.
    void aChipRemovedByKeysHandsOnTheFocus()
    {
        QQuickItem *root = make("GenreSelectionScreenWidget {}");
        auto *model = root->property("model").value<GenreSelectionScreenModel *>();
        QTRY_COMPARE(model->suggestions().size(), 4);
        QQuickItem *flow = child(root, "chips");
        // Looks the item up by position each time, as a pointer kept from before a removal may
        // belong to a chip that is gone. Null for a position that does not exist lets QTRY_VERIFY
        // poll until the chip appears.
        const auto removeTapOf = [&](int i) -> QQuickItem * {
            QList<QQuickItem *> taps;
            for (QQuickItem *item : flow->childItems())
                if (QQuickItem *tap = findItem(item, "removeTap"))
                    taps << tap;
            return i < taps.size() ? taps.at(i) : nullptr;
        };
        model->pickSuggestion("Soul");
        model->pickSuggestion("Jazz");
        QTRY_VERIFY(removeTapOf(1));
        // Gives the first chip's remove control the focus as the Tab key would, so the removal
        // runs by keyboard alone.
        removeTapOf(0)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(model->selectedNames(), QStringList{"Jazz"});
        // After "Soul" goes, "Jazz" moves to position 0 and must hold the focus there. The
        // existence check comes first because the lookup may give null while the chips are
        // updated.
        QTRY_VERIFY(removeTapOf(0) && removeTapOf(0)->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(model->selectedNames(), QStringList{});
        QTRY_VERIFY(child(root, "searchField")->property("field").value<QQuickItem *>()->property("fieldFocused").toBool());
        CHECK_NO_MESSAGES(*m_h);
    }

    // In a suggestion field Enter picks the highlighted suggestion and goes no
    // further; with no suggestion shown it submits the step like any field.
    void enterInASuggestionField()
    {
        QQuickItem *root = make("GenreSelectionScreenWidget {}");
        auto *model = root->property("model").value<GenreSelectionScreenModel *>();
        QTRY_COMPARE(model->suggestions().size(), 4);
        auto *search = child(root, "searchField");
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(search));
        typeText(window(), "soul");
        QTRY_VERIFY(search->property("optionsShown").toBool());
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(model->selectedNames(), QStringList{"Soul"});
        // A submission on this screen would show a toast, as the second half of the test does, so
        // zero toasts proves that the picking Enter stopped at the list.
        QCOMPARE(m_toasts.count(), 0);

        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(search));
        QTRY_VERIFY(search->property("field").value<QQuickItem *>()->property("fieldFocused").toBool());
        // The pick left the search text empty, so focusing the field again must not open the list;
        // otherwise the next Enter would pick and not submit.
        QVERIFY(!search->property("optionsShown").toBool());
        QTest::keyClick(window(), Qt::Key_Return);
        // This screen was opened without the earlier answers, so the step stops at once.
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred, please try again"));
        CHECK_NO_MESSAGES(*m_h);
    }

    // The version line belongs to the narrow layout only. It has to appear at 800 and hide at 1280
    // in one and the same view, so the test changes the width after creation.
    void versionText()
    {
        QQuickItem *root = make("WelcomeScreenWidget {}", QSize(800, 800));
        setWindowSize(800);
        auto *version = child(root, "versionText");
        // The expected text is fixed here, so it has to follow whatever version and build number
        // the test setup reports.
        QTRY_COMPARE(version->property("text").toString(), QStringLiteral("v 1.1.6 (143)"));
        QVERIFY(version->isVisible());
        setWindowSize(1280);
        QTRY_VERIFY(!version->isVisible());
        CHECK_NO_MESSAGES(*m_h);
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file has its generated
// code compiled into that same file; it must come after the class definition.
ONDRIX_TEST_MAIN(TestOnboardingViews)
#include "tst_onboarding_views.moc"
