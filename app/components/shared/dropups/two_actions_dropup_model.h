#pragma once
// The two-action sheet: a titled choice between two labelled actions with
// icons. Each action runs while the sheet is open; the sheet closes itself
// when it is done. It returns no value.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TwoActionsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TwoActionsDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();

    // Awaits `action` (the button has already asked for the light haptic
    // impact of a press), then closes `sheet` unless it
    // closed meanwhile. False when the action failed; the sheet then stays.
    static QCoro::Task<bool> runAction(QPointer<DropupRoute> sheet, QObject *context, QVariant action);
    Q_INVOKABLE QCoro::QmlTask runAction(QObject *content, const QVariant &action);

protected:
    void initState(QObject *) override {}
};
