#pragma once
// Insets, corner radii and border sides as views give them: a number for all
// sides or corners, or an object naming some of them
// ({"horizontal": 16, "top": 8}, {"topLeft": 12, "bottomRight": 0}).
// Later, narrower keys win over wider ones; what no key names is 0.

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Start is left and end is right: the interface is laid out left to right.
struct FFEdgeInsets {
    Q_GADGET
    QML_VALUE_TYPE(ffEdgeInsets)
    Q_PROPERTY(double left MEMBER left)
    Q_PROPERTY(double top MEMBER top)
    Q_PROPERTY(double right MEMBER right)
    Q_PROPERTY(double bottom MEMBER bottom)
    Q_PROPERTY(double horizontal READ horizontal)
    Q_PROPERTY(double vertical READ vertical)

public:
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
    static FFEdgeInsets all(double v) { return {v, v, v, v}; }
    // Keys: all, horizontal, vertical, start/left, end/right, top, bottom.
    static FFEdgeInsets from(const QVariant &spec);
    bool operator==(const FFEdgeInsets &) const = default;
};

struct FFCornerRadii {
    Q_GADGET
    QML_VALUE_TYPE(ffCornerRadii)
    Q_PROPERTY(double topLeft MEMBER topLeft)
    Q_PROPERTY(double topRight MEMBER topRight)
    Q_PROPERTY(double bottomLeft MEMBER bottomLeft)
    Q_PROPERTY(double bottomRight MEMBER bottomRight)
    Q_PROPERTY(bool uniform READ uniform)

public:
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    bool uniform() const { return topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight; }
    static FFCornerRadii all(double r) { return {r, r, r, r}; }
    // Keys: all, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight.
    static FFCornerRadii from(const QVariant &spec);
    bool operator==(const FFCornerRadii &) const = default;
};

// An outline; none when the width is 0 or the colour is fully transparent.
struct FFBorderSide {
    Q_GADGET
    QML_VALUE_TYPE(ffBorderSide)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(bool visible READ visible)

public:
    QColor color;
    double width = 0;

    bool visible() const { return width > 0 && color.isValid() && color.alpha() > 0; }
    // {"color", "width" (1 when not given)}; none for anything else.
    static FFBorderSide from(const QVariant &spec);
    bool operator==(const FFBorderSide &) const = default;
};

namespace ffgeometry_detail {
bool isGiven(const QVariant &v);
} // namespace ffgeometry_detail

class FFGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One instance for every engine of the process.
    static FFGeometry &instance();
    static FFGeometry *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE FFEdgeInsets insets(const QVariant &spec) const { return FFEdgeInsets::from(spec); }
    Q_INVOKABLE FFCornerRadii corners(const QVariant &spec) const { return FFCornerRadii::from(spec); }
    Q_INVOKABLE FFBorderSide borderSide(const QVariant &spec) const { return FFBorderSide::from(spec); }

private:
    FFGeometry() = default;
};
