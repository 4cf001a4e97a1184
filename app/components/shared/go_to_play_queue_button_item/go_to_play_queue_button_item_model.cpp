#include "components/shared/go_to_play_queue_button_item/go_to_play_queue_button_item_model.h"

#include "ff/haptic_feedback.h"
#include "ff/icons.h"
#include "ff/nav/app_router.h"
#include "ff/nav/serialization_util.h"

QString GoToPlayQueueButtonItemModel::iconFamily() const
{
    return QString::fromLatin1(Icons::kRemixFamily);
}

QString GoToPlayQueueButtonItemModel::iconText() const
{
    return IconGlyph{iconFamily(), kPlayQueueGlyph}.text();
}

bool GoToPlayQueueButtonItemModel::openPlayQueue()
{
    HapticFeedback::instance().lightImpact();
    AppRouter *router = AppRouter::current();
    if (!router)
        return false;
    const QueryParams params = NavParamExtensions::withoutNulls(
        {{QStringLiteral("showAppBar"), serializeParam(QVariant(true), ParamType::Bool)}});
    return router->pushNamed(QStringLiteral("PlayQueueScreen"), params);
}
