// The common button's style resolution and its press guard, with actions that
// finish at once, later (promises, C++ tasks), fail, or outlive the button.

#include "support/test_registry.h"
#include "ff/async_action.h"
#include "ff/ff_geometry.h"
#include "ff/ff_widgets.h"
#include "ff/haptic_feedback.h"

#include <QCoroQmlTask>
#include <QCoroSignal>
#include <QQmlEngine>
#include <QtTest>

#include <stdexcept>

namespace {

// A C++ model whose action finishes when the test releases it.
class TaskSource : public QObject {
    Q_OBJECT
public:
    int started = 0;
    Q_INVOKABLE QCoro::QmlTask start() { return work(); }
    // A QCoro task runs at once up to its first suspension, so `started` has already gone up when
    // start() returns. The rest waits for release(), which lets a test decide when the action
    // ends.
    QCoro::Task<void> work()
    {
        ++started;
        co_await qCoro(this, &TaskSource::release);
    }
Q_SIGNALS:
    void release();
};

// Script actions that count their calls and finish when told to.
const char *kPendingActions = R"((function() {
    var o = { calls: 0, resolvers: [], rejecters: [] };
    o.action = function() {
        o.calls++;
        return new Promise(function(res, rej) { o.resolvers.push(res); o.rejecters.push(rej); });
    };
    o.sync = function() { o.calls++; };
    o.failing = function() { o.calls++; throw new Error("boom"); };
    return o;
})())";

} // namespace

// A new engine and a fresh set of script actions are made for each test and data row, so call
// counts start at zero. Guards are destroyed inside the test body, before cleanup() deletes the
// engine they use.
class TestFFWidgets : public QObject {
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Belongs to the engine's heap, so it has to be let go before that engine is deleted.
    QJSValue m_actions;

    int calls() const { return m_actions.property(QStringLiteral("calls")).toInt(); }
    // Resolvers are stored in call order, so `i` is the number of the call, from 0. Promise
    // reactions run later and not inside this call, which is why tests wait with QTRY_VERIFY or
    // process events afterwards.
    void resolve(int i) { m_actions.property(QStringLiteral("resolvers")).property(i).call(); }
    void reject(int i) { m_actions.property(QStringLiteral("rejecters")).property(i).call({QJSValue(QStringLiteral("no"))}); }
    // A guard living in the engine, as the button's is.
    FFButtonPressGuard *makeGuard(bool showLoadingIndicator = true)
    {
        // Has no parent, so the caller owns it. The context set next ties the guard to this
        // engine, as it would be if QML had created it.
        auto *g = new FFButtonPressGuard;
        QQmlEngine::setContextForObject(g, m_engine->rootContext());
        g->setShowLoadingIndicator(showLoadingIndicator);
        return g;
    }

private Q_SLOTS:
    void init()
    {
        m_engine = new QQmlEngine;
        m_actions = m_engine->evaluate(QString::fromLatin1(kPendingActions));
        QVERIFY(!m_actions.isError());
    }
    void cleanup()
    {
        // Emptied before the delete, because a QJSValue must not be used once its engine is gone.
        m_actions = QJSValue();
        delete m_engine;
        m_engine = nullptr;
    }

