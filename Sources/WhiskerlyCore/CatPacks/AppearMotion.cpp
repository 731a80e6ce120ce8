/*
 * Holds the fixed number tables for how each appear style plays, one for appearing and one for the
 * way out.
 */
#include "CatPacks/AppearMotion.h"

namespace whiskerly::AppearMotion {

std::vector<Step> steps(AppearStyle style, bool appearing) {
    switch (style) {
    // No steps at all, so callers must cope with an empty list.
    case AppearStyle::puff: return {};
    case AppearStyle::pop:
        if (appearing) return {{0, 0.9, 0.9, 0}, {0.16, 1.04, 1.04, 0.02}, {0.26, 1.07, 0.93, 0}, {0.38, 1, 1, 0}};
        return {{0, 1, 1, 0}, {0.06, 1.05, 0.95, 0}, {0.16, 0.55, 0.55, 0.04}};
    case AppearStyle::jump:
        if (appearing)
            return {{0, 0.3, 0.3, 0.05}, {0.18, 0.75, 0.75, 0.22}, {0.34, 1, 1, 0}, {0.42, 1.09, 0.9, 0}, {0.56, 1, 1, 0}};
        return {{0, 1, 1, 0}, {0.12, 1.06, 0.88, 0}, {0.26, 0.8, 0.8, 0.18}, {0.4, 0.55, 0.55, 0.28}};
    }
    return {};
}

std::optional<Travel> travel(AppearStyle style, bool appearing) {
    if (style != AppearStyle::jump) return std::nullopt;
    // The last two numbers add up to 0.34 and 0.4, which also open rows of the matching jump
    // tables in `steps`.
    return appearing ? Travel{0.9, 0, 0.34} : Travel{0.7, 0.12, 0.28};
}

}  // namespace whiskerly::AppearMotion
