#include "ff/ff_keyboard.h"

#include <utility>

#include <QCoreApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// Active escape targets in the order they opened.
QList<QPointer<FFEscapeTarget>> &openStack()
{
    static QList<QPointer<FFEscapeTarget>> stack;
    return stack;
}

Qt::KeyboardModifiers plainModifiers(int modifiers)
{
    return Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
}

// Active focus traps in the order they opened.
QList<QPointer<FFFocusTrap>> &trapStack()
{
    static QList<QPointer<FFFocusTrap>> stack;
    return stack;
}

bool inside(const QQuickItem *scope, const QQuickItem *item)
{
    return item && (item == scope || scope->isAncestorOf(item));
}

// A control's own popup (a menu, a drop-down list) lies outside the trap's
// items but is the user's current place: Tab moves within it as it does.
bool inPopup(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

int quietFocusDepth = 0;

struct QuietFocus {
    QuietFocus() { ++quietFocusDepth; }
    ~QuietFocus() { --quietFocusDepth; }
    QuietFocus(const QuietFocus &) = delete;
    QuietFocus &operator=(const QuietFocus &) = delete;
};

bool movesFocus(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

} // namespace

FFKeyboard::FFKeyboard()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FFKeyboard &FFKeyboard::instance()
{
    static FFKeyboard *s = new FFKeyboard;
    return *s;
}

FFKeyboard *FFKeyboard::create(QQmlEngine *, QJSEngine *)
{
    FFKeyboard *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void FFKeyboard::setFocusVisible(bool visible)
{
    if (m_focusVisible == visible)
        return;
    m_focusVisible = visible;
    Q_EMIT focusVisibleChanged();
}

bool FFKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (movesFocus(key))
            setFocusVisible(true);
        // Seen as the window receives it, before any item does.
        auto *window = qobject_cast<QQuickWindow *>(watched);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (window && tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (FFFocusTrap::moveFocus(window, forward))
                return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setFocusVisible(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FFKeyboard::isActivationKey(int key, int modifiers)
{
    if (plainModifiers(modifiers) != Qt::NoModifier)
        return false;
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FFKeyboard::isBackKey(int key, int modifiers)
{
    const Qt::KeyboardModifiers mods = plainModifiers(modifiers);
    if (key == Qt::Key_Back)
        return true;
    if (key == Qt::Key_Left)
        return mods == Qt::AltModifier;
    return (key == Qt::Key_Escape || key == Qt::Key_Backspace) && mods == Qt::NoModifier;
}

bool FFKeyboard::isWindowKey(int key, int modifiers)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || isBackKey(key, modifiers);
}

bool FFKeyboard::dismissTop()
{
    const QList<FFEscapeTarget *> open = FFEscapeTarget::openTargets();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        // A target on a page below the top one is not shown, and not closed.
        if ((*it)->isVisible()) {
            Q_EMIT (*it)->dismissRequested();
            return true;
        }
    }
    return false;
}

bool FFKeyboard::ringFits(QQuickItem *box, qreal outset)
{
    if (!box)
        return true;
    const QRectF ring(-outset, -outset, box->width() + 2 * outset, box->height() + 2 * outset);
    for (QQuickItem *up = box->parentItem(); up; up = up->parentItem()) {
        if (!up->clip())
            continue;
        // Half a pixel of rounding is no cut.
        const QRectF bounds = QRectF(0, 0, up->width(), up->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
        if (!bounds.contains(box->mapRectToItem(up, ring)))
            return false;
    }
    return true;
}

void FFKeyboard::setFocusQuietly(QQuickItem *item, bool focus)
{
    if (!item)
        return;
    const QuietFocus quiet;
    item->setFocus(focus);
}

void FFKeyboard::forceFocusQuietly(QQuickItem *item)
{
    if (!item)
        return;
    const QuietFocus quiet;
    item->forceActiveFocus(Qt::OtherFocusReason);
}

bool FFKeyboard::focusingQuietly() { return quietFocusDepth > 0; }

void FFKeyboard::trackRing(QQuickItem *ring, bool shown)
{
    if (!shown) {
        if (m_ring == ring) {
            disconnect(m_ringWatch);
            m_ring = nullptr;
        }
        return;
    }
    disconnect(m_ringWatch);
    m_ring = ring;
    if (ring && ring->window())
        m_ringWatch = connect(ring->window(), &QQuickWindow::afterAnimating, this, &FFKeyboard::fitRing);
    fitRing();
}

void FFKeyboard::fitRing()
{
    QQuickItem *ring = m_ring.data();
    if (!ring)
        return;
    const bool inset = !ringFits(ring->parentItem(), ring->property("outset").toReal());
    if (ring->property("inset").toBool() != inset)
        ring->setProperty("inset", inset);
}

void FFKeyboard::noteActivated(QQuickItem *control)
{
    disconnect(m_activatedWatch);
    m_activated = control;
    QQuickWindow *window = control ? control->window() : nullptr;
    if (!window)
        return;
    // A focus moved since is where the user is now.
    m_activatedWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
        if (m_activated && m_activated->hasActiveFocus())
            return;
        disconnect(m_activatedWatch);
        m_activated = nullptr;
    });
}

QQuickItem *FFKeyboard::lastActivated(QQuickItem *anyItem) const
{
    QQuickItem *control = m_activated.data();
    if (!control || !anyItem || control->window() != anyItem->window() || !control->isVisible() || !control->isEnabled())
        return nullptr;
    return control;
}

FFFocusTrap::FFFocusTrap(QQuickItem *parent) : QQuickItem(parent)
{
    // The key watch that moves the focus.
    FFKeyboard::instance();
}

FFFocusTrap::~FFFocusTrap() { trapStack().removeAll(this); }

void FFFocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    trapStack().removeAll(this);
    if (active)
        trapStack().append(this);
    Q_EMIT activeChanged();
}

FFFocusTrap *FFFocusTrap::topIn(const QQuickWindow *window)
{
    const QList<QPointer<FFFocusTrap>> &stack = trapStack();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        FFFocusTrap *trap = it->data();
        if (trap && trap->window() == window && trap->parentItem() && trap->isVisible())
            return trap;
    }
    return nullptr;
}

