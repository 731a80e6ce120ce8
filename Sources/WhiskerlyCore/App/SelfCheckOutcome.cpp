/*
 * Finds the repair inside an outcome; the pointer refers into that outcome and must not outlive
 * it.
 */
#include "App/SelfCheckOutcome.h"

namespace whiskerly {

const SelfCheckOutcome::Repair* SelfCheckOutcome::repair() const {
    if (const auto* repaired = std::get_if<Repaired>(&value)) return &repaired->repair;
    if (const auto* failed = std::get_if<FailedSafe>(&value)) return &failed->repair;
    return nullptr;
}

}  // namespace whiskerly
