/*
 * Picks fixed button sizes from the compact flag and the device kind.
 */
#include "components/shared/bottom_action_button_item/bottom_action_button_item_model.h"
#include "ff/window_metrics.h"

BottomActionButtonSizes BottomActionButtonItemModel::sizesFor(bool compact, WindowMetrics::DeviceType deviceType)
{
    const bool phone = deviceType == WindowMetrics::DeviceType::Mobile;
    // Compact is decided first; there the device kind changes only the gap, 8 on a phone and 12
    // elsewhere.
    if (compact)
        return {65, 30, 11, phone ? 8.0 : 12.0};
    if (phone)
        return {80, 35, 13, 8};
    return {120, 40, 14, 12};
}

BottomActionButtonSizes BottomActionButtonItemModel::sizes(bool compact) const
{
    return sizesFor(compact, WindowMetrics::instance().deviceType());
}
