// Pages pushed over the shell, as the root navigator shows them: a top-level
// page (a screen or its placeholder) covers the whole frame, side bar, header
// and players, and has a back button that works; a tap or key meant for the
// frame cannot reach it, so a half-filled page stays. Sheets and pages form
// one stack: a page pushed from a sheet stands above it, Back and Escape
// remove that page first and the sheet shows again. The router's one back
// action closes a sheet, pops a page or leaves a branch.

#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/nav/shell_views.h"
#include "ff/frame_scheduler.h"
#include "ff/ff_on_screen.h"
#include "ff/nav/app_router.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using testsupport::centreOf;
using testsupport::findItem;

namespace {

const char *kRoot = R"(
import QtQuick
import Ondrix.Kit
import Ondrix.Common

Item {
    PageStackView { objectName: "rootNavigator"; anchors.fill: parent; stack: CurrentRouter.router.rootStack; sheetLayer: sheets }
    SheetHost { id: sheets; anchors.fill: parent }
}
)";

bool pageShownOnScreen(QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() == 0)
            return false;
    }
    return true;
}

} // namespace

class ShellPagesTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<QmlHarness> m_harness;
    std::unique_ptr<AppRouter> m_router;
    QQuickItem *m_root = nullptr;

    QQuickWindow *window() { return m_harness->window(); }
    QQuickItem *item(const QString &name) { return findItem(window()->contentItem(), name); }
    QQuickItem *topPage() { return item(QStringLiteral("rootNavigator"))->property("topPage").value<QQuickItem *>(); }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            FrameScheduler::flush();
            QCoreApplication::processEvents();
        }
    }

    void resize(int width, int height)
    {
        window()->resize(width, height);
        m_root->setSize(QSizeF(width, height));
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        FrameScheduler::flush();
        QTRY_COMPARE(window()->contentItem()->width(), double(width));
        settle();
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(target));
        settle();
    }

