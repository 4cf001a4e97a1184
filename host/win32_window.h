#pragma once
// Base of the program's top-level window: creates it at a logical position
// and size (the toolkit scales both by the monitor's DPI), keeps the title bar
// on the system theme and ends the event loop when the window is closed.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <QQuickWindow>

class Win32Window : public QObject {
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    // Destroys an earlier window of this object first. False when the window
    // or its content cannot be created; nothing is shown then.
    bool createNativeWindow(const QString &title, const QPoint &origin, const QSize &size);
    void destroyNativeWindow();
    // Shows the window; true when it was visible before.
    bool showWindow();
    void setQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }
    bool quitWhenClosed() const { return m_quitWhenClosed; }
    QRect clientRect() const;
    QQuickWindow *window() const { return m_window; }

    static int activeWindowCount();

protected:
    virtual bool onWindowCreated() { return true; }
    virtual void onWindowDestroyed() {}
    // Window events, after the application's own handlers; true consumes.
    virtual bool handleWindowEvent(QEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowClosed();

    bool m_quitWhenClosed = false;
    QPointer<QQuickWindow> m_window;
};
