#pragma once
// Whether an item shows at all: visible, in a shown (not minimised) window,
// inside the window and not wholly clipped away by a clipping item above it.
// Endless animations bind `running` to it, so one scrolled out of a list or
// hidden keeps neither itself nor the window drawing.
//
//   RotationAnimator { running: root.FFOnScreen.onScreen; ... }
//
// Attached to an object that is not an item (an animation), it follows the
// nearest item among the object's parents. It is judged again when the item,
// or any item above it, moves, resizes, is shown or hidden, changes its clip
// or is moved elsewhere (a list's scroll moves its content), and when the
// window resizes or is shown, hidden or minimised; never once a frame.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

class FFOnScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FFOnScreen is an attached property")
    QML_ATTACHED(FFOnScreen)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged)

public:
    explicit FFOnScreen(QObject *attachee);
    ~FFOnScreen() override;

    static FFOnScreen *qmlAttachedProperties(QObject *object);

    bool onScreen() const { return m_onScreen; }

    // The judgement itself, for any item.
    static bool shows(const QQuickItem *item);

Q_SIGNALS:
    void onScreenChanged();

private:
    void findItem();
    void watch();
    void evaluate();
    void disconnectAll();

    QObject *m_attachee = nullptr;
    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_connections;
    bool m_onScreen = false;
};