bool FFFocusTrap::moveFocus(QQuickWindow *window, bool forward)
{
    FFFocusTrap *trap = topIn(window);
    if (!trap)
        return false;
    QQuickItem *scope = trap->parentItem();
    QQuickItem *current = window->activeFocusItem();
    if (!inside(scope, current) && inPopup(current))
        return false;
    QQuickItem *start = inside(scope, current) ? current : scope;
    // The window's chain runs through every control and wraps around: the
    // next one inside the scope comes up within one lap.
    QQuickItem *item = start;
    QQuickItem *first = nullptr;
    for (;;) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == start || item == first)
            break;
        if (!first)
            first = item;
        if (item != scope && inside(scope, item)) {
            item->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    // Held even when the scope has no control: the focus stays where it is.
    return true;
}

FFEscapeTarget::FFEscapeTarget(QQuickItem *parent) : QQuickItem(parent) {}

FFEscapeTarget::~FFEscapeTarget() { openStack().removeAll(this); }

void FFEscapeTarget::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    openStack().removeAll(this);
    if (active)
        openStack().append(this);
    Q_EMIT activeChanged();
}

QList<FFEscapeTarget *> FFEscapeTarget::openTargets()
{
    QList<FFEscapeTarget *> targets;
    for (const QPointer<FFEscapeTarget> &target : std::as_const(openStack())) {
        if (target)
            targets.append(target.data());
    }
    return targets;
}

FFFocusReveal::FFFocusReveal(QQuickItem *parent) : QQuickItem(parent) {}

void FFFocusReveal::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active)
        focusMoved();
}

void FFFocusReveal::setMargin(qreal margin)
{
    if (qFuzzyCompare(m_margin, margin))
        return;
    m_margin = margin;
    Q_EMIT marginChanged();
}

