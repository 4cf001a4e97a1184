#pragma once
// Keyboard use shared by every control of the kit.
//
// FFKeyboard tells whether focus should show: a focus ring appears only once
// the keyboard moves the focus (Tab, Shift+Tab, arrows) and goes away at the
// next mouse or touch press, so a mouse user sees the controls as they were.
//
// FFFocusTrap holds Tab and Shift+Tab inside its parent while it is active
// (an open sheet): the focus cycles through the parent's controls and never
// reaches the page beneath. The trap activated last holds.
//
// FFFocusReveal, while active, scrolls every flickable between its parent and
// the item that takes the focus just far enough to show that item whole, so a
// field reached by Tab (or taking the focus any other way) is never typed into
// out of sight. It looks again once the next frame is laid out: content shown
// just before the focus moved is positioned only then and may push the item
// out of view.
//
// FFEscapeTarget marks something that Escape closes (a sheet, a tour, the
// full-screen player): while it is active and shown, dismissTop() asks the one
// activated last to close.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class FFKeyboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusVisibleChanged)

public:
    static FFKeyboard &instance();
    static FFKeyboard *create(QQmlEngine *, QJSEngine *);

    bool focusVisible() const { return m_focusVisible; }
    void setFocusVisible(bool visible);

    // Enter, the keypad's Enter and Space: what activates a focused control.
    Q_INVOKABLE static bool isActivationKey(int key, int modifiers);
    // Keys a container that takes every other key leaves to the window: focus
    // moves (Tab, Shift+Tab) and the close and back keys.
    Q_INVOKABLE static bool isWindowKey(int key, int modifiers);
    // Escape, Backspace, Alt+Left and the Back key.
    static bool isBackKey(int key, int modifiers);

    // Asks the open sheet, tour or full-screen view on top to close; false
    // when none is open.
    Q_INVOKABLE static bool dismissTop();

    // Whether a ring `outset` pixels outside `box` shows whole: no clipping
    // item above it cuts into it.
    Q_INVOKABLE static bool ringFits(QQuickItem *box, qreal outset);

    // Gives `item` the focus (or, with `focus` false, its focus flag away)
    // without scrolling it into view: the focus going back where it was
    // when a page shows again or a sheet closes, which must not move a page
    // the user has scrolled since.
    Q_INVOKABLE static void setFocusQuietly(QQuickItem *item, bool focus);
    Q_INVOKABLE static void forceFocusQuietly(QQuickItem *item);
    // True while one of those runs.
    static bool focusingQuietly();

    // Keeps the focus ring shown now (an FFFocusRing: its `inset` and
    // `outset`) drawn whole, looking again at each frame while it shows.
    Q_INVOKABLE void trackRing(QQuickItem *ring, bool shown);

    // The control a tap or Enter activated last, while the focus has not
    // moved since: what a sheet opened by that tap gives the focus back to.
    Q_INVOKABLE void noteActivated(QQuickItem *control);
    // Only one in the window of `anyItem`, shown and enabled; null otherwise.
    Q_INVOKABLE QQuickItem *lastActivated(QQuickItem *anyItem) const;

Q_SIGNALS:
    void focusVisibleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FFKeyboard();
    bool m_focusVisible = false;
    void fitRing();

    QPointer<QQuickItem> m_activated;
    QPointer<QQuickItem> m_ring;
    QMetaObject::Connection m_ringWatch;
    QMetaObject::Connection m_activatedWatch;
};

class FFFocusTrap : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit FFFocusTrap(QQuickItem *parent = nullptr);
    ~FFFocusTrap() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The shown active trap of `window` activated last, or null.
    static FFFocusTrap *topIn(const QQuickWindow *window);
    // Moves the focus of `window` to the next (or previous) control inside
    // its top trap, wrapping around at the ends; a focus outside the trap
    // comes to its first (or last) control. False when no trap holds the
    // window, or the focus is in a popup of its own.
    static bool moveFocus(QQuickWindow *window, bool forward);

Q_SIGNALS:
    void activeChanged();

private:
    bool m_active = false;
};

class FFEscapeTarget : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Open: Escape may close it (while it is shown as well).
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit FFEscapeTarget(QQuickItem *parent = nullptr);
    ~FFEscapeTarget() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Active targets, the one activated last at the end.
    static QList<FFEscapeTarget *> openTargets();

Q_SIGNALS:
    void activeChanged();
    // Escape asks it to close.
    void dismissRequested();

private:
    bool m_active = false;
};

class FFFocusReveal : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // Room kept between the focused item and the flickable's edge.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    explicit FFFocusReveal(QQuickItem *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // Scrolls the flickables between `scope` and `item` (innermost first)
    // until `item` shows whole in each, or as much of it as fits, its top
    // first; moves nothing that already shows it.
    static void reveal(const QQuickItem *scope, QQuickItem *item, qreal margin);

Q_SIGNALS:
    void activeChanged();
    void marginChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    void focusMoved();
    void laidOut();

    bool m_active = false;
    qreal m_margin = 8;
    QMetaObject::Connection m_watch;
    QMetaObject::Connection m_frameWatch;
    // The item revealed last, looked at again once the next frame is laid out.
    QPointer<QQuickItem> m_revealed;
};
