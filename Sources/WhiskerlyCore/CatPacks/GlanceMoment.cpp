/*
 * Cuts a timed glance out of a clip's frame list: plan finds the run, picks its most frequent
 * frame and emits steps that index into the original list, and duration adds up their seconds.
 */
#include "CatPacks/GlanceMoment.h"

#include <algorithm>
#include <map>

namespace whiskerly::GlanceMoment {

namespace {

bool isBlink(const QString& name) { return name.contains(QStringLiteral("_blink_")); }

}  // namespace

std::optional<std::vector<Step>> plan(const std::vector<QString>& frames, double fps, double holdSeconds) {
    // The first frame that is not a blink counts as the resting frame, so a clip may open with a
    // blink.
    const auto base = std::find_if(frames.begin(), frames.end(), [](const QString& n) { return !isBlink(n); });
    if (base == frames.end()) return std::nullopt;
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (!(fps > 0)) return std::nullopt;
    const auto inRun = [&](const QString& n) { return n != *base && !isBlink(n); };
    const auto start = std::find_if(frames.begin(), frames.end(), inRun);
    if (start == frames.end()) return std::nullopt;
    // A blink or a return to the resting frame ends the run; later runs are ignored.
    const auto end = std::find_if_not(start, frames.end(), inRun);

    // std::map keeps names sorted, so the first of the most frequent is the one sorting first.
    std::map<QString, int> counts;
    for (auto it = start; it != end; ++it) ++counts[*it];
    QString held;
    int most = 0;
    for (const auto& [name, count] : counts)
        if (count > most) {
            held = name;
            most = count;
        }

    const double frameSeconds = 1.0 / fps;
    std::vector<Step> steps;
    bool heldShown = false;
    // The held frame is shown once, at its first position, and its repeats are dropped. For frames
    // a, b, c, c, a at 10 fps with a hold of 2, the steps are index 1 for 0.1 s and index 2 for 2
    // s, 2.1 s in total.
    for (auto it = start; it != end; ++it) {
        const int index = int(it - frames.begin());
        if (*it == held) {
            if (heldShown) continue;
            heldShown = true;
            // A hold shorter than one frame is raised to a frame's length.
            steps.push_back({index, std::max(holdSeconds, frameSeconds)});
        } else {
            steps.push_back({index, frameSeconds});
        }
    }
    return steps;
}

double duration(const std::vector<Step>& steps) {
    double total = 0;
    for (const auto& step : steps) total += step.seconds;
    return total;
}

}  // namespace whiskerly::GlanceMoment
