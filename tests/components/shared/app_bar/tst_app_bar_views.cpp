// The app bars in an offscreen window on both layouts: each loads without a
// QML warning, takes the height its kind asks for, places its parts as the
// kind says, and its back button and action taps do what they promise.

#include "common/models/fan_mail_values.h"
#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"

#include <QBuffer>
#include <QImage>

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QJsonObject>
#include <QtTest>

using testsupport::joined;

namespace {

// The body goes inside a host Item, so a snippet can count its callbacks with host.calls++ and the
// test reads them back through root->property("calls"). The wrapper also matters for lookups:
// findChild searches below an object and doesn't match the object itself, so the bar has to be a
// child of the root.
QByteArray wrap(const QByteArray &body)
{
    return "import QtQuick\nimport Ondrix.Components\nItem {\n    id: host\n    property int calls: 0\n" + body + "\n}\n";
}

// A Component and not a ready item, so the bar under test creates the icon itself. It is plain QML
// source, pasted into the snippets after actionIcon: or actionWidget:.
const QByteArray kIcon = "Component { Text { text: \"+\"; color: \"white\" } }";

} // namespace

// QtTest runs init and cleanup around each data row, so a row starts with an empty message list
// and ends with an empty window. The harness, router and fake platform are made once and shared by
// the rows. Router state therefore carries over, and a test that checks the location navigates to
// a known page first.
class TestAppBarViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Also installed as the current router, so that the taps in the bars and the checks here look
    // at the same navigation state.
    AppRouter *m_router = nullptr;
    // Serves the picture requests of the fan-mail bar. Its origin is only known after start(),
    // which is why initTestCase starts it before setting the environment variable.
    FakePlatform m_platform;

    // Builds the snippet in a window of the given width and a fixed height of 720. It returns null
    // when the QML could not be created or the window was not exposed. The exposed window matters
    // to tap(), which sends real mouse events to it.
    QQuickItem *make(const QByteArray &body, int width)
    {
        // The same width goes to WindowMetrics and to the window, since the layout kind and the
        // geometry must agree. The metrics are set and flushed before the item is created, so the
        // bar is built for this width from the start and not switched over from the previous
        // row's.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 720));
        FrameScheduler::flush();
        QQuickItem *root = m_h->createInWindow(wrap(body), QSize(width, 720));
        // A window never shown fails the caller's check of the root.
        if (root && !QTest::qWaitForWindowExposed(m_h->window()))
            return nullptr;
        return root;
    }
    // Finds the bar by objectName, so a snippet must set objectName: "bar" for this to return
    // anything but null.
    static QQuickItem *bar(QQuickItem *root) { return root->findChild<QQuickItem *>(QStringLiteral("bar")); }
    // Reads an item the bar exposes as a property, such as backButton or titleText. A property
    // that doesn't exist gives an invalid variant and so a null pointer.
    static QQuickItem *part(QQuickItem *bar, const char *alias) { return bar->property(alias).value<QQuickItem *>(); }
    // Clicks the centre of the item through the window, so the event goes through normal hit
    // testing and an item that is covered or lies elsewhere doesn't get it. QVERIFY returns from
    // this helper only: a null item fails the test, but the caller goes on to its next line.
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_h->window(), Qt::LeftButton, {}, at.toPoint());
    }
    // Scene coordinates make items with different parents comparable.
    static double centreY(QQuickItem *item) { return item->mapToScene(QPointF(0, item->height() / 2)).y(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Pictures of the fan-mail bar come from the platform.
        QVERIFY(m_platform.start());
        // Set before the harness and any bar exist, so picture paths are resolved against the fake
        // platform from the first load on.
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_platform.origin().toUtf8());
        // A small PNG encoded in memory gives the fake platform a real image to serve, without a
        // file on disk.
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        m_platform.on("GET", QStringLiteral("/media/nova.png"), ScriptedReply::text(png, 200, "image/png"));
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        // Made last, when the platform origin and the current router are already in place for the
        // QML it will load.
        m_h = std::make_unique<QmlHarness>();
    }
    // Drops messages left from earlier, so that the check in cleanup judges this row alone.
    void init() { m_h->clearMessages(); }
    // Takes the items down first and checks the messages last, so a warning raised during
    // destruction or by work still queued for the frame fails the row too. It also removes what a
    // test left behind when a failed check made it return early.
    void cleanup()
    {
        if (m_h->window()) {
            // childItems() returns a copy of the list, so deleting the children while walking it
            // is fine.
            for (QQuickItem *child : m_h->window()->contentItem()->childItems())
                delete child;
        }
        QCoreApplication::processEvents();
        FrameScheduler::flush();
        CHECK_NO_MESSAGES(*m_h);
    }
    // Releases the harness while the router and the platform are still alive, instead of leaving
    // it to member destruction, which would destroy m_platform first.
    void cleanupTestCase() { m_h.reset(); }

    // Each kind of bar is tried at 1280 (large) and 800 (narrow), one on either side of the 1080
    // limit that subtitlePlacement uses. The height column is double and QTest checks the type of
    // each streamed value, so whole numbers must be written as 86.0 and not 86.
    void heights_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("height");

        const QByteArray subtitle = "SubtitleAppBarWidget { objectName: \"bar\"; title: \"Security\"; subTitle: \"Two-factor\" }";
        const QByteArray action = "ActionButtonAppBarWidget { objectName: \"bar\"; title: \"Mint\"; actionText: \"Save\";"
                                  "\n actionIcon: " + kIcon + "\n showActionButton: %1 }";
        // replace() changes the array in place, so each variant works on its own copy and the %1
        // in the template stays for the next one.
        const QByteArray withAction = QByteArray(action).replace("%1", "true");
        const QByteArray without = QByteArray(action).replace("%1", "false");
        const QByteArray subtitleAction = "SubtitleActionButtonAppBarWidget { objectName: \"bar\"; title: \"Library\";"
                                          " actionWidget: " + kIcon + " }";
        const QByteArray centered = "CenteredAppBarWidget { objectName: \"bar\"; title: \"Reviews\" }";
        const QByteArray titleBar = "DesktopWindowTitleBarWidget { objectName: \"bar\" }";

        QTest::newRow("subtitle, large") << subtitle << 1280 << 86.0;
        QTest::newRow("subtitle, narrow") << subtitle << 800 << 66.0;
        // The action bar asks for 78 in each of its rows, with the action or without. The
        // difference on a narrow window is inside it, in the toolbar, which narrowActionToolbar
        // checks.
        QTest::newRow("action button, large") << withAction << 1280 << 78.0;
        QTest::newRow("action button, narrow") << withAction << 800 << 78.0;
        QTest::newRow("action button hidden, narrow") << without << 800 << 78.0;
        QTest::newRow("subtitle with action, narrow") << subtitleAction << 800 << 66.0;
        QTest::newRow("subtitle with action, large") << subtitleAction << 1280 << 62.0;
        QTest::newRow("centered, narrow") << centered << 800 << 56.0;
        QTest::newRow("centered, large") << centered << 1280 << 62.0;
        const QByteArray fanmail = "FanmailAppBarWidget { objectName: \"bar\" }";
        const QByteArray onboarding = "OnboardingAppBarWidget { objectName: \"bar\" }";
        QTest::newRow("fan-mail, large") << fanmail << 1280 << 70.0;
        QTest::newRow("fan-mail, narrow") << fanmail << 800 << 66.0;
        QTest::newRow("onboarding, large") << onboarding << 1280 << 55.0;
        QTest::newRow("onboarding, narrow") << onboarding << 800 << 56.0;
        // The title bar must take no room on either layout in this test environment, yet the width
        // check in heights() still applies to it.
        QTest::newRow("title bar, large") << titleBar << 1280 << 0.0;
        QTest::newRow("title bar, narrow") << titleBar << 800 << 0.0;
    }

    // Compares the implicit size, which is what the bar asks for, and not the size a parent may
    // have given it. The implicit width has to follow the window: 800 or 1280.
    void heights()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, width);
        QFETCH(double, height);
        QQuickItem *root = make(body, width);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *b = bar(root);
        QCOMPARE(b->implicitHeight(), height);
        QCOMPARE(b->implicitWidth(), double(width));
    }

    // On a narrow window the action bar's toolbar is 74 with the action and 66 without.
    void narrowActionToolbar_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<double>("toolbar");
        QTest::newRow("with action") << true << 74.0;
        QTest::newRow("without") << false << 66.0;
    }

    void narrowActionToolbar()
    {
        QFETCH(bool, show);
        QFETCH(double, toolbar);
        // No actionIcon is given here, so this also covers an action that has only its text.
        QQuickItem *root = make("ActionButtonAppBarWidget { objectName: \"bar\"; title: \"Mint\"; actionText: \"Save\";"
                                " showActionButton: " + QByteArray(show ? "true" : "false") +
                                "; onActionTapped: host.calls++ }", 800);
        QQuickItem *b = bar(root);
        QQuickItem *strip = b->findChild<QQuickItem *>(QStringLiteral("appBarToolbar"));
        QCOMPARE(strip->height(), toolbar);
        QQuickItem *action = b->findChild<QQuickItem *>(QStringLiteral("appBarAction"));
        // The action item must exist even when it is not shown, because its visibility is read in
        // both rows. The tap is left to the row that shows it, as a hidden item takes no clicks.
        QCOMPARE(action->isVisible(), show);
        if (show) {
            tap(action);
            QCOMPARE(root->property("calls").toInt(), 1);
            // actionButtonKey must hand out the very item that was tapped, not a wrapper around
            // it.
            QCOMPARE(b->property("actionButtonKey").value<QQuickItem *>(), action);
        }
    }

    // The subtitle column holds QML source, not text: the quotes are part of the value, which is
    // how an empty string and null can be told apart. Both must hide the subtitle and centre the
    // title.
    void subtitlePlacement_data()
    {
        QTest::addColumn<QByteArray>("subtitle");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("top");
        QTest::newRow("large with subtitle: top") << QByteArray("\"Two-factor\"") << 1280 << true << true;
        QTest::newRow("large, empty subtitle: centred") << QByteArray("\"\"") << 1280 << false << false;
        QTest::newRow("large, no subtitle: centred") << QByteArray("null") << 1280 << false << false;
        QTest::newRow("narrow with subtitle: centred") << QByteArray("\"Two-factor\"") << 800 << true << false;
    }

    void subtitlePlacement()
    {
        QFETCH(QByteArray, subtitle);
        QFETCH(int, width);
        QFETCH(bool, shown);
        QFETCH(bool, top);
        // The two bars spell the property differently, subTitle and subtitle. Each prefix
        // therefore ends in its own property name and colon, and the subtitle source is appended
        // directly after it.
        for (const QByteArray &kind : {QByteArray("SubtitleAppBarWidget { subTitle: "),
                                      QByteArray("SubtitleActionButtonAppBarWidget { actionWidget: " + kIcon + "\n subtitle: ")}) {
            QQuickItem *root = make(kind + subtitle + "; objectName: \"bar\"; title: \"Security\" }", width);
            QVERIFY2(root, qPrintable(joined(m_h->messages())));
            QQuickItem *b = bar(root);
            QQuickItem *back = part(b, "backButton");
            QQuickItem *title = part(b, "titleText");
            QQuickItem *sub = part(b, "subtitleText");
            QCOMPARE(sub->isVisible(), shown);
            QCOMPARE(title->property("font").value<QFont>().pixelSize(), 18);
            // With a subtitle on a large window the back button and the title share their top
            // edge. Otherwise the button is centred on the texts as one block.
            if (top) {
                QCOMPARE(back->mapToScene(QPointF()).y(), title->mapToScene(QPointF()).y());
                QCOMPARE(sub->property("font").value<QFont>().pixelSize(), 12);
            } else {
                // The block runs from the top of the title to the bottom of the subtitle. With the
                // title's top at 10 and the subtitle's bottom at 50, its centre is (10 + 50) / 2 =
                // 30, and the button's centre may be from 29 to 31. Without a visible subtitle
                // only the title counts, since a hidden one would distort the result.
                const double textsCentre = shown ? (title->mapToScene(QPointF()).y()
                                                    + sub->mapToScene(QPointF(0, sub->height())).y()) / 2
                                                 : centreY(title);
                QVERIFY(qAbs(centreY(back) - textsCentre) <= 1.0);
            }
            // From the right edge of the back button to the left edge of the title there are 20
            // pixels on both layouts. Only the margin before the button depends on the width: 20
            // from 1080 up, so at 1280, and 16 below, so at 800.
            QCOMPARE(title->mapToScene(QPointF()).x() - back->mapToScene(QPointF(back->width(), 0)).x(), 20.0);
            QCOMPARE(back->mapToScene(QPointF()).x(), width >= 1080 ? 20.0 : 16.0);
            // Removes this bar before the next kind is built, as cleanup runs only after the whole
            // row and both would otherwise share the window.
            delete root;
        }
    }

    void centeredTitle_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << QByteArray("Reviews") << 18 << false;
        // 300 letters can't fit in 650 pixels at size 12 either, so this row reaches the lower
        // limit of the shrinking and must then be cut.
        QTest::newRow("far too long") << QByteArray(300, 'R') << 12 << true;
    }

    // Centred in 65% of the window, shrinking from 18 to 12, then cut.
    void centeredTitle()
    {
        QFETCH(QByteArray, title);
        QFETCH(int, pixelSize);
        QFETCH(bool, cut);
        // A width of 1000 keeps the numbers plain: 65% is 650, and the title's middle must lie at
        // 500. That is the middle of the window, not of the room left beside the back button.
        QQuickItem *root = make("CenteredAppBarWidget { objectName: \"bar\"; title: \"" + title + "\" }", 1000);
        QQuickItem *text = part(bar(root), "titleText");
        QCOMPARE(text->width(), 650.0);
        QCOMPARE(text->mapToScene(QPointF(text->width() / 2, 0)).x(), 500.0);
        // fontInfo reports the size the text really got after fitting, while font.pixelSize would
        // keep the size that was asked for. It is read through a QML expression with the text as
        // its scope object.
        QQmlExpression size(qmlContext(text), text, QStringLiteral("fontInfo.pixelSize"));
        QCOMPARE(size.evaluate().toInt(), pixelSize);
        QCOMPARE(text->property("truncated").toBool(), cut);
    }

    // ---- fan mail ----

    void fanmailStatus_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("status");
        // The image is empty on purpose, so each row also ends up with the default artwork that
        // fanmailStatus checks.
        const auto nova = [](const QString &place) {
            return QJsonObject{{"name", "Nova Lumen"}, {"account_type", "artist"}, {"keyword", "nova"}, {"image", ""},
                               {"location", QJsonObject{{"name", place}}}};
        };
        // The account type is shown with a capital, then a middle dot and the place. Typing
        // replaces the whole line, and an empty place name takes the dot away with it, leaving
        // just "Artist".
        QTest::newRow("type and place") << nova("Lisbon") << false << QString::fromUtf8("Artist \u00B7 Lisbon");
        QTest::newRow("typing") << nova("Lisbon") << true << "typing...";
        QTest::newRow("empty place name") << nova("") << false << "Artist";
    }

    void fanmailStatus()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, typing);
        QFETCH(QString, status);
        QQuickItem *root = make("FanmailAppBarWidget { objectName: \"bar\"; isTyping: "
                                + QByteArray(typing ? "true" : "false") + " }", 1280);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        QQuickItem *b = bar(root);
        // The profile is set after the bar was created, so the texts must follow a change.
        // setProperty returns false for a property the bar doesn't declare, so a renamed one fails
        // here and not further down.
        QVERIFY(b->setProperty("profile", QVariant::fromValue(FanMailProfile::fromJson(profile))));
        QCOMPARE(b->findChild<QQuickItem *>(QStringLiteral("fanmailName"))->property("text").toString(),
                 QStringLiteral("Nova Lumen"));
        auto *line = b->findChild<QQuickItem *>(QStringLiteral("fanmailStatus"));
        QCOMPARE(line->property("text").toString(), status);
        QCOMPARE(line->property("font").value<QFont>().pixelSize(), 12);
        auto *picture = b->findChild<QQuickItem *>(QStringLiteral("fanmailPicture"));
        QCOMPARE(picture->property("source").toUrl().toString(), QStringLiteral("qrc:/ondrix/images/default_music_listing.svg"));
        // 1 is Image.Ready. The picture may still be loading at this point, so the status is
        // waited for.
        QTRY_COMPARE(picture->property("status").toInt(), 1);
    }

    // A picture that loads is shown; one that cannot be loaded gives way to the default artwork.
    void fanmailPicture_data()
    {
        // The paths have no leading slash, and the bar must put the platform origin and a slash
        // before them. Only nova.png is scripted in initTestCase.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("loads");
        QTest::newRow("loads") << QByteArray("media/nova.png") << true;
        QTest::newRow("fails") << QByteArray("media/missing.png") << false;
    }

    void fanmailPicture()
    {
        QFETCH(QByteArray, image);
        QFETCH(bool, loads);
        QQuickItem *root = make("FanmailAppBarWidget { objectName: \"bar\" }", 1280);
        QVERIFY(bar(root)->setProperty("profile", QVariant::fromValue(FanMailProfile::fromJson(
                                                      {{"name", "Nova"}, {"image", QString::fromLatin1(image)}}))));
        auto *picture = bar(root)->findChild<QQuickItem *>(QStringLiteral("fanmailPicture"));
        // A picture that failed would stand at Image.Error. Waiting for Image.Ready thus covers
        // both rows: the served picture, or the default artwork that took its place.
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        const QString shown = picture->property("source").toUrl().toString();
        if (loads) {
            QCOMPARE(shown, m_platform.origin() + "/" + QString::fromLatin1(image));
        } else {
            QCOMPARE(shown, QStringLiteral("qrc:/ondrix/images/default_music_listing.svg"));
            // The failed load is reported by the image itself.
            m_h->clearMessages();
        }
    }

    void fanmailTaps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hideBackButton");
        QTest::addColumn<double>("blockX");
        QTest::newRow("large, beside the list") << 1280 << true << 20.0;
        // The block starts after the margin, the back button and a gap: 16 + 42 + 15 = 73. With
        // the back button hidden it starts right at the large margin of 20.
        QTest::newRow("narrow") << 800 << false << 16.0 + 42 + 15;
    }

    void fanmailTaps()
    {
        QFETCH(int, width);
        QFETCH(bool, hideBackButton);
        QFETCH(double, blockX);
        // Gives the router a known page to start from, so the location checked at the end can only
        // come from the tap on the profile block.
        m_router->goNamed(QStringLiteral("FanmailChatHistoryScreen"));
        QQuickItem *root = make("FanmailAppBarWidget { objectName: \"bar\"; hideBackButton: "
                                + QByteArray(hideBackButton ? "true" : "false")
                                + "; onMoreActionsTapped: host.calls++ }", width);
        QQuickItem *b = bar(root);
        QVERIFY(b->setProperty("profile", QVariant::fromValue(FanMailProfile::fromJson(
                                              {{"name", "Nova"}, {"keyword", "nova-lumen"}, {"image", ""}}))));
        auto *block = b->findChild<QQuickItem *>(QStringLiteral("fanmailProfileBlock"));
        QCOMPARE(block->mapToScene(QPointF()).x(), blockX);
        QCOMPARE(part(b, "backButton")->isVisible(), !hideBackButton);

        // The actions button is tapped first because the tap on the profile block navigates away.
        // The profile's keyword must arrive as the query of the profile page.
        tap(b->findChild<QQuickItem *>(QStringLiteral("fanmailMoreActions")));
        QCOMPARE(root->property("calls").toInt(), 1);
        tap(block);
        QCOMPARE(m_router->currentLocation(), QStringLiteral("/ProfileScreen?profileKeyword=nova-lumen"));
    }

    // ---- onboarding ----

    void onboardingLogo()
    {
        // At a width of 1000 the logo is 450 by 45 with its middle at 500, so it runs from 275 to
        // 725. Its size is checked before the image is ready and so must not depend on loading.
        QQuickItem *root = make("OnboardingAppBarWidget { objectName: \"bar\" }", 1000);
        auto *logo = part(bar(root), "logo");
        QCOMPARE(logo->width(), 450.0);
        QCOMPARE(logo->height(), 45.0);
        QTRY_COMPARE(logo->property("status").toInt(), 1);
        QCOMPARE(logo->mapToScene(QPointF(logo->width() / 2, 0)).x(), 500.0);
    }

    // ---- the back button ----

    void backButton_data()
    {
        // The test opens SwapTokensScreen in each row, so the location tells what the tap did:
        // /WalletScreen means a pop, / means there was nothing to pop, and /SwapTokensScreen means
        // that the button's own handler ran and the router was left alone.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("pageBelow");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("calls");
        QTest::newRow("alone, page below") << QByteArray("BackButtonWidget { objectName: \"back\" }") << true
                                           << "/WalletScreen" << 0;
        QTest::newRow("alone, nothing below") << QByteArray("BackButtonWidget { objectName: \"back\" }") << false
                                              << "/" << 0;
        QTest::newRow("own handler") << QByteArray("BackButtonWidget { objectName: \"back\"; pressedCallback: () => host.calls++ }")
                                     << true << "/SwapTokensScreen" << 1;
        QTest::newRow("in a bar") << QByteArray("CenteredAppBarWidget { title: \"Reviews\"; BackButtonWidget { visible: false } }")
                                  << true << "/WalletScreen" << 0;
    }

    void backButton()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, pageBelow);
        QFETCH(QString, location);
        QFETCH(int, calls);
        m_router->goNamed(QStringLiteral("WalletScreen"));
        // Pushing keeps WalletScreen below the new page, while goNamed replaces it and leaves
        // nothing to go back to.
        if (pageBelow)
            QVERIFY(m_router->pushNamed(QStringLiteral("SwapTokensScreen")));
        else
            m_router->goNamed(QStringLiteral("SwapTokensScreen"));
        QQuickItem *root = make(body, 1280);
        QVERIFY2(root, qPrintable(joined(m_h->messages())));
        // In the row with the whole bar no item is named "back", so the button is reached as the
        // parent of its box.
        QQuickItem *back = root->findChild<QQuickItem *>(QStringLiteral("back"));
        if (!back)
            back = root->findChild<QQuickItem *>(QStringLiteral("backButtonBox"))->parentItem();
        tap(back);
        // The button acts at the end of the frame, not during the click. Without the flush the
        // router would still be on SwapTokensScreen and the handler uncalled.
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), location);
        QCOMPARE(root->property("calls").toInt(), calls);
    }

    void backButtonLooks_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<QRgb>("color");
        // QRgb is written as AARRGGBB. 0xFF is opaque; 0x4D is 77 of 255, so about 30% opacity.
        QTest::newRow("plain") << false << QRgb(0xFF191919);
        QTest::newRow("translucent") << true << QRgb(0x4D202020);
    }

    void backButtonLooks()
    {
        QFETCH(bool, translucent);
        QFETCH(QRgb, color);
        QQuickItem *root = make("BackButtonWidget { translucent: " + QByteArray(translucent ? "true" : "false") + " }", 1280);
        auto *box = root->findChild<QQuickItem *>(QStringLiteral("backButtonBox"));
        QCOMPARE(box->width(), 42.0);
        QCOMPARE(box->property("color").value<QColor>().rgba(), color);
        auto *glyph = root->findChild<QQuickItem *>(QStringLiteral("backButtonGlyph"));
        // value(0) gives 0 for an empty text, so a missing glyph fails the comparison instead of
        // reading past the end. The code point lies in the private use area, where only the icon
        // font gives it a shape.
        QCOMPARE(glyph->property("text").toString().toUcs4().value(0), 0xE5E0u);
        QCOMPARE(glyph->property("font").value<QFont>().pixelSize(), 16);
    }

    // The action, centered, fan-mail and onboarding bars hand their back
    // button its model; the subtitle bars' back buttons make their own.
    void backButtonModels()
    {
        QQuickItem *root = make("CenteredAppBarWidget { objectName: \"bar\"; title: \"Reviews\" }", 1280);
        // The button may get its model after creation, so it is waited for. Comparing too early
        // would set a null pointer against the bar's model.
        QTRY_VERIFY(part(bar(root), "backButton")->property("model").value<QObject *>());
        QObject *barModel = bar(root)->property("model").value<QObject *>();
        QObject *handed = barModel->property("backButtonModel").value<QObject *>();
        QCOMPARE(part(bar(root), "backButton")->property("model").value<QObject *>(), handed);
        delete root;

        root = make("SubtitleAppBarWidget { objectName: \"bar\"; title: \"Security\" }", 1280);
        QTRY_VERIFY(part(bar(root), "backButton")->property("model").value<QObject *>());
        barModel = bar(root)->property("model").value<QObject *>();
        handed = barModel->property("backButtonModel").value<QObject *>();
        QObject *own = part(bar(root), "backButton")->property("model").value<QObject *>();
        // The null check comes first, because a null pointer would also differ from the bar's
        // model and pass the next line.
        QVERIFY(own);
        QVERIFY(own != handed);
    }
};

// The class is defined in this .cpp, so the generated moc code is included after it, where the
// full definition is known.
ONDRIX_TEST_MAIN(TestAppBarViews)
#include "tst_app_bar_views.moc"
