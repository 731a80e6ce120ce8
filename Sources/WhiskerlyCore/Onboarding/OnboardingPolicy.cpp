/*
 * Decides whether the welcome opens; a replay request overrides an earlier completion.
 */
#include "Onboarding/OnboardingPolicy.h"

namespace whiskerly::OnboardingPolicy {

bool shouldShow(bool welcomeCompleted, bool replayRequested) { return !welcomeCompleted || replayRequested; }

}  // namespace whiskerly::OnboardingPolicy
