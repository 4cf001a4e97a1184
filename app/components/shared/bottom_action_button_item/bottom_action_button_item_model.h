#pragma once
// The labelled icon button of the bottom action rows (play queue, wallet).
// Its sizes follow the device kind, read at every build.

#include "ff/window_metrics.h"
#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

// The box, the label and the gap between them, in logical pixels.
struct BottomActionButtonSizes {
    Q_GADGET
    Q_PROPERTY(double boxWidth MEMBER boxWidth)
    Q_PROPERTY(double boxHeight MEMBER boxHeight)
    Q_PROPERTY(double labelSize MEMBER labelSize)
    Q_PROPERTY(double gap MEMBER gap)

public:
    double boxWidth = 0;
    double boxHeight = 0;
    double labelSize = 0;
    double gap = 0;
    bool operator==(const BottomActionButtonSizes &) const = default;
};

class BottomActionButtonItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BottomActionButtonItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    static BottomActionButtonSizes sizesFor(bool compact, WindowMetrics::DeviceType deviceType);
    // For the application's current device kind.
    Q_INVOKABLE BottomActionButtonSizes sizes(bool compact) const;

protected:
    void initState(QObject *) override {}
};
