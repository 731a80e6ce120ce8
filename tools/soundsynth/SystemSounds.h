#pragma once

#include "SynthKit.h"

#include <QString>

namespace whiskerly::synth {

// Stand-ins for the fourteen alert sounds, each made to sound like its name; nothing of any
// other system's sound files is used.
Samples systemSound(const QString& name);
// A puff of filtered noise.
Samples poof();

}  // namespace whiskerly::synth
