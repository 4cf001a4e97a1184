#pragma once
// The loading placeholder of every image: a rounded box filled from white at
// the top left to transparent at the bottom right, painted through a shimmer
// that sweeps across it. All shimmers share one clock, so a grid of dozens
// runs on a single timer, and boxes that look alike (a grid's cards) share
// the picture of each step, painted once a step and copied into each box's
// texture. Only boxes on screen are redrawn.

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class VisualItemPlaceholder {
public:
    static constexpr double kLargeScreenRadius = 16;
    static constexpr double kNarrowScreenRadius = 14;
    // The given radius, or 16 on a large window and 14 otherwise.
    static double cornerRadius(std::optional<double> borderRadius, bool largeScreen);
    static double cornerRadius(std::optional<double> borderRadius);
};

class ShimmerBox;

// The phase (0 to 1) of the running shimmer, shared by every box on screen.
class ShimmerClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1500;
    static constexpr int kFrameMs = 16;

    // The steps of one sweep: one a frame.
    static constexpr int kSteps = kPeriodMs / kFrameMs;

    static ShimmerClock &instance();
    double phase() const;
    // The current step of the sweep (0 to kSteps - 1), and its phase.
    int step() const;
    bool running() const { return m_timer.isActive(); }
    int subscribers() const { return int(m_boxes.size()); }
    // The shared pictures held (one per look of the boxes that run).
    int framesHeld() const { return int(m_frames.size()); }
    // How many pictures were painted since the start, for checks.
    int framesPainted() const { return m_painted; }

    void subscribe(ShimmerBox *box);
    void unsubscribe(ShimmerBox *box);

    // The picture of `box` at the current step, `pixels` large at `dpr`;
    // painted the first time a box of that look asks for this step.
    const QImage &frame(const ShimmerBox &box, const QSize &pixels, qreal dpr);

private:
    ShimmerClock();
    void tick();

    struct Frame {
        int step = -1;
        QImage image;
    };
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QSet<ShimmerBox *> m_boxes;
    QHash<QString, Frame> m_frames;
    int m_painted = 0;
};

class ShimmerBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY appearanceChanged)
    // The box's own fill, from the top-left corner to the bottom-right one; its
    // alpha is where the shimmer shows.
    Q_PROPERTY(QColor fillStartColor READ fillStartColor WRITE setFillStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillEndColor READ fillEndColor WRITE setFillEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit ShimmerBox(QQuickItem *parent = nullptr);
    ~ShimmerBox() override;

    double radius() const { return m_radius; }
    void setRadius(double r);
    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor &c);
    QColor highlightColor() const { return m_highlight; }
    void setHighlightColor(const QColor &c);
    QColor fillStartColor() const { return m_fillStart; }
    void setFillStartColor(const QColor &c);
    QColor fillEndColor() const { return m_fillEnd; }
    void setFillEndColor(const QColor &c);
    bool running() const { return m_running; }
    void setRunning(bool running);

    void paint(QPainter *painter) override;
    // The box as painted at `phase`, for checks of the picture.
    QImage render(double phase, const QSize &size) const;
    // Some of it shows: in a shown window, inside its bounds and those of
    // every clipping item above it.
    bool onScreen() const;
    // What makes two boxes of this size look the same.
    QString lookKey(const QSize &pixels, qreal dpr) const;

Q_SIGNALS:
    void appearanceChanged();
    void runningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    friend class ShimmerClock;
    void resubscribe();
    void paintAt(QPainter *painter, const QSizeF &size, double phase) const;

    double m_radius = 0;
    QColor m_base;
    QColor m_highlight;
    QColor m_fillStart = Qt::white;
    QColor m_fillEnd = Qt::transparent;
    bool m_running = true;
};

class VisualItemPlaceholderStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One instance for every engine of the process.
    static VisualItemPlaceholderStyle &instance();
    static VisualItemPlaceholderStyle *create(QQmlEngine *, QJSEngine *);
    // `borderRadius` undefined or null: the window-dependent default.
    Q_INVOKABLE double cornerRadius(const QVariant &borderRadius) const;
    // The same for the layout the view reads, so that its binding follows it.
    Q_INVOKABLE double cornerRadius(const QVariant &borderRadius, bool largeScreen) const;

private:
    VisualItemPlaceholderStyle() = default;
};
