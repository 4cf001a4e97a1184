/*
 * Brings the held rows in line with a freshly read set in one pass from the top, announcing each
 * insert, move, change and removal to the view around the edit itself. Rows are matched by key and
 * not by place, so keyOf decides which view items survive a reload. The count is announced last,
 * and only when it differs.
 */
#include "pages/profile/profile_music_lists_model.h"

int ProfileMusicListsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProfileMusicListsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != ListRole)
        return {};
    return QVariant::fromValue(m_rows.at(index.row()));
}

QHash<int, QByteArray> ProfileMusicListsModel::roleNames() const { return {{ListRole, "list"}}; }

QString ProfileMusicListsModel::keyOf(const ProfileMusicListRow &row)
{
    // The albums heading of an owner without albums has no id of its own.
    return row.header + QLatin1Char('/') + row.albumId;
}

void ProfileMusicListsModel::setRows(const QList<ProfileMusicListRow> &rows)
{
    const qsizetype before = m_rows.size();
    // Rows before i already match the new set, so the search starts at i. Held A, B, C against new
    // B, C: B moves from 1 to 0, C from 2 to 1, and A is left at the end for the removal below.
    for (int i = 0; i < rows.size(); ++i) {
        const ProfileMusicListRow &next = rows.at(i);
        const QString key = keyOf(next);
        int found = -1;
        for (int j = i; j < m_rows.size() && found < 0; ++j) {
            if (keyOf(m_rows.at(j)) == key)
                found = j;
        }
        if (found < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, next);
            endInsertRows();
            continue;
        }
        if (found != i) {
            // The search began at i, so found is greater than i here and the row moves up; i is
            // then the right destination for beginMoveRows, which counts places as they were
            // before the move.
            beginMoveRows({}, found, found, {}, i);
            m_rows.move(found, i);
            endMoveRows();
        }
        if (!(m_rows.at(i) == next)) {
            m_rows[i] = next;
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at, {ListRole});
        }
    }
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}
