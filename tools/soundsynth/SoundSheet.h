#pragma once

#include "SoundSet.h"

#include <QImage>

namespace whiskerly::synth {

// A picture of every sound: its waveform, name, duration, loudness and peak.
QImage soundSheet(const std::vector<GeneratedSound>& sounds);

}  // namespace whiskerly::synth
