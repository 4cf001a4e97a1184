// Models declared in QML follow their view: initialised once with it when the
// declaration completes, disposed once when the view or the declaration goes.
// A model handed down to a child view is not the child's to dispose.

#include "support/test_registry.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// What the models went through, in order: "init <model> <view>", "dispose <model>".
QStringList g_events;

class LifecycleModel : public FFModel {
    Q_OBJECT
public:
    using FFModel::FFModel;

protected:
    void initState(QObject *context) override
    {
        g_events << QStringLiteral("init %1 %2").arg(objectName(), context ? context->objectName() : QStringLiteral("-"));
    }
    void disposeState() override { g_events << QStringLiteral("dispose %1").arg(objectName()); }
};

// Owns one child model, which its view hands down to a child view.
class HandingModel : public FFModel {
    Q_OBJECT
    Q_PROPERTY(LifecycleModel *child READ child NOTIFY childChanged)
public:
    using FFModel::FFModel;
    LifecycleModel *child() const { return m_child; }

Q_SIGNALS:
    void childChanged();

protected:
    void initState(QObject *context) override
    {
        g_events << QStringLiteral("init %1 %2").arg(objectName(), context->objectName());
        m_child = createModel<LifecycleModel>(context, [this] {
            auto *child = new LifecycleModel(this);
            child->setObjectName(objectName() + QStringLiteral(".child"));
            return child;
        });
        Q_EMIT childChanged();
    }
    void disposeState() override
    {
        g_events << QStringLiteral("dispose %1").arg(objectName());
        m_child->dispose();
    }

private:
    LifecycleModel *m_child = nullptr;
};

} // namespace

