#include "common/platform/dialog_window.h"

#include "common/utils/snack_bar_helper.h"

#include <QCoroSignal>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QUrl>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcDialogWindow, "ondrix.dialogs")

// The dialog's answer, once.
class Answered : public QObject {
    Q_OBJECT
public:
    DialogWindow::Answer answer = DialogWindow::Answer::rejected;
public Q_SLOTS:
    void accepted() { finish(DialogWindow::Answer::accepted); }
    void rejected() { finish(DialogWindow::Answer::rejected); }
    void gone() { finish(DialogWindow::Answer::rejected); }
Q_SIGNALS:
    void done();

private:
    void finish(DialogWindow::Answer a)
    {
        if (m_done)
            return;
        m_done = true;
        answer = a;
        Q_EMIT done();
    }
    bool m_done = false;
};

bool isDialogWindow(const QWindow *window) { return window && window->objectName() == QLatin1String(DialogWindow::kWindowName); }

// The popup Qt's own dialog is drawn as, once it has moved into `window`.
QObject *quickDialogIn(QQuickWindow *window)
{
    for (QObject *child : window->children())
        if (child->inherits("QQuickDialog"))
            return child;
    return nullptr;
}

QQuickWindow *makeWindow(QQuickWindow *host, const QString &title)
{
    auto *window = new QQuickWindow;
    window->setObjectName(QLatin1String(DialogWindow::kWindowName));
    window->setFlags(Qt::Dialog);
    window->setTitle(title);
    if (host) {
        window->setTransientParent(host);
        window->setModality(Qt::WindowModal);
        window->setColor(host->color());
    }
    // As large as Qt's dialog wants to be, within the main window.
    QSize size(760, 540);
    const QSize room = host ? host->size() : (window->screen() ? window->screen()->availableSize() : size);
    size = size.boundedTo(room).expandedTo(QSize(360, 280));
    window->resize(size);
    if (host) {
        const QPoint centre = host->geometry().center();
        window->setPosition(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    }
    return window;
}

// Qt's own dialog fills its window, and follows it when the user resizes it.
void fill(QQuickWindow *window, QObject *popup)
{
    const auto apply = [window, popup = QPointer<QObject>(popup)] {
        if (!popup)
            return;
        popup->setProperty("width", window->width());
        popup->setProperty("height", window->height());
    };
    apply();
    QObject::connect(window, &QWindow::widthChanged, popup, apply);
    QObject::connect(window, &QWindow::heightChanged, popup, apply);
}

} // namespace

namespace DialogWindow {

QQuickWindow *hostWindowOf(QObject *requester)
{
    for (QObject *object = requester; object; object = object->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            if (item->window() && !isDialogWindow(item->window()))
                return item->window();
        }
        if (auto *window = qobject_cast<QQuickWindow *>(object); window && !isDialogWindow(window))
            return window;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (auto *focus = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
        focus && focus->isVisible() && !isDialogWindow(focus) && !focus->transientParent())
        return focus;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (quick && quick->isVisible() && !isDialogWindow(quick) && !quick->transientParent())
            return quick;
    }
    return nullptr;
}

bool platformHasNativeFileDialog()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) || defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    // Here only a desktop theme plugin brings the system's dialog (GTK, the
    // desktop portal, KDE); Qt's platform plugins alone have none. The
    // plugin is loaded with the application, so the process shows it.
    static const bool loaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        const QByteArray all = maps.readAll();
        for (const char *plugin : {"/platformthemes/libqgtk3.so", "/platformthemes/libqxdgdesktopportal.so",
                                   "/platformthemes/KDEPlasmaPlatformTheme6.so"})
            if (all.contains(plugin))
                return true;
        return false;
    }();
    return loaded;
#endif
}

bool quickDialogLoads(QQmlEngine *engine)
{
    if (!engine)
        return false;
    static const char *const kKey = "_ondrixQuickDialogLoads";
    const QVariant known = engine->property(kKey);
    if (known.isValid())
        return known.toBool();
    // Qt's own file dialog is built from these modules; without one of them
    // it is made empty and the dialog crashes on its first use.
    QQmlComponent probe(engine);
    probe.setData(QByteArrayLiteral("import QtQml\nimport Qt.labs.folderlistmodel\nimport QtQuick.Dialogs\n"
                                    "import QtQuick.Dialogs.quickimpl\nQtObject {}\n"),
                  QUrl(QStringLiteral("qrc:/ondrix/dialog-probe.qml")));
    const std::unique_ptr<QObject> made(probe.isReady() ? probe.create() : nullptr);
    const bool loads = made != nullptr;
    if (!loads)
        qCWarning(lcDialogWindow).noquote() << "Qt's own file dialog cannot be made:" << probe.errorString().trimmed();
    engine->setProperty(kKey, loads);
    return loads;
}

QCoro::Task<Answer> run(QObject *requester, QObject *dialogObject)
{
    QPointer<QObject> dialog(dialogObject);
    if (!dialog)
        co_return Answer::unavailable;
    QQmlEngine *engine = qmlEngine(dialog);
    QPointer<QQuickWindow> host = hostWindowOf(requester);
    const bool native = platformHasNativeFileDialog();
    if (!native && (!host || !quickDialogLoads(engine))) {
        qCWarning(lcDialogWindow) << "no file dialog can be shown:" << (host ? "Qt's own dialog is missing a module" : "no window");
        SnackBarHelper::showError(QStringLiteral("The file dialog could not be opened."));
        co_return Answer::unavailable;
    }

    QPointer<QQuickWindow> own;
    if (native) {
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(host.data()));
    } else {
        own = makeWindow(host, dialog->property("title").toString());
        // The window goes after the dialog: Qt's own dialog lives in it.
        QObject::connect(dialog, &QObject::destroyed, own, &QObject::deleteLater);
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(own.data()));
    }

    Answered answered;
    QObject::connect(dialog, SIGNAL(accepted()), &answered, SLOT(accepted()));
    QObject::connect(dialog, SIGNAL(rejected()), &answered, SLOT(rejected()));
    QObject::connect(dialog, &QObject::destroyed, &answered, &Answered::gone);
    QMetaObject::invokeMethod(dialog, "open");
    if (!dialog || !dialog->property("visible").toBool()) {
        if (own)
            own->deleteLater();
        qCWarning(lcDialogWindow) << "the file dialog did not open";
        SnackBarHelper::showError(QStringLiteral("The file dialog could not be opened."));
        co_return Answer::unavailable;
    }
    if (own) {
        if (QObject *popup = quickDialogIn(own)) {
            fill(own, popup);
            // Closing the window by its frame cancels the dialog.
            QObject::connect(own, &QWindow::visibleChanged, dialog, [dialog](bool visible) {
                if (!visible && dialog && dialog->property("visible").toBool())
                    QMetaObject::invokeMethod(dialog, "reject");
            });
            own->show();
            own->requestActivate();
        }
        // Otherwise the system drew its own dialog after all; the window stays hidden.
    }

    const bool shownOwn = own && own->isVisible();
    co_await qCoro(&answered, &Answered::done);
    if (own)
        own->hide();
    // The keyboard goes back to the window that asked.
    if (shownOwn && host)
        host->requestActivate();
    co_return answered.answer;
}

} // namespace DialogWindow

#include "dialog_window.moc"
