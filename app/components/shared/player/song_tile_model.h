#pragma once
// The "PREVIOUS" and "UP NEXT" tiles under the full-screen transport: which
// queue item each neighbour is, and what one tile shows of its item.

#include "common/models/media_values.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace SongTiles {
// The song before the playing one in the active queue (its current,
// possibly shuffled, order); none at the first item.
std::optional<Song> previousItem();
// The song after it; at the end of the queue the first song of the next
// play-page entity; none when there is neither.
std::optional<Song> nextItem();
} // namespace SongTiles

class SongTileModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The tile's song.
    Q_PROPERTY(Song song READ song WRITE setSong NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    // The image to draw: the artwork, or the default listing picture.
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)

public:
    explicit SongTileModel(QObject *parent = nullptr) : QObject(parent) {}

    Song song() const { return m_song; }
    // Looks the image up again only when the song changed.
    void setSong(const Song &song);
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
    Song m_song;
    QString m_artworkUrl;
    int m_lookups = 0;
};
