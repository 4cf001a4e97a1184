#pragma once
// A list of listings for the listing views (ListView, GridView): the JSON of
// each row kept once, in C++, and read by the row's renderer model through
// its index; the views get a few text roles, read once per row into typed
// values, and never the JSON itself.
//
// Loading more is incremental: a view that nears the end calls fetchMore (or
// QML's own canFetchMore/fetchMore), which asks the owner through `more`
// while the owner says more may come. Appends insert rows; a new first page
// resets the list, unless it holds the rows shown in their order: then they
// change in place.

#include "common/models/collectible_values.h"
#include "components/shared/music/listing.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ListingsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool moreAvailable READ moreAvailable NOTIFY moreAvailableChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        EntityTypeRole,
        IsFanFeedRole,
        RowRole,
        // Owned collectibles: "token_id", "metadata"."name", "serial_number"
        // and the absolute address of "metadata"."image".
        NftTokenIdRole,
        NftNameRole,
        NftSerialRole,
        NftImageRole,
    };
    Q_ENUM(Role)

    explicit ListingsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    int count() const { return int(m_items.size()); }
    // The row's listing; empty for a row that is not there.
    QJsonObject at(int row) const;
    const QJsonArray &items() const { return m_items; }

    void setItems(const QJsonArray &items);
    void append(const QJsonArray &items);
    // Changes a row's JSON without telling the views (a key a renderer adds).
    void setSilently(int row, const QJsonObject &item);
    // Puts one row in at `row`.
    void insertAt(int row, const QJsonObject &item);
    // Drops one row (a swiped-away item).
    void removeAt(int row);
    // Moves one row.
    void move(int from, int to);

    // Whether the owner may have more, and how it is asked for them.
    bool moreAvailable() const { return m_canMore && m_canMore(); }
    void setMoreSource(std::function<bool()> canMore, std::function<void()> more);
    // The owner's answer changed (a load ended, paging ended).
    void moreAvailabilityChanged() { Q_EMIT moreAvailableChanged(); }

    // The row's listing as a view reads it (small lists only).
    Q_INVOKABLE QJsonObject get(int row) const { return at(row); }

Q_SIGNALS:
    void countChanged();
    void moreAvailableChanged();
    // Rows changed in place (set again with the same rows), so renderers re-read them.
    void rowsReplaced();

private:
    // A row read once: as a listing, and as an owned collectible for the
    // collectible roles.
    struct Row {
        Listing listing;
        CollectibleToken collectible;
        static Row of(const QJsonValue &item);
    };

    // Whether `rows` are the rows shown, in their order (by type and id).
    bool sameRows(const QList<Row> &rows) const;

    QJsonArray m_items;
    QList<Row> m_rows;
    std::function<bool()> m_canMore;
    std::function<void()> m_more;
};
