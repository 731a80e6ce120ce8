/*
 * Makes one pass over the outcomes, keeping the best candidate so far; outcomes without a repair,
 * or whose repair has nothing to tell the user, are passed over.
 */
#include "App/SelfCheckSummary.h"

namespace whiskerly {

namespace {

int selfCheckNoticeRank(const UserNotice& notice) {
    if (std::holds_alternative<UserNotice::BundledLookBroken>(notice.value)) return 2;
    if (std::holds_alternative<UserNotice::ChosenLookUnavailable>(notice.value)) return 1;
    return 0;
}

}  // namespace

std::optional<UserNotice> SelfCheckSummary::notice(const std::vector<SelfCheckOutcome>& outcomes,
                                                   const std::set<UserNotice::Topic>& alreadyShown) {
    std::optional<UserNotice> chosen;
    for (const auto& outcome : outcomes) {
        const auto* repair = outcome.repair();
        if (!repair || !repair->userNotice) continue;
        const UserNotice& candidate = *repair->userNotice;
        if (alreadyShown.contains(candidate.topic())) continue;
        // Strictly greater keeps the earlier of two equals: ranks 1, 2, 2 end on the first 2. The
        // empty test has to come first, since `*chosen` needs a value.
        if (!chosen || selfCheckNoticeRank(candidate) > selfCheckNoticeRank(*chosen)) chosen = candidate;
    }
    return chosen;
}

}  // namespace whiskerly
