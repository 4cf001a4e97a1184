#include "components/shared/bottom_action_button_item/bottom_action_button_item_model.h"

BottomActionButtonSizes BottomActionButtonItemModel::sizesFor(bool compact, AppState::DeviceType deviceType)
{
    const bool phone = deviceType == AppState::DeviceType::Mobile;
    if (compact)
        return {65, 30, 11, phone ? 8.0 : 12.0};
    if (phone)
        return {80, 35, 13, 8};
    return {120, 40, 14, 12};
}

BottomActionButtonSizes BottomActionButtonItemModel::sizes(bool compact) const
{
    return sizesFor(compact, AppState::instance().deviceType());
}
