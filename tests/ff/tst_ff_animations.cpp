// Page-load animations: effects read from screens' maps, begin values shown
// at once, end values reached, played only once, and the view wrapper.

#include "support/test_registry.h"
#include "ff/frame_scheduler.h"
#include "ff/ff_animations.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

namespace {

// Stands in for a Translate and a Scale transform.
class Transforms : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double xScale MEMBER xScale)
    Q_PROPERTY(double yScale MEMBER yScale)
public:
    // Position 0 and scale 1 are the identity transform, so any other value seen later was written
    // by the player.
    double x = 0, y = 0, xScale = 1, yScale = 1;
};

// Sets every key but the curve, so effects made here run on whatever curve the parser falls back
// to.
QVariantMap effect(const char *kind, int delay, int duration, double begin, double end)
{
    return {{QStringLiteral("kind"), QString::fromLatin1(kind)},
            {QStringLiteral("delay"), delay},
            {QStringLiteral("duration"), duration},
            {QStringLiteral("begin"), begin},
            {QStringLiteral("end"), end}};
}

} // namespace

class TestFFAnimations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void effectsFromMaps()
    {
        // Leaves out begin and end on purpose: the 0 and 1 checked below are the defaults for a
        // fade.
        QVariantMap fade{{QStringLiteral("kind"), QStringLiteral("fade")},
                         {QStringLiteral("delay"), 100},
                         {QStringLiteral("duration"), 600},
                         {QStringLiteral("curve"), QStringLiteral("easeInOut")}};
        const auto parsed = AnimationEffect::fromVariant(fade);
        QVERIFY(parsed);
        QCOMPARE(parsed->kind, AnimationEffect::Kind::Fade);
        QCOMPARE(parsed->delayMs, 100);
        QCOMPARE(parsed->durationMs, 600);
        QCOMPARE(parsed->begin, 0.0);
        QCOMPARE(parsed->end, 1.0);
        // Symmetric ease-in-out: half way in time is half way in value.
        QVERIFY(qAbs(parsed->curve.valueForProgress(0.5) - 0.5) < 0.01);
        // Tells easing from a straight line, which would pass the midpoint check too but give
        // exactly 0.25 here.
        QVERIFY(parsed->curve.valueForProgress(0.25) < 0.25);

        // An unknown kind gives no effect. Inside a list it is dropped without losing its
        // neighbours: three maps go in below and two effects come out.
        QVERIFY(!AnimationEffect::fromVariant({{QStringLiteral("kind"), QStringLiteral("shimmer")}}));
        const AnimationInfo info = AnimationInfo::fromVariant(
            QVariantList{effect("moveY", 0, 300, 40, 0), QVariantMap{{"kind", "blur"}}, effect("fade", 200, 400, 0, 1)});
        QCOMPARE(info.effects.size(), 2);
        // The total is the latest finish, not a sum: moveY ends at 0 + 300 and fade at 200 + 400,
        // so 600.
        QCOMPARE(info.totalDurationMs(), 600);
        QCOMPARE(info.effects.at(0).end, 0.0);
    }

    void beginValuesAtOnceThenEndValues()
    {
        // The view and transforms are declared before the player, so they are destroyed after it
        // and its pointers to them stay valid for its whole life.
        QQuickItem view;
        view.setSize(QSizeF(200, 100));
        Transforms transforms;
        PageLoadAnimation player;
        player.setTarget(&view);
        player.setTranslate(&transforms);
        // One object can serve as both transforms because translation uses x and y while scaling
        // uses xScale and yScale.
        player.setScaleTransform(&transforms);
        // The effects overlap and end at different times: scale at 70 ms, slideX at 80, fade at
        // 120. The player is finished only after the last.
        player.setInfo(QVariantList{effect("fade", 60, 60, 0.2, 1), effect("slideX", 0, 80, 0.5, 0),
                                    effect("scale", 30, 40, 0.5, 1)});
        // No QML engine creates this player, so completion is signalled by hand. It starts
        // playback, so targets and info have to be set first.
        player.componentComplete();

        QVERIFY(player.started());
        // No event loop has run yet, so the begin value was written during the call above,
        // although the fade itself waits 60 ms.
        QCOMPARE(view.opacity(), 0.2);
        QCOMPARE(transforms.x, 100.0); // half the view's width
        QCOMPARE(transforms.xScale, 0.5);
        QTRY_VERIFY(player.finished());
        QCOMPARE(view.opacity(), 1.0);
        QCOMPARE(transforms.x, 0.0);
        QCOMPARE(transforms.yScale, 1.0);

        // Played once: a later start changes nothing.
        player.start();
        // A replay would put the opacity back to 0.2 at once, as the first start did, so there is
        // no need to wait here.
        QCOMPARE(view.opacity(), 1.0);
    }

    void wrapperPlaysOnFirstBuild()
    {
        FrameScheduler::instance(); // loads the application library with its module
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The fade relies on the default begin and end, and moveY on a default delay.
        component.setData(R"(
            import QtQuick
            import Ondrix.Kit
            AnimateOnPageLoad {
                width: 100; height: 40
                animationInfo: [{ kind: "fade", delay: 20, duration: 50 },
                                { kind: "moveY", duration: 50, begin: 20, end: 0 }]
                Rectangle { objectName: "content"; width: 100; height: 40 }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *content = root->findChild<QQuickItem *>(QStringLiteral("content"));
        QVERIFY(content);
        auto *player = root->property("animation").value<PageLoadAnimation *>();
        QVERIFY(player);
        QVERIFY(player->started());
        // The fade acts on the item that holds the content, not on the content, so the opacity is
        // read from the parent.
        QCOMPARE(content->parentItem()->opacity(), 0.0);
        QTRY_VERIFY(player->finished());
        QCOMPARE(content->parentItem()->opacity(), 1.0);
        QCOMPARE(player->translate()->property("y").toDouble(), 0.0);
    }
};

ONDRIX_TEST_MAIN(TestFFAnimations)
#include "tst_ff_animations.moc"
