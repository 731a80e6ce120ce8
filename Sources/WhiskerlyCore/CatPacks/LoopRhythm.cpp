/*
 * Decides how often a clip repeats, what follows it and how long a pass lasts; the set from
 * continuous() drives both maxPasses and passDurations, so an endless clip has neither a pass
 * limit nor a pass length.
 */
#include "CatPacks/LoopRhythm.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::LoopRhythm {

const std::set<QString>& continuous() {
    static const std::set<QString> names{QStringLiteral("walk"), QStringLiteral("walk_left"), QStringLiteral("dragged"),
                                         QStringLiteral("sit"), QStringLiteral("sleep")};
    return names;
}

std::optional<int> maxPasses(const QString& clip) {
    if (continuous().contains(clip)) return std::nullopt;
    return actionPasses;
}

std::optional<QString> restClip(const QString& afterClip) {
    if (afterClip == QStringLiteral("groom") || afterClip == QStringLiteral("stretch")) return QStringLiteral("sit");
    return std::nullopt;
}

std::map<CatState, double> passDurations(const std::map<QString, CatManifest::Clip>& clips) {
    std::map<CatState, double> passes;
    for (CatState state : CatStates::allCases) {
        const QString name = toString(state);
        const auto it = clips.find(name);
        if (it == clips.end()) continue;
        const auto& clip = it->second;
        // Skipping a zero rate or an empty clip keeps the division below from giving infinite or
        // zero-length passes.
        if (!clip.loop || continuous().contains(name) || !(clip.fps > 0) || clip.frames.empty()) continue;
        passes[state] = double(clip.frames.size()) / clip.fps;
    }
    return passes;
}

double finishingPass(double duration, double pass) {
    // With a pass of 1.5 s, a duration of 4 s is under 4.5 s and becomes 3 passes, 4.5 s.
    // Subtracting 1e-9 stops rounding noise just above a whole number from adding a pass, and the
    // floor of 1 gives a zero duration one full pass.
    if (pass > 0 && std::isfinite(duration) && duration < actionPasses * pass)
        return pass * std::max(std::ceil(duration / pass - 1e-9), 1.0);
    return duration;
}

}  // namespace whiskerly::LoopRhythm
