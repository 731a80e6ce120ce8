#pragma once

#include <QString>
#include <array>

namespace whiskerly {

// The welcome's pages, in the order a flow shows them; the values count from 0.
enum class OnboardingStep { welcome, checkMac, cat, reminders, displayAndSize, dock, done };

inline constexpr std::array<OnboardingStep, 7> allOnboardingSteps{
    OnboardingStep::welcome,        OnboardingStep::checkMac, OnboardingStep::cat, OnboardingStep::reminders,
    OnboardingStep::displayAndSize, OnboardingStep::dock,     OnboardingStep::done};

// The large heading of the step.
QString title(OnboardingStep step);

}  // namespace whiskerly
