/*
 * Turns loosely typed effect maps into typed effects and plays them once on an item and its
 * transforms. Setting the info parses it. Completion of the QML object then calls start(), which
 * writes the begin values and builds one pause-and-tween sequence per effect, all running in
 * parallel. Each tween step goes through apply(), the one place that writes to the item or
 * transforms. Info set after the start is stored but not played.
 */
#include "ff/ff_animations.h"

#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QQuickItem>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

// Only the kind is required. A missing delay or duration reads as 0, and a missing or unknown
// curve name becomes linear.
std::optional<AnimationEffect> AnimationEffect::fromVariant(const QVariantMap &map)
{
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("fade"), Kind::Fade},     {QStringLiteral("moveX"), Kind::MoveX},
        {QStringLiteral("moveY"), Kind::MoveY},   {QStringLiteral("slideX"), Kind::SlideX},
        {QStringLiteral("slideY"), Kind::SlideY}, {QStringLiteral("scale"), Kind::Scale},
    };
    const auto kind = kinds.constFind(map.value(QStringLiteral("kind")).toString());
    if (kind == kinds.constEnd())
        return std::nullopt;
    AnimationEffect effect;
    effect.kind = *kind;
    // Negative times are raised to 0, so a delay of -50 starts at once.
    effect.delayMs = std::max(0, map.value(QStringLiteral("delay")).toInt());
    effect.durationMs = std::max(0, map.value(QStringLiteral("duration")).toInt());
    const bool fadeOrScale = effect.kind == Kind::Fade || effect.kind == Kind::Scale;
    effect.begin = map.value(QStringLiteral("begin"), 0.0).toDouble();
    // The default end is the resting state of the kind: full opacity or scale, or no offset. A
    // bare fade runs 0 to 1, and a moveY with begin 50 runs 50 to 0.
    effect.end = map.value(QStringLiteral("end"), fadeOrScale ? 1.0 : 0.0).toDouble();
    effect.curve = curveNamed(map.value(QStringLiteral("curve")).toString());
    return effect;
}

QEasingCurve AnimationEffect::curveNamed(const QString &name)
{
    auto cubic = [](double x1, double y1, double x2, double y2) {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        // A spline easing curve must end at (1, 1), so that point is fixed and callers give only
        // the two control points.
        curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
        return curve;
    };
    if (name == QLatin1String("ease"))
        return cubic(0.25, 0.1, 0.25, 1.0);
    if (name == QLatin1String("easeIn"))
        return cubic(0.42, 0.0, 1.0, 1.0);
    if (name == QLatin1String("easeOut"))
        return cubic(0.0, 0.0, 0.58, 1.0);
    if (name == QLatin1String("easeInOut"))
        return cubic(0.42, 0.0, 0.58, 1.0);
    return QEasingCurve(QEasingCurve::Linear);
}

AnimationInfo AnimationInfo::fromVariant(const QVariant &value)
{
    // The exact type check keeps merely convertible values on the list path below. A ready
    // AnimationInfo is returned as it is, without the clamping done for maps.
    if (value.canConvert<AnimationInfo>() && value.metaType() == QMetaType::fromType<AnimationInfo>())
        return value.value<AnimationInfo>();
    AnimationInfo info;
    const QVariantList list = value.toList();
    for (const QVariant &item : list) {
        // An entry of unknown kind is dropped, and the others keep their order.
        if (const auto effect = AnimationEffect::fromVariant(item.toMap()))
            info.effects.append(*effect);
    }
    return info;
}

// Effects overlap, so this is a maximum, not a sum: 100+300 and 250+200 give 450. No effects give
// 0.
int AnimationInfo::totalDurationMs() const
{
    int total = 0;
    for (const AnimationEffect &e : effects)
        total = std::max(total, e.delayMs + e.durationMs);
    return total;
}

PageLoadAnimation::PageLoadAnimation(QObject *parent) : QObject(parent) {}

PageLoadAnimation::~PageLoadAnimation()
{
    // Deleting here stops a running group while the members its callbacks use still exist. After a
    // finished run the pointer is already null and this does nothing.
    delete m_group.data();
}

