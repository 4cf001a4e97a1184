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
    // The corner of the skip (or close) label while this step shows.
    Q_PROPERTY(bool skipAtTop READ skipAtTop CONSTANT)
    Q_PROPERTY(bool skipAtLeft READ skipAtLeft CONSTANT)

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
    Qt::Alignment skipAlign = Qt::AlignBottom | Qt::AlignRight;

    // The text block's top in a window `windowHeight` high.
    Q_INVOKABLE double topIn(double windowHeight) const { return topFraction >= 0 ? topFraction * windowHeight : top; }
    int contentAlignValue() const { return horizontal(contentAlign); }
    int textAlignValue() const { return horizontal(textAlign); }
    bool skipAtTop() const { return skipAlign & Qt::AlignTop; }
    bool skipAtLeft() const { return skipAlign & Qt::AlignLeft; }

    // A step whose text block and lines share one alignment, `top` pixels down.
    static AppTourStep at(const QString &anchor, const QString &text, double top, Qt::Alignment align)
    {
        return AppTourStep{anchor, text, -1, top, align, align};
    }

    // A step with every placement given: the text block's top as a fraction
    // of the window height (or, when negative, `top` pixels), its alignment,
    // its lines' alignment and the skip label's corner.
    static AppTourStep placed(const QString &anchor, const QString &text, double topFraction, double top,
                              Qt::Alignment contentAlign, Qt::Alignment textAlign, Qt::Alignment skipAlign)
    {
        return AppTourStep{anchor, text, topFraction, top, contentAlign, textAlign, skipAlign};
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
