// Pages pushed over the shell, as the root navigator shows them: a top-level
// page (a screen or its placeholder) shows inside the shell's frame, with the
// side bar or the navigation bar, the header bar and the player bar around
// it, and a back button that works; a full-window page covers the frame. The
// router's one back action closes a sheet, pops a page or leaves a branch.

#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/nav/shell_views.h"
#include "ff/frame_scheduler.h"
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
    PageStackView { objectName: "rootNavigator"; anchors.fill: parent; stack: CurrentRouter.router.rootStack }
    SheetHost { anchors.fill: parent }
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

bool inside(QQuickItem *item, const QString &ancestorName)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->objectName() == ancestorName)
            return true;
    }
    return false;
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
        QTest::addColumn<bool>("framed");
        for (int width : {1280, 900}) {
            const QByteArray at = " at " + QByteArray::number(width);
            QTest::newRow("profile" + at) << width << "/ProfileScreen?profileKeyword=nova" << true;
            QTest::newRow("security settings" + at) << width << "/SecuritySettingsScreen" << true;
            QTest::newRow("playlist" + at) << width << "/PlaylistViewScreen?playlistId=7" << true;
            QTest::newRow("artists map" + at) << width << "/VectorMapScreen" << true;
            QTest::newRow("visualizer" + at) << width << "/MobileVisualizerScreen" << false;
        }
    }

    void pagesOverTheShell()
    {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, framed);
        resize(width, 800);
        MusicPlayState::instance().setShowBottomPlayer(true);
        m_router->go(QStringLiteral("/DiscoverScreen"));
        settle();
        m_router->push(location);
        settle();
        QCOMPARE(m_router->currentLocation(), location);
        QQuickItem *page = topPage();
        QVERIFY(page);
        QTRY_VERIFY(pageShownOnScreen(page));
        QCOMPARE(inside(page, QStringLiteral("framedPageHost")), framed);

        const bool large = width >= 1080;
        QQuickItem *frame = item(QStringLiteral("shellFrame"));
        QCOMPARE(pageShownOnScreen(frame), framed);
        if (framed) {
            QCOMPARE(pageShownOnScreen(item(QStringLiteral("sidebarColumn"))), large);
            QVERIFY(pageShownOnScreen(item(QStringLiteral("accountMenuButton"))));
            QCOMPARE(pageShownOnScreen(item(QStringLiteral("desktopBottomPlayer"))), large);
            QCOMPARE(pageShownOnScreen(item(QStringLiteral("bottomNavItem0"))), !large);
            // The branch underneath gives way; the page fills its place.
            QVERIFY(!pageShownOnScreen(item(QStringLiteral("branchContainer"))));
            QQuickItem *host = item(QStringLiteral("framedPageHost"));
            QCOMPARE(page->width(), host->width());
            QCOMPARE(page->height(), host->height());
            // No side bar entry is marked while a top-level page shows.
            QObject *sidebar = frame->property("sidebar").value<QObject *>();
            QCOMPARE(sidebar->property("controller").value<QObject *>()->property("selectedIndex").toInt(), -1);
        }

        // Its back button (a placeholder's own, or the router's back) leaves it.
        QQuickItem *back = findItem(page, QStringLiteral("placeholderBackButton"));
        if (back && pageShownOnScreen(back))
            click(back);
        else
            QVERIFY(m_router->back());
        settle();
        QCOMPARE(m_router->currentLocation(), QStringLiteral("/DiscoverScreen"));
        QTRY_VERIFY(pageShownOnScreen(item(QStringLiteral("shellFrame"))));
        QVERIFY(!inside(topPage() ? topPage() : frame, QStringLiteral("framedPageHost")));
        MusicPlayState::instance().setShowBottomPlayer(false);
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
