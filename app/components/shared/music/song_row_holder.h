#pragma once
// What a list of song rows gives its rows: the entity it belongs to, how it reloads, and how a row
// that is swiped away leaves the list at once and comes back when the
// platform refused the removal. The playlist view and the play queue
// implement it.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class SongRowHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the lists of song rows")

public:
    using QObject::QObject;

    // The entity the list belongs to (a playlist), which a row's play and
    // removal name: its id as it came, and its listing.
    virtual QJsonValue parentEntityId() const { return QJsonValue::Undefined; }
    virtual QJsonObject parentEntity() const { return {}; }
    // Reloads the list that holds the rows.
    virtual QCoro::Task<void> refreshParent() { co_return; }
    // The row at `index` leaves the list now (a removal was sent for it).
    virtual void removeSongOnIndex(int index) { Q_UNUSED(index); }
    // The removal was refused: the row comes back where it was.
    virtual void restoreSongOnIndex(int index, const QJsonObject &song)
    {
        Q_UNUSED(index);
        Q_UNUSED(song);
    }
};
