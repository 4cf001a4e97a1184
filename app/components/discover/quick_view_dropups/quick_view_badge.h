#pragma once
// A chip over a quick view's visual.

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct QuickViewBadge {
    Q_GADGET
    // "collectible", "stream", "live", "sale": what a tap on it opens.
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    // The colour: "collectible", "promoted" or "free".
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(bool tappable MEMBER tappable)
    QML_VALUE_TYPE(quickViewBadge)

public:
    QString key;
    QString label;
    QString kind;
    bool tappable = false;

    bool operator==(const QuickViewBadge &) const = default;
};

Q_DECLARE_METATYPE(QuickViewBadge)
