#include "components/shared/app_bar/back_button_model.h"

#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"


void BackButtonModel::handleTap(QObject *button, std::function<void()> onPressed)
{
    // Not guarded by the button: a handler still runs when the button went
    // meanwhile; only the fallback asks whether it is still there.
    FrameScheduler::afterFrame([button = QPointer<QObject>(button), onPressed = std::move(onPressed)] {
        if (onPressed) {
            onPressed();
            return;
        }
        if (button)
            NavigationExtensions::safePop(AppRouter::current());
    });
}

void BackButtonModel::tap(QObject *button, const QJSValue &onPressed)
{
    std::function<void()> handler;
    if (onPressed.isCallable()) {
        handler = [onPressed]() mutable {
            // Started, not awaited; what it reports is the screen's own business.
            onPressed.call();
        };
    }
    handleTap(button, std::move(handler));
}
