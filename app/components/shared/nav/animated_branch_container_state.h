#pragma once
// The branch container's transitions: one branch shows at a time; a change
// slides the new branch in and the old one out (toward the side the index
// moved to), each fading, over 550 ms. A container first made on a large
// window switches at once, without a slide, for as long as it lives.

#include "common/utils/animation_channel.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How one branch's layer is drawn at a moment of the transition.
struct BranchLayer {
    Q_GADGET
    QML_VALUE_TYPE(shellBranchLayer)
    // A fraction of the container's width.
    Q_PROPERTY(double slideX MEMBER slideX CONSTANT)
    Q_PROPERTY(double fade MEMBER fade CONSTANT)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(bool acceptsInput MEMBER acceptsInput CONSTANT)
    Q_PROPERTY(bool tickersEnabled MEMBER tickersEnabled CONSTANT)

public:
    double slideX = 0;
    double fade = 1;
    bool shown = false;
    bool acceptsInput = false;
    bool tickersEnabled = false;
};

class AnimatedStatefulShellBranchContainerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int branchCount READ branchCount WRITE setBranchCount NOTIFY layersChanged)
    Q_PROPERTY(bool skipAnimation READ skipAnimation CONSTANT)
    Q_PROPERTY(bool movingForward READ movingForward NOTIFY layersChanged)
    // -1 when no transition runs.
    Q_PROPERTY(int previousIndex READ previousIndex NOTIFY layersChanged)
    Q_PROPERTY(bool transitionRunning READ transitionRunning NOTIFY layersChanged)
    Q_PROPERTY(double progress READ progress NOTIFY layersChanged)
    // One per branch, in branch order.
    Q_PROPERTY(QList<BranchLayer> layers READ layers NOTIFY layersChanged)

public:
    static constexpr int kTransitionMs = 550;

    using Layer = BranchLayer;

    // `skipAnimation` from the window's size now, as the container starts.
    explicit AnimatedStatefulShellBranchContainerState(QObject *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    // A new index starts a transition from the one shown; the same index
    // does nothing.
    void setCurrentIndex(int index);
    int branchCount() const { return m_branchCount; }
    void setBranchCount(int count);
    bool skipAnimation() const { return m_skipAnimation; }
    bool movingForward() const { return m_movingForward; }
    int previousIndex() const { return m_previousIndex; }
    bool transitionRunning() const { return m_previousIndex >= 0; }
    double progress() const { return m_controller.value(); }
    int durationMs() const;

    Layer layerAt(int index) const;
    QList<BranchLayer> layers() const;

    // The branch area's size, handed to the application state after the frame.
    Q_INVOKABLE void reportBranchSize(double width, double height);

Q_SIGNALS:
    void currentIndexChanged();
    void layersChanged();

private:
    void nextAnimation();

    int m_currentIndex = 0;
    int m_branchCount = 6;
    bool m_skipAnimation;
    bool m_movingForward = true;
    int m_previousIndex = -1;
    bool m_started = false;
    AnimationChannel m_controller;
};
