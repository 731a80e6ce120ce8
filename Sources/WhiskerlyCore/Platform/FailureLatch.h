#pragma once

#include <utility>

namespace whiskerly {

// Lets the first failure of a run of failures through to the log and holds back its repeats
// until a success ends the run: a folder that stays unwritable is logged once, not on every save.
class FailureLatch {
public:
    // Marks a failure; true when it is the first since the last success.
    bool failed() { return !std::exchange(failing_, true); }
    void succeeded() { failing_ = false; }
    bool isFailing() const { return failing_; }

private:
    bool failing_ = false;
};

}  // namespace whiskerly
