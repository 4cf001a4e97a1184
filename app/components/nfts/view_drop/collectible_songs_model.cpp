/*
 * Keeps the typed songs and hands their listings to the base model in the same order; m_songs is
 * replaced first, so readers woken by the reset find the new songs.
 */
#include "components/nfts/view_drop/collectible_songs_model.h"

#include <QJsonArray>

void CollectibleSongsModel::setSongs(const QList<CollectibleSong> &songs)
{
    m_songs = songs;
    QJsonArray listings;
    for (const CollectibleSong &song : songs)
        listings.append(song.listing);
    setItems(listings);
}
