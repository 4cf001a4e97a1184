// Every QML file of the application's modules (Kit/, Common/, Components/,
// Pages/<area>/, Main/) and of the web view module (WebView/), loaded from the
// resources the libraries carry,
// compiled and created offscreen in a window of each layout, with the shared
// state the module provides: any QML warning or error fails the file.
// Components that need values to be made get them from the table below or,
// for required properties it does not name, a plain value of their type.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "pages/webview/desktop_webview_windows.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"
#include "main/ondrix_app.h"
#include "support/qml_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {

// Values a file needs to be made at all (its own required properties, or
// what it cannot do without), by the file's path under qrc:/Ondrix/.
QVariantMap initialPropertiesFor(const QString &file, AppRouter *router, QObject *webViewWindow)
{
    const QVariant routerValue = QVariant::fromValue<QObject *>(router);
    static const QHash<QString, QVariantMap> plain = {
        {QStringLiteral("Kit/nav/RoutePlaceholderPage.qml"),
         {{"routeName", "HomeScreen"}, {"location", "/HomeScreen"}}},
        {QStringLiteral("Components/shared/app_bar/SubtitleAppBarWidget.qml"), {{"title", "Title"}}},
        {QStringLiteral("Components/shared/app_bar/SubtitleActionButtonAppBarWidget.qml"), {{"title", "Title"}}},
        // The media sheets and the reviews screen, with the entity they show.
        {QStringLiteral("Components/shared/dropups/media_action_dropups/SaveToPlaylistOptionsDropupWidget.qml"),
         {{"entityId", 7}, {"entityType", "album"}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/ReportSongDropupWidget.qml"),
         {{"song", QVariantMap{{"entity", QVariantMap{{"id", 7}, {"title", "A song"}}}}}}},
        {QStringLiteral("Components/shared/dropups/post_review_dropup/PostReviewDropupWidget.qml"),
         {{"entityType", "song"}, {"entityId", 7}}},
        {QStringLiteral("Components/shared/review_item/ReviewItemWidget.qml"),
         {{"entityType", "profile"},
          {"review", QVariantMap{{"id", 3}, {"reviewer", QVariantMap{{"name", "A reviewer"}, {"keyword", "a"}}},
                                 {"reviewed_entity", QVariantMap{{"type", "song"}, {"title", "A song"}}},
                                 {"stars", 4}, {"date", "01 Mar 2025"}, {"review", "Fine."},
                                 {"isYourProfile", false}, {"isYourReview", true}, {"isYourSong", false}}}}},
        {QStringLiteral("Pages/Shared/reviews_screen/ReviewsScreenWidget.qml"), {{"entityType", "song"}, {"entityId", 7}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/SongActionsDropupWidget.qml"),
         {{"listing", QVariantMap{{"title", "A song"}, {"entity", QVariantMap{{"id", 7}, {"type", "song"}, {"title", "A song"},
                                                                              {"subtitle", "An artist"}, {"is_own_song", true},
                                                                              {"private", false}, {"fanned", false},
                                                                              {"absolute_url", "/a/music/7"}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/AlbumActionsDropupWidget.qml"),
         {{"listing", QVariantMap{{"title", "An album"}, {"subtitle", "An artist"},
                                  {"entity", QVariantMap{{"id", 8}, {"type", "album"}, {"has_music", true},
                                                         {"is_own_album", false}, {"song_ids", QVariantList{7}}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/PlaylistActionsDropupWidget.qml"),
         {{"listing", QVariantMap{{"title", "A playlist"},
                                  {"entity", QVariantMap{{"id", 9}, {"type", "playlist"}, {"has_music", true},
                                                         {"is_own_playlist", true}, {"playlist_creator_name", "Someone"}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/ProfileActionsDropupWidget.qml"),
         {{"listing", QVariantMap{{"title", "A profile"}, {"own", false},
                                  {"entity", QVariantMap{{"id", 10}, {"type", "profile"}, {"fand", false},
                                                         {"has_music", false}, {"account_type", "artist"}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/VideoActionsDropupWidget.qml"),
         {{"listing", QVariantMap{{"title", "A video"}, {"entity", QVariantMap{{"id", 11}, {"type", "video"}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/CollectibleActionsDropupWidget.qml"),
         {{"entityType", "drop"}, {"listing", QVariantMap{{"title", "A drop"}, {"entity", QVariantMap{{"type", "drop"}}}}}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/DropupActionListItemWidget.qml"),
         {{"label", "Like song"}, {"iconName", "ri-heart-line"}}},
        {QStringLiteral("Components/shared/dropups/media_action_dropups/MediaActionsDropupHeader.qml"),
         {{"title", "A title long enough to scroll sideways in a narrow window of the sheet"},
          {"subtitle", "A subtitle"}}},
    };
    if (file == QLatin1String("Main/Main.qml"))
        return {{"router", routerValue}};
    if (file == QLatin1String("WebView/DesktopWebViewWindowTitleBar.qml"))
        return {{"controller", QVariant::fromValue(webViewWindow)}};
    if (file == QLatin1String("Kit/nav/PageStackView.qml"))
        return {{"stack", QVariant::fromValue<QObject *>(router->branchStack(0))}};
    // One row of a stack, making the router's stand-in page.
    if (file == QLatin1String("Kit/nav/PageStackEntry.qml"))
        return {{"index", 0}, {"view", "RoutePlaceholderPage"}, {"pageProperties", QVariantMap()},
                {"isShell", false}, {"aboveSheet", 0}};
    return plain.value(file);
}

// Files that are compiled only: the page of a web-view window needs the web
// engine set up before the application object, in a process of its own.
const QStringList &compileOnly()
{
    // The visualizer screen opens the platform's visualizer page in its web
    // view as soon as it is made; it is made by its own tests, offline. The
    // activity feed is a part of the activity screen, made with the screen's
    // model when the screen is; the gallery viewers' controls likewise, with
    // the viewer's model (made with it by the viewers' own tests).
    static const QStringList list = {QStringLiteral("WebView/DesktopWebViewWindowContent.qml"),
                                     QStringLiteral("Pages/VisualizerScreen/MobileVisualizerScreenWidget.qml"),
                                     QStringLiteral("Pages/Profile/ActivityFeedView.qml"),
                                     QStringLiteral("Pages/Shared/gallery_viewers/GalleryViewerControls.qml")};
    return list;
}

// Every QML file under qrc:/Ondrix/, by its path there: the files of every
// module whose library is loaded.
QStringList moduleFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Ondrix"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(QStringLiteral(":/Ondrix/").size());
    files.sort();
    return files;
}

// The modules in the resources, by their folder under qrc:/Ondrix/ ("Kit",
// "Pages/Onboarding"), each with the files its qmldir names.
QHash<QString, QStringList> resourceModules()
{
    QHash<QString, QStringList> modules;
    QDirIterator it(QStringLiteral(":/Ondrix"), {QStringLiteral("qmldir")}, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression typeLine(
        QStringLiteral("^(?:singleton |internal )?\\w+ (?:\\d+\\.\\d+ )?(\\S+\\.qml)$"));
    while (it.hasNext()) {
        QFile qmldir(it.next());
        if (!qmldir.open(QIODevice::ReadOnly))
            continue;
        const QString folder = QFileInfo(qmldir.fileName()).path().mid(QStringLiteral(":/Ondrix/").size());
        QStringList &files = modules[folder];
        for (const QString &line : QString::fromUtf8(qmldir.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = typeLine.match(line.trimmed());
            if (m.hasMatch())
                files << folder + QLatin1Char('/') + m.captured(1);
        }
    }
    return modules;
}

// The modules the build made, by their folder under the QML output folders
// (the application's and the data folder's, where the web view module is).
QStringList builtModules()
{
    QStringList modules;
    const QString bin = qEnvironmentVariable("ONDRIX_BIN_DIR");
    for (const QString &root : {bin + QStringLiteral("/../qml/Ondrix"), bin + QStringLiteral("/data/qml/Ondrix")}) {
        QDirIterator it(root, {QStringLiteral("qmldir")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            modules << QDir(root).relativeFilePath(QFileInfo(it.next()).path());
    }
    modules.sort();
    return modules;
}

// The built modules whose qmldir names at least one QML file.
QStringList builtModulesWithViews()
{
    QStringList modules;
    const QString bin = qEnvironmentVariable("ONDRIX_BIN_DIR");
    for (const QString &root : {bin + QStringLiteral("/../qml/Ondrix"), bin + QStringLiteral("/data/qml/Ondrix")}) {
        QDirIterator it(root, {QStringLiteral("qmldir")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile qmldir(it.next());
            if (!qmldir.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> lines = qmldir.readAll().split('\n');
            if (std::any_of(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.trimmed().endsWith(".qml"); }))
                modules << QDir(root).relativeFilePath(QFileInfo(qmldir.fileName()).path());
        }
    }
    return modules;
}

// A plain value for a property of `type`.
QVariant plainValue(const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        return QString();
    case QMetaType::Bool:
        return false;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(type, nullptr);
    case QMetaType::QUrl:
        return QUrl();
    case QMetaType::QColor:
        return QColor(Qt::transparent);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QVariantList();
    default:
        break;
    }
    if (type.flags() & QMetaType::PointerToQObject)
        return QVariant::fromValue<QObject *>(nullptr);
    // A typed row: its default value.
    if (type.flags() & QMetaType::IsGadget)
        return QVariant(type, nullptr);
    return QVariantMap();
}

QStringList missingRequiredProperties(const QList<QQmlError> &errors)
{
    static const QRegularExpression re(QStringLiteral("Required property (\\w+) was not initialized"));
    QStringList names;
    for (const QQmlError &e : errors) {
        const QRegularExpressionMatch m = re.match(e.description());
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

QString errorText(const QList<QQmlError> &errors)
{
    QStringList lines;
    for (const QQmlError &e : errors)
        lines << e.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class AllQmlFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_harness;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<WebViewWindowController> m_webViewWindow;

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            FrameScheduler::flush();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("ONDRIX_PLATFORM_ORIGIN", "http://127.0.0.1:9");
        m_harness = std::make_unique<QmlHarness>();
        // The state the views read at start: the views known, a router on the shell.
        OndrixApp::installViews();
        m_router.reset(createRouter());
        AppRouter::setCurrent(m_router.get());
        m_router->go(QStringLiteral("/HomeScreen"));
        m_webViewWindow = std::make_unique<WebViewWindowController>(1, QUrl(QStringLiteral("about:blank")),
                                                                    WebViewWindowConfiguration{}, nullptr);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
    }

    void cleanupTestCase()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        m_window.reset();
        AppRouter::setCurrent(nullptr);
        m_harness.reset();
        m_router.reset();
    }

    void theModulesHaveTheirFiles()
    {
        const QStringList files = moduleFiles();
        QVERIFY2(files.contains(QStringLiteral("Main/Main.qml")), qPrintable(files.join(", ")));
        QVERIFY(files.contains(QStringLiteral("Kit/FFText.qml")));
        QVERIFY(files.contains(QStringLiteral("Kit/nav/PageStackView.qml")));
        QVERIFY(files.contains(QStringLiteral("Common/utils/ToastHost.qml")));
        QVERIFY(files.contains(QStringLiteral("Components/shared/nav/ScaffoldWithNavigationBar.qml")));
        QVERIFY(files.contains(QStringLiteral("Pages/Onboarding/sign_in_screen/SignInScreenWidget.qml")));
        // The web view module's files.
        QVERIFY(files.contains(QStringLiteral("WebView/FFWebView.qml")));
        QVERIFY(files.contains(QStringLiteral("WebView/WebViewScreenWidget.qml")));
    }

    // Every module the build made is in the resources the test loads from,
    // and every file its qmldir names is among the files checked below.
    void everyModuleIsChecked()
    {
        const QHash<QString, QStringList> modules = resourceModules();
        const QStringList built = builtModules();
        QVERIFY2(built.size() >= 6, qPrintable(built.join(", ")));
        for (const QString &module : built)
            QVERIFY2(modules.contains(module), qPrintable(module + QStringLiteral(" is not in the resources")));
        const QStringList files = moduleFiles();
        for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
            // An area whose screens are C++ models only so far has no files yet.
            if (it.value().isEmpty() && !builtModulesWithViews().contains(it.key()))
                continue;
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
            for (const QString &file : it.value())
                QVERIFY2(files.contains(file), qPrintable(file));
        }
    }

    // A QML type is named by its file name alone: two files of one name in
    // different folders make the whole module fail to load, and two modules
    // with a type of one name would shadow each other where both are imported.
    void typeNamesAreUnique()
    {
        QHash<QString, QString> seen;
        for (const QString &file : moduleFiles()) {
            const QString name = QFileInfo(file).fileName();
            QVERIFY2(!seen.contains(name), qPrintable(seen.value(name) + QStringLiteral(" and ") + file));
            seen.insert(name, file);
        }
    }

    void loadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        for (const QString &file : moduleFiles()) {
            QTest::newRow(qPrintable(file + QStringLiteral(" @1280"))) << file << 1280;
            QTest::newRow(qPrintable(file + QStringLiteral(" @800"))) << file << 800;
        }
    }

    void loadsWithoutWarnings()
    {
        QFETCH(QString, file);
        QFETCH(int, width);

        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        m_window->resize(width, 800);
        settle();
        m_harness->clearMessages();

        const QUrl url(QStringLiteral("qrc:/Ondrix/") + file);
        // A loaded machine may take a while over the web view module: the bound
        // is generous, the wait ends as soon as the file is loaded.
        QQmlComponent component(&m_harness->engine(), url, QQmlComponent::PreferSynchronous);
        QTRY_VERIFY_WITH_TIMEOUT(!component.isLoading(), 60000);
        QVERIFY2(!component.isError(), qPrintable(errorText(component.errors())));
        if (compileOnly().contains(file))
            return;

        QVariantMap properties = initialPropertiesFor(file, m_router.get(), m_webViewWindow.get());
        QObject *object = component.createWithInitialProperties(properties);
        if (!object) {
            const QStringList missing = missingRequiredProperties(component.errors());
            QVERIFY2(!missing.isEmpty(), qPrintable(errorText(component.errors())));
            // Made again with a plain value for each required property the
            // table does not give; what the first try reported is its own.
            m_harness->clearMessages();
            QQmlComponent again(&m_harness->engine(), url, QQmlComponent::PreferSynchronous);
            QTRY_VERIFY_WITH_TIMEOUT(!again.isLoading(), 60000);
            object = again.beginCreate(m_harness->engine().rootContext());
            QVERIFY2(object, qPrintable(errorText(again.errors())));
            const QMetaObject *meta = object->metaObject();
            for (const QString &name : missing) {
                if (!properties.contains(name))
                    properties.insert(name, plainValue(meta->property(meta->indexOfProperty(qPrintable(name)))));
            }
            again.setInitialProperties(object, properties);
            again.completeCreate();
            QVERIFY2(!again.isError(), qPrintable(errorText(again.errors())));
        }
        std::unique_ptr<QObject> owner(object);

        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            item->setParentItem(m_window->contentItem());
            item->setSize(QSizeF(width, 800));
        } else if (auto *window = qobject_cast<QWindow *>(object)) {
            window->show();
        }
        settle();
        m_window->grabWindow();
        settle();
        owner.reset();
        settle();

        QStringList messages = m_harness->messages();
        // Qt 6.4's reply for local and resource addresses prints this when a
        // view that is going away aborts a load that had already failed; it
        // is Qt's own notice, not a fault of the file under test.
        messages.removeIf([](const QString &m) {
            return m.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once"));
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }
};

ONDRIX_TEST_MAIN(AllQmlFilesTest)
#include "tst_all_qml_files.moc"
