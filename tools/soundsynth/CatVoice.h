#pragma once

#include "SynthKit.h"

namespace whiskerly::synth {

// One cat call: a voiced source (harmonics of a pitch that rises and falls) shaped by
// formants that glide from "ee" through "ah" to "ow", as a meow does.
struct CallShape {
    double seconds = 0.6;
    double startPitch = 560, peakPitch = 760, endPitch = 480;  // Hz
    double peakAt = 0.4;        // where the pitch peaks, 0 ... 1 of the call
    double formantScale = 1.45; // above 1: a smaller throat than a person's
    double breath = 0.08;       // share of breath noise
    double slope = 1.1;         // harmonic roll-off; higher is softer
    double trillHz = 0;         // a rolled "rrr" when above 0
    double vowelEnd = 1;        // how far along the ee-ah-ow glide the call gets
};

Samples catCall(const CallShape& shape, std::uint64_t seed);

}  // namespace whiskerly::synth
