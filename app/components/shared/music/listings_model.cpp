/*
 * Keeps two parallel lists, the rows' JSON and the typed values read from it, and answers the
 * views from the second. Each change is made to both at the same index, inside Qt's begin and end
 * calls where rows come, go or move, so a row number means the same listing in both. A request for
 * more goes to the owner's callback, and the rows come back later through append or setItems.
 */
#include "components/shared/music/listings_model.h"

#include "components/shared/music/listing.h"

#include "common/utils/formatters.h"

#include <algorithm>

ListingsModel::ListingsModel(QObject *parent) : QAbstractListModel(parent) {}

int ListingsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QJsonObject ListingsModel::at(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    return m_rows.at(row).listing.json();
}

ListingsModel::Row ListingsModel::Row::of(const QJsonValue &item)
{
    // A value that is not an object becomes an empty one and still takes a row, which keeps both
    // lists equally long.
    const QJsonObject json = item.toObject();
    return Row{Listing(json), CollectibleToken::fromJson(json)};
}

QVariant ListingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RowRole:
        return index.row();
    case TitleRole:
        return row.listing.title();
    case SubtitleRole:
        return row.listing.subtitle();
    case EntityTypeRole:
        return row.listing.entityType();
    case IsFanFeedRole:
        return row.listing.isFanFeed();
    case NftTokenIdRole:
        return row.collectible.tokenId;
    case NftNameRole:
        return row.collectible.name.value_or(QString());
    case NftSerialRole:
        return row.collectible.serialNumber;
    case NftImageRole:
        // A token without media gives an empty string and never reaches the formatter.
        return row.collectible.mediaUrl ? Formatters::imagePathToURL(*row.collectible.mediaUrl) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ListingsModel::roleNames() const
{
    // Delegates bind to these names, so a new role needs an entry here as well as a case in
    // data().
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
    // An empty model does not ask for more: the first page is the owner's to load, and a view
    // attached before it lands must not trigger the next one.
    return !parent.isValid() && !m_items.isEmpty() && moreAvailable();
}

void ListingsModel::fetchMore(const QModelIndex &parent)
{
    // Checked again because QML can call this directly, and a model without a source has no
    // callback to run.
    if (canFetchMore(parent) && m_more)
        m_more();
}

bool ListingsModel::sameRows(const QList<Row> &rows) const
{
    // Equal sizes also make the indexes in the loop valid for both lists.
    if (rows.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Listing &was = m_rows.at(i).listing;
        const Listing &now = rows.at(i).listing;
        // Only type and id are compared, so a changed title or like count still counts as the same
        // row.
        if (was.entityType() != now.entityType() || !Listing::sameId(was.entityId(), now.entityId()))
            return false;
    }
    return true;
}

void ListingsModel::setItems(const QJsonArray &items)
{
    QList<Row> rows;
    rows.reserve(items.size());
    for (const QJsonValue &item : items)
        rows.append(Row::of(item));
    // The same rows in the same order (a like, a count, a reload) change in
    // place: the views keep their rows, and a press or swipe on one goes on.
    if (!rows.isEmpty() && sameRows(rows)) {
        m_items = items;
        m_rows = std::move(rows);
        // No roles are named, which tells views that all of them may have changed. With 20 rows
        // the range is 0 to 19; the count stays, so countChanged is not sent.
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        Q_EMIT rowsReplaced();
        return;
    }
    // An empty list also takes this path, since it has no first and last index to report as
    // changed.
    beginResetModel();
    m_items = items;
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT rowsReplaced();
    Q_EMIT countChanged();
}

void ListingsModel::append(const QJsonArray &items)
{
    // With nothing to insert, the last row would come before the first, a range beginInsertRows
    // does not accept.
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    // With 20 rows held and 5 new ones, the range is 20 to 24.
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    for (const QJsonValue &item : items) {
        m_items.append(item);
        m_rows.append(Row::of(item));
    }
    endInsertRows();
    Q_EMIT countChanged();
}

void ListingsModel::setSilently(int row, const QJsonObject &item)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items.replace(row, item);
    // The typed values are renewed too, so the next read of the row agrees with its JSON although
    // no signal is sent.
    m_rows.replace(row, Row::of(item));
}

void ListingsModel::insertAt(int row, const QJsonObject &item)
{
    // In a list of 5, row 99 becomes 5 and appends, and row -1 becomes 0.
    row = std::clamp(row, 0, int(m_items.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    m_rows.insert(row, Row::of(item));
    endInsertRows();
    Q_EMIT countChanged();
}

void ListingsModel::removeAt(int row)
{
    // Out of range is ignored rather than clamped, which would drop some other row.
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    m_rows.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void ListingsModel::move(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to)
        return;
    // Qt's destination is the row the moved one goes before.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // After the take, `to` is the row's place in the finished list: in A B C D, moving 1 to 3
    // gives A C D B, while Qt above is told 4.
    const QJsonValue item = m_items.takeAt(from);
    m_items.insert(to, item);
    m_rows.move(from, to);
    endMoveRows();
}

// The model keeps both callbacks, so whatever they capture must live as long as it does or until
// they are replaced.
void ListingsModel::setMoreSource(std::function<bool()> canMore, std::function<void()> more)
{
    m_canMore = std::move(canMore);
    m_more = std::move(more);
    Q_EMIT moreAvailableChanged();
}
