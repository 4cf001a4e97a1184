#pragma once
// The window's own keys, for whatever no control took: Escape closes the
// sheet, tour or full-screen player on top, or else goes back one page, as
// do Backspace, Alt+Left and the mouse's back button; Space plays or pauses
// once the signed-in frame (which holds the player) is up. Keys a control
// takes (a text field typing a blank, a focused button) never come here.

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class AppKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The window whose mouse back button goes back; watched before any item
    // sees the press, since a control may take every button.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit AppKeys(QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    // A key press nothing else took; true when it was the window's.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, bool autoRepeat);
    // The mouse's back button anywhere in the window.
    bool backButtonPressed();

Q_SIGNALS:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool back();

    QPointer<QWindow> m_window;
};
