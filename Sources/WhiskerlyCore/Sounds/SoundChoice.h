#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace whiskerly {

// Every sound the cat can make: ten cat sounds, then fourteen system alert sounds.
enum class SoundChoice {
    randomMeow,
    longMeow,
    shortMeow,
    meow1,
    meow7,
    cuteMeow,
    meowing,
    chirrup,
    littleMeow,
    poof,
    basso,
    blow,
    bottle,
    frog,
    funk,
    glass,
    hero,
    morse,
    ping,
    pop,
    purr,
    sosumi,
    submarine,
    tink,
};

// `SoundChoices` names the record of chosen sounds, so the case lists live here.
namespace SoundChoiceCases {
inline constexpr std::array<SoundChoice, 24> allCases{
    SoundChoice::randomMeow, SoundChoice::longMeow, SoundChoice::shortMeow, SoundChoice::meow1,
    SoundChoice::meow7,      SoundChoice::cuteMeow, SoundChoice::meowing,   SoundChoice::chirrup,
    SoundChoice::littleMeow, SoundChoice::poof,     SoundChoice::basso,     SoundChoice::blow,
    SoundChoice::bottle,     SoundChoice::frog,     SoundChoice::funk,      SoundChoice::glass,
    SoundChoice::hero,       SoundChoice::morse,    SoundChoice::ping,      SoundChoice::pop,
    SoundChoice::purr,       SoundChoice::sosumi,   SoundChoice::submarine, SoundChoice::tink,
};
// The cat sounds, `randomMeow` through `poof`.
inline constexpr std::array<SoundChoice, 10> catSounds{
    SoundChoice::randomMeow, SoundChoice::longMeow, SoundChoice::shortMeow, SoundChoice::meow1,
    SoundChoice::meow7,      SoundChoice::cuteMeow, SoundChoice::meowing,   SoundChoice::chirrup,
    SoundChoice::littleMeow, SoundChoice::poof,
};
// The system alert sounds, `basso` through `tink`.
inline constexpr std::array<SoundChoice, 14> systemSounds{
    SoundChoice::basso, SoundChoice::blow,   SoundChoice::bottle, SoundChoice::frog,      SoundChoice::funk,
    SoundChoice::glass, SoundChoice::hero,   SoundChoice::morse,  SoundChoice::ping,      SoundChoice::pop,
    SoundChoice::purr,  SoundChoice::sosumi, SoundChoice::submarine, SoundChoice::tink,
};
// What a random meow picks from, in this order.
inline constexpr std::array<SoundChoice, 4> randomPool{SoundChoice::shortMeow, SoundChoice::meow1, SoundChoice::meow7,
                                                       SoundChoice::littleMeow};
}  // namespace SoundChoiceCases

QString toString(SoundChoice choice);  // the stored name
std::optional<SoundChoice> soundChoiceFromString(const QString& text);
QString displayName(SoundChoice choice);
// The system sound's name for the alert sounds; nothing for the cat sounds.
std::optional<QString> systemSoundName(SoundChoice choice);
// The resource file of the eight recorded cat sounds; nothing otherwise.
std::optional<QString> bundledFile(SoundChoice choice);

// A random meow from the pool, never the previous pick. `roll(n)` must answer an index below n.
SoundChoice randomPick(std::optional<SoundChoice> after, const std::function<int(int)>& roll);

}  // namespace whiskerly
