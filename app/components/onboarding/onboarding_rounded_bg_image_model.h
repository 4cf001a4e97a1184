#pragma once
// The model of the rounded background panel of the large onboarding layout;
// it holds nothing beyond the model base.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class OnboardingRoundedBgImageModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OnboardingRoundedBgImageModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};