void FFFocusReveal::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void FFFocusReveal::watch(QQuickWindow *window)
{
    disconnect(m_watch);
    disconnect(m_frameWatch);
    m_revealed = nullptr;
    if (window) {
        m_watch = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FFFocusReveal::focusMoved);
        // On the GUI thread, once a frame's items are polished (laid out), before it is drawn.
        m_frameWatch = connect(window, &QQuickWindow::afterAnimating, this, &FFFocusReveal::laidOut);
    }
}

void FFFocusReveal::focusMoved()
{
    QQuickWindow *w = window();
    QQuickItem *scope = parentItem();
    m_revealed = nullptr;
    if (!m_active || !w || !scope)
        return;
    // The focus going back where it was: the page stays where the user left it.
    if (FFKeyboard::focusingQuietly())
        return;
    QQuickItem *focus = w->activeFocusItem();
    if (focus && focus != scope && inside(scope, focus)) {
        reveal(scope, focus, m_margin);
        // Positioners lay out what was shown in this turn only in the next
        // frame; the item is revealed once more when it is laid out.
        m_revealed = focus;
        w->update();
    }
}

void FFFocusReveal::laidOut()
{
    QQuickItem *item = std::exchange(m_revealed, nullptr);
    QQuickWindow *w = window();
    QQuickItem *scope = parentItem();
    // Only while the focus is still where it moved: a later scroll by the user stays.
    if (item && m_active && w && scope && w->activeFocusItem() == item && inside(scope, item))
        reveal(scope, item, m_margin);
}

namespace {

// The shift of a view along one axis that shows [low, high] (the item in the
// view's own coordinates, 0 to `view` showing) whole with `margin` to spare,
// or its start when it is longer than the view; 0 when it shows already.
qreal shiftToShow(qreal low, qreal high, qreal view, qreal margin)
{
    if (low >= 0 && high <= view)
        return 0;
    const qreal room = qMin(margin, qMax<qreal>(0, (view - (high - low)) / 2));
    qreal shift = 0;
    if (high + room > view)
        shift = high + room - view;
    if (low - shift < room)
        shift = low - room;
    return shift;
}

// Moves the flickable's content by `shift` along one axis ("X" or "Y"),
// no further than its ends.
void moveContent(QQuickItem *flickable, const char *axis, qreal shift, qreal view, qreal content)
{
    const QByteArray a(axis);
    const bool vertical = a == "Y";
    const qreal origin = flickable->property("origin" + a).toReal();
    const qreal first = origin - flickable->property(vertical ? "topMargin" : "leftMargin").toReal();
    const qreal last = origin + content - view + flickable->property(vertical ? "bottomMargin" : "rightMargin").toReal();
    const qreal at = flickable->property("content" + a).toReal();
    flickable->setProperty("content" + a, qBound(first, at + shift, qMax(first, last)));
}

} // namespace

void FFFocusReveal::reveal(const QQuickItem *scope, QQuickItem *item, qreal margin)
{
    if (!item || item->height() <= 0)
        return;
    for (QQuickItem *up = item->parentItem(); up && up != scope; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        // The item in the flickable's own coordinates: 0 to its size is what shows.
        const QRectF rect = item->mapRectToItem(up, QRectF(0, 0, item->width(), item->height()));
        const qreal viewHeight = up->height();
        const qreal contentHeight = up->property("contentHeight").toReal();
        if (viewHeight > 0 && contentHeight > viewHeight) {
            const qreal shift = shiftToShow(rect.top(), rect.bottom(), viewHeight, margin);
            if (!qFuzzyIsNull(shift))
                moveContent(up, "Y", shift, viewHeight, contentHeight);
        }
        // A row that scrolls sideways (a carousel) brings the item in too.
        const qreal viewWidth = up->width();
        const qreal contentWidth = up->property("contentWidth").toReal();
        if (viewWidth > 0 && contentWidth > viewWidth && item->width() > 0) {
            const qreal shift = shiftToShow(rect.left(), rect.right(), viewWidth, margin);
            if (!qFuzzyIsNull(shift))
                moveContent(up, "X", shift, viewWidth, contentWidth);
        }
    }
}

