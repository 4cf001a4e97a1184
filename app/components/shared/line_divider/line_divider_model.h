#pragma once
// The line divider's model: no state of its own. Only the model exists; its
// holder (the album head) makes it and releases it with itself.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class LineDividerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the model that holds it")

public:
    explicit LineDividerModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};
