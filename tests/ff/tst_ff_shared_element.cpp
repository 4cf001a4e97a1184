// Shared elements: an element of a page that comes flies from where its twin
// of the tag stood (a page that has just gone, or one still under it) to its
// own place, above the page, and then stands there; one with no twin, of
// another tag, or shown long after its page came, does not fly.

#include "ff/shared_element_flights.h"
#include "support/qml_harness.h"
#include "support/test_registry.h"

#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// A window with one page at a time: "first" holds an element at the top left,
// "second" one further down and smaller.
const QByteArray kPages = R"(
import QtQuick
import Ondrix.Kit
Item {
    id: root
    width: 400; height: 400
    property string page: "first"
    property string secondTag: "logo"
    property Item arrived: loader.item ? loader.item.element : null
    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.page === "first" ? first : root.page === "second" ? second : null
    }
    Component {
        id: first
        Item {
            property Item element: e
            FFSharedElement { id: e; objectName: "from"; tag: "logo"; x: 20; y: 30; width: 200; height: 40
                              Rectangle { anchors.fill: parent; color: "red" } }
        }
    }
    Component {
        id: second
        Item {
            property Item element: e
            FFSharedElement { id: e; objectName: "to"; tag: root.secondTag; x: 100; y: 250; width: 100; height: 20
                              flightDurationMs: 3000
                              Rectangle { anchors.fill: parent; color: "blue" } }
        }
    }
}
)";

} // namespace

class TestFFSharedElement : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;

    QQuickItem *show()
    {
        m_h = std::make_unique<QmlHarness>();
        QQuickItem *root = m_h->createInWindow(kPages, QSize(400, 400));
        if (!root)
            return nullptr;
        // The first page's element has told where it stands.
        if (!QTest::qWaitFor([root] {
                auto *e = root->property("arrived").value<QQuickItem *>();
                return e && e->objectName() == QLatin1String("from") && e->property("arrived").toBool();
            }, testsupport::kWaitTimeoutMs))
            return nullptr;
        return root;
    }

    static QRectF box(QQuickItem *element)
    {
        auto *content = element->property("contentBox").value<QQuickItem *>();
        const QPointF at = content->mapToScene(QPointF(0, 0));
        return QRectF(at, QSizeF(content->width(), content->height()));
    }

private Q_SLOTS:
    void theArrivingElementFliesFromItsTwin()
    {
        QQuickItem *root = show();
        QVERIFY(root);
        root->setProperty("page", "second");
        QTRY_VERIFY(root->property("arrived").value<QQuickItem *>()
                    && root->property("arrived").value<QQuickItem *>()->objectName() == QLatin1String("to"));
        auto *to = root->property("arrived").value<QQuickItem *>();
        // It sets off from the first page's place, above the page.
        QTRY_VERIFY(to->property("flying").toBool());
        const QRectF start = box(to);
        QVERIFY2(qAbs(start.x() - 20) < 40 && qAbs(start.width() - 200) < 60, qPrintable(QStringLiteral("%1 %2").arg(start.x()).arg(start.width())));
        // And lands in its own.
        QTRY_VERIFY(!to->property("flying").toBool());
        QCOMPARE(box(to), QRectF(100, 250, 100, 20));
        auto *content = to->property("contentBox").value<QQuickItem *>();
        QCOMPARE(content->parentItem(), to);
        CHECK_NO_MESSAGES(*m_h);
    }

    void noTwinNoFlight()
    {
        QQuickItem *root = show();
        QVERIFY(root);
        root->setProperty("secondTag", "another");
        root->setProperty("page", "second");
        QTRY_VERIFY(root->property("arrived").value<QQuickItem *>()
                    && root->property("arrived").value<QQuickItem *>()->property("arrived").toBool());
        auto *to = root->property("arrived").value<QQuickItem *>();
        QVERIFY(!to->property("flying").toBool());
        QCOMPARE(box(to), QRectF(100, 250, 100, 20));
        // The departed "logo" is taken by no one later than a page change allows.
        root->setProperty("page", "none");
        CHECK_NO_MESSAGES(*m_h);
    }

    void theRegistryTakesADepartureOnce()
    {
        SharedElementFlights &flights = SharedElementFlights::instance();
        QObject a, b, c;
        flights.place(QStringLiteral("t"), &a, QRectF(1, 2, 3, 4));
        // A twin still standing is the source.
        QCOMPARE(flights.takeSource(QStringLiteral("t"), &b).toRectF(), QRectF(1, 2, 3, 4));
        // Its own place is none.
        QVERIFY(!flights.takeSource(QStringLiteral("t"), &a).isValid());
        flights.leave(QStringLiteral("t"), &a);
        QCOMPARE(flights.takeSource(QStringLiteral("t"), &c).toRectF(), QRectF(1, 2, 3, 4));
        QVERIFY(!flights.takeSource(QStringLiteral("t"), &c).isValid());
        QVERIFY(!flights.takeSource(QStringLiteral("other"), &c).isValid());
    }
};

ONDRIX_TEST_MAIN(TestFFSharedElement)
#include "tst_ff_shared_element.moc"
