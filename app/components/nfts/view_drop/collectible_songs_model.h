#pragma once
// A collectible's songs for its views: the song rows read their listings
// through the row index (SongItemWidget's `songs` and `index`), the token
// details read the typed rows for their metadata links.

#include "common/models/collectible_values.h"
#include "components/shared/music/listings_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class CollectibleSongsModel : public ListingsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A collectible's songs come from the model that reads them.")

public:
    explicit CollectibleSongsModel(QObject *parent = nullptr) : ListingsModel(parent) {}

    const QList<CollectibleSong> &songs() const { return m_songs; }
    // Replaces the rows (a reset, which the views and readers follow).
    void setSongs(const QList<CollectibleSong> &songs);

private:
    QList<CollectibleSong> m_songs;
};
