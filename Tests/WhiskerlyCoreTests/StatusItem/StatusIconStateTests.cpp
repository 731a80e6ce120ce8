/*
 * Checks the two parts of the status icon's state: the timer ring, derived from phase, progress
 * and pause, and the text that describes the icon. The ring holds its progress as a whole number
 * of 48ths, and the text computes its percent from that number, not from the original progress.
 */
#include "StatusItem/StatusIconState.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(FocusRing, OnlyFocusAndBreaksHaveARingInWhole48ths) {
    struct Case {
        const char* rule;
        FocusPhase phase;
        double progress;
        bool paused;
        std::optional<FocusRing> ring;
    };
    // Progress is limited to 0 to 1, multiplied by 48 and rounded: 0.5 gives 24, 1.49 / 48 gives
    // 1, and 3 gives 48. The last flag is set for both kinds of break. Outside focus and breaks
    // there is no ring, whatever the progress.
    const Case cases[] = {
        {"idle keeps the paw", FocusPhase::idle, 0.4, false, std::nullopt},
        {"ready keeps the paw", FocusPhase::ready, 1, false, std::nullopt},
        {"focus at the start", FocusPhase::focus, 0, false, FocusRing{0, false, false}},
        {"half way, paused", FocusPhase::focus, 0.5, true, FocusRing{24, true, false}},
        {"rounds to the nearest step", FocusPhase::focus, 1.49 / 48, false, FocusRing{1, false, false}},
        {"a short break", FocusPhase::shortBreak, 1, false, FocusRing{48, false, true}},
        {"a long break", FocusPhase::longBreak, 0.25, false, FocusRing{12, false, true}},
        {"a progress past the end", FocusPhase::focus, 3, false, FocusRing{48, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FocusRing::from(c.phase, c.progress, c.paused), c.ring);
    }
}

TEST(StatusIconState, Description) {
    struct Case {
        StatusIconState state;
        const char* text;
    };
    // A waiting reminder comes first, then the ring's percent, then the pause. The ring follows a
    // comma whether or not a reminder is named, and a break reads as the focus timer too. 47 / 48
    // is 97.9 %, cut to 97.
    const Case cases[] = {
        {{false, std::nullopt}, "Mewtide"},
        {{true, std::nullopt}, "Mewtide — reminder waiting"},
        {{true, FocusRing{24, false, false}}, "Mewtide — reminder waiting, focus timer 50 percent"},
        {{true, FocusRing{24, true, false}}, "Mewtide — reminder waiting, focus timer 50 percent, paused"},
        // 1/48 is 2.08 %: the percent is cut, not rounded.
        {{false, FocusRing{1, false, true}}, "Mewtide, focus timer 2 percent"},
        {{false, FocusRing{47, false, false}}, "Mewtide, focus timer 97 percent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.state.description(), QString::fromUtf8(c.text));
    }
}

}  // namespace
