/*
 * Turns a press into a pressed() signal sent after the frame.
 */
#include "components/shared/carousel_scroll_arrow_button/carousel_scroll_arrow_button_widget_state.h"

#include "ff/frame_scheduler.h"

void CarouselScrollArrowButtonWidgetState::press()
{
    FrameScheduler::afterFrame([this] { emit pressed(); }, this);
}
