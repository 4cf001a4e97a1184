#pragma once
// The account menu of the header bar: seven entries, a divider that cannot be
// chosen, and the logout entry; and what choosing each one does.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct MenuItem {
    Q_GADGET
    QML_VALUE_TYPE(headerMenuRow)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool divider MEMBER divider CONSTANT)

public:
    QString text;
    // Icon catalogue name.
    QString icon;
    // The line between the groups, which cannot be chosen.
    bool divider = false;
};

class MenuItems {
public:
    MenuItems() = delete;

    static const QList<MenuItem> &firstItems();
    static const QList<MenuItem> &secondItems();
    // Both groups with the divider between them, for views.
    static QList<MenuItem> menuRows();

    // Carries out the entry named `text`; `context` opens the sheets (without
    // waiting for them). False when the entry did nothing (an unknown text too).
    static bool onChanged(QObject *context, const QString &text);
};
