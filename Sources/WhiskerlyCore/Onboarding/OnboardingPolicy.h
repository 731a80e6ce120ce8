#pragma once

namespace whiskerly::OnboardingPolicy {

// Whether launch opens the welcome: until it has been finished once, or when asked again.
bool shouldShow(bool welcomeCompleted, bool replayRequested);

}  // namespace whiskerly::OnboardingPolicy
