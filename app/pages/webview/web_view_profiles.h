#pragma once
// Browser profiles (cookies, local storage, cache) of the application's web
// views. The embedded views share one profile in the per-user application data
// folder; each separate web-view window uses the profile folder its opener
// names, and windows naming the same folder share that profile.

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWebEngineProfile;

class WebViewProfiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A QQuickWebEngineProfile, for a view's `profile`.
    Q_PROPERTY(QObject *embedded READ embeddedObject CONSTANT)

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
    QObject *embeddedObject();
    QQuickWebEngineProfile *make(const QString &storageName, const QString &storage, const QString &cache);

    QQuickWebEngineProfile *m_embedded = nullptr;
    QHash<QString, QQuickWebEngineProfile *> m_byFolder;
};
