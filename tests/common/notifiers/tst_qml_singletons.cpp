// Every C++ singleton of the application's QML modules is one object for the
// whole process: each engine that asks gets the same one, and no engine
// deletes it when it goes. (The web-view windows' engines are checked with
// the web view module.)

#include "support/test_registry.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions_qml.h"
#include "common/player/windows_audio_player.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/toast_presenter.h"
#include "ff/ff_model.h"
#include "ff/icons.h"
#include "ff/qml_module.h"
#include "ff/theme_controller.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {

// The singletons the build declared for the application's modules, by their
// QML names, each with the module that declares it.
QList<QPair<QString, QString>> declaredSingletons()
{
    QList<QPair<QString, QString>> singletons;
    // The type descriptions are looked up next to the binary directory, in its sibling
    // `qml/Ondrix`. If the variable is not set or the folder is absent, the list is simply empty,
    // and the first test below is what fails.
    const QDir modules(qEnvironmentVariable("ONDRIX_BIN_DIR") + QStringLiteral("/../qml/Ondrix"));
    QDirIterator files(modules.path(), {QStringLiteral("*.qmltypes")}, QDir::Files, QDirIterator::Subdirectories);
    // Captures the module and the type name from the first export of a component. From `exports:
    // ["Ondrix.Common/AppState 1.0"]` it takes "Ondrix.Common" and "AppState"; the space after the
    // name ends it before the version.
    static const QRegularExpression exportOf(QStringLiteral("exports: \\[\"(Ondrix[\\w.]*)/(\\w+) "));
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString types = QString::fromUtf8(file.readAll());
        // Cutting the text at each component keeps a singleton mark and an export name from two
        // different types from being paired. It depends on the line break and four-space indent in
        // front of `Component`.
        for (const QString &component : types.split(QStringLiteral("\n    Component {"))) {
            if (!component.contains(QLatin1String("isSingleton: true")))
                continue;
            const QRegularExpressionMatch m = exportOf.match(component);
            if (m.hasMatch())
                singletons.append({m.captured(1), m.captured(2)});
        }
    }
    // A directory walk has no fixed order, so sorting by name keeps the order of the test rows
    // stable.
    std::sort(singletons.begin(), singletons.end(),
              [](const auto &a, const auto &b) { return a.second < b.second; });
    return singletons;
}

QStringList declaredSingletonNames()
{
    // Duplicates are kept on purpose: the check that a name is declared once compares this list's
    // size with that of a set.
    QStringList names;
    for (const auto &[module, name] : declaredSingletons())
        names << name;
    return names;
}

// The module that declares singleton `name`.
QString moduleOf(const QString &name)
{
    // Scans the files anew on each call and returns the first match. An unknown name gives an
    // empty string, with which the import in `singletonIn` cannot compile, so the caller's
    // comparison fails.
    for (const auto &[module, singleton] : declaredSingletons()) {
        if (singleton == name)
            return module;
    }
    return {};
}

std::unique_ptr<QQmlEngine> newEngine()
{
    // A fresh engine shares no QML state with the others; the import path lets it find modules
    // held in the program's resources.
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    return engine;
}

// The singleton `name` of `module` as a view of `engine` sees it.
QObject *singletonIn(QQmlEngine &engine, const QString &module, const QString &name, std::unique_ptr<QObject> &holder)
{
    QQmlComponent component(&engine);
    // Builds a tiny object whose property `s` refers to the singleton. For AppState the text reads
    // `import Ondrix.Common` and `s: AppState`.
    component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject { readonly property QtObject s: %2 }")
                          .arg(module, name)
                          .toUtf8(),
                      QUrl());
    // The object belongs to the caller through `holder`, which must be released before its engine.
    // The tests ensure this by declaring the holder after the engine, as locals are destroyed in
    // reverse order.
    holder.reset(component.create());
    if (!holder) {
        // The null result only tells the caller that something failed; the logged text says which
        // import or name was at fault.
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    return holder->property("s").value<QObject *>();
}

} // namespace

