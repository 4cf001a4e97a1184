#pragma once
// The models of the app bars. The title bar's has no fields; the six visible
// bars hold the model of their back button, made when the bar's model starts
// and released with it.

#include "components/shared/app_bar/back_button_model.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DesktopWindowTitleBarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DesktopWindowTitleBarModel(QObject *parent = nullptr) : FFModel(parent) {}

protected:
    void initState(QObject *) override {}
};

// Base of the bars with a back button.
class BackButtonAppBarModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(BackButtonModel *backButtonModel READ backButtonModel NOTIFY backButtonModelChanged)

public:
    using FFModel::FFModel;
    BackButtonModel *backButtonModel() const { return m_backButtonModel; }

Q_SIGNALS:
    void backButtonModelChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QPointer<BackButtonModel> m_backButtonModel;
};

class ActionButtonAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ActionButtonAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};

class CenteredAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CenteredAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};

class FanmailAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FanmailAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};

class OnboardingAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OnboardingAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};

class SubtitleActionButtonAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SubtitleActionButtonAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};

class SubtitleAppBarModel : public BackButtonAppBarModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SubtitleAppBarModel(QObject *parent = nullptr) : BackButtonAppBarModel(parent) {}
};