class TestFFModelLifecycle : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;

    QObject *make(const QByteArray &body)
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Ondrix.Kit\nimport Ondrix.Components\nimport LifecycleTest\n" + body, QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning().noquote() << component.errorString();
        return object;
    }
    static QObject *named(QObject *root, const char *name)
    {
        return root->findChild<QObject *>(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qmlRegisterType<LifecycleModel>("LifecycleTest", 1, 0, "LifecycleModel");
        qmlRegisterType<HandingModel>("LifecycleTest", 1, 0, "HandingModel");
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void init() { g_events.clear(); }
    void cleanupTestCase() { m_engine.reset(); }

    // The view is the object the model is declared in, the one `view` names,
    // or the one that made it; no view calls init or dispose.
    void followsItsView_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("declared in the view") << QByteArray(R"(
            Item { objectName: "page"; LifecycleModel { objectName: "m" } })");
        QTest::newRow("declared further in, view named") << QByteArray(R"(
            Item {
                id: page
                objectName: "page"
                Item { Item { LifecycleModel { objectName: "m"; view: page } } }
            })");
        QTest::newRow("made by the view") << QByteArray(R"(
            Item {
                id: page
                objectName: "page"
                Component { id: own; LifecycleModel { objectName: "m" } }
                Component.onCompleted: own.createObject(page)
            })");
    }

    void followsItsView()
    {
        QFETCH(QByteArray, body);
        QPointer<QObject> page = make(body);
        QVERIFY(page);
        QCOMPARE(g_events, QStringList{QStringLiteral("init m page")});
        auto *model = qobject_cast<FFModel *>(named(page, "m"));
        QVERIFY(model);
        QVERIFY(model->isInitialized());
        QCOMPARE(model->view(), page.data());
        // Asked again, by C++, it stays initialised once.
        model->init(page);
        QCOMPARE(g_events.size(), 1);

        delete page;
        QCOMPARE(g_events, (QStringList{QStringLiteral("init m page"), QStringLiteral("dispose m")}));
    }

    // A view made and unmade inside a page that stays: its models go with it,
    // once, whether a Loader drops the view (also a model that serves the
    // page) or the view destroys its model.
    void goesWithItsDeclaration()
    {
        std::unique_ptr<QObject> page(make(R"(
            Item {
                id: page
                objectName: "page"
                property alias cardShown: loader.active
                property QtObject made: null
                Loader {
                    id: loader
                    sourceComponent: Item {
                        objectName: "card"
                        LifecycleModel { objectName: "m" }
                        LifecycleModel { objectName: "forPage"; view: page }
                    }
                }
                Component { id: own; LifecycleModel { objectName: "made" } }
                function make() { made = own.createObject(page) }
                function unmake() { made.destroy() }
            })"));
        QVERIFY(page);
        g_events.sort();
        QCOMPARE(g_events, (QStringList{QStringLiteral("init forPage page"), QStringLiteral("init m card")}));
        g_events.clear();
        page->setProperty("cardShown", false);
        QTRY_COMPARE(g_events.size(), 2);
        g_events.sort();
        QCOMPARE(g_events, (QStringList{QStringLiteral("dispose forPage"), QStringLiteral("dispose m")}));

        g_events.clear();
        QMetaObject::invokeMethod(page.get(), "make");
        QCOMPARE(g_events, QStringList{QStringLiteral("init made page")});
        QPointer<QObject> made = page->property("made").value<QObject *>();
        QMetaObject::invokeMethod(page.get(), "unmake");
        QTRY_VERIFY(!made);
        QCOMPARE(g_events, (QStringList{QStringLiteral("init made page"), QStringLiteral("dispose made")}));

        page.reset(); // nothing of it is disposed a second time
        QCOMPARE(g_events.size(), 2);
    }

    // The parent's view hands the parent model's child down to a child view,
    // by a property: the child view going leaves it alone, the page going
    // disposes the parent once and the parent its child once.
    void handedDownModelOutlivesTheChildView()
    {
        QPointer<QObject> page = make(R"(
            Item {
                objectName: "page"
                property alias childShown: loader.active
                HandingModel { id: parentModel; objectName: "p" }
                Loader {
                    id: loader
                    sourceComponent: Item { objectName: "child"; property LifecycleModel model: parentModel.child }
                }
            })");
        QVERIFY(page);
        QCOMPARE(g_events, (QStringList{QStringLiteral("init p page"), QStringLiteral("init p.child page")}));
        auto *parentModel = qobject_cast<HandingModel *>(named(page, "p"));
        QObject *child = named(page, "child");
        QVERIFY(child);
        QCOMPARE(child->property("model").value<QObject *>(), parentModel->child());

        // A C++ caller below the page finds the declared model and does not
        // initialise it again.
        wrapWithModel(parentModel, page);
        int built = 0;
        QCOMPARE(createModel<HandingModel>(child, [&] { ++built; return nullptr; }), parentModel);
        QCOMPARE(built, 0);

        page->setProperty("childShown", false);
        QTRY_VERIFY(!named(page, "child"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_events.size(), 2);
        QVERIFY(!parentModel->child()->isDisposed());

        delete page;
        QCOMPARE(g_events, (QStringList{QStringLiteral("init p page"), QStringLiteral("init p.child page"),
                                        QStringLiteral("dispose p"), QStringLiteral("dispose p.child")}));
    }

    // The same through the view helpers: a component that takes a model handed
    // down with FFModels.wrapWithModel uses it and leaves it to its owner.
    void componentKeepsAWrappedModel()
    {
        std::unique_ptr<QObject> page(make(R"(
            Item {
                id: page
                property alias chipShown: loader.active
                TagItemModel { id: tagModel; objectName: "tag" }
                Loader {
                    id: loader
                    active: false
                    sourceComponent: TagItemWidget { objectName: "chip"; name: "Jazz" }
                }
                Component.onCompleted: FFModels.wrapWithModel(tagModel, page)
            })"));
        QVERIFY(page);
        auto *tagModel = qobject_cast<FFModel *>(named(page.get(), "tag"));
        QVERIFY(tagModel && tagModel->isInitialized());
        int disposals = 0;
        connect(tagModel, &FFModel::lifecycleChanged, this, [&] { disposals += tagModel->isDisposed() ? 1 : 0; });

        page->setProperty("chipShown", true);
        QObject *chip = named(page.get(), "chip");
        QVERIFY(chip);
        QCOMPARE(chip->property("model").value<QObject *>(), tagModel);
        page->setProperty("chipShown", false);
        QTRY_VERIFY(!named(page.get(), "chip"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(disposals, 0);

        page.reset(); // its owner goes
        QCOMPARE(disposals, 1);

        // Without one handed down the chip makes its own, which goes with it.

        std::unique_ptr<QObject> alone(make(R"(TagItemWidget { name: "Rock" })"));
        QVERIFY(alone);
        QPointer<FFModel> own = alone->property("model").value<FFModel *>();
        QVERIFY(own && own->isInitialized());
        QCOMPARE(own->view(), alone.get());
        bool disposedFirst = false;
        connect(own, &FFModel::lifecycleChanged, this, [&] { disposedFirst = own && own->isDisposed(); });
        alone.reset();
        QVERIFY(disposedFirst);
        QVERIFY(!own);
    }
};

ONDRIX_TEST_MAIN(TestFFModelLifecycle)
#include "tst_ff_model_lifecycle.moc"
