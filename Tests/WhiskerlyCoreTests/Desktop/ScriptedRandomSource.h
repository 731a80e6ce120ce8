#pragma once

#include "Platform/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

namespace whiskerly::testing {

// Answers the values it was given, in order; a draw nobody planned for fails the test.
class ScriptedRandomSource final : public RandomSource {
public:
    ScriptedRandomSource() = default;
    ScriptedRandomSource(std::initializer_list<double> values) : values_(values) {}

    void push(std::initializer_list<double> values) { values_.insert(values_.end(), values); }
    bool isSpent() const { return values_.empty(); }
    int draws() const { return draws_; }

    double nextDouble() override {
        ++draws_;
        if (values_.empty()) {
            ADD_FAILURE() << "unexpected random draw #" << draws_;
            return 0;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
    int draws_ = 0;
};

}  // namespace whiskerly::testing
