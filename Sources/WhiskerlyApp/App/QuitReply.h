#pragma once

#include <functional>

namespace whiskerly {

// The answer to a quit that waits: the first of the exit animation's end and the deadline
// lets the program end; whatever comes later does nothing.
class QuitReply {
public:
    explicit QuitReply(std::function<void()> terminate) : terminate_(std::move(terminate)) {}

    void answer();
    bool answered() const { return answered_; }

private:
    std::function<void()> terminate_;
    bool answered_ = false;
};

}  // namespace whiskerly
