/*
 * Both answers depend only on the caller's flags, and `started` is checked ahead of Reduce Motion.
 */
#include "Dashboard/FillReveal.h"

namespace whiskerly::FillReveal {

Start start(bool started, bool reduceMotion) {
    if (started) return Start::none;
    return reduceMotion ? Start::jump : Start::animate;
}

double value(bool started, bool reduceMotion) { return started || reduceMotion ? 1 : 0; }

}  // namespace whiskerly::FillReveal
