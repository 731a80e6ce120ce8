#pragma once

#include "Desktop/CatControllerHarness.h"
#include "Desktop/DesktopReminderCat.h"

#include <gtest/gtest.h>

namespace whiskerly::testing {

// The controller harness with the cat's sight answered by plain flags, for the cats that see
// the desktop through it: shown everywhere, on the active desktop, with bubbles.
struct CatSightHarness : CatControllerHarness {
    bool onlyActiveSpace = false;
    bool onActiveDesktop = true;
    bool bubbles = true;

    DesktopReminderCat::Sight sight() {
        return {[this] { return onlyActiveSpace; }, [this] { return onActiveDesktop; }, [this] { return bubbles; }};
    }

    // Hidden, on another desktop while shown on the active one only, or without bubbles: out of view.
    template <class Cat>
    void expectOutOfViewAsTheSightSays(const Cat& cat) {
        struct Case {
            const char* rule;
            bool hidden;
            bool onlyActiveSpace;
            bool onActiveDesktop;
            bool bubbles;
            bool outOfView;
        };
        const Case cases[] = {
            {"shown on every desktop", false, false, false, true, false},
            {"shown on the active desktop only, and there", false, true, true, true, false},
            {"shown on the active desktop only, but on another", false, true, false, true, true},
            {"hidden", true, false, true, true, true},
            {"no bubbles to speak in", false, false, true, false, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.rule);
            controller->setSafeModeHidden(c.hidden);
            onlyActiveSpace = c.onlyActiveSpace;
            onActiveDesktop = c.onActiveDesktop;
            bubbles = c.bubbles;
            EXPECT_EQ(cat.isHidden(), c.hidden);
            EXPECT_EQ(cat.isOutOfView(), c.outOfView);
        }
    }
};

}  // namespace whiskerly::testing
