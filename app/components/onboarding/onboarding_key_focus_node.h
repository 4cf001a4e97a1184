#pragma once
// The keyboard node of an onboarding form screen. It takes the focus when the
// screen is made and again whenever the window, the theme or the router
// changes while the screen's own route is on top. Every key that reaches it
// ends here; the release of Enter (not the keypad's) asks for a submit.

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppRouter;

class OnboardingKeyFocusNode : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The screen's route path ("/SignInScreen").
    Q_PROPERTY(QString routePath READ routePath WRITE setRoutePath NOTIFY routePathChanged)

public:
    explicit OnboardingKeyFocusNode(QQuickItem *parent = nullptr);

    QString routePath() const { return m_routePath; }
    void setRoutePath(const QString &path);

    // Takes the focus back when the screen's route is the router's current one.
    Q_INVOKABLE void refocusIfCurrent();
    Q_INVOKABLE void requestFocus() { forceActiveFocus(Qt::OtherFocusReason); }

Q_SIGNALS:
    void routePathChanged();
    void submitRequested();

protected:
    void componentComplete() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void watchRouter();

    QString m_routePath;
    QPointer<AppRouter> m_router;
    QMetaObject::Connection m_routerConnection;
};
