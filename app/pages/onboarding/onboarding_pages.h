#pragma once
// Registers the onboarding screens as the pages of their routes (ViewRegistry).
// The root object calls it once at start; a router whose top page was made
// before shows the screen from then on.

namespace OnboardingPages {
void install();
}
