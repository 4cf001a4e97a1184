#pragma once
// The line divider's model: no state of its own. Its owner (the album details
// model) makes it in initState and releases it with itself.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class LineDividerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LineDividerModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
    void disposeState() override {}
};
