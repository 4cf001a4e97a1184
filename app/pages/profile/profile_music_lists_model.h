#pragma once
// The profile page's music lists as its view shows them: one row a list
// (the singles, the albums heading, each album). A new reading of the music
// changes the lists in place: a list that comes again keeps its row (and
// the items drawn for it), changed only when its values did; new lists are
// put in, moved ones moved and gone ones taken out. So a reload that brings
// the same music leaves the page as it is, under the pointer and in scroll.

#include "pages/profile/profile_screen_rows.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class ProfileMusicListsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ListRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<ProfileMusicListRow> &rows() const { return m_rows; }
    void setRows(const QList<ProfileMusicListRow> &rows);

    // What makes a list the same list in the next reading.
    static QString keyOf(const ProfileMusicListRow &row);

Q_SIGNALS:
    void countChanged();

private:
    QList<ProfileMusicListRow> m_rows;
};
