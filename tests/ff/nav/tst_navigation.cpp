// Requests from C++ reach the view that owns the item, by name; the views
// tell which frames are up and which page is on screen.

#include "support/test_registry.h"
#include "ff/nav/navigation.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A list that scrolls to its top when asked under its name.
const QByteArray kList = R"(
import QtQuick
import Ondrix.Kit
Item {
    property alias list: list
    property alias target: target
    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        model: 100
        delegate: Rectangle { width: list.width; height: 40 }
        NavigationTarget {
            id: target
            name: "discoverList"
            onScrollToTopRequested: list.positionViewAtBeginning()
        }
    }
}
)";

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;

private slots:
    void initTestCase()
    {
        m_h = std::make_unique<QmlHarness>();
    }
    void cleanupTestCase() { m_h.reset(); }

    // "Scroll to the top" reaches the view that declared the name, and only it.
    void scrollRequestReachesTheView()
    {
        Navigation &navigation = Navigation::instance();
        QSignalSpy shown(&navigation, &Navigation::shownChanged);
        QQuickItem *root = m_h->createInWindow(kList, QSize(300, 400));
        QVERIFY2(root, qPrintable(m_h->messages().join('\n')));
        QVERIFY(navigation.isShown(QStringLiteral("discoverList")));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("discoverList"));

        auto *list = root->property("list").value<QQuickItem *>();
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
        QTRY_VERIFY(list->property("contentY").toDouble() > 0);

        // Another name is not this view's.
        QTest::ignoreMessage(QtWarningMsg, "No view otherList to scroll to the top");
        QVERIFY(!navigation.scrollToTop(QStringLiteral("otherList")));
        QVERIFY(list->property("contentY").toDouble() > 0);

        QVERIFY(navigation.scrollToTop(QStringLiteral("discoverList")));
        QTRY_COMPARE(list->property("contentY").toDouble(), list->property("originY").toDouble());

        // Renamed: it answers to the new name only.
        auto *target = root->property("target").value<QObject *>();
        target->setProperty("name", QStringLiteral("libraryList"));
        QVERIFY(!navigation.isShown(QStringLiteral("discoverList")));
        QVERIFY(navigation.isShown(QStringLiteral("libraryList")));

        // The view gone: nobody answers.
        delete root;
        QVERIFY(!navigation.isShown(QStringLiteral("libraryList")));
        QTest::ignoreMessage(QtWarningMsg, "No view libraryList to scroll to the top");
        QVERIFY(!navigation.scrollToTop(QStringLiteral("libraryList")));
    }

    // A frame counts as up while any target of its name lives.
    void framesUpWhileTheirTargetsLive()
    {
        Navigation &navigation = Navigation::instance();
        QVERIFY(!navigation.isShown(Navigation::kRootNavigator));
        auto first = std::make_unique<NavigationTarget>(Navigation::kRootNavigator);
        auto second = std::make_unique<NavigationTarget>(Navigation::kRootNavigator);
        QVERIFY(navigation.isShown(Navigation::kRootNavigator));
        first.reset();
        QVERIFY(navigation.isShown(Navigation::kRootNavigator));
        second.reset();
        QVERIFY(!navigation.isShown(Navigation::kRootNavigator));
        // A target without a name stands for nothing.
        NavigationTarget unnamed;
        unnamed.componentComplete();
        QVERIFY(!navigation.isShown(QString()));
    }

    // The page on screen is the one that said so last; a page that goes
    // leaves none on screen only when it was that one.
    void pageOnScreen()
    {
        Navigation &navigation = Navigation::instance();
        QSignalSpy changes(&navigation, &Navigation::currentPageChanged);
        navigation.setCurrentPage(QStringLiteral("below"));
        navigation.setCurrentPage(QStringLiteral("above"));
        QCOMPARE(navigation.currentPage(), QStringLiteral("above"));
        navigation.leavePage(QStringLiteral("below"));
        QCOMPARE(navigation.currentPage(), QStringLiteral("above"));
        navigation.leavePage(QStringLiteral("above"));
        QCOMPARE(navigation.currentPage(), QString());
        QCOMPARE(changes.count(), 3);
        navigation.leavePage(QString());
        QCOMPARE(changes.count(), 3);
    }
};

ONDRIX_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
