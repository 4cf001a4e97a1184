/*
 * Turns loosely typed values from QML into insets, corner radii and border sides. Each from()
 * returns a value that already has its type unchanged; otherwise insets and radii go through
 * fromSpec(), which fills the fields from a number or from an ordered table of keys, while a
 * border side reads its map directly. Input that cannot be used falls back to defaults instead of
 * raising an error.
 */
#include "ff/ff_geometry.h"
#include "ff/script_value.h"

#include <QJSEngine>
#include <QJSValue>
#include <QVariantMap>

#include <cmath>
#include <initializer_list>

bool ffgeometry_detail::isGiven(const QVariant &v)
{
    const QVariant p = ScriptValue::plain(v);
    return p.isValid() && !p.isNull();
}

namespace {

// Writes *out only on success, so callers can preset a default and keep it when the value is
// refused.
bool number(const QVariant &v, double *out)
{
    const QVariant p = ScriptValue::plain(v);
    if (!p.isValid() || p.isNull())
        return false;
    const int t = p.metaType().id();
    if (t == QMetaType::QString || t == QMetaType::QVariantMap || t == QMetaType::QVariantList)
        return false;
    bool ok = false;
    const double d = p.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Applies the keys in the order given, each to the sides it names.
template <class T>
T fromSpec(const QVariant &spec, std::initializer_list<std::pair<const char *, std::initializer_list<double T::*>>> keys)
{
    T result;
    double all = 0;
    if (number(spec, &all)) {
        // The tables name the fields through member pointers, which lets one routine fill
        // different structs.
        for (const auto &k : keys)
            for (double T::*m : k.second)
                result.*m = all;
        return result;
    }
    const QVariant p = ScriptValue::plain(spec);
    if (p.metaType().id() != QMetaType::QVariantMap)
        return result;
    const QVariantMap map = p.toMap();
    for (const auto &k : keys) {
        double v = 0;
        // A missing key gives an invalid variant, which number() refuses, so the value of an
        // earlier key stays. {"horizontal": 16, "left": 4} sets left and right to 16, then left to
        // 4.
        if (number(map.value(QLatin1String(k.first)), &v))
            for (double T::*m : k.second)
                result.*m = v;
    }
    return result;
}

} // namespace

FFEdgeInsets FFEdgeInsets::from(const QVariant &spec)
{
    if (spec.metaType() == QMetaType::fromType<FFEdgeInsets>())
        return spec.value<FFEdgeInsets>();
    using I = FFEdgeInsets;
    // The order of this table decides which key wins: "left" comes after "start" and "right" after
    // "end", so they override them when both are given.
    return fromSpec<I>(spec, {
                                 {"all", {&I::left, &I::top, &I::right, &I::bottom}},
                                 {"horizontal", {&I::left, &I::right}},
                                 {"vertical", {&I::top, &I::bottom}},
                                 {"start", {&I::left}},
                                 {"left", {&I::left}},
                                 {"end", {&I::right}},
                                 {"right", {&I::right}},
                                 {"top", {&I::top}},
                                 {"bottom", {&I::bottom}},
                             });
}

FFCornerRadii FFCornerRadii::from(const QVariant &spec)
{
    if (spec.metaType() == QMetaType::fromType<FFCornerRadii>())
        return spec.value<FFCornerRadii>();
    using R = FFCornerRadii;
    // "left" and "right" come after "top" and "bottom" and win at shared corners: {"top": 8,
    // "left": 4} gives topLeft 4, topRight 8, bottomLeft 4 and bottomRight 0.
    FFCornerRadii r = fromSpec<R>(spec, {
                                            {"all", {&R::topLeft, &R::topRight, &R::bottomLeft, &R::bottomRight}},
                                            {"top", {&R::topLeft, &R::topRight}},
                                            {"bottom", {&R::bottomLeft, &R::bottomRight}},
                                            {"left", {&R::topLeft, &R::bottomLeft}},
                                            {"right", {&R::topRight, &R::bottomRight}},
                                            {"topLeft", {&R::topLeft}},
                                            {"topRight", {&R::topRight}},
                                            {"bottomLeft", {&R::bottomLeft}},
                                            {"bottomRight", {&R::bottomRight}},
                                        });
    // A negative radius draws nothing sensible.
    for (double R::*m : {&R::topLeft, &R::topRight, &R::bottomLeft, &R::bottomRight})
        r.*m = std::max(0.0, r.*m);
    return r;
}

FFBorderSide FFBorderSide::from(const QVariant &spec)
{
    if (spec.metaType() == QMetaType::fromType<FFBorderSide>())
        return spec.value<FFBorderSide>();
    FFBorderSide side;
    const QVariant p = ScriptValue::plain(spec);
    // A bare number is no border: it returns the default side, whose width is 0.
    if (p.metaType().id() != QMetaType::QVariantMap)
        return side;
    const QVariantMap map = p.toMap();
    const QVariant c = ScriptValue::plain(map.value(QStringLiteral("color")));
    side.color = c.value<QColor>();
    // The width is 1 when the key is absent, but 0 when the key is there with a value number()
    // refuses, such as null or a text.
    double w = 1;
    if (map.contains(QStringLiteral("width")) && !number(map.value(QStringLiteral("width")), &w))
        w = 0;
    side.width = std::max(0.0, w);
    return side;
}

FFGeometry &FFGeometry::instance()
{
    // Created on first use and never deleted, so it outlives the engines that share it.
    static FFGeometry *s = new FFGeometry;
    return *s;
}

FFGeometry *FFGeometry::create(QQmlEngine *, QJSEngine *)
{
    FFGeometry *s = &instance();
    // Without this an engine could take the shared instance as its own and delete it while others
    // still use it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
