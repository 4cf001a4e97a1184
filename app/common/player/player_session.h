#pragma once
// What the player does for the session: the logout's player removal
// (SessionHooks) and the play-queue refresh of the shared API actions.
// Installed once at start-up by the application root; tests install it
// themselves.

namespace PlayerSession {
void installHooks();
} // namespace PlayerSession
