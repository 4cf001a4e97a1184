// A view of a higher layer placed by name: it shows once its name is
// registered, a name no view has is warned about, and only a view another
// part provides later may be missing quietly.

#include "support/test_registry.h"
#include "ff/nav/view_registry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

class EmbeddedNamedViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;

    std::unique_ptr<QObject> make(const QString &properties)
    {
        QQmlComponent component(m_engine.get());
        component.setData(
            QStringLiteral("import QtQuick\nimport Ondrix.Components\nEmbeddedNamedView { %1 }").arg(properties).toUtf8(),
            QUrl());
        std::unique_ptr<QObject> view(component.create());
        if (!view)
            qWarning().noquote() << component.errorString();
        return view;
    }

private slots:
    void initTestCase()
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        ViewRegistry::instance().registerView(QStringLiteral("EmbeddedProbe"), QStringLiteral("Rectangle"),
                                              QStringLiteral("QtQuick"));
    }

    void cleanupTestCase()
    {
        ViewRegistry::instance().unregisterView(QStringLiteral("EmbeddedProbe"));
        ViewRegistry::instance().unregisterView(QStringLiteral("LaterProbe"));
        m_engine.reset();
    }

    // Any warning fails a test, but where a warning is the behaviour under test
    // (this Qt checks failOnWarning before ignoreMessage); there the expected
    // warnings must each arrive.
    void init()
    {
        if (qstrcmp(QTest::currentTestFunction(), "misspeltNameIsWarnedAbout") != 0)
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void registeredViewShowsWithItsProperties()
    {
        const std::unique_ptr<QObject> view = make(QStringLiteral("viewName: \"EmbeddedProbe\"; viewProperties: ({ width: 42 })"));
        QVERIFY(view);
        QVERIFY(view->property("available").toBool());
        auto *item = view->property("item").value<QQuickItem *>();
        QVERIFY(item);
        QCOMPARE(item->width(), 42.0);
    }

    void misspeltNameIsWarnedAbout()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No view is registered under the name \"EmbededProbe\"")));
        const std::unique_ptr<QObject> view = make(QStringLiteral("viewName: \"EmbededProbe\""));
        QVERIFY(view);
        QVERIFY(!view->property("available").toBool());
        QVERIFY(!view->property("item").value<QQuickItem *>());

        // A name that changes to an unknown one later is warned about too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No view is registered under the name \"Nowhere\"")));
        view->setProperty("viewName", QStringLiteral("Nowhere"));
        // No name asks for nothing.
        view->setProperty("viewName", QString());
    }

    void viewProvidedLaterWaitsQuietlyForItsName()
    {
        const std::unique_ptr<QObject> view = make(QStringLiteral("viewName: \"LaterProbe\"; providedLater: true"));
        QVERIFY(view);
        QVERIFY(!view->property("item").value<QQuickItem *>());
        ViewRegistry::instance().registerView(QStringLiteral("LaterProbe"), QStringLiteral("Item"), QStringLiteral("QtQuick"));
        QTRY_VERIFY(view->property("item").value<QQuickItem *>());
    }
};

ONDRIX_TEST_MAIN(EmbeddedNamedViewTest)
#include "tst_embedded_named_view.moc"
