/*
 * Maps each welcome page to its fixed English heading.
 */
#include "Onboarding/OnboardingStep.h"

namespace whiskerly {

QString title(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome: return QStringLiteral("Meet your new buddy");
    case OnboardingStep::checkMac: return QStringLiteral("Let's check your computer");
    case OnboardingStep::cat: return QStringLiteral("Pick your buddy");
    case OnboardingStep::reminders: return QStringLiteral("Gentle reminders");
    case OnboardingStep::displayAndSize: return QStringLiteral("Where your buddy hangs out");
    case OnboardingStep::dock: return QStringLiteral("A little help with the Dock");
    case OnboardingStep::done: return QStringLiteral("You're all set!");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new step lacks a heading.
    return {};
}

}  // namespace whiskerly
