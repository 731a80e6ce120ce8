/*
 * Adds up step times from an initial 0.5 s: normally on at 0.5, 1.25 and 2.0, each off 0.45 later,
 * ending at 2.75.
 */
#include "Theme/SpotlightFlash.h"

namespace whiskerly::SpotlightFlash {

Plan plan(bool reduceMotion) {
    const int flashes = reduceMotion ? 1 : 3;
    const double hold = reduceMotion ? 1.6 : 0.45;
    Plan result;
    double t = 0.5;
    for (int i = 0; i < flashes; ++i) {
        result.steps.push_back({t, true});
        t += hold;
        result.steps.push_back({t, false});
        // Longer than the 0.25 s fade, so the outline is fully gone before the next flash.
        t += 0.3;
    }
    result.end = t;
    return result;
}

}  // namespace whiskerly::SpotlightFlash
