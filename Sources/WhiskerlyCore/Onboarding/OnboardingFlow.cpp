/*
 * Builds the ordered list of welcome pages from two facts about the machine and walks it by
 * lookup. Skipped pages are simply absent, so next() and previous() need no conditions of their
 * own, provided callers pass them the list steps() built.
 */
#include "Onboarding/OnboardingFlow.h"

#include <algorithm>

namespace whiskerly::OnboardingFlow {

Flow steps(bool requirementsMet, int displayCount) {
    Flow flow{OnboardingStep::welcome};
    if (!requirementsMet) flow.push_back(OnboardingStep::checkMac);
    flow.push_back(OnboardingStep::cat);
    flow.push_back(OnboardingStep::reminders);
    if (displayCount >= 2) flow.push_back(OnboardingStep::displayAndSize);
    flow.push_back(OnboardingStep::dock);
    flow.push_back(OnboardingStep::done);
    return flow;
}

// Rows that aren't required can't hold the result back, and an empty list counts as met.
bool requirementsMet(const std::vector<SystemCheck::Row>& rows) {
    return std::ranges::all_of(rows, [](const SystemCheck::Row& row) {
        return !row.required || row.status == SystemCheck::Status::ready;
    });
}

std::optional<OnboardingStep> next(OnboardingStep step, const Flow& flow) {
    const auto at = std::ranges::find(flow, step);
    // The first test must come first, since stepping past end() is undefined.
    if (at == flow.end() || std::next(at) == flow.end()) return std::nullopt;
    return *std::next(at);
}

std::optional<OnboardingStep> previous(OnboardingStep step, const Flow& flow) {
    const auto at = std::ranges::find(flow, step);
    if (at == flow.end() || at == flow.begin()) return std::nullopt;
    return *std::prev(at);
}

}  // namespace whiskerly::OnboardingFlow
