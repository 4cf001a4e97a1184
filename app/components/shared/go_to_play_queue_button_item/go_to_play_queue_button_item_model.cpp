/*
 * Builds the button's icon from the Remix family and the play queue glyph, and on a tap gives
 * haptic feedback before pushing the route, so the tap is felt even when the push fails.
 */
#include "components/shared/go_to_play_queue_button_item/go_to_play_queue_button_item_model.h"

#include "ff/haptic_feedback.h"
#include "ff/icons.h"
#include "ff/nav/nav_request.h"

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
    return NavRequest::playQueue(true).push();
}
