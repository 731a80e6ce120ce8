/*
 * Stands in for the delay before a quiet stream closes: it records the request and runs the action
 * when the test says so.
 */
#pragma once

#include "Sounds/CatSounds.h"

#include <gtest/gtest.h>

#include <functional>

namespace whiskerly::testing {

// The sounds' rest timer, fired by the test.
class FakeRestTimer final : public CatSounds::Timer {
public:
    void start(double s, std::function<void()> a) override {
        seconds = s;
        action = std::move(a);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Clears the flag before the action runs, so an action that starts the timer again leaves it
    // active.
    void fire() {
        ASSERT_TRUE(active);
        active = false;
        action();
    }
    double seconds = 0;
    bool active = false;
    std::function<void()> action;
};

}  // namespace whiskerly::testing
