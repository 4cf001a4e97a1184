#pragma once
// One page stack of the router (the root navigator's or a shell branch's),
// bottom page first, as a list model that a QML stack view renders.

#include "ff/nav/nav.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

struct RoutePage {
    enum class Kind { Route, Shell, Error };

    int key = 0;                     // unique for the router's lifetime
    Kind kind = Kind::Route;
    const FFRoute *route = nullptr;  // none for the shell and the error page
    QString routeName;
    QString path;                    // full path, "/HomeScreen/MoreListingsScreen"
    QueryParams queryParameters;
    QVariantMap extra;
    std::shared_ptr<FFParameters> parameters;
    QString pageName;
    QString view;                    // the name of its view in the ViewRegistry
    QVariantMap properties;          // what the page view is created with
    // The sheet it was pushed over: the id of the top sheet open then (0:
    // none). It stands above that sheet and below any opened after it.
    int aboveSheet = 0;

    // The path with its query ("/ProfileScreen?profileKeyword=abc").
    QString location() const;
    bool isPlaceholder() const;
};

class RouteStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Stacks belong to the router")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RouteNameRole = Qt::UserRole + 1,
        PathRole,
        LocationRole,
        PageNameRole,
        ViewRole,
        PagePropertiesRole,
        QueryParametersRole,
        PageKeyRole,
        IsPlaceholderRole,
        IsShellRole,
        IsErrorPageRole,
        AboveSheetRole,
    };
    Q_ENUM(Role)

    explicit RouteStackModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_pages.size()); }
    const QList<RoutePage> &pages() const { return m_pages; }
    const RoutePage *top() const { return m_pages.isEmpty() ? nullptr : &m_pages.last(); }

    // The row as a map of its role names.
    Q_INVOKABLE QVariantMap get(int row) const;

    // Becomes `pages`: rows the old and new lists share at the bottom (same
    // keys) stay, the rest are removed and inserted.
    void setPages(const QList<RoutePage> &pages);
    // Rebuilt properties of the page with `key`; false when it is not here.
    bool updatePage(const RoutePage &page);

signals:
    void countChanged();

private:
    QList<RoutePage> m_pages;
};
