#pragma once
// Puts the onboarding screens in place of their routes' placeholder pages.
// The root object calls it once, right after creating the router.

class AppRouter;

namespace OnboardingPages {
void install(AppRouter *router);
}
