#pragma once
// The state behind the pull-to-refresh wrapper of lists and grids. The view feeds
// it the scroll events of the wrapped content; it runs the modes and the
// animations and gives the view every number it draws with: how far the content
// is moved down, the wave's outline, and the ring's place, size and arc.

#include "common/utils/liquid_pull_to_refresh/circular_progress.h"
#include "common/utils/liquid_pull_to_refresh/clipper.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AnimationChannel;

class LiquidPullToRefreshState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString modeText READ modeText NOTIFY modeChanged)
    // True while any mode is in force: the view then shows its layers.
    Q_PROPERTY(bool active READ isActive NOTIFY modeChanged)
    Q_PROPERTY(QVariant isIndicatorAtTop READ indicatorAtTopValue NOTIFY modeChanged)
    Q_PROPERTY(QVariant dragOffset READ dragOffsetValue NOTIFY dragOffsetChanged)

    // Height of the refresh area; 100 when unset or not above 0.
    Q_PROPERTY(double height READ height WRITE setHeight RESET resetHeight NOTIFY heightChanged)
    Q_PROPERTY(int springDurationMs READ springDurationMs WRITE setSpringDurationMs NOTIFY timingChanged)
    Q_PROPERTY(double speedFactor READ speedFactor WRITE setSpeedFactor NOTIFY timingChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    // Width of the area the wave spans.
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY areaWidthChanged)

    // The eight animation values.
    Q_PROPERTY(double position READ position NOTIFY animationChanged)
    Q_PROPERTY(double spring READ spring NOTIFY animationChanged)
    Q_PROPERTY(double progressing READ progressing NOTIFY animationChanged)
    Q_PROPERTY(double showPeak READ showPeak NOTIFY animationChanged)
    Q_PROPERTY(double radius READ radius NOTIFY animationChanged)

    // What the view draws.
    Q_PROPERTY(double contentOffset READ contentOffset NOTIFY animationChanged)
    Q_PROPERTY(double waveHeight READ waveHeight NOTIFY animationChanged)
    Q_PROPERTY(QString wavePath READ wavePath NOTIFY geometryChanged)
    Q_PROPERTY(double indicatorSide READ indicatorSide NOTIFY animationChanged)
    Q_PROPERTY(double indicatorTop READ indicatorTop NOTIFY animationChanged)
    Q_PROPERTY(double indicatorRotation READ indicatorRotation NOTIFY animationChanged)
    Q_PROPERTY(double innerRadius READ innerRadius NOTIFY animationChanged)
    Q_PROPERTY(double percent READ percent NOTIFY animationChanged)
    Q_PROPERTY(double ringOpacity READ ringOpacity NOTIFY animationChanged)
    Q_PROPERTY(double ringRadius READ ringRadius NOTIFY animationChanged)
    Q_PROPERTY(double ringStartAngle READ ringStartAngle NOTIFY animationChanged)
    Q_PROPERTY(QString ringPath READ ringPath NOTIFY geometryChanged)

