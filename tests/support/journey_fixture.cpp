#include "support/journey_fixture.h"

#include "common/firebase/error_log.h"
#include "ff/window_metrics.h"
#include "common/services/api_service.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "demo/demo_routes.h"
#include "ff/nav/app_router.h"
#include "host/host_main.h"
#include "host/main_window.h"

#include "support/minting_routes.h"
#include "support/api_test_support.h"
#include "support/quick_items.h"
#include "support/recorded_warnings.h"
#include "support/temporary_documents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QPointer>
#include <QWheelEvent>

#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>
#include <execinfo.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace journeys {

namespace {

// Messages of the views carry their file; the platform plugin's gesture and
// font notices do not.
bool notOfTheViews(const QString &message)
{
    return !message.contains(QLatin1String("qrc:/")) && !message.contains(QLatin1String(".qml"));
}

// Whether the message being handed out now was raised inside Qt's QML models
// or Qt Quick library: a view asking its delegate model for a row it does not
// hold ("DelegateModel::item: index out range"), or an item for a change Qt
// refuses, is told with no file, though the fault is the view's. Only meaningful on the stack of a message handler or
// an error-log listener.
bool raisedByQtQuick()
{
    void *frames[64];
    const int n = backtrace(frames, 64);
    int i = 0;
    // Past Qt's output of the message (qWarning() << ... ends in
    // qt_message_output, qWarning("...") in QMessageLogger) and the logger's
    // own frames, the next frame is the code that raised it.
    for (; i < n; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_sname
            && (std::strstr(info.dli_sname, "qt_message_output") || std::strstr(info.dli_sname, "QMessageLogger")))
            break;
    }
    for (++i; i < n; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_fname)
            return false;
        if (!std::strstr(info.dli_fname, "libQt6Core.so"))
            return std::strstr(info.dli_fname, "libQt6QmlModels.so") != nullptr
                || std::strstr(info.dli_fname, "libQt6Quick.so") != nullptr;
    }
    return false;
}

bool ignoredInTheRecord(const QString &message)
{
    return notOfTheViews(message) && !raisedByQtQuick();
}

void collect(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    if (!item)
        return;
    visit(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, visit);
}

// The items under `root` that `matches` takes and a user sees, judged where
// a drawn frame would put them, as a click aims; laid out after the walk,
// since a view's layout may make or drop its rows.
QList<QQuickItem *> shownAmong(QQuickItem *root, const QSize &window, const std::function<bool(QQuickItem *)> &matches)
{
    QList<QPointer<QQuickItem>> taken;
    collect(root, [&](QQuickItem *item) {
        if (matches(item))
            taken << item;
    });
    QList<QQuickItem *> shown;
    for (const QPointer<QQuickItem> &item : std::as_const(taken)) {
        if (!item)
            continue;
        testsupport::layOutAround(item);
        if (item && testsupport::userSees(item, window))
            shown << item.data();
    }
    return shown;
}

// Where a click missed, for the failure's message.
QString whereItIs(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QStringLiteral(" (centre %1,%2, size %3x%4, visible %5)")
        .arg(centre.x()).arg(centre.y()).arg(item->width()).arg(item->height()).arg(item->isVisible());
}

QString ownText(QQuickItem *item)
{
    const QVariant text = item->property("text");
    return text.metaType() == QMetaType::fromType<QString>() ? text.toString() : QString();
}

} // namespace

struct JourneyFixture::ModelWarnings {
    QMutex mutex;
    QStringList lines;
};

JourneyFixture::JourneyFixture() = default;

JourneyFixture::~JourneyFixture()
{
    stop();
}

