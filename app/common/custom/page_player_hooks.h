#pragma once
// What the page frame needs of the player state: the floating player's
// dismissed-from-view flag of narrow windows, the mark that a page hid it
// while navigating, and the setter of both. The player fills the hooks at
// start-up; an empty reader reads false and an empty setter is skipped.

#include <functional>

struct PagePlayerHooks {
    std::function<bool()> mobileBottomPlayerDismissedFromView;
    std::function<bool()> dismissedDuringNavigation;
    // Stores both flags and tells the player's listeners at once.
    std::function<void(bool value, bool setDuringNavigation)> setMobileMobileBottomPlayerDismissedFromView;

    static PagePlayerHooks &instance();

    bool dismissed() const { return mobileBottomPlayerDismissedFromView && mobileBottomPlayerDismissedFromView(); }
    bool duringNavigation() const { return dismissedDuringNavigation && dismissedDuringNavigation(); }
    void setDismissed(bool value, bool setDuringNavigation) const
    {
        if (setMobileMobileBottomPlayerDismissedFromView)
            setMobileMobileBottomPlayerDismissedFromView(value, setDuringNavigation);
    }
};
