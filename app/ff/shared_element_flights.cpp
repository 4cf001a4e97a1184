/*
 * Tracks where tagged elements stand and where they last stood. place() records a rectangle under
 * a tag, leave() moves it to the departed table with a running timer, and takeSource() asks the
 * placed elements first and the departed one second.
 */
#include "ff/shared_element_flights.h"

#include <QQmlEngine>

SharedElementFlights &SharedElementFlights::instance()
{
    static SharedElementFlights *flights = new SharedElementFlights;
    return *flights;
}

SharedElementFlights *SharedElementFlights::create(QQmlEngine *, QJSEngine *)
{
    // One registry for every engine; none of them owns it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void SharedElementFlights::place(const QString &tag, QObject *element, const QRectF &windowRect)
{
    // An empty rectangle is ignored, so an element that shrinks to zero width keeps its last
    // recorded place.
    if (tag.isEmpty() || !element || windowRect.isEmpty())
        return;
    QList<Placed> &placed = m_placed[tag];
    for (Placed &p : placed) {
        if (p.element == element) {
            p.rect = windowRect;
            return;
        }
    }
    placed.append({element, windowRect});
}

void SharedElementFlights::leave(const QString &tag, QObject *element)
{
    if (tag.isEmpty())
        return;
    QList<Placed> &placed = m_placed[tag];
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (placed.at(i).element != element)
            continue;
        Departed departed{placed.at(i).rect, {}};
        departed.since.start();
        // One departure is kept per tag; a later one overwrites it.
        m_departed.insert(tag, departed);
        placed.removeAt(i);
        break;
    }
    placed.removeIf([](const Placed &p) { return p.element.isNull(); });
}

QVariant SharedElementFlights::takeSource(const QString &tag, QObject *element)
{
    if (tag.isEmpty())
        return {};
    QList<Placed> &placed = m_placed[tag];
    placed.removeIf([](const Placed &p) { return p.element.isNull(); });
    for (const Placed &p : std::as_const(placed)) {
        if (p.element != element) {
            // A twin still standing wins, and the older departure is dropped so that no later
            // arrival flies from it.
            m_departed.remove(tag);
            return p.rect;
        }
    }
    const auto it = m_departed.constFind(tag);
    if (it == m_departed.cend())
        return {};
    const Departed departed = *it;
    m_departed.erase(it);
    // The entry is already erased, so an expired one is gone too: 2000 ms still counts, 2001 ms
    // does not.
    if (departed.since.elapsed() > kDepartureWindowMs)
        return {};
    return departed.rect;
}