void PageLoadAnimation::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
}

void PageLoadAnimation::setTranslate(QObject *translate)
{
    if (m_translate == translate)
        return;
    m_translate = translate;
    Q_EMIT translateChanged();
}

void PageLoadAnimation::setScaleTransform(QObject *scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    Q_EMIT scaleTransformChanged();
}

void PageLoadAnimation::setInfo(const QVariant &info)
{
    // The raw value is kept so that the property reads back what was set, while playing uses the
    // parsed copy.
    m_infoValue = info;
    m_info = AnimationInfo::fromVariant(info);
    Q_EMIT infoChanged();
}

void PageLoadAnimation::componentComplete()
{
    // QML has assigned the object's initial properties by now, so start() sees the target,
    // transforms and info together.
    start();
}

void PageLoadAnimation::apply(const AnimationEffect &effect, double value)
{
    using Kind = AnimationEffect::Kind;
    switch (effect.kind) {
    case Kind::Fade:
        if (m_target)
            m_target->setOpacity(value);
        break;
    case Kind::MoveX:
        if (m_translate)
            m_translate->setProperty("x", value);
        break;
    case Kind::MoveY:
        if (m_translate)
            m_translate->setProperty("y", value);
        break;
    case Kind::SlideX:
        // The size is read at every step, so a slide follows a resize: 0.5 on a width of 400 gives
        // x = 200.
        if (m_translate)
            m_translate->setProperty("x", value * (m_target ? m_target->width() : 0.0));
        break;
    case Kind::SlideY:
        if (m_translate)
            m_translate->setProperty("y", value * (m_target ? m_target->height() : 0.0));
        break;
    case Kind::Scale:
        if (m_scale) {
            m_scale->setProperty("xScale", value);
            m_scale->setProperty("yScale", value);
        }
        break;
    }
}

void PageLoadAnimation::start()
{
    if (m_started)
        return;
    // Set before the signal, so a handler that calls start() again returns at once.
    m_started = true;
    Q_EMIT startedChanged();

    // Every driven property shows its first effect's begin value at once.
    QList<AnimationEffect> firsts;
    // "First" means first in the list for its kind, not the one with the smallest delay.
    for (const AnimationEffect &e : m_info.effects) {
        const bool seen = std::any_of(firsts.cbegin(), firsts.cend(),
                                      [&](const AnimationEffect &f) { return f.kind == e.kind; });
        if (!seen)
            firsts.append(e);
    }
    // Two kinds can drive one property, as moveX and slideX both write x. The begin value of the
    // longer delay is written last and stays; equal delays keep list order.
    std::stable_sort(firsts.begin(), firsts.end(),
                     [](const AnimationEffect &a, const AnimationEffect &b) { return a.delayMs < b.delayMs; });
    for (const AnimationEffect &e : firsts)
        apply(e, e.begin);

    auto *group = new QParallelAnimationGroup(this);
    for (const AnimationEffect &e : m_info.effects) {
        // Passing the group as parent also adds the sequence to it.
        auto *sequence = new QSequentialAnimationGroup(group);
        if (e.delayMs > 0)
            sequence->addPause(e.delayMs);
        auto *tween = new QVariantAnimation(sequence);
        tween->setStartValue(e.begin);
        tween->setEndValue(e.end);
        // A zero duration plays as 1 ms, so the effect still passes through its tween and the
        // finished handler.
        tween->setDuration(std::max(1, e.durationMs));
        tween->setEasingCurve(e.curve);
        // The effect is captured by copy, so replacing m_info during play does not disturb running
        // tweens.
        connect(tween, &QVariantAnimation::valueChanged, this,
                [this, e](const QVariant &v) { apply(e, v.toDouble()); });
        // Leaves the property exactly at its end value, whatever the last step reported.
        connect(tween, &QAbstractAnimation::finished, this, [this, e] { apply(e, e.end); });
        sequence->addAnimation(tween);
    }
    m_group = group;
    // Connected before start(), since an empty effect list gives a group of zero length that can
    // finish during that call.
    connect(group, &QAbstractAnimation::finished, this, [this] {
        m_finished = true;
        Q_EMIT finishedChanged();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
