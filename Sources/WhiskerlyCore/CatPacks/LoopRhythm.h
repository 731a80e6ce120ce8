#pragma once

#include "CatPacks/CatManifest.h"
#include "CatPacks/CatState.h"

#include <QString>
#include <map>
#include <optional>
#include <set>

namespace whiskerly {

// How looping clips are paced: passes per action, endless clips, rest clips, pass lengths.
namespace LoopRhythm {

inline constexpr int actionPasses = 3;

// Clips that loop without end.
const std::set<QString>& continuous();

// None for an endless clip, else `actionPasses`.
std::optional<int> maxPasses(const QString& clip);
// "sit" after "groom" and "stretch"; none otherwise.
std::optional<QString> restClip(const QString& afterClip);
// Seconds of one pass of every pose whose clip loops, is not endless and can be timed.
std::map<CatState, double> passDurations(const std::map<QString, CatManifest::Clip>& clips);
// A duration under three passes raised to whole passes (at least one); others unchanged.
double finishingPass(double duration, double pass);

}  // namespace LoopRhythm
}  // namespace whiskerly
