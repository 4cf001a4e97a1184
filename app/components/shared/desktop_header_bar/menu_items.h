#pragma once
// The account menu of the header bar: seven entries, a divider that cannot be
// chosen, and the logout entry; and what choosing each one does.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

struct MenuItem {
    QString text;
    // Icon catalogue name.
    QString icon;
};

class MenuItems {
public:
    MenuItems() = delete;

    static const QList<MenuItem> &firstItems();
    static const QList<MenuItem> &secondItems();
    // Both groups with the divider between them, for views: {text, icon, divider}.
    static QVariantList menuRows();

    // Carries out the entry named `text`; `context` opens the sheets (without
    // waiting for them). False when the entry did nothing (an unknown text too).
    static bool onChanged(QObject *context, const QString &text);
};