bool JourneyFixture::start(Session session, const QSize &size)
{
    m_screenshotDir = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
    if (!m_screenshotDir.isEmpty() && !QDir().mkpath(m_screenshotDir))
        return fail(QStringLiteral("cannot make the screenshot folder %1").arg(m_screenshotDir));
    qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
    QStandardPaths::setTestModeEnabled(true);
    testsupport::useTemporaryDocumentsFolder();

    if (!m_platformUp) {
        QString loadError;
        if (!m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/demo/data"), &loadError))
            return fail(QStringLiteral("the demo data did not load: %1").arg(loadError));
        if (!ApiTestSupport::startPlatform(m_platform))
            return fail(QStringLiteral("the platform did not start"));
        registerAllDemoRoutes(m_platform, m_data);
        // The video thumbnail service, served by the demo platform as scripts/run.sh points at it.
        qputenv("ONDRIX_NFT_THUMBNAILS_API", (m_platform.origin() + MintingRoutes::kVideoThumbnails).toUtf8());
        m_platformUp = true;
    }

    QCoro::waitFor(SecureStorageService::clearAllData());
    if (session == Session::SignedIn) {
        const std::optional<QJsonObject> nova = m_data.userByKeyword(QStringLiteral("nova-lumen"));
        if (!nova)
            return fail(QStringLiteral("the demo data has no nova-lumen"));
        ApiTestSupport::storeTokens(m_data.tokens().issue(*nova, "access"), m_data.tokens().issue(*nova, "refresh"));
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));
    }

    watchFaults();
    // The program's own data folder, as the host finds it beside itself: the
    // web view module is loaded from there when the first web view opens.
    const QString programDir = qEnvironmentVariable("ONDRIX_BIN_DIR");
    m_host = std::make_unique<MainWindow>(programDir.isEmpty() ? EngineProject{} : buildEngineProject(programDir, {}));
    QSignalSpy shown(m_host.get(), &MainWindow::firstFrameShown);
    if (!m_host->createNativeWindow(QStringLiteral("Ondrix"), QPoint(0, 0), size))
        return fail(QStringLiteral("the main window was not created"));
    if (!shown.wait(20000))
        return fail(QStringLiteral("the first frame was not shown"));
    const QString first = session == Session::SignedIn ? QStringLiteral("/HomeScreen") : QStringLiteral("/WelcomeScreen");
    if (!waitFor([&] { return AppRouter::current() && AppRouter::current()->location() == first; },
                 QStringLiteral("the splash screen leading to %1").arg(first)))
        return false;
    // The window set-up sizes the window for the display; journeys choose theirs.
    return resize(size);
}

void JourneyFixture::stop()
{
    for (const QMetaObject::Connection &c : std::as_const(m_watches))
        disconnect(c);
    m_watches.clear();
    if (m_host) {
        // Requests still out end while the views that await them are there:
        // a task a view awaits must not finish into a gone engine.
        APIService::cancelAllOngoingAPIRequests();
        testsupport::drainEvents();
        m_host.reset();
        // The window goes with a deferred delete: run it while the application is up.
        testsupport::drainEvents();
    }
    if (m_modelListener) {
        ErrorLog::removeListener(m_modelListener);
        m_modelListener = 0;
    }
    testsupport::stopRecordingWarnings();
}

QQuickWindow *JourneyFixture::window() const
{
    return m_host ? m_host->window() : nullptr;
}

bool JourneyFixture::openAppLink(const QString &link)
{
    if (!m_host || !m_host->appLinks())
        return fail(QStringLiteral("the program takes no app links"));
    m_host->appLinks()->deliver(QStringList{link});
    return true;
}

QQuickItem *JourneyFixture::root() const
{
    return window() ? window()->contentItem() : nullptr;
}

bool JourneyFixture::fail(const QString &message)
{
    m_error = message;
    // QtTest cuts long messages; the whole one goes to the log.
    qInfo().noquote() << "journey:" << message;
    return false;
}

void JourneyFixture::addFault(const QString &fault)
{
    if (!m_faults.contains(fault))
        m_faults << fault;
}

void JourneyFixture::watchFaults()
{
    testsupport::recordedWarnings().clear();
    testsupport::recordWarnings(&ignoredInTheRecord);

    // The program keeps its warnings out of sight; its error listener hands
    // them here, read at each check.
    m_errors = std::make_unique<ErrorCapture>();
    // Where a line came from is known only while it is written.
    m_modelWarnings = std::make_shared<ModelWarnings>();
    if (m_modelListener)
        ErrorLog::removeListener(m_modelListener);
    m_modelListener = ErrorLog::addListener([warnings = m_modelWarnings](const QString &kind, const QString &entry) {
        if (!raisedByQtQuick())
            return;
        QMutexLocker lock(&warnings->mutex);
        warnings->lines << kind + QLatin1Char(' ') + entry;
    });

    // A toast is filled in first and shown after: look when it shows.
    const QColor errorColour = SnackBarType::typeError().value(QStringLiteral("backgroundColor")).value<QColor>();
    ToastPresenter &toasts = ToastPresenter::instance();
    const auto seeToast = [this, errorColour, &toasts] {
        if (toasts.isVisible() && toasts.backgroundColor() == errorColour)
            addFault(QStringLiteral("error toast: %1 / %2").arg(toasts.title(), toasts.message()));
    };
    m_watches << connect(&toasts, &ToastPresenter::toastChanged, this, seeToast);
    m_watches << connect(&toasts, &ToastPresenter::visibleChanged, this, seeToast);
    m_watches << connect(&m_platform, &FakePlatform::requestAnswered, this, [this](const RecordedRequest &r) {
        if (r.status == 404 || !r.routed)
            addFault(QStringLiteral("%1 %2%3 answered %4%5")
                         .arg(QString::fromLatin1(r.method), r.path, r.webSocket ? QStringLiteral(" (socket)") : QString())
                         .arg(r.status)
                         .arg(r.routed ? QString() : QStringLiteral(" (no route)")));
    });
}

