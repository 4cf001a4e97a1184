#pragma once
// Whether an item shows at all: visible, in a shown (not minimised) window,
// inside the window, not wholly clipped away by a clipping item above it and
// not wholly under an opaque cover drawn over it. Endless animations bind
// `running` to it, so one scrolled out of a list, hidden, or under a page
// that paints the whole window keeps neither itself nor the window drawing.
//
//   RotationAnimator { running: root.FFOnScreen.onScreen; ... }
//
// Attached to an object that is not an item (an animation), it follows the
// nearest item among the object's parents. It is judged again when the item,
// or any item above it, moves, resizes, is shown or hidden, changes its clip
// or stacking or is moved elsewhere (a list's scroll moves its content), when
// the window resizes or is shown, hidden or minimised, and when a cover comes,
// goes or moves; never once a frame.
//
// A cover is an item that says it paints every pixel of its box
// (`FFCover.opaque: true`, as a page stack's page that paints all of itself
// does): what lies wholly inside its box and is drawn before it is not seen.
// One partly transparent (an opacity below 1 on it or above it) covers nothing.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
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
    // The part of the item inside its window and every clip above it, in
    // window coordinates; empty when it is hidden or its window is not shown.
    static QRectF shownRect(const QQuickItem *item);
    // Whether `upper` is drawn after `lower` (over it) in their window:
    // false when one contains the other or they are in different windows.
    static bool drawnOver(const QQuickItem *upper, const QQuickItem *lower);

    // Every attached object judges again (a cover came, went or moved).
    static void judgeAll();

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

// What an item says of its own painting, attached as FFCover.
class FFCoverTraits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached to an item as FFCover")
    // The item paints every pixel of its box: what lies under it is not seen.
    Q_PROPERTY(bool opaque READ opaque WRITE setOpaque NOTIFY opaqueChanged)

public:
    explicit FFCoverTraits(QObject *attachee);
    ~FFCoverTraits() override;

    bool opaque() const { return m_opaque; }
    void setOpaque(bool value);

    QQuickItem *item() const { return m_item; }

    // The covers that hold now: opaque, shown and drawn wholly opaque.
    static QList<QQuickItem *> coversIn(const QQuickWindow *window);

Q_SIGNALS:
    void opaqueChanged();

private:
    void watch();
    void disconnectAll();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_connections;
    bool m_opaque = false;
};

class FFCover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only attached")
    QML_ATTACHED(FFCoverTraits)

public:
    static FFCoverTraits *qmlAttachedProperties(QObject *object) { return new FFCoverTraits(object); }
};