public:
    enum class Mode { None, Drag, Armed, Snap, Refresh, Done, Canceled };
    Q_ENUM(Mode)
    enum class AxisDirection { Up, Right, Down, Left };
    Q_ENUM(AxisDirection)

    // One scroll event of the wrapped content, in the terms the rules use.
    struct ScrollNotification {
        enum class Kind { Start, Update, Overscroll, End };
        Kind kind = Kind::Update;
        AxisDirection axisDirection = AxisDirection::Down;
        double extentBefore = 0;       // how far the content is scrolled past its leading edge
        double viewportDimension = 0;  // the viewport's extent along the axis
        double scrollDelta = 0;        // Update: how far it scrolled (positive: away from the top)
        double overscroll = 0;         // Overscroll: the pull beyond the edge (negative: past the top)
        bool hasDragDetails = false;   // Update: moved by the user's pointer, not by a fling
    };

    // The eight animation values at one moment.
    struct Values {
        double position = 0;
        double spring = 0;
        double progressing = 0;
        double ringDisappear = 0;
        double showPeak = 0;
        double indicatorMoveWithPeak = 0;
        double indicatorTranslateInOut = 0;
        double radius = 0;
    };

    using RefreshAction = std::function<QCoro::Task<void>()>;

    static constexpr double kDefaultHeight = 100.0;

    explicit LiquidPullToRefreshState(QObject *parent = nullptr);
    ~LiquidPullToRefreshState() override;

    Mode mode() const { return m_mode; }
    bool isActive() const { return m_mode != Mode::None; }
    static QString modeText(Mode mode);
    QString modeText() const { return modeText(m_mode); }
    std::optional<bool> isIndicatorAtTop() const { return m_isIndicatorAtTop; }
    std::optional<double> dragOffset() const { return m_dragOffset; }

    double height() const { return m_height > 0 ? m_height : kDefaultHeight; }
    void setHeight(double h);
    void resetHeight() { setHeight(0); }
    int springDurationMs() const { return m_springDurationMs; }
    void setSpringDurationMs(int ms);
    double speedFactor() const { return m_speedFactor; }
    void setSpeedFactor(double f);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w);
    double areaWidth() const { return m_areaWidth; }
    void setAreaWidth(double w);

    // The C++ form of the refresh action: the closing waits for the task,
    // whether it ends normally or with an exception. Without one, the view's
    // handler of refreshRequested() calls finishRefresh() when it is done.
    void setOnRefresh(RefreshAction action) { m_onRefresh = std::move(action); }

    void handleScrollNotification(const ScrollNotification &n);
    Q_INVOKABLE void scrollStarted(AxisDirection axis, double extentBefore, double viewportDimension);
    Q_INVOKABLE void scrollUpdated(AxisDirection axis, double extentBefore, double viewportDimension,
                                   double scrollDelta, bool hasDragDetails);
    Q_INVOKABLE void overscrolled(AxisDirection axis, double extentBefore, double viewportDimension,
                                  double overscroll);
    Q_INVOKABLE void scrollEnded(AxisDirection axis, double extentBefore, double viewportDimension);
    // The refresh action has completed: close.
    Q_INVOKABLE void finishRefresh();

    double position() const;
    double spring() const;
    double progressing() const;
    double ringDisappear() const;
    double showPeak() const;
    double indicatorMoveWithPeak() const;
    double indicatorTranslateInOut() const;
    double radius() const;

    Values values() const;

    // What is drawn for a set of values, with a refresh area of height `h`.
    static double contentOffsetFor(const Values &v, double h);
    static double waveHeightFor(const Values &v, double h);
    static CurveHillClipper waveClipperFor(const Values &v, double h);
    static CircularProgress progressFor(const Values &v, Mode mode, double h, double ringWidth);
    // Top of the ring's square in the refresh area.
    static double indicatorTopFor(const Values &v, Mode mode, double h, double ringWidth);
    // Degrees, clockwise.
    static double indicatorRotationFor(const Values &v);

    double contentOffset() const { return contentOffsetFor(values(), height()); }
    double waveHeight() const { return waveHeightFor(values(), height()); }
    CurveHillClipper waveClipper() const { return waveClipperFor(values(), height()); }
    QString wavePath() const;
    CircularProgress progress() const { return progressFor(values(), m_mode, height(), m_borderWidth); }
    double indicatorSide() const { return progress().side(); }
    double indicatorTop() const { return indicatorTopFor(values(), m_mode, height(), m_borderWidth); }
    double indicatorRotation() const { return indicatorRotationFor(values()); }
    double innerRadius() const { return progress().innerRadius; }
    double percent() const { return progress().percent; }
    double ringOpacity() const { return progress().ringOpacity; }
    double ringRadius() const { return progress().ringRadius; }
    double ringStartAngle() const { return progress().startAngle; }
    QString ringPath() const;

    // Alpha (0-255) of the wave colour's fade-in at a position; 255 arms the pull.
    static int valueColorAlpha(double position);

Q_SIGNALS:
    void modeChanged();
    void dragOffsetChanged();
    void heightChanged();
    void timingChanged();
    void borderWidthChanged();
    void areaWidthChanged();
    void animationChanged();
    void geometryChanged();
    // Run the refresh action now; call finishRefresh() when it is done.
    void refreshRequested();

private:
    bool start(AxisDirection axis);
    void checkDragOffset(double viewportExtent);
    void show();
    void dismiss(Mode closing);
    void runRefresh();
    void setMode(Mode m);
    void setDragOffset(std::optional<double> v);
    int springMs() const;
    int scaledMs(int baseMs) const;
    QVariant indicatorAtTopValue() const;
    QVariant dragOffsetValue() const;

    Mode m_mode = Mode::None;
    std::optional<bool> m_isIndicatorAtTop;
    std::optional<double> m_dragOffset;
    double m_height = 0;
    int m_springDurationMs = 300;
    double m_speedFactor = 1.0;
    double m_borderWidth = 2.0;
    double m_areaWidth = 0;
    RefreshAction m_onRefresh;
    quint64 m_refreshRun = 0;

    AnimationChannel *m_spring;
    AnimationChannel *m_progressing;
    AnimationChannel *m_ringDisappear;
    AnimationChannel *m_showPeak;
    AnimationChannel *m_indicatorMoveWithPeak;
    AnimationChannel *m_indicatorTranslateInOut;
    AnimationChannel *m_radius;
    AnimationChannel *m_position;
};
