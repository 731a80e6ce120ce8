#pragma once

#include "Platform/Date.h"

#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class CatSounds;
class Clock;
class RandomSource;

// The Now ball's chirp, knocks and chime, synthesised when needed and played on the cat's
// sound path at its volume, on the four tone voices in turn (a fifth sound cuts the first).
// One per flight. Times come from a steady clock, so a clock set back cannot mute the knocks.
// Main thread only.
class PinballSounds {
public:
    // Throws no softer than this are silent.
    static constexpr double quietLaunch = 0.05;
    // Knocks closer together than this are one.
    static constexpr double bumpGuard = 0.045;

    // `sounds` may be null (silent); `clock` and `random` must outlive this object.
    PinballSounds(CatSounds* sounds, const Clock& clock, RandomSource& random);

    void launch(double strength);
    void bump(double strength);
    void home();

    // The voice the next sound takes.
    int nextVoice() const { return next_; }

private:
    bool audible() const;
    void play(const std::vector<float>& samples);

    CatSounds* sounds_;
    const Clock& clock_;
    RandomSource& random_;
    int next_ = 0;
    std::optional<Date> lastBump_;
};

}  // namespace whiskerly
