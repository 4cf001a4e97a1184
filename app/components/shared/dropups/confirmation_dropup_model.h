#pragma once
// The confirmation sheet: a question, an optional explanation, "Not now" and
// a confirm button whose action runs while the sheet is still open; the sheet
// closes itself when the action is done. It returns no value.
//
//   DropupUtils::showDropup(ConfirmationDropupModel::widget("Delete Song?", std::nullopt, "Delete Song",
//                                                           DropupCallback::wrap(deleteSong, this)),
//                           this, 0.5 * WindowMetrics::instance().windowSize().height());

#include "common/utils/sheet_presenter.h"
#include "ff/window_metrics.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConfirmationDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ConfirmationDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    // `onConfirm`: a DropupCallback (or a view's function).
    static DropupWidget widget(const QString &title, const std::optional<QString> &message,
                               const QString &confirmButtonText, const QVariant &onConfirm);

    // Awaits `onConfirm` (the button has already asked for the light haptic
    // impact of a press), then closes `sheet` unless it
    // closed meanwhile. False when the action failed; the sheet then stays.
    static QCoro::Task<bool> confirm(QPointer<DropupRoute> sheet, QObject *context, QVariant onConfirm);

    // For the view: `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask confirm(QObject *content, const QVariant &onConfirm);
    Q_INVOKABLE void notNow(QObject *content);

protected:
    void initState(QObject *) override {}
};
