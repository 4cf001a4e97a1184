#pragma once
// One step of a guided tour as the shared tour overlay draws it: the anchor
// it lights (the page maps the name to the item carrying it), the text shown
// beside it and where that text sits.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct AppTourStep {
    Q_GADGET
    QML_VALUE_TYPE(appTourStep)
    Q_PROPERTY(QString anchor MEMBER anchor CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(double topFraction MEMBER topFraction CONSTANT)
    Q_PROPERTY(double top MEMBER top CONSTANT)
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight.
    Q_PROPERTY(int contentAlign READ contentAlignValue CONSTANT)
    Q_PROPERTY(int textAlign READ textAlignValue CONSTANT)

public:
    QString anchor;
    QString text;
    // The text block's top: a fraction of the window height, or, when
    // `topFraction` is negative, `top` logical pixels.
    double topFraction = -1;
    double top = 0;
    // Where the text block sits across the overlay, and how its lines align.
    Qt::Alignment contentAlign = Qt::AlignLeft;
    Qt::Alignment textAlign = Qt::AlignLeft;

    // The text block's top in a window `windowHeight` high.
    Q_INVOKABLE double topIn(double windowHeight) const { return topFraction >= 0 ? topFraction * windowHeight : top; }
    int contentAlignValue() const { return horizontal(contentAlign); }
    int textAlignValue() const { return horizontal(textAlign); }

    // A step whose text block and lines share one alignment, `top` pixels down.
    static AppTourStep at(const QString &anchor, const QString &text, double top, Qt::Alignment align)
    {
        return AppTourStep{anchor, text, -1, top, align, align};
    }

    bool operator==(const AppTourStep &) const = default;

private:
    static int horizontal(Qt::Alignment align)
    {
        if (align & Qt::AlignRight)
            return Qt::AlignRight;
        if (align & Qt::AlignHCenter)
            return Qt::AlignHCenter;
        return Qt::AlignLeft;
    }
};
