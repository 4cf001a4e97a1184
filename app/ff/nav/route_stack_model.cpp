/*
 * Presents a stack of route pages to QML as a flat list model, bottom page first. The router hands
 * over whole stacks through setPages, which changes only the rows after the part both stacks
 * share, so views of the kept pages are not rebuilt. updatePage replaces the contents of one page
 * in place. Pages are matched by key throughout, so a key has to identify one page within the
 * stack.
 */
#include "ff/nav/route_stack_model.h"

#include "ff/nav/app_router.h"
#include "ff/nav/route_table.h"

QString RoutePage::location() const { return AppRouter::locationText(path, queryParameters); }

bool RoutePage::isPlaceholder() const { return view == RouteTable::kPlaceholderView; }

RouteStackModel::RouteStackModel(QObject *parent) : QAbstractListModel(parent) {}

int RouteStackModel::rowCount(const QModelIndex &parent) const
{
    // A list has no child rows; a valid parent is one of its own rows and must report zero.
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant RouteStackModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_pages.size())
        return QVariant();
    const RoutePage &page = m_pages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case RouteNameRole:
        return page.routeName;
    case PathRole:
        return page.path;
    case LocationRole:
        return page.location();
    case PageNameRole:
        return page.pageName;
    case ViewRole:
        return page.view;
    case PagePropertiesRole:
        return page.properties;
    case QueryParametersRole: {
        QVariantList list;
        // A list of name and value maps keeps the order and any repeated name, which one map keyed
        // by name would lose.
        for (const auto &[name, value] : page.queryParameters)
            list.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
        return list;
    }
    case PageKeyRole:
        return page.key;
    case IsPlaceholderRole:
        return page.isPlaceholder();
    case IsShellRole:
        return page.kind == RoutePage::Kind::Shell;
    case IsErrorPageRole:
        return page.kind == RoutePage::Kind::Error;
    case AboveSheetRole:
        return page.aboveSheet;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> RouteStackModel::roleNames() const
{
    return {
        {RouteNameRole, "routeName"},
        {PathRole, "path"},
        {LocationRole, "location"},
        {PageNameRole, "pageName"},
        {ViewRole, "view"},
        {PagePropertiesRole, "pageProperties"},
        {QueryParametersRole, "queryParameters"},
        {PageKeyRole, "pageKey"},
        {IsPlaceholderRole, "isPlaceholder"},
        {IsShellRole, "isShell"},
        {IsErrorPageRole, "isErrorPage"},
        {AboveSheetRole, "aboveSheet"},
    };
}

// Reads one row through data(), so the map holds the same values a delegate sees, under the names
// from roleNames(). A row out of range gives an empty map.
QVariantMap RouteStackModel::get(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= m_pages.size())
        return map;
    const QModelIndex i = index(row);
    const auto roles = roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(i, it.key()));
    return map;
}

// Going from keys A, B, C to A, D shares one row: rows 1 to 2 are removed, then D is inserted at
// row 1. A shared row keeps its old contents even if the new page with that key differs;
// updatePage is the way to change it.
void RouteStackModel::setPages(const QList<RoutePage> &pages)
{
    const int oldCount = int(m_pages.size());
    int shared = 0;
    while (shared < oldCount && shared < pages.size() && m_pages.at(shared).key == pages.at(shared).key)
        ++shared;
    if (shared < oldCount) {
        beginRemoveRows(QModelIndex(), shared, oldCount - 1);
        m_pages.erase(m_pages.begin() + shared, m_pages.end());
        endRemoveRows();
    }
    if (shared < pages.size()) {
        beginInsertRows(QModelIndex(), shared, int(pages.size()) - 1);
        for (qsizetype i = shared; i < pages.size(); ++i)
            m_pages.append(pages.at(i));
        endInsertRows();
    }
    // Swapping the top page for another leaves the size as it was, so no count change is
    // announced.
    if (oldCount != m_pages.size())
        emit countChanged();
}

bool RouteStackModel::updatePage(const RoutePage &page)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).key == page.key) {
            m_pages[i] = page;
            const QModelIndex at = index(int(i));
            // With no roles listed, views treat every role of the row as changed.
            emit dataChanged(at, at);
            return true;
        }
    }
    return false;
}
