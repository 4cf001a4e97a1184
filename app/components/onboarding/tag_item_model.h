#pragma once
// The model of the tag chip; it holds nothing beyond the model base, so a
// parent that provides one (wrapWithModel) keeps it across rebuilds.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class TagItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TagItemModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};
