#pragma once

#include "Sounds/SoundChoice.h"

#include <variant>

namespace whiskerly {

// One of the synthesised tones' own voices, 0 to `count` - 1.
struct ToneVoice {
    static constexpr int count = 4;
    int index = 0;
    bool operator==(const ToneVoice&) const = default;
};

// What a mixer voice plays for: a sound of the cat, or a tone voice.
using SoundVoice = std::variant<SoundChoice, ToneVoice>;

}  // namespace whiskerly
