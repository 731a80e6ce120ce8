#pragma once

#include <set>

namespace whiskerly {

// Why the cat is asked to nap: a focus session runs, or the user is away (and napping then is on).
enum class NapReason { focus, away };

// The reasons a nap is wanted. Whoever turns the set from empty to not empty begins the nap;
// whoever empties it ends it.
struct NapRequests {
    std::set<NapReason> reasons;

    bool isEmpty() const { return reasons.empty(); }
    bool contains(NapReason reason) const { return reasons.count(reason) > 0; }
    // True when the set was empty before.
    bool add(NapReason reason) {
        const bool wasEmpty = reasons.empty();
        reasons.insert(reason);
        return wasEmpty;
    }
    // True when the reason was there and the set is empty now.
    bool remove(NapReason reason) { return reasons.erase(reason) > 0 && reasons.empty(); }

    bool operator==(const NapRequests&) const = default;
};

}  // namespace whiskerly
