#pragma once
// The state of the embedded web view (FFWebView.qml): the runtime check, the
// loading cover, the failed-page text, and the decisions the view asks for
// (which navigations to follow, which permissions to grant). Every change of
// state is applied after the current frame, and only while the view is there.

#include <QObject>
#include <functional>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FFWebViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY keyPartChanged)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY keyPartChanged)
    // The page is made anew whenever this changes.
    Q_PROPERTY(QString webviewKey READ webviewKey NOTIFY webviewKeyChanged)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY stateChanged)
    Q_PROPERTY(bool isWebViewCompatible READ isWebViewCompatible NOTIFY stateChanged)
    Q_PROPERTY(bool runtimeMissing READ runtimeMissing NOTIFY stateChanged)
    // The page is shown: the runtime is there and loading has not failed.
    Q_PROPERTY(bool showsPage READ showsPage NOTIFY stateChanged)
    Q_PROPERTY(QObject *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool mounted READ mounted NOTIFY mountedChanged)

public:
    explicit FFWebViewState(QObject *parent = nullptr);

    static QString defaultErrorDescription();
    static QString unsupportedText();

    QString content() const { return m_content; }
    void setContent(const QString &content);
    double viewWidth() const { return m_width; }
    void setViewWidth(double width);
    double viewHeight() const { return m_height; }
    void setViewHeight(double height);
    QString webviewKey() const;

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    QString errorDescription() const { return m_errorDescription; }
    bool isWebViewCompatible() const { return m_isWebViewCompatible; }
    bool runtimeMissing() const { return m_runtimeMissing; }
    bool showsPage() const { return m_isWebViewCompatible && !m_hasError; }
    QObject *controller() const { return m_controller; }
    bool mounted() const { return m_mounted; }

    // The view has started: asks the platform for its web-view runtime.
    Q_INVOKABLE void start();
    // The page's view exists; `controller` is that view. Emits created() at once.
    Q_INVOKABLE void viewCreated(QObject *controller);
    // A change of the top frame's load (status and error as the view reports them).
    Q_INVOKABLE void loadingChanged(int status, int errorDomain, int errorCode, const QString &errorString);
    // Whether the page of `securityOrigin` gets the permission it asked for.
    Q_INVOKABLE bool permissionGranted(const QUrl &securityOrigin) const;
    // Whether the view follows the navigation; an address for the system is
    // handed to its handler here (and the navigation cancelled).
    Q_INVOKABLE bool acceptNavigation(const QUrl &url, bool isMainFrame);
    // The view goes away: nothing is applied any more and the controller is released.
    Q_INVOKABLE void release();

Q_SIGNALS:
    void contentChanged();
    void keyPartChanged();
    void webviewKeyChanged();
    void stateChanged();
    void controllerChanged();
    void mountedChanged();
    void created(QObject *controller);
    void pageLoaded();
    // A navigation the view did not follow (refused, or handed to the system).
    void navigationRefused(const QUrl &url);
    void launchedExternally(const QUrl &url);

private:
    void keyMayHaveChanged();
    // Applies `change` after the current frame while mounted, then tells the view.
    void later(std::function<void()> change);
    // Emits navigationRefused() and answers true when `content` is no web address.
    bool refusesContent();
    void failPage(const QString &description = QString());

    QString m_content;
    double m_width = 0;
    double m_height = 0;
    QString m_lastKey;

    bool m_isLoading = true;
    bool m_hasError = false;
    QString m_errorDescription;
    bool m_isWebViewCompatible = false;
    bool m_runtimeMissing = false;
    QPointer<QObject> m_controller;
    bool m_mounted = true;
    bool m_started = false;
};
