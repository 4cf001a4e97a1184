#pragma once
// The state behind the one-line marquee. A text that fits stands still; one that
// does not is shown twice, each copy followed by `gap`, and the pair slides left
// by one copy and one gap, jumps back, pauses and starts again.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AnimationChannel;

class MarqueeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY gapChanged)
    // Natural width of one copy of the content.
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    // Width of the space the content is shown in.
    Q_PROPERTY(double viewportWidth READ viewportWidth WRITE setViewportWidth NOTIFY viewportWidthChanged)
    Q_PROPERTY(int startDelayMs READ startDelayMs WRITE setStartDelayMs NOTIFY timingChanged)
    Q_PROPERTY(int scrollDurationMs READ scrollDurationMs WRITE setScrollDurationMs NOTIFY timingChanged)
    Q_PROPERTY(int restartDelayMs READ restartDelayMs WRITE setRestartDelayMs NOTIFY timingChanged)
    // Whether the marquee shows: one that does not stands still at its start
    // (and keeps the window from drawing), and starts its loop again once shown.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

    // True while the text overflows and the second copy is shown.
    Q_PROPERTY(bool isScrolling READ isScrolling NOTIFY isScrollingChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // 0 → 1 over one scroll.
    Q_PROPERTY(double progress READ progress NOTIFY offsetChanged)
    // Horizontal shift of the content row, in logical pixels (0 or below).
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(double rowWidth READ rowWidth NOTIFY rowWidthChanged)

public:
    enum class Phase { Idle, StartDelay, Scrolling, RestartDelay };
    Q_ENUM(Phase)

    static constexpr int kDefaultStartDelayMs = 1000;
    static constexpr int kDefaultScrollDurationMs = 15000;
    static constexpr int kDefaultRestartDelayMs = 5000;

    explicit MarqueeState(QObject *parent = nullptr);
    ~MarqueeState() override;

    QString text() const { return m_text; }
    // A new text stops any scroll, jumps back and measures again after the next frame.
    void setText(const QString &text);
    double gap() const { return m_gap; }
    void setGap(double gap);
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double w);
    double viewportWidth() const { return m_viewportWidth; }
    void setViewportWidth(double w);
    int startDelayMs() const { return m_startDelayMs; }
    void setStartDelayMs(int ms);
    int scrollDurationMs() const { return m_scrollDurationMs; }
    void setScrollDurationMs(int ms);
    int restartDelayMs() const { return m_restartDelayMs; }
    void setRestartDelayMs(int ms);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    bool isScrolling() const { return m_isScrolling; }
    Phase phase() const { return m_phase; }
    double progress() const;
    double offset() const;
    double rowWidth() const;
    // How far the row reaches past the space; above 0 means the text overflows.
    double maxScrollExtent() const;

    // Measures after the first frame. Views get it from componentComplete().
    void start();

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void textChanged();
    void gapChanged();
    void contentWidthChanged();
    void viewportWidthChanged();
    void timingChanged();
    void shownChanged();
    void isScrollingChanged();
    void phaseChanged();
    void offsetChanged();
    void rowWidthChanged();

private:
    void animationHandler(quint64 generation);
    void scheduleHandler();
    void setScrolling(bool on);
    void setPhase(Phase p);
    void stopLoop();

    QString m_text;
    double m_gap = 0;
    double m_contentWidth = 0;
    double m_viewportWidth = 0;
    int m_startDelayMs = kDefaultStartDelayMs;
    int m_scrollDurationMs = kDefaultScrollDurationMs;
    int m_restartDelayMs = kDefaultRestartDelayMs;
    bool m_started = false;
    bool m_shown = true;
    bool m_isScrolling = false;
    Phase m_phase = Phase::Idle;
    // A new text starts a new loop; steps of an older one stop.
    quint64 m_generation = 0;
    AnimationChannel *m_animation;
};
