#pragma once
// Browser profiles (cookies, local storage, cache) of the application's web
// views. The embedded views share one profile in the per-user application data
// folder; each separate web-view window uses the profile folder its opener
// names, and windows naming the same folder share that profile.

#include <QHash>
#include <QObject>
#include <QQuickWebEngineProfile>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class WebViewProfiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // For a view's `profile`.
    Q_PROPERTY(QQuickWebEngineProfile *embedded READ embedded CONSTANT)

public:
    static WebViewProfiles &instance();
    static WebViewProfiles *create(QQmlEngine *, QJSEngine *);

    // "<application data>/webview" and "<cache>/webview".
    static QString embeddedStorageFolder();
    static QString embeddedCacheFolder();

    QQuickWebEngineProfile *embedded();
    // The profile kept in `folder` (its cache in a "cache" folder inside it);
    // the embedded profile when `folder` is empty.
    QQuickWebEngineProfile *forFolder(const QString &folder);

private:
    WebViewProfiles();
    QQuickWebEngineProfile *make(const QString &storageName, const QString &storage, const QString &cache);

    QQuickWebEngineProfile *m_embedded = nullptr;
    QHash<QString, QQuickWebEngineProfile *> m_byFolder;
};
