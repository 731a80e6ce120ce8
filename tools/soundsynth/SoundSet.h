#pragma once

#include "SynthKit.h"

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly::synth {

// One generated sound, already brought to the player's loudness.
struct GeneratedSound {
    QString file;  // relative to the resources folder, e.g. "Sounds/System/Glass.wav"
    Samples samples;
    std::optional<double> loudDBFS;
    std::optional<double> peakDBFS;
};

// The eight cat sounds, the puff and the fourteen system stand-ins, in the player's order.
std::vector<GeneratedSound> generateSoundSet();

// Writes 16-bit mono WAV at 48 kHz below `root`; false with a message on stderr on failure.
bool writeSoundSet(const std::vector<GeneratedSound>& sounds, const QString& root);

}  // namespace whiskerly::synth
