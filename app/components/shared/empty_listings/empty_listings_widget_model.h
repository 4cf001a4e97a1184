#pragma once
// The empty-listings message's model: no state of its own.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class EmptyListingsWidgetModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EmptyListingsWidgetModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};
