#pragma once
// The "PREVIOUS" and "UP NEXT" tiles under the full-screen transport: which
// queue item each neighbour is, and what one tile shows of its item.

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace SongTiles {
// The item before the playing one in the active queue (its current,
// possibly shuffled, order); none at the first item.
QJsonValue previousItem();
// The item after it; at the end of the queue the first song of the next
// play-page entity; none when there is neither.
QJsonValue nextItem();
} // namespace SongTiles

class SongTileModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A queue item: a map whose "entity" is the song.
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    // The image to draw: the artwork, or the default listing picture.
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)

public:
    explicit SongTileModel(QObject *parent = nullptr) : QObject(parent) {}

    QVariant item() const { return m_item.toVariant(); }
    // Looks the image up again only when the item's JSON text changed.
    void setItem(const QVariant &item);
    void setItem(const QJsonValue &item);
    QString title() const;
    QString artistName() const;
    QString artworkUrl() const { return m_artworkUrl; }
    QString artworkSource() const;
    QString defaultArtwork() const;
    // How many times the image was looked up.
    int lookups() const { return m_lookups; }

Q_SIGNALS:
    void changed();

private:
    QJsonValue m_item;
    QByteArray m_itemText;
    QString m_artworkUrl;
    int m_lookups = 0;
};
