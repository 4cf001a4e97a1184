#include "ff_on_screen.h"

#include <QQuickItem>
#include <QQuickWindow>

FFOnScreen::FFOnScreen(QObject *attachee) : QObject(attachee), m_attachee(attachee)
{
    findItem();
}

FFOnScreen::~FFOnScreen() { disconnectAll(); }

FFOnScreen *FFOnScreen::qmlAttachedProperties(QObject *object) { return new FFOnScreen(object); }

bool FFOnScreen::shows(const QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    QQuickWindow *w = item->window();
    if (!w || !w->isVisible() || w->visibility() == QWindow::Minimized || w->width() <= 0 || w->height() <= 0)
        return false;
    QRectF shown = item->mapRectToScene(item->boundingRect()).intersected(QRectF(QPointF(0, 0), QSizeF(w->size())));
    for (const QQuickItem *above = item->parentItem(); above && !shown.isEmpty(); above = above->parentItem()) {
        if (above->clip())
            shown = shown.intersected(above->mapRectToScene(above->boundingRect()));
    }
    return !shown.isEmpty();
}

void FFOnScreen::findItem()
{
    // By the time a binding reads the property, the object has its parent.
    QObject *o = m_attachee;
    while (o && !qobject_cast<QQuickItem *>(o))
        o = o->parent();
    m_item = qobject_cast<QQuickItem *>(o);
    watch();
}

void FFOnScreen::disconnectAll()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

void FFOnScreen::watch()
{
    disconnectAll();
    if (m_item) {
        for (QQuickItem *i = m_item; i; i = i->parentItem()) {
            m_connections << connect(i, &QQuickItem::xChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::yChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::widthChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::heightChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::visibleChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::clipChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::parentChanged, this, &FFOnScreen::watch);
        }
        m_connections << connect(m_item, &QQuickItem::windowChanged, this, &FFOnScreen::watch);
        if (QQuickWindow *w = m_item->window()) {
            m_connections << connect(w, &QWindow::widthChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::heightChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::visibleChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::visibilityChanged, this, &FFOnScreen::evaluate);
        }
    }
    evaluate();
}

void FFOnScreen::evaluate()
{
    const bool now = shows(m_item);
    if (now == m_onScreen)
        return;
    m_onScreen = now;
    Q_EMIT onScreenChanged();
}