private slots:
    void initTestCase()
    {
        UiTiming::setScale(0.1);
        QVERIFY(m_platform.start());
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_platform.origin().toUtf8());
        ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
        UserSession::instance().setUserProfile(QJsonObject{{"name", "Nova Lumen"}, {"keyword", "nova"}});


        m_harness = std::make_unique<QmlHarness>();
        DropupViews::install();
        ShellViews::install();
        m_router.reset(createRouter());
        AppRouter::setCurrent(m_router.get());
        m_router->go(QStringLiteral("/HomeScreen"));
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        FrameScheduler::flush();
        m_root = m_harness->createInWindow(kRoot, QSize(1280, 800));
        QVERIFY2(m_root, qPrintable(m_harness->messages().join('\n')));
        settle();
    }

    // A failed case leaves no sheet for the next.
    void cleanup()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        settle();
        // Gone, not only closing: the next case finds its own panel.
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

    void cleanupTestCase()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        const QStringList messages = m_harness ? m_harness->messages() : QStringList();
        // The shell's page goes while the window is there.
        m_router->go(QStringLiteral("/WelcomeScreen"));
        settle();
        m_harness.reset();
        AppRouter::setCurrent(nullptr);
        m_router.reset();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    }

    void pagesOverTheShell_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        for (int width : {1280, 900}) {
            const QByteArray at = " at " + QByteArray::number(width);
            QTest::newRow("profile" + at) << width << "/ProfileScreen?profileKeyword=nova";
            QTest::newRow("change password" + at) << width << "/ChangePasswordScreen";
            QTest::newRow("playlist" + at) << width << "/PlaylistViewScreen?playlistId=7";
            QTest::newRow("artists map" + at) << width << "/VectorMapScreen";
            QTest::newRow("visualizer" + at) << width << "/MobileVisualizerScreen";
        }
    }

    void pagesOverTheShell()
    {
        QFETCH(int, width);
        QFETCH(QString, location);
        resize(width, 800);
        MusicPlayState::instance().setShowBottomPlayer(true);
        m_router->go(QStringLiteral("/DiscoverScreen"));
        settle();
        QTRY_VERIFY(pageShownOnScreen(item(QStringLiteral("shellFrame"))));
        m_router->push(location);
        settle();
        QCOMPARE(m_router->currentLocation(), location);
        QQuickItem *page = topPage();
        QVERIFY(page);
        QTRY_VERIFY(pageShownOnScreen(page));
        // The page takes the whole window; nothing of the frame shows or
        // takes a tap: not the side bar, the header's search, the players
        // or the bottom navigation.
        QCOMPARE(page->width(), m_root->width());
        QCOMPARE(page->height(), m_root->height());
        QCOMPARE(page->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        for (const char *name : {"shellFrame", "sidebarColumn", "accountMenuButton", "desktopBottomPlayer",
                                 "bottomNavItem0", "branchContainer"})
            QVERIFY2(!pageShownOnScreen(item(QString::fromLatin1(name))), name);

        // Its back button (a placeholder's own, or the router's back) leaves it.
        QQuickItem *back = findItem(page, QStringLiteral("placeholderBackButton"));
        if (back && pageShownOnScreen(back))
            click(back);
        else
            QVERIFY(m_router->back());
        settle();
        QCOMPARE(m_router->currentLocation(), QStringLiteral("/DiscoverScreen"));
        QTRY_VERIFY(pageShownOnScreen(item(QStringLiteral("shellFrame"))));
        QCOMPARE(pageShownOnScreen(item(QStringLiteral("sidebarColumn"))), width >= 1080);
        MusicPlayState::instance().setShowBottomPlayer(false);
    }

    // A page opened from a sheet stands above the sheet, which stays open
    // beneath it, hidden and out of the focus; Back (the router's or the
    // page's button) removes the page and the sheet shows and takes the
    // keys again. A sheet opened from that page lies above it in turn.
    // A top-level page, and a shell branch's own page pushed in the branch
    // under the sheet, stand above it the same way.
    void pageOpenedFromASheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QString>("stack");
        const QString discover = QStringLiteral("/DiscoverScreen");
        const QString reviews = QStringLiteral("/ReviewsScreen?entityType=album&entityId=3");
        for (int width : {1280, 900}) {
            const QByteArray at = " at " + QByteArray::number(width);
            QTest::newRow("router back" + at) << width << "back" << discover << reviews << "rootNavigator";
            QTest::newRow("back button" + at) << width << "button" << discover << reviews << "rootNavigator";
            QTest::newRow("a branch's page" + at) << width << "back" << QStringLiteral("/HomeScreen")
                                                  << QStringLiteral("/HomeScreen/MoreListingsScreen?sectionTitle=Above")
                                                  << "branchStack0";
        }
    }

    void pageOpenedFromASheet()
    {
        QFETCH(int, width);
        QFETCH(QString, how);
        QFETCH(QString, under);
        QFETCH(QString, pushed);
        QFETCH(QString, stack);
        resize(width, 800);
        m_router->go(under);
        settle();
        const QString underPath = m_router->location();
        DropupRoute *sheet =
            SheetPresenter::instance().open(DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget")), 300);
        settle();
        QQuickItem *panel = item(QStringLiteral("sheetPanel"));
        QTRY_VERIFY(pageShownOnScreen(panel));
        QTRY_VERIFY(panel->parentItem()->hasActiveFocus());

        m_router->push(pushed);
        settle();
        const QString pushedPath = m_router->location();
        QVERIFY(pushedPath != underPath);
        QQuickItem *stackView = item(stack);
        QVERIFY(stackView);
        QQuickItem *page = stackView->property("topPage").value<QQuickItem *>();
        QVERIFY(page);
        QTRY_VERIFY(pageShownOnScreen(page));
        // Above the sheet: drawn over it, the sheet hidden and without the
        // focus, the page with it.
        QVERIFY(sheet->isOpen());
        QVERIFY(!pageShownOnScreen(panel));
        QTRY_VERIFY(page->hasActiveFocus() || !panel->parentItem()->hasActiveFocus());
        QVERIFY(!panel->parentItem()->hasActiveFocus());
        // A tap where the sheet's barrier lies reaches the page, not the
        // barrier (which would close the sheet).
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
        settle();
        QVERIFY(sheet->isOpen());
        QCOMPARE(m_router->topPageAboveSheet(), sheet->sheetId());
        QVERIFY(m_router->topPageAboveTopSheet());

        // A second sheet from the page lies above it; Back closes it first.
        SheetPresenter::instance().open(DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget")), 300);
        settle();
        QVERIFY(!m_router->topPageAboveTopSheet());
        QVERIFY(m_router->back());
        settle();
        QCOMPARE(SheetPresenter::instance().count(), 1);
        QCOMPARE(m_router->location(), pushedPath);

        if (how == QLatin1String("back")) {
            QVERIFY(m_router->back());
        } else if (how == QLatin1String("button")) {
            QQuickItem *back = findItem(page, QStringLiteral("placeholderBackButton"));
            QVERIFY(back);
            click(back);
        }
        settle();
        QTRY_COMPARE(m_router->location(), underPath);
        // The sheet is still there and shows, with the focus and its keys.
        QVERIFY(sheet->isOpen());
        QCOMPARE(SheetPresenter::instance().count(), 1);
        QTRY_VERIFY(pageShownOnScreen(panel));
        QTRY_VERIFY(panel->parentItem()->hasActiveFocus());
        QVERIFY(m_router->back());
        settle();
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_router->location(), underPath);
    }

    // A branch's page over a sheet that goes without it (every sheet closed
    // at once) goes back into its branch: still on top there, and out of
    // sight once another branch shows. Over the sheet it covers the frame,
    // whose side bar is then not on screen for its animations, and is again
    // once the page is back in its branch.
    void aBranchPageGoesBackIntoItsBranch()
    {
        resize(1280, 800);
        m_router->go(QStringLiteral("/HomeScreen"));
        settle();
        QQuickItem *sidebar = item(QStringLiteral("sidebarColumn"));
        QVERIFY(sidebar);
        QTRY_VERIFY(FFOnScreen::shows(sidebar));
        SheetPresenter::instance().open(DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget")), 300);
        settle();
        m_router->push(QStringLiteral("/HomeScreen/MoreListingsScreen?sectionTitle=Above"));
        settle();
        QQuickItem *branch = item(QStringLiteral("branchStack0"));
        QVERIFY(branch);
        QQuickItem *page = branch->property("topPage").value<QQuickItem *>();
        QVERIFY(page);
        QQuickItem *entry = page->parentItem();
        QVERIFY(entry);
        QVERIFY(entry->parentItem() != branch);
        QTRY_VERIFY(pageShownOnScreen(page));
        QTRY_VERIFY(!FFOnScreen::shows(sidebar));

        SheetPresenter::instance().closeAll();
        settle();
        QTRY_COMPARE(entry->parentItem(), branch);
        QVERIFY(pageShownOnScreen(page));
        QTRY_VERIFY(FFOnScreen::shows(sidebar));
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen/MoreListingsScreen"));

        m_router->goBranch(1);
        settle();
        QTRY_VERIFY(!pageShownOnScreen(page));
    }

    // The one back action, from each kind of place.
    void backAction_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pushed"); // pushed over `location`; empty: none
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<QString>("after");
        QTest::newRow("a sheet closes first") << "/DiscoverScreen" << "/ProfileScreen" << true << true << "/ProfileScreen";
        QTest::newRow("a pushed page pops") << "/DiscoverScreen" << "/ProfileScreen" << false << true << "/DiscoverScreen";
        QTest::newRow("a deeper branch page") << "/HomeScreen" << "/HomeScreen/MoreListingsScreen" << false << true
                                              << "/HomeScreen";
        QTest::newRow("settings goes home") << "/SettingsScreen" << "" << false << true << "/HomeScreen";
        QTest::newRow("wallet goes home") << "/WalletScreen" << "" << false << true << "/HomeScreen";
        QTest::newRow("nothing behind home") << "/HomeScreen" << "" << false << false << "/HomeScreen";
    }

    void backAction()
    {
        QFETCH(QString, location);
        QFETCH(QString, pushed);
        QFETCH(bool, sheet);
        QFETCH(bool, acted);
        QFETCH(QString, after);
        resize(1280, 800);
        m_router->go(location);
        if (!pushed.isEmpty())
            m_router->push(pushed);
        settle();
        if (sheet) {
            SheetPresenter::instance().open(DropupWidget::named(QStringLiteral("KYCRequiredDropupWidget")), 300);
            QVERIFY(SheetPresenter::instance().anyOpen());
        }
        if (!sheet)
            QCOMPARE(m_router->canGoBack(), acted);
        QCOMPARE(m_router->back(), acted);
        settle();
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_router->currentLocation(), after);
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
    }
};

ONDRIX_TEST_MAIN(ShellPagesTest)
#include "tst_shell_pages.moc"