// One part takes its rows from the type descriptions the build wrote, the other from a list of C++
// instances. Together they show that engines agree with each other and that they agree with C++.
class TestQmlSingletons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Also guards the scan itself: if it found nothing, `oneInstanceForEveryEngine` would have no
    // rows and could not report a problem.
    void theModulesDeclareTheirSingletons()
    {
        const QStringList names = declaredSingletonNames();
        for (const char *name : {"AppState", "UserSession", "WalletState", "FiltersState", "WindowMetrics", "MusicPlayState", "DiscoverState", "LibraryState", "DesktopHeaderBarState",
                                 "FFTheme", "GlobalConstants", "FFModels", "ToastPresenter", "SheetPresenter", "Icons",
                                 "WindowsAudioPlayer", "PlayerActions"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // Each in the module of its area.
        QCOMPARE(moduleOf(QStringLiteral("FFTheme")), QString::fromLatin1(QmlModule::kKit));
        QCOMPARE(moduleOf(QStringLiteral("AppState")), QString::fromLatin1(QmlModule::kCommon));
        QCOMPARE(moduleOf(QStringLiteral("UserSession")), QString::fromLatin1(QmlModule::kCommon));
        QCOMPARE(moduleOf(QStringLiteral("WindowMetrics")), QString::fromLatin1(QmlModule::kKit));
        QCOMPARE(moduleOf(QStringLiteral("ToastPresenter")), QString::fromLatin1(QmlModule::kCommon));
        // A singleton is declared once.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    void oneInstanceForEveryEngine_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        // Rows come from the scan, so a newly declared singleton is tested without an edit here.
        for (const auto &[module, name] : declaredSingletons())
            QTest::newRow(qPrintable(name)) << module << name;
    }

    void oneInstanceForEveryEngine()
    {
        QFETCH(QString, module);
        QFETCH(QString, name);
        auto first = newEngine();
        auto second = newEngine();
        std::unique_ptr<QObject> inFirst, inSecond;
        // A QPointer turns null when its object is deleted, which is how the check after the
        // engine's end notices a deletion.
        QPointer<QObject> one = singletonIn(*first, module, name, inFirst);
        QVERIFY(one);
        QCOMPARE(singletonIn(*second, module, name, inSecond), one.data());
        // With C++ ownership the engine's garbage collector leaves the object alone; with
        // JavaScript ownership it could delete it once unreferenced.
        QCOMPARE(QJSEngine::objectOwnership(one), QJSEngine::CppOwnership);

        // The first engine goes, collecting what it holds: the object stays
        // and the other engine still reads it.
        inFirst.reset();
        // The view went first, so the first engine holds no reference from it any more and a
        // collectable object would be taken now.
        first->collectGarbage();
        first.reset();
        // A deletion requested through `deleteLater` waits for the event loop, so it is carried
        // out here; otherwise the pointer could still look alive in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(one);
        QCOMPARE(inSecond->property("s").value<QObject *>(), one.data());
        // An engine made only after the first one has gone must get the same object too, not a
        // replacement.
        auto later = newEngine();
        std::unique_ptr<QObject> inLater;
        QCOMPARE(singletonIn(*later, module, name, inLater), one.data());
    }

    // The process-wide objects that C++ reads are the ones views get.
    void viewsGetTheInstancesCppUses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QObject *>("instance");
        // The casts give each value exactly the column's type, `QObject *`, which Qt Test requires
        // of the data streamed into a row.
        QTest::newRow("AppState") << "AppState" << static_cast<QObject *>(&AppState::instance());
        QTest::newRow("UserSession") << "UserSession" << static_cast<QObject *>(&UserSession::instance());
        QTest::newRow("WalletState") << "WalletState" << static_cast<QObject *>(&WalletState::instance());
        QTest::newRow("FiltersState") << "FiltersState" << static_cast<QObject *>(&FiltersState::instance());
        QTest::newRow("WindowMetrics") << "WindowMetrics" << static_cast<QObject *>(&WindowMetrics::instance());
        QTest::newRow("MusicPlayState") << "MusicPlayState" << static_cast<QObject *>(&MusicPlayState::instance());
        QTest::newRow("DiscoverState") << "DiscoverState" << static_cast<QObject *>(&DiscoverState::instance());
        QTest::newRow("LibraryState") << "LibraryState" << static_cast<QObject *>(&LibraryState::instance());
        QTest::newRow("DesktopHeaderBarState")
            << "DesktopHeaderBarState" << static_cast<QObject *>(&DesktopHeaderBarState::instance());
        // The QML name need not be the C++ class name: `FFTheme` is served by `ThemeController`,
        // and `GlobalConstants` and `PlayerActions` by classes ending in `Qml`.
        QTest::newRow("FFTheme") << "FFTheme" << static_cast<QObject *>(&ThemeController::instance());
        QTest::newRow("GlobalConstants") << "GlobalConstants" << static_cast<QObject *>(&GlobalConstantsQml::instance());
        QTest::newRow("FFModels") << "FFModels" << static_cast<QObject *>(&FFModels::instance());
        QTest::newRow("ToastPresenter") << "ToastPresenter" << static_cast<QObject *>(&ToastPresenter::instance());
        QTest::newRow("SheetPresenter") << "SheetPresenter" << static_cast<QObject *>(&SheetPresenter::instance());
        QTest::newRow("Icons") << "Icons" << static_cast<QObject *>(&Icons::instance());
        QTest::newRow("WindowsAudioPlayer")
            << "WindowsAudioPlayer" << static_cast<QObject *>(&WindowsAudioPlayer::instance());
        QTest::newRow("PlayerActions") << "PlayerActions" << static_cast<QObject *>(&PlayerActionsQml::instance());
    }

    void viewsGetTheInstancesCppUses()
    {
        QFETCH(QString, name);
        QFETCH(QObject *, instance);
        auto engine = newEngine();
        std::unique_ptr<QObject> holder;
        // Engines could agree among themselves on an object other than the one C++ uses; comparing
        // with the C++ address rules that out.
        QCOMPARE(singletonIn(*engine, moduleOf(name), name, holder), instance);
    }

    // The header bar's model is a typed property of its state.
    void headerBarStateHandsItsModelToViews()
    {
        auto engine = newEngine();
        QQmlComponent component(engine.get());
        component.setData(R"(
            import QtQml
            import Ondrix.Common
            QtObject {
                readonly property DesktopHeaderBarModel model: DesktopHeaderBarState.desktopHeaderBarModel
                readonly property string greeting: model ? model.greetingText : "none"
            })", QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        // Expects that no earlier test has set a model: the null model takes the "none" branch of
        // the binding.
        QCOMPARE(view->property("greeting").toString(), QStringLiteral("none"));

        QQuickItem header;
        auto *model = createModel<DesktopHeaderBarModel>(&header, [&] { return new DesktopHeaderBarModel(&header); });
        // The text is set before the model is handed over, so the binding finds it as soon as it
        // reads the new model.
        model->setGreetingText(QStringLiteral("Good Morning"));
        DesktopHeaderBarState::instance().setDesktopHeaderBarModel(model);
        // Allows for the change reaching the view through the event loop: it retries until the
        // model arrives, and only then compares the greeting.
        QTRY_COMPARE(view->property("model").value<QObject *>(), model);
        QCOMPARE(view->property("greeting").toString(), QStringLiteral("Good Morning"));
        // Disposed while `header`, which was passed to the model, still exists; `header` is a
        // local and goes at the end of this test.
        model->dispose();
    }
};

ONDRIX_TEST_MAIN(TestQmlSingletons)
#include "tst_qml_singletons.moc"
