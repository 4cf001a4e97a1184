#pragma once
// The logout sheet: asks the user to confirm, then ends the session (the
// platform is told, the tokens are cleared, the welcome screen shows). There
// is no cancel button: closing the sheet by its handle keeps the user in.
//
//   co_await DropupUtils::showDropup(LogoutDropupModel::widget(), this,
//                                    0.5 * WindowMetrics::instance().windowSize().height());

#include "common/utils/sheet_presenter.h"
#include "ff/window_metrics.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class LogoutDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LogoutDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    static DropupWidget widget();

    // Runs the logout and then closes `sheet` if it is still open (the
    // logout's own navigation may have removed it). A press while one runs
    // does nothing. `logout` is the session's logout (Utils::logoutUser).
    QCoro::Task<void> logout(QPointer<DropupRoute> sheet, std::function<QCoro::Task<void>()> logout);
    // For the view: `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask logout(QObject *content);

protected:
    void initState(QObject *) override {}

private:
    // A logout is running; further presses do nothing meanwhile.
    bool m_loggingOut = false;
};
