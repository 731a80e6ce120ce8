/*
 * Runs the terminate callback at most once, even if it re-enters.
 */
#include "App/QuitReply.h"

namespace whiskerly {

void QuitReply::answer() {
    if (answered_) return;
    answered_ = true;
    if (terminate_) terminate_();
}

}  // namespace whiskerly
