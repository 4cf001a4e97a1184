// Screen model base: initialised once, disposed once by its owner, and shared
// down the view tree through wrapWithModel.

#include "support/test_registry.h"
#include "ff/ff_model.h"

#include <QQuickItem>
#include <QtTest>

namespace {

class CountingModel : public FFModel {
    Q_OBJECT
public:
    using FFModel::FFModel;
    int inits = 0;
    int disposals = 0;
    QObject *initContext = nullptr;

protected:
    void initState(QObject *context) override
    {
        ++inits;
        initContext = context;
    }
    void disposeState() override { ++disposals; }
};

class OtherModel : public CountingModel {
    Q_OBJECT
public:
    using CountingModel::CountingModel;
};

// A parent model that owns one child model, as every screen with components does.
class ParentModel : public FFModel {
    Q_OBJECT
public:
    using FFModel::FFModel;
    CountingModel *child = nullptr;

protected:
    void initState(QObject *context) override
    {
        child = createModel<CountingModel>(context, [this] { return new CountingModel(this); });
    }
    void disposeState() override { child->dispose(); }
};

} // namespace

class TestFFModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void componentWithoutAParentOwnsItsModel()
    {
        QQuickItem component;
        CountingModel *model = createModel<CountingModel>(&component, [&] { return new CountingModel(&component); });
        QVERIFY(model->isInitialized());
        QCOMPARE(model->inits, 1);
        QCOMPARE(model->initContext, &component);
        QVERIFY(model->disposeWithComponent());
        model->maybeDispose(); // the component goes away
        QCOMPARE(model->disposals, 1);
        model->maybeDispose();
        model->dispose();
        QCOMPARE(model->disposals, 1); // never twice
        QVERIFY(model->isDisposed());
    }

    void handedDownModelSurvivesTheComponent()
    {
        QQuickItem page;
        ParentModel *parent = createModel<ParentModel>(&page, [&] { return new ParentModel(&page); });
        QCOMPARE(parent->child->inits, 1);

        // The parent's view places the child component with the child model.
        auto *child = new QQuickItem(&page);
        child->setParentItem(&page);
        QCOMPARE(wrapWithModel(parent->child, child), child);
        QVERIFY(!parent->child->disposeWithComponent());

        // Deep inside the child's subtree the same model is found, not rebuilt.
        auto *grandChild = new QQuickItem;
        grandChild->setParentItem(child);
        int built = 0;
        CountingModel *found = createModel<CountingModel>(grandChild, [&] { ++built; return new CountingModel; });
        QCOMPARE(found, parent->child);
        QCOMPARE(built, 0);
        QCOMPARE(found->inits, 1); // asked twice, initialised once

        found->maybeDispose(); // the child component goes away: not its model to dispose
        QCOMPARE(found->disposals, 0);
        delete grandChild;
        // A re-created child state gets the same model back.
        CountingModel *again = createModel<CountingModel>(child, [&] { ++built; return new CountingModel; });
        QCOMPARE(again, parent->child);
        QCOMPARE(again->inits, 1);

        parent->dispose(); // the page goes away: the parent disposes its child
        QCOMPARE(parent->child->disposals, 1);
        QVERIFY(parent->isDisposed());
    }

    void lookupTakesOnlyTheExactClass()
    {
        QQuickItem root;
        auto *item = new QQuickItem(&root);
        OtherModel other(&root);
        wrapWithModel(&other, &root);
        CountingModel *own = nullptr;
        CountingModel *made = createModel<CountingModel>(item, [&] { return own = new CountingModel(item); });
        QVERIFY(made == own && made != &other);
        QCOMPARE(other.inits, 0);
        QCOMPARE(made->inits, 1);

        // Nearest first: a closer model of the class wins over one further up.
        CountingModel outer(&root), inner(&root);
        wrapWithModel(&outer, &root);
        wrapWithModel(&inner, item);
        QCOMPARE(createModel<CountingModel>(item, [] { return nullptr; }), &inner);
        QCOMPARE(FFModels::instance().providedModel(item, QStringLiteral("OtherModel")), &other);
    }

    void disposedOrNeverInitialisedModels()
    {
        QQuickItem page;
        ParentModel never(&page);
        never.dispose(); // its child was never made: nothing to release, no crash
        QVERIFY(never.isDisposed());
        never.init(&page);
        QVERIFY(!never.child); // a disposed model is not brought back

        CountingModel model;
        model.init(&page);
        model.dispose();
        model.init(&page);
        QCOMPARE(model.inits, 1);
        QCOMPARE(model.disposals, 1);
    }
};

ONDRIX_TEST_MAIN(TestFFModel)
#include "tst_ff_model.moc"
