#pragma once
// Page-load animations: the effects a screen plays once when a view is first
// shown (fades, moves, slides, scales), each with its delay, duration and curve.

#include <QEasingCurve>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QAbstractAnimation;
class QQuickItem;
// The property below needs the whole type where moc compiles it.
Q_MOC_INCLUDE(<QQuickItem>)

struct AnimationEffect {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(int delayMs MEMBER delayMs)
    Q_PROPERTY(int durationMs MEMBER durationMs)
    Q_PROPERTY(double begin MEMBER begin)
    Q_PROPERTY(double end MEMBER end)

public:
    // Fade: opacity. Move: offset in logical pixels. Slide: offset as a
    // fraction of the view's size. Scale: factor on both axes.
    enum class Kind { Fade, MoveX, MoveY, SlideX, SlideY, Scale };
    Q_ENUM(Kind)

    Kind kind = Kind::Fade;
    int delayMs = 0;
    int durationMs = 0;
    QEasingCurve curve = QEasingCurve::Linear;
    double begin = 0.0;
    double end = 1.0;

    // From a map {"kind": "fade"|"moveX"|"moveY"|"slideX"|"slideY"|"scale",
    // "delay", "duration" (ms), "begin", "end", "curve": "linear"|"ease"|
    // "easeIn"|"easeOut"|"easeInOut"}; none for an unknown kind.
    static std::optional<AnimationEffect> fromVariant(const QVariantMap &map);
    // The curves by the names above; linear for any other name.
    static QEasingCurve curveNamed(const QString &name);

    bool operator==(const AnimationEffect &other) const = default;
};

struct AnimationInfo {
    Q_GADGET
    Q_PROPERTY(bool loop MEMBER loop)
    QML_VALUE_TYPE(animationInfo)

public:
    // Played together, each after its own delay.
    QList<AnimationEffect> effects;
    // Kept for the screens that set them; nothing depends on them.
    bool loop = false;

    // A list of effect maps (see AnimationEffect::fromVariant), or an AnimationInfo.
    static AnimationInfo fromVariant(const QVariant &value);
    // Delay plus duration of the effect that ends last.
    int totalDurationMs() const;
};

Q_DECLARE_METATYPE(AnimationEffect)
Q_DECLARE_METATYPE(AnimationInfo)

// Plays an AnimationInfo once on the views it is given, starting when the
// view is first built. Each kind drives one property: opacity of `target`,
// `x`/`y` of `translate` (a Translate transform) and `xScale`/`yScale` of
// `scaleTransform` (a Scale transform). Every driven property takes its
// first effect's begin value at once, so nothing shows before its delay.
class PageLoadAnimation : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QObject *translate READ translate WRITE setTranslate NOTIFY translateChanged)
    Q_PROPERTY(QObject *scaleTransform READ scaleTransform WRITE setScaleTransform NOTIFY scaleTransformChanged)
    Q_PROPERTY(QVariant info READ info WRITE setInfo NOTIFY infoChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    explicit PageLoadAnimation(QObject *parent = nullptr);
    ~PageLoadAnimation() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    QObject *translate() const { return m_translate; }
    void setTranslate(QObject *translate);
    QObject *scaleTransform() const { return m_scale; }
    void setScaleTransform(QObject *scale);
    QVariant info() const { return m_infoValue; }
    void setInfo(const QVariant &info);
    bool started() const { return m_started; }
    bool finished() const { return m_finished; }

    // Starts the effects; only the first call plays them.
    Q_INVOKABLE void start();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void targetChanged();
    void translateChanged();
    void scaleTransformChanged();
    void infoChanged();
    void startedChanged();
    void finishedChanged();

private:
    void apply(const AnimationEffect &effect, double value);

    QPointer<QQuickItem> m_target;
    QPointer<QObject> m_translate;
    QPointer<QObject> m_scale;
    QVariant m_infoValue;
    AnimationInfo m_info;
    QPointer<QAbstractAnimation> m_group;
    bool m_started = false;
    bool m_finished = false;
};
