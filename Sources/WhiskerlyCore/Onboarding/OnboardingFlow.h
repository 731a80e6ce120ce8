#pragma once

#include "Diagnostics/SystemCheck.h"
#include "Onboarding/OnboardingStep.h"

#include <optional>
#include <vector>

namespace whiskerly::OnboardingFlow {

using Flow = std::vector<OnboardingStep>;

// Welcome first and done last, no step twice: the computer check only when a requirement is
// missing, the display step only with two screens or more.
Flow steps(bool requirementsMet, int displayCount);
// Every required row of the computer check is ready (the session and the compositor).
bool requirementsMet(const std::vector<SystemCheck::Row>& rows);

// The neighbours of the first occurrence of `step`; nothing at the ends or for a step the flow
// lacks. Never wraps around.
std::optional<OnboardingStep> next(OnboardingStep step, const Flow& flow);
std::optional<OnboardingStep> previous(OnboardingStep step, const Flow& flow);

}  // namespace whiskerly::OnboardingFlow
