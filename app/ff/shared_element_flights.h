#pragma once
// Shared elements across a page change: an element tagged on the page that
// goes and one with the same tag on the page that comes are one element, which
// moves from its place on the first page to its place on the second. Each
// tagged element (FFSharedElement) tells where it stands in the window; the
// one that arrives asks where its twin stood and flies from there.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class SharedElementFlights : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SharedElementFlights &instance();
    static SharedElementFlights *create(class QQmlEngine *, class QJSEngine *);

    // A twin that went longer ago than this is no page change's.
    static constexpr int kDepartureWindowMs = 2000;

    // Where `element` stands now, in window coordinates.
    Q_INVOKABLE void place(const QString &tag, QObject *element, const QRectF &windowRect);
    // `element` goes with its page: its last place waits for a twin.
    Q_INVOKABLE void leave(const QString &tag, QObject *element);
    // Where the twin of an arriving `element` stands or last stood: another
    // element of the tag still there, else one that went a moment ago (taken
    // once). Undefined when there is none.
    Q_INVOKABLE QVariant takeSource(const QString &tag, QObject *element);

private:
    SharedElementFlights() = default;

    struct Placed {
        QPointer<QObject> element;
        QRectF rect;
    };
    struct Departed {
        QRectF rect;
        QElapsedTimer since;
    };
    QHash<QString, QList<Placed>> m_placed;
    QHash<QString, Departed> m_departed;
};