    // The last four columns are expected results. With no colour in the text style, label and
    // spinner part ways: the label falls back to the primary colour, the spinner to white. A hover
    // colour changes the background just while hovered, and may come as a QColor or as text.
    void optionsResolve_data()
    {
        QTest::addColumn<QColor>("styleColor");
        QTest::addColumn<QVariant>("hoverColor");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("spinner");
        QTest::addColumn<QColor>("idle");
        QTest::addColumn<QColor>("hovered");

        const QColor fill = QColor::fromRgba(0xFFFFFFFF);
        const QColor dark = QColor::fromRgba(0xFF111111);
        const QColor primary = QColor::fromRgba(0xFFFF0057);
        QTest::newRow("coloured style, no hover colour")
            << dark << QVariant() << dark << dark << fill << fill;
        QTest::newRow("hover colour while hovered only")
            << dark << QVariant(QColor(Qt::red)) << dark << dark << fill << QColor(Qt::red);
        QTest::newRow("hover colour given as text") << dark << QVariant(QStringLiteral("#00ff00")) << dark << dark
                                                     << fill << QColor(Qt::green);
        QTest::newRow("style without colour: white spinner, default label colour")
            << QColor() << QVariant() << primary << QColor(Qt::white) << fill << fill;
    }
    void optionsResolve()
    {
        QFETCH(QColor, styleColor);
        QFETCH(QVariant, hoverColor);
        FFButtonOptions o;
        TextStyle style = TextStyleHelper::override(FFTheme::of().bodyMedium(), QStringLiteral("RocGrotesk"),
                                                    {.fontSize = 16, .fontWeight = 500});
        // Assigned directly, because one row needs an invalid colour here. Leaving the colour out
        // of the override would keep the colour of the base style instead.
        style.color = styleColor;
        o.setTextStyle(style);
        o.setColor(QColor::fromRgba(0xFFFFFFFF));
        o.setHoverColor(hoverColor);
        QFETCH(QColor, foreground);
        QFETCH(QColor, spinner);
        QFETCH(QColor, idle);
        QFETCH(QColor, hovered);
        QCOMPARE(o.foregroundColor(), foreground);
        QCOMPARE(o.spinnerColor(), spinner);
        QCOMPARE(o.backgroundColor(false), idle);
        QCOMPARE(o.backgroundColor(true), hovered);

        // The label drops only the colour.
        const TextStyle label = o.labelStyle();
        QVERIFY(!label.color.isValid());
        // Comparing the whole style, with just its colour cleared, also catches a size, weight or
        // family lost on the way.
        TextStyle expected = style;
        expected.color = QColor();
        QCOMPARE(label, expected);
    }

    void optionsOptionalValues()
    {
        FFButtonOptions o;
        QVERIFY(!o.hasHeight());
        QVERIFY(!o.hasWidth());
        QCOMPARE(o.elevationValue(), 0.0);
        QVERIFY(!o.outline().visible());
        QCOMPARE(o.iconPaddingInsets(), FFEdgeInsets{});

        o.setHeight(50);
        // A negative number is accepted by the setter but treated as if no width had been given.
        o.setWidth(QVariant(-4));
        o.setElevation(2);
        // A border given by colour alone gets a width of 1 and becomes visible.
        o.setBorderSide(QVariantMap{{QStringLiteral("color"), QColor(Qt::white)}});
        QVERIFY(o.hasHeight());
        QCOMPARE(o.heightValue(), 50.0);
        QVERIFY2(!o.hasWidth(), "a negative width is no width");
        QCOMPARE(o.elevationValue(), 2.0);
        QVERIFY(o.outline().visible());
        QCOMPARE(o.outline().width, 1.0);

        QSignalSpy changed(&o, &FFButtonOptions::optionsChanged);
        // Setting the value it already has stays silent, so bindings on the options are not
        // evaluated again for nothing.
        o.setHeight(50);
        QCOMPARE(changed.count(), 0);
    }

