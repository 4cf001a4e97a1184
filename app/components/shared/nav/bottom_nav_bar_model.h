#pragma once
// The narrow-window navigation bar: which item is selected (from the router's
// location, read after each frame) and what a tap does; and the model of one
// item, which brings back a player that leaving a page had dismissed.

#include "components/shared/nav/navigation_entries.h"
#include "ff/ff_model.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class BottomNavBarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<NavigationEntryRow> entries READ entries CONSTANT)
    // The router location last read; "" until the first frame.
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY selectionChanged)
    // -1 when no item is selected.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    explicit BottomNavBarModel(QObject *parent = nullptr);
    ~BottomNavBarModel() override;

    QList<NavigationEntryRow> entries() const;
    QString currentRoute() const { return m_currentRoute; }
    int selectedIndex() const;
    Q_INVOKABLE bool isItemSelected(int index) const;

    // One light haptic impact, the library's extra step, then the switch to
    // the item's branch; the current branch's item returns it to its first page.
    Q_INVOKABLE void runItemAction(int index);

Q_SIGNALS:
    void selectionChanged();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    // After the current frame, while this model lives: the router's location
    // becomes currentRoute.
    void getCurrentRoute();
    void setCurrentRoute(const QString &route);

    QString m_currentRoute{QStringLiteral("")};
    QMetaObject::Connection m_routeSubscription;
    QMetaObject::Connection m_appStateSubscription;
};

class BottomNavBarItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BottomNavBarItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    // Before the item's action: one light haptic impact.
    Q_INVOKABLE void beforeTap();
    // After it: a player dismissed while navigating comes back (both of the
    // player's marks cleared) when both were set.
    Q_INVOKABLE void afterTap();

protected:
    void initState(QObject *) override {}
};
