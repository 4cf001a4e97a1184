#include "components/shared/music/listings_model.h"

#include "components/shared/music/listing.h"

#include "common/utils/formatters.h"

#include <algorithm>

ListingsModel::ListingsModel(QObject *parent) : QAbstractListModel(parent) {}

int ListingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QJsonObject ListingsModel::at(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    return m_items.at(row).toObject();
}

QVariant ListingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    if (role == RowRole)
        return index.row();
    if (role >= NftTokenIdRole) {
        const QJsonObject nft = at(index.row());
        const QJsonObject metadata = nft.value(QLatin1String("metadata")).toObject();
        const QJsonValue serial = nft.value(QLatin1String("serial_number"));
        switch (role) {
        case NftTokenIdRole:
            return nft.value(QLatin1String("token_id")).toVariant().toString();
        case NftNameRole:
            return metadata.value(QLatin1String("name")).toString();
        case NftSerialRole:
            return serial.isUndefined() || serial.isNull() ? QString() : serial.toVariant().toString();
        case NftImageRole: {
            const QString image = metadata.value(QLatin1String("image")).toString();
            return image.isEmpty() ? QString() : Formatters::imagePathToURL(image);
        }
        default:
            return {};
        }
    }
    const Listing listing(at(index.row()));
    switch (role) {
    case TitleRole:
        return listing.title();
    case SubtitleRole:
        return listing.subtitle();
    case EntityTypeRole:
        return listing.entityType();
    case IsFanFeedRole:
        return listing.isFanFeed();
    default:
        return {};
    }
}

QHash<int, QByteArray> ListingsModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {EntityTypeRole, "entityType"},
            {IsFanFeedRole, "isFanFeed"},
            {RowRole, "row"},
            {NftTokenIdRole, "nftTokenId"},
            {NftNameRole, "nftName"},
            {NftSerialRole, "nftSerial"},
            {NftImageRole, "nftImage"}};
}

bool ListingsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_items.isEmpty() && moreAvailable();
}

void ListingsModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent) && m_more)
        m_more();
}

void ListingsModel::setItems(const QJsonArray &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
    Q_EMIT rowsReplaced();
    Q_EMIT countChanged();
}

void ListingsModel::append(const QJsonArray &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    for (const QJsonValue &item : items)
        m_items.append(item);
    endInsertRows();
    Q_EMIT countChanged();
}

void ListingsModel::setSilently(int row, const QJsonObject &item)
{
    if (row >= 0 && row < m_items.size())
        m_items.replace(row, item);
}

void ListingsModel::insertAt(int row, const QJsonObject &item)
{
    row = std::clamp(row, 0, int(m_items.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    endInsertRows();
    Q_EMIT countChanged();
}

void ListingsModel::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void ListingsModel::move(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to)
        return;
    // Qt's destination is the row the moved one goes before.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    const QJsonValue item = m_items.takeAt(from);
    m_items.insert(to, item);
    endMoveRows();
}

void ListingsModel::setMoreSource(std::function<bool()> canMore, std::function<void()> more)
{
    m_canMore = std::move(canMore);
    m_more = std::move(more);
    Q_EMIT moreAvailableChanged();
}
