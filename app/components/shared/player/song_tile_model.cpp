/*
 * Finds the songs on either side of the playing one and prepares the title, artist and image a
 * tile shows. The two lookups read MusicPlayState afresh on each call, while SongTileModel keeps
 * the song it was given and the image URL worked out from it.
 */
#include "components/shared/player/song_tile_model.h"

#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/player/desktop_bottom_player_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SongTiles {

std::optional<Song> previousItem()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const int i = state.activePlayerQueueIndex();
    const PlayerQueue &queue = state.activePlayerQueue();
    // Both ends are checked before at() is reached: index 0 would ask for -1 and gives none.
    if (i - 1 < 0 || i - 1 >= queue.size() || !queue.at(i - 1).hasSong())
        return std::nullopt;
    return queue.at(i - 1).song;
}

std::optional<Song> nextItem()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const int i = state.activePlayerQueueIndex();
    const PlayerQueue &queue = state.activePlayerQueue();
    // In a queue of five at index 4, i + 1 is 5 and the search moves on to the next entity. An
    // item inside the queue that has no song gives none and does not move on.
    if (i + 1 >= 0 && i + 1 < queue.size())
        return queue.at(i + 1).hasSong() ? std::optional<Song>(queue.at(i + 1).song) : std::nullopt;
    const std::optional<PlayerQueueItem> next = PlayerActions::getFirstSongOnNextPlayableEntityForPlayPage();
    if (!next || !next->hasSong())
        return std::nullopt;
    return next->song;
}

} // namespace SongTiles

void SongTileModel::setSong(const Song &song)
{
    // The count lets the first call through even when it brings a song equal to the default one.
    if (song == m_song && m_lookups > 0)
        return;
    m_song = song;
    // The flag alone decides: a song marked as having player artwork does not fall back to its
    // plain artwork when that path is empty.
    const QString path = song.hasPlayerArtwork ? song.playerArtwork : song.artwork;
    m_artworkUrl = path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
    ++m_lookups;
    Q_EMIT changed();
}

QString SongTileModel::title() const { return m_song.title; }

QString SongTileModel::artistName() const { return m_song.artistName; }

QString SongTileModel::artworkSource() const
{
    if (m_artworkUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_artworkUrl))
        return defaultArtwork();
    return m_artworkUrl;
}

QString SongTileModel::defaultArtwork() const { return DesktopBottomPlayerModel::kDefaultArtwork; }
