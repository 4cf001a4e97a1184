#pragma once
// The application's entry: prepares the process before the first screen and
// then starts the root object with its view in the window.
//
// In order: the title-bar run of a web-view window (which takes over and ends
// the entry), the theme mode, the window manager, the primary display's size,
// the window set-up (started, not awaited), the error handlers, the object
// database, the five process-wide notifiers for the views, and the root
// object with its view.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

class IdleMemoryRelease;
class OndrixApp;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

class AppEntry : public QObject {
    Q_OBJECT

public:
    // Views are made with `engine` and drawn into `window`; both outlive this object.
    AppEntry(QQmlEngine *engine, QQuickWindow *window, QObject *parent = nullptr);
    ~AppEntry() override;

    // The entry. Completes when the root object has been started (or the
    // title-bar run has taken over). A failed step before the root object
    // ends it with that error; nothing runs then.
    QCoro::Task<void> main(QStringList entryArguments);

    OndrixApp *app() const { return m_app; }
    // Releases closed pages' memory once the navigation settles.
    IdleMemoryRelease *memoryRelease() const { return m_memoryRelease; }
    // The view in the window; none before the entry has made it.
    QQuickItem *rootItem() const { return m_rootItem; }
    bool isTitleBarRun() const { return m_titleBarRun; }

Q_SIGNALS:
    // The view is in the window: the engine has content to draw.
    void rootItemReady(QQuickItem *item);

private:
    // A view handed over by its file (a title bar's) or by its name (ViewRegistry).
    bool showView(const QUrl &url, const QVariantMap &properties);
    bool showView(const QString &view, const QVariantMap &properties);
    bool placeRootItem(QQuickItem *item);

    QQmlEngine *m_engine;
    QPointer<QQuickWindow> m_window;
    OndrixApp *m_app = nullptr;
    IdleMemoryRelease *m_memoryRelease = nullptr;
    QQuickItem *m_rootItem = nullptr;
    bool m_titleBarRun = false;
};