    void geometry_data()
    {
        QTest::addColumn<QVariant>("spec");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("bottom");
        // The map sorts its keys, so the order in which a row lists them is lost. Which key wins
        // must therefore depend on the key and not on its position.
        auto map = [](std::initializer_list<std::pair<QString, QVariant>> l) {
            QVariantMap m;
            for (const auto &p : l)
                m.insert(p.first, p.second);
            return QVariant(m);
        };
        QTest::newRow("number") << QVariant(8) << 8.0 << 8.0 << 8.0 << 8.0;
        QTest::newRow("nothing") << QVariant() << 0.0 << 0.0 << 0.0 << 0.0;
        // Text is not parsed as a number, so "8" gives no inset whereas the number 8 gives it on
        // four sides.
        QTest::newRow("text is no inset") << QVariant(QStringLiteral("8")) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("horizontal and top")
            << map({{"horizontal", 16}, {"top", 4}}) << 16.0 << 4.0 << 16.0 << 0.0;
        // "all" first gives 10 on each side, "vertical" then sets top and bottom to 6, and "start"
        // sets the left to 2. The right side has no narrower key and stays at 10.
        QTest::newRow("narrow keys win") << map({{"all", 10}, {"start", 2}, {"vertical", 6}}) << 2.0 << 6.0 << 10.0
                                         << 6.0;
    }
    void geometry()
    {
        QFETCH(QVariant, spec);
        const FFEdgeInsets i = FFEdgeInsets::from(spec);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, right);
        QFETCH(double, bottom);
        QCOMPARE(i.left, left);
        QCOMPARE(i.top, top);
        QCOMPARE(i.right, right);
        QCOMPARE(i.bottom, bottom);
    }

    void cornerRadii()
    {
        QVERIFY(FFCornerRadii::from(12).uniform());
        // "top" covers both upper corners, the corner not mentioned is 0, and the negative radius
        // is raised to 0.
        const FFCornerRadii r =
            FFCornerRadii::from(QVariantMap{{QStringLiteral("top"), 8}, {QStringLiteral("bottomRight"), -3}});
        QCOMPARE(r.topLeft, 8.0);
        QCOMPARE(r.topRight, 8.0);
        QCOMPARE(r.bottomLeft, 0.0);
        QCOMPARE(r.bottomRight, 0.0);
        QVERIFY(!r.uniform());
        // A value that is already resolved passes through.
        QCOMPARE(FFCornerRadii::from(QVariant::fromValue(r)), r);
    }

    void guardedPressRunsOnceUntilItFinishes()
    {
        std::unique_ptr<FFButtonPressGuard> g(makeGuard());
        const QJSValue action = m_actions.property(QStringLiteral("action"));
        // The counter belongs to a shared instance and may already have counted presses of other
        // tests, so the check below compares with this starting value.
        const int haptics = HapticFeedback::instance().lightImpactCount();
        QSignalSpy loading(g.get(), &FFButtonPressGuard::loadingChanged);

        QVERIFY(g->press(action));
        QVERIFY(g->loading());
        // The refused press returns false and has no side effects: no second call, no extra signal
        // and no extra haptic tick.
        QVERIFY2(!g->press(action), "a second press while the first runs is ignored");
        QCOMPARE(calls(), 1);
        QCOMPARE(loading.count(), 1);
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), haptics + 1);

        resolve(0);
        QTRY_VERIFY(!g->loading());
        // Loading changed twice, once on and once off, so the ignored press did not toggle it in
        // between.
        QCOMPARE(loading.count(), 2);
        // This run is still pending when the test ends, so the guard is also destroyed in the
        // middle of an action.
        QVERIFY(g->press(action));
        QCOMPARE(calls(), 2);
    }

    void failuresEndTheRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("rejected promise") << "reject";
        QTest::newRow("throwing function") << "throw";
        QTest::newRow("plain function") << "sync";
    }
    void failuresEndTheRun()
    {
        QFETCH(QString, kind);
        std::unique_ptr<FFButtonPressGuard> g(makeGuard());
        const QJSValue action = m_actions.property(kind == QLatin1String("reject")  ? QStringLiteral("action")
                                                   : kind == QLatin1String("throw") ? QStringLiteral("failing")
                                                                                    : QStringLiteral("sync"));
        // True means that the press was accepted, not that the action succeeded: the throwing
        // function returns true as well.
        QVERIFY(g->press(action));
        // Just the promise is still pending here; the other two kinds have finished, or failed,
        // inside press().
        if (kind == QLatin1String("reject")) {
            QVERIFY(g->loading());
            reject(0);
        }
        QTRY_VERIFY(!g->loading());
        QCOMPARE(calls(), 1);
        QVERIFY2(g->press(action), "the label is back and the button takes presses again");
        QCOMPARE(calls(), 2);
    }

    void unguardedPressesAllRun()
    {
        // Without the loading indicator there is no guarding either: overlapping presses both run
        // and loading stays false.
        std::unique_ptr<FFButtonPressGuard> g(makeGuard(false));
        QSignalSpy loading(g.get(), &FFButtonPressGuard::loadingChanged);
        const QJSValue action = m_actions.property(QStringLiteral("action"));
        QVERIFY(g->press(action));
        QVERIFY(g->press(action));
        QCOMPARE(calls(), 2);
        QVERIFY(!g->loading());
        resolve(0);
        resolve(1);
        // Lets the reactions of both promises run first; otherwise a signal they caused would
        // arrive after the count was checked.
        QCoreApplication::processEvents();
        QCOMPARE(loading.count(), 0);
    }

    void guardGoneBeforeTheActionEnds()
    {
        FFButtonPressGuard *g = makeGuard();
        QVERIFY(g->press(m_actions.property(QStringLiteral("action"))));
        // Deleted with its promise pending. The reaction that runs during processEvents below must
        // cope with the guard being gone and not touch freed memory.
        delete g;
        resolve(0);
        QCoreApplication::processEvents();
        QCOMPARE(calls(), 1);
    }

    void cppTaskFromScript()
    {
        TaskSource source;
        // The source lives on the stack. Without this the engine could take ownership of a
        // parentless object and delete it during garbage collection.
        QJSEngine::setObjectOwnership(&source, QJSEngine::CppOwnership);
        QJSValue wrapped = m_engine->newQObject(&source);
        m_engine->globalObject().setProperty(QStringLiteral("source"), wrapped);
        const QJSValue action = m_engine->evaluate(QStringLiteral("(function() { return source.start(); })"));
        std::unique_ptr<FFButtonPressGuard> g(makeGuard());

        // Taken as the task it is: its `then` is not called as a promise's
        // (with a second callback it would refuse as too many arguments).
        static QStringList messages;
        // The list is static, so it would otherwise keep the messages of an earlier run.
        messages.clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture anything and writes
        // to the static list instead.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages.append(text); });
        QVERIFY(g->press(action));
        // Put back right after the press, so that the output of the checks below goes to the
        // normal handler.
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
        QCOMPARE(source.started, 1);
        QVERIFY2(g->loading(), "the spinner shows until the task completes");
        QVERIFY(!g->press(action));
        QCOMPARE(source.started, 1);
        Q_EMIT source.release();
        QTRY_VERIFY(!g->loading());
        // The engine outlives `source`, so the global is removed before the object goes out of
        // scope.
        m_engine->globalObject().deleteProperty(QStringLiteral("source"));
    }

    void cppAction()
    {
        TaskSource source;
        FFButtonPressGuard g;
        int runs = 0;
        // The lambda is named, not passed as a temporary, because its captures must still exist
        // when the coroutine resumes after release().
        auto action = [&]() -> QCoro::Task<void> {
            ++runs;
            co_await qCoro(&source, &TaskSource::release);
        };
        QVERIFY(g.press(action));
        QVERIFY(g.loading());
        QVERIFY(!g.press(action));
        Q_EMIT source.release();
        QTRY_VERIFY(!g.loading());
        QCOMPARE(runs, 1);

        // Throws after the wait, so the failure comes when press() has long returned. The
        // exception has to end inside the guard, which drops loading as it would after success.
        auto failing = [&]() -> QCoro::Task<void> {
            co_await qCoro(&source, &TaskSource::release);
            throw std::runtime_error("failed");
        };
        QVERIFY(g.press(failing));
        QVERIFY(g.loading());
        Q_EMIT source.release();
        QTRY_VERIFY2(!g.loading(), "a failed action restores the label");
    }

    void runnerTellsTheLatestRun()
    {
        AsyncActionRunner runner;
        QQmlEngine::setContextForObject(&runner, m_engine->rootContext());
        QSignalSpy finished(&runner, &AsyncActionRunner::finished);
        // A value that cannot be called still counts as a run: it finishes at once, so whoever
        // waits for `finished` is not left hanging.
        runner.run(QJSValue());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!runner.running());

        const QJSValue action = m_actions.property(QStringLiteral("action"));
        // The runner does not refuse overlapping runs as the guard does; it follows the latest
        // one.
        runner.run(action);
        runner.run(action);
        QVERIFY(runner.running());
        resolve(0);
        QCoreApplication::processEvents();
        QVERIFY2(runner.running(), "an older run ending does not end the newer one");
        resolve(1);
        // Two in total: one from the empty run at the start and one from the latest action. The
        // older action ended without a signal of its own.
        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(!runner.running());
    }
};

// As these classes, TaskSource included, declare Q_OBJECT in a .cpp, the .moc include below must
// stay for the program to link.
ONDRIX_TEST_MAIN(TestFFWidgets)
#include "tst_ff_widgets.moc"