void JourneyFixture::readErrorLog()
{
    if (!m_errors)
        return;
    const QByteArray added = m_errors->takeNew();
    // Taken after the log: a line of the models written since stays for the next read.
    QMutexLocker lock(&m_modelWarnings->mutex);
    for (const QByteArray &line : added.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (!notOfTheViews(text) || m_modelWarnings->lines.removeOne(text))
            addFault(QStringLiteral("warning: ") + text);
    }
}

bool JourneyFixture::checkNoFaults()
{
    // Warnings before the program took the message handler over, then its log.
    for (const QString &warning : std::as_const(testsupport::recordedWarnings()))
        addFault(QStringLiteral("warning: ") + warning);
    testsupport::recordedWarnings().clear();
    readErrorLog();
    if (m_faults.isEmpty())
        return true;
    const QString all = m_faults.join(QLatin1Char('\n'));
    m_faults.clear();
    return fail(QStringLiteral("the journey met:\n") + all);
}

bool JourneyFixture::waitFor(const std::function<bool()> &condition, const QString &what, int timeoutMs)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    return fail(QStringLiteral("%1 did not happen\non screen: %2").arg(what, describeScreen()));
}

QList<QQuickItem *> JourneyFixture::allShown(const QString &name, QQuickItem *under) const
{
    if (!window())
        return {};
    return shownAmong(under ? under : root(), window()->size(), [&](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *JourneyFixture::shown(const QString &name, QQuickItem *under) const
{
    const QList<QQuickItem *> all = allShown(name, under);
    return all.isEmpty() ? nullptr : all.first();
}

QQuickItem *JourneyFixture::lastShown(const QString &name, QQuickItem *under) const
{
    const QList<QQuickItem *> all = allShown(name, under);
    return all.isEmpty() ? nullptr : all.last();
}

QQuickItem *JourneyFixture::waitForShown(const QString &name, QQuickItem *under, int timeoutMs)
{
    QPointer<QQuickItem> scope(under);
    QQuickItem *item = nullptr;
    if (!waitFor([&] { return (under && !scope) ? false : (item = shown(name, under)) != nullptr; },
                 QStringLiteral("showing %1").arg(name), timeoutMs))
        return nullptr;
    return item;
}

bool JourneyFixture::waitForGone(const QString &name, int timeoutMs)
{
    return waitFor([&] { return !shown(name); }, QStringLiteral("%1 going away").arg(name), timeoutMs);
}

QQuickItem *JourneyFixture::shownWithText(const QString &text, QQuickItem *under) const
{
    if (!window())
        return nullptr;
    const QList<QQuickItem *> shown =
        shownAmong(under ? under : root(), window()->size(), [&](QQuickItem *item) { return ownText(item) == text; });
    return shown.isEmpty() ? nullptr : shown.first();
}

QQuickItem *JourneyFixture::waitForText(const QString &text, QQuickItem *under, int timeoutMs)
{
    QQuickItem *item = nullptr;
    if (!waitFor([&] { return (item = shownWithText(text, under)) != nullptr; },
                 QStringLiteral("showing the text \"%1\"").arg(text), timeoutMs))
        return nullptr;
    return item;
}

QStringList JourneyFixture::shownTexts(QQuickItem *under) const
{
    QStringList texts;
    if (!window())
        return texts;
    const QSize size = window()->size();
    collect(under ? under : root(), [&](QQuickItem *item) {
        const QString text = ownText(item);
        if (!text.isEmpty() && testsupport::userSees(item, size))
            texts << text;
    });
    return texts;
}


bool JourneyFixture::click(QQuickItem *item, Qt::MouseButton button)
{
    if (item)
        testsupport::layOutAround(item);
    if (!item || !testsupport::userSees(item, window()->size()))
        return fail(QStringLiteral("clicking %1, which is not shown%2").arg(item ? item->objectName() : QStringLiteral("nothing"),
                                                                             item ? whereItIs(item) : QString()));
    QTest::mouseClick(window(), button, {}, testsupport::centreOf(item));
    return true;
}

bool JourneyFixture::clickShown(const QString &name, QQuickItem *under, int timeoutMs)
{
    QQuickItem *item = waitForShown(name, under, timeoutMs);
    return item && click(item);
}

bool JourneyFixture::clickText(const QString &text, QQuickItem *under, int timeoutMs)
{
    QQuickItem *item = waitForText(text, under, timeoutMs);
    return item && click(item);
}

bool JourneyFixture::longPress(QQuickItem *item, const std::function<bool()> &held, const QString &what)
{
    if (item)
        testsupport::layOutAround(item);
    if (!item || !testsupport::userSees(item, window()->size()))
        return fail(QStringLiteral("pressing %1, which is not shown").arg(item ? item->objectName() : QStringLiteral("nothing")));
    const QPoint at = testsupport::centreOf(item);
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    const bool came = waitFor(held, what);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    return came;
}

namespace {
// Milliseconds for wheel events, 40 apart at least, never going back.
ulong wheelClock()
{
    static QElapsedTimer clock;
    static qint64 last = 0;
    if (!clock.isValid())
        clock.start();
    last = std::max(clock.elapsed() + 1000, last + 40);
    return ulong(last);
}
} // namespace

bool JourneyFixture::wheel(QQuickItem *item, int steps, Qt::KeyboardModifiers modifiers)
{
    if (item)
        testsupport::layOutAround(item);
    if (!item || !testsupport::userSees(item, window()->size()))
        return fail(QStringLiteral("scrolling over %1, which is not shown").arg(item ? item->objectName() : QStringLiteral("nothing")));
    const QPointF at = testsupport::centreOf(item);
    const QPointF global = window()->mapToGlobal(at);
    for (int i = 0; i < std::abs(steps); ++i) {
        const QPoint delta(0, steps > 0 ? 120 : -120);
        QWheelEvent event(at, global, QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // A mouse's notches come apart in time, as the window system stamps
        // them: a view that times the wheel to scroll needs it.
        event.setTimestamp(wheelClock());
        QCoreApplication::sendEvent(window(), &event);
    }
    return true;
}

bool JourneyFixture::drag(const QPoint &from, const QPoint &to)
{
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i)
        QTest::mouseMove(window(), from + (to - from) * i / kMoves);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    return true;
}

void JourneyFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window(), key, modifiers);
}

void JourneyFixture::type(const QString &text)
{
    // QtTest types into widgets only; into a window, one key at a time.
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

QQuickItem *JourneyFixture::focusItem() const
{
    return window() ? window()->activeFocusItem() : nullptr;
}

bool JourneyFixture::resize(const QSize &size)
{
    window()->resize(size);
    return waitFor([&] { return WindowMetrics::instance().windowSize() == QSizeF(size); },
                   QStringLiteral("the program taking the size %1x%2").arg(size.width()).arg(size.height()));
}

bool JourneyFixture::shoot(const QString &name)
{
    if (m_screenshotDir.isEmpty())
        return true;
    // Fades and staggered sections are over once two frames in a row match.
    QImage last = window()->grabWindow();
    // Two grabs with no events run between them always match: compare only
    // once the event loop has turned (animations step on its timers).
    bool turned = false;
    const bool steady = QTest::qWaitFor([&] {
        if (!std::exchange(turned, true))
            return false;
        const QImage next = window()->grabWindow();
        const bool same = next == last;
        last = next;
        return same;
    }, 10000);
    if (!steady || last.isNull())
        return fail(QStringLiteral("the window did not come to rest for the screenshot %1").arg(name));
    const QString file = QDir(m_screenshotDir).filePath(QStringLiteral("journey-%1.png").arg(name));
    return last.save(file) || fail(QStringLiteral("cannot write %1").arg(file));
}

QString JourneyFixture::describeScreen() const
{
    QStringList named;
    if (!window())
        return {};
    const QSize size = window()->size();
    collect(root(), [&](QQuickItem *item) {
        if (!item->objectName().isEmpty() && testsupport::userSees(item, size)) {
            const QString text = ownText(item);
            named << (text.isEmpty() ? item->objectName() : QStringLiteral("%1 \"%2\"").arg(item->objectName(), text.left(40)));
        }
    });
    QString route = AppRouter::current() ? AppRouter::current()->location() : QString();
    return QStringLiteral("[%1] %2").arg(route, named.join(QStringLiteral(", ")));
}

} // namespace journeys
