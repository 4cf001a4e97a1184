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

QJsonValue previousItem()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const int i = state.activePlayerQueueIndex();
    const QJsonArray queue = state.activePlayerQueue();
    if (i - 1 < 0 || i - 1 >= queue.size())
        return QJsonValue();
    return queue.at(i - 1);
}

QJsonValue nextItem()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const int i = state.activePlayerQueueIndex();
    const QJsonArray queue = state.activePlayerQueue();
    if (i + 1 >= 0 && i + 1 < queue.size())
        return queue.at(i + 1);
    const QJsonValue next = PlayerActions::getFirstSongOnNextPlayableEntityForPlayPage();
    return next.isObject() ? next : QJsonValue();
}

} // namespace SongTiles

void SongTileModel::setItem(const QVariant &item) { setItem(QJsonValue::fromVariant(item)); }

void SongTileModel::setItem(const QJsonValue &item)
{
    const QByteArray text = item.isObject() ? QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact)
                                            : QByteArray();
    if (text == m_itemText && m_lookups > 0)
        return;
    m_item = item;
    m_itemText = text;
    const QJsonObject song = item.toObject().value(QStringLiteral("entity")).toObject();
    const QJsonValue art = song.contains(QStringLiteral("player_artwork")) ? song.value(QStringLiteral("player_artwork"))
                                                                           : song.value(QStringLiteral("artwork"));
    const QString path = art.toString();
    m_artworkUrl = path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
    ++m_lookups;
    Q_EMIT changed();
}

QString SongTileModel::title() const
{
    return m_item.toObject().value(QStringLiteral("entity")).toObject().value(QStringLiteral("title")).toString();
}

QString SongTileModel::artistName() const
{
    return m_item.toObject().value(QStringLiteral("entity")).toObject().value(QStringLiteral("artistName")).toString();
}

QString SongTileModel::artworkSource() const
{
    if (m_artworkUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_artworkUrl))
        return defaultArtwork();
    return m_artworkUrl;
}

QString SongTileModel::defaultArtwork() const { return DesktopBottomPlayerModel::kDefaultArtwork; }
