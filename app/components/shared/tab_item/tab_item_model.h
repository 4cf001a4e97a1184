#pragma once
// The tab chip's model: no state of its own.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class TabItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TabItemModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};
