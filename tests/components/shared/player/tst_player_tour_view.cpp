// The floating player's tour, the first time a user meets the player: its
// "DISMISS" stays clear of the player it points at (it was drawn over the
// play button on a narrow window), above the player at the foot of the
// window and below it when the player sits at the top.

#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "components/shared/player/mobile_players_model.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using testsupport::findItem;

namespace {

// The item's box in scene coordinates, so items with different parents can be compared. Only the
// top-left corner is mapped and the size is taken as it stands, which holds for items that are
// neither scaled nor rotated.
QRectF sceneRect(QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
}

} // namespace

class PlayerTourViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_harness;

private slots:
    void initTestCase()
    {
        // The tokens and the profile are in place before the harness exists, so the QML is made
        // for a user already signed in.
        ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova"));
        UserSession::instance().setUserProfile(QJsonObject{{"keyword", "nova"}, {"name", "Nova"}});
        m_harness = std::make_unique<QmlHarness>();
    }

    void cleanupTestCase() { m_harness.reset(); }

    void dismissStaysClearOfThePlayer_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("playerAtTheFoot");
        QTest::newRow("900 x 1000, player at the foot") << QSize(900, 1000) << true;
        QTest::newRow("900 x 1000, player at the top") << QSize(900, 1000) << false;
    }

    void dismissStaysClearOfThePlayer()
    {
        QFETCH(QSize, window);
        QFETCH(bool, playerAtTheFoot);
        // A user who has not seen the player's tour yet.
        AppTourViewsTrackerModel unseen;
        // The app tour has begun but this player's part of it is still unseen.
        unseen.hasStartedAppTour = true;
        QVERIFY(unseen.setFlag(MobileBottomPlayerModel::kTourKey, false));
        UserSession::instance().setUserDesktopAppPageTourViewsModel(unseen);
        WindowMetrics::instance().setWindowSize(QSizeF(window));
        FrameScheduler::flush();

        const QByteArray anchor = playerAtTheFoot ? "anchors.bottom: parent.bottom" : "anchors.top: parent.top";
        QQuickItem *root = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Components\nItem {\n MobileBottomPlayerWidget { objectName: \"player\"; "
            "anchors.left: parent.left; anchors.right: parent.right; " + anchor + " }\n}\n",
            window);
        QVERIFY2(root, qPrintable(m_harness->messages().join('\n')));
        // DISMISS is searched for from the window's content item, the player only under the
        // created root: the button need not be a child of that root.
        QQuickItem *scene = m_harness->window()->contentItem();

        QQuickItem *dismiss = nullptr;
        // The search sits inside the retried condition, so each try looks again for a button that
        // may appear late.
        QTRY_VERIFY((dismiss = findItem(scene, QStringLiteral("playerTourDismiss"))) && dismiss->isVisible());
        QQuickItem *player = findItem(root, QStringLiteral("player"));
        QQuickItem *play = findItem(root, QStringLiteral("mobilePlayPauseButton"));
        QVERIFY(player && play);
        // A rectangle of no height intersects nothing, so without this wait the overlap checks
        // below could pass on a button not laid out yet.
        QTRY_VERIFY(dismiss->height() > 0);
        const QRectF dismissRect = sceneRect(dismiss);
        QVERIFY2(!dismissRect.intersects(sceneRect(play)), "DISMISS covers the play button");
        QVERIFY(!dismissRect.intersects(sceneRect(player)));
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(window)).contains(dismissRect));
        // Scene y grows downwards, and touching edges are allowed.
        if (playerAtTheFoot)
            QVERIFY(dismissRect.bottom() <= sceneRect(player).top());
        else
            QVERIFY(dismissRect.top() >= sceneRect(player).bottom());

        // The root goes first, so warnings raised while it is torn down are counted too.
        delete root;
        QCOMPARE(m_harness->messages(), QStringList());
    }
};

ONDRIX_TEST_MAIN(PlayerTourViewTest)
#include "tst_player_tour_view.moc"
