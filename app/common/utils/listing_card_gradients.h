#pragma once
// The fixed table of named gradients that items without artwork of their own,
// and some sheet backgrounds, are painted with. A view picks one when it is
// created and keeps it for its whole life.

#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

// Alignments in the painted box: x and y run from -1 (left, top) to 1 (right, bottom).
namespace GradientAlignment {
inline constexpr QPointF topLeft{-1.0, -1.0};
inline constexpr QPointF topRight{1.0, -1.0};
inline constexpr QPointF bottomLeft{-1.0, 1.0};
inline constexpr QPointF bottomRight{1.0, 1.0};
} // namespace GradientAlignment

// One named gradient.
struct GradientColor {
    Q_GADGET
    QML_VALUE_TYPE(gradientColor)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QColor firstColor MEMBER firstColor CONSTANT)
    Q_PROPERTY(QColor secondColor MEMBER secondColor CONSTANT)
    // Invalid when the row has no third colour.
    Q_PROPERTY(QColor thirdColor READ thirdColorOrInvalid CONSTANT)
    Q_PROPERTY(bool hasThirdColor READ hasThirdColor CONSTANT)
    Q_PROPERTY(QPointF begin MEMBER begin CONSTANT)
    Q_PROPERTY(QPointF end MEMBER end CONSTANT)

public:
    QString name;
    QColor firstColor;
    QColor secondColor;
    std::optional<QColor> thirdColor;
    QPointF begin;
    QPointF end;

    bool hasThirdColor() const { return thirdColor.has_value(); }
    QColor thirdColorOrInvalid() const { return thirdColor.value_or(QColor()); }

    // The colour at the end: the third colour, or `background` when there is none.
    Q_INVOKABLE QColor endColor(const QColor &background) const;
    // Stops at 0, 0.5 and 1.
    QGradientStops stops(const QColor &background) const;
    // The gradient as painted over `box`, from `begin` to `end`.
    QLinearGradient toLinearGradient(const QRectF &box, const QColor &background) const;
    // An alignment as a point of `box`.
    static QPointF pointIn(const QRectF &box, const QPointF &alignment);

    bool operator==(const GradientColor &other) const = default;
};

class ListingCardGradients {
public:
    // The primary background of the theme in force, which ends every two-colour row.
    static QColor primaryBackground();

    // The 87 rows in their fixed order, built on first use.
    static const std::vector<GradientColor> &gradientColors();
    // A row at a uniformly random index, from one generator for the whole process.
    static const GradientColor &getRandomGradientColor();
};

// The table for views: `ListingCardGradients.getRandomGradientColor()`.
class ListingCardGradientsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ListingCardGradients)
    QML_SINGLETON
    Q_PROPERTY(QList<GradientColor> gradientColors READ gradientColors CONSTANT)
    Q_PROPERTY(QColor primaryBackground READ primaryBackground NOTIFY primaryBackgroundChanged)

public:
    // One instance for every engine of the process.
    static ListingCardGradientsQml &instance();
    static ListingCardGradientsQml *create(QQmlEngine *, QJSEngine *);

    QList<GradientColor> gradientColors() const;
    QColor primaryBackground() const { return ListingCardGradients::primaryBackground(); }
    Q_INVOKABLE GradientColor getRandomGradientColor() const;

Q_SIGNALS:
    void primaryBackgroundChanged();

private:
    explicit ListingCardGradientsQml(QObject *parent = nullptr);
};
