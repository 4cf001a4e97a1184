#pragma once
// Login state and logout. The two message helpers of the reply handling
// (api_error_messages.h) come with this header.

#include "common/services/api_error_messages.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace Utils {
// A valid (present, not blank, not expired) refresh token is stored.
QCoro::Task<bool> userIsLoggedIn();
// The stored "userProfileKeyword", or the text "null" when there is none.
QCoro::Task<QString> getLoggedInUserProfileKeyword();
// The keyword of the profile the user acts as (a page after a switch): the
// profile read last, else the one stored at sign-in. Every "is this mine"
// test asks this one.
QCoro::Task<QString> getActingProfileKeyword();
// One of the onboarding routes is shown; false without a navigator context.
bool isOnAnOnboardingPage();
const QStringList &onboardingRoutes();

// Ends the session; does nothing on an onboarding route. A second call while
// one runs waits for it instead of running again.
QCoro::Task<void> logoutUser();
// Tells the platform; the reply and any error are ignored.
QCoro::Task<void> makeLogoutAPIRequest();
// Stops and empties the player.
QCoro::Task<void> deletePlayer();
} // namespace Utils
