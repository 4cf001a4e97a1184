// The journeys' watch: an error toast, a QML warning or binding loop (the
// models library's and Qt Quick's too, which name no file), and a request the platform had
// no route for each fail the journey that met them, while an ordinary toast,
// a notice naming no view and served requests do not.
#include "support/test_registry.h"

#include "common/utils/snack_bar_helper.h"

#include "support/journey_fixture.h"

#include <QNetworkAccessManager>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyFixture : public QObject {
    Q_OBJECT

    JourneyFixture f;

    QQmlEngine *programEngine() const
    {
        for (QQuickItem *child : f.root()->childItems()) {
            if (QQmlEngine *engine = qmlEngine(child))
                return engine;
        }
        return nullptr;
    }

    void request(const QByteArray &method, const QString &path)
    {
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.sendCustomRequest(QNetworkRequest(QUrl(f.platform().origin() + path)), method);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(testsupport::kWaitTimeoutMs));
        reply->deleteLater();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedOut), qPrintable(f.error()));
        // What the welcome screen met on the way in is the sign-in journey's.
        f.checkNoFaults();
    }
    void cleanupTestCase() { f.stop(); }

    void faultsFailTheJourney_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // in the failure; empty: no failure
        QTest::newRow("error toast") << "error toast" << "error toast: Oops / The song is gated.";
        QTest::newRow("info toast") << "info toast" << "";
        QTest::newRow("qml warning") << "qml warning" << "qrc:/qt/qml/Ondrix/Kit/X.qml:3: Binding loop detected";
        // Qt's models library names no file: a repeater whose row, as it is
        // made, adds a row to the model asks for rows the model does not hold.
        QTest::newRow("models warning") << "models warning" << "DelegateModel::item: index out range";
        QTest::newRow("quick warning") << "quick warning" << "Cannot set activeFocusOnTab to false";
        QTest::newRow("notice naming no view") << "notice naming no view" << "";
        QTest::newRow("unrouted request") << "unrouted request" << "GET /api/v1/test/nowhere answered 404 (no route)";
        QTest::newRow("served request") << "served request" << "";
    }

    void faultsFailTheJourney()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        if (kind == "error toast") {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                  QStringLiteral("The song is gated."), 5000);
        } else if (kind == "info toast") {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Sent!"), QVariant(), 5000);
        } else if (kind == "qml warning") {
            qWarning("qrc:/qt/qml/Ondrix/Kit/X.qml:3: Binding loop detected");
        } else if (kind == "models warning") {
            QQmlComponent component(programEngine());
            component.setData(R"(
                import QtQuick
                Column {
                    Repeater {
                        model: ListModel { id: rows; ListElement { n: 0 } }
                        delegate: Item {
                            width: 10
                            height: 10
                            Component.onCompleted: if (rows.count < 4) rows.append({ n: rows.count })
                        }
                    }
                })", QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("GrowingRows.qml"))));
            std::unique_ptr<QQuickItem> column(qobject_cast<QQuickItem *>(component.create()));
            QVERIFY2(column, qPrintable(component.errorString()));
            column->setParentItem(f.root());
        } else if (kind == "quick warning") {
            // Qt Quick tells of a refused change with no file, though the
            // fault is the view's that asked for it.
            auto *stop = new QQuickItem(f.root());
            stop->setActiveFocusOnTab(true);
            stop->forceActiveFocus();
            QTRY_VERIFY(stop->hasActiveFocus());
            stop->setActiveFocusOnTab(false);
            delete stop;
        } else if (kind == "notice naming no view") {
            // As the platform plugin's notices read.
            qWarning("This plugin does not support raise()");
        } else if (kind == "unrouted request") {
            request("GET", QStringLiteral("/api/v1/test/nowhere"));
        } else {
            f.platform().on("GET", QStringLiteral("/api/v1/test/somewhere"), ScriptedReply::json(QJsonObject{{"success", true}}));
            request("GET", QStringLiteral("/api/v1/test/somewhere"));
        }
        // A toast goes up after the frame.
        if (kind.endsWith("toast"))
            QVERIFY2(f.waitForText(kind == "error toast" ? QStringLiteral("Oops") : QStringLiteral("Sent!")), qPrintable(f.error()));
        if (expected.isEmpty()) {
            QVERIFY2(f.checkNoFaults(), qPrintable(f.error()));
        } else {
            QVERIFY(!f.checkNoFaults());
            QVERIFY2(f.error().contains(expected), qPrintable(f.error()));
            // Reported once: the next check starts clean.
            QVERIFY2(f.checkNoFaults(), qPrintable(f.error()));
        }
    }

    // An item a row pushed out of the window, before the column is laid out
    // again, is not shown: the fixture judges it where the next frame puts it.
    void shownIsWhereTheNextFrameDrawsIt()
    {
        QQuickItem *root = f.root();
        QVERIFY(root);
        QQmlEngine *engine = programEngine();
        QVERIFY(engine);
        QQmlComponent component(engine);
        component.setData(R"(
            import QtQuick
            Column {
                property alias padShown: pad.visible
                Rectangle { id: pad; visible: false; width: 20; height: 400 }
                Rectangle { objectName: "pushedTarget"; width: 20; height: 20 }
            })", QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("PushedColumn.qml"))));
        std::unique_ptr<QQuickItem> column(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(column, qPrintable(component.errorString()));
        column->setParentItem(root);
        column->setZ(1000);
        column->setY(root->height() - 100);
        QVERIFY2(f.waitForShown(QStringLiteral("pushedTarget")), qPrintable(f.error()));
        column->setProperty("padShown", true);
        QVERIFY(!f.shown(QStringLiteral("pushedTarget")));
        column.reset();
        QVERIFY2(f.checkNoFaults(), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyFixture)
#include "tst_journey_fixture.moc"
