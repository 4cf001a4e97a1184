#pragma once
// The keyboard node of an onboarding form screen. It takes the focus when the
// screen is made and again whenever the window, the theme or the router
// changes while the screen's own route is on top. Every key that reaches it
// ends here, but for the window's own: Tab moves on to the form's first
// control, the close and back keys go on to the window.
//
// The main Enter key (not the keypad's) asks for a submit on its release,
// once per press: at the node, and from anywhere inside `form`. A field
// finishes its editing on the press and hands the focus away, so the press
// and the release reach the form from different items; the node is not an
// ancestor of the fields, which is why it watches the form as well.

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
    // The item holding the screen's fields (the page frame).
    Q_PROPERTY(QQuickItem *form READ form WRITE setForm NOTIFY formChanged)
    // Takes the focus in the node's stead when set: the one field of a
    // screen that asks for nothing else (the sign-in code).
    Q_PROPERTY(QQuickItem *startFocus READ startFocus WRITE setStartFocus NOTIFY startFocusChanged)

public:
    explicit OnboardingKeyFocusNode(QQuickItem *parent = nullptr);

    QString routePath() const { return m_routePath; }
    void setRoutePath(const QString &path);
    QQuickItem *form() const { return m_form; }
    void setForm(QQuickItem *form);
    QQuickItem *startFocus() const { return m_startFocus; }
    void setStartFocus(QQuickItem *item);

    // Takes the focus back when the screen's route is the router's current one.
    void refocusIfCurrent();
    Q_INVOKABLE void requestFocus() { forceActiveFocus(Qt::OtherFocusReason); }

Q_SIGNALS:
    void routePathChanged();
    void formChanged();
    void startFocusChanged();
    void submitRequested();

protected:
    void componentComplete() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchRouter();
    // Notes a press of the main Enter key and submits on its release; false
    // for any other key.
    bool handleSubmitKey(const QKeyEvent *event);

    // Gives the focus to startFocus, or to the node itself.
    void takeFocus();

    QString m_routePath;
    QPointer<QQuickItem> m_startFocus;
    QPointer<AppRouter> m_router;
    QPointer<QQuickItem> m_form;
    bool m_submitKeyDown = false;
    QMetaObject::Connection m_routerConnection;
};
