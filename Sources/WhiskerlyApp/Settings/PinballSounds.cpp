/*
 * Turns the ball's events into short synthesised tones: an event must pass its checks for
 * strength, spacing or volume, then its samples are made at the shared sample rate and go to the
 * next tone voice in turn.
 */
#include "Settings/PinballSounds.h"

#include "Platform/Clock.h"
#include "Platform/RandomSource.h"
#include "Settings/PinballTones.h"
#include "Sounds/CatSounds.h"
#include "Sounds/PlayableSound.h"
#include "Sounds/SoundVoice.h"

namespace whiskerly {

PinballSounds::PinballSounds(CatSounds* sounds, const Clock& clock, RandomSource& random)
    : sounds_(sounds), clock_(clock), random_(random) {}

bool PinballSounds::audible() const { return sounds_ && sounds_->volume() > 0; }

void PinballSounds::launch(double strength) {
    if (strength <= quietLaunch || !audible()) return;
    play(PinballTones::launch(strength, SoundBuffer::sampleRate));
}

void PinballSounds::bump(double strength) {
    const Date now = clock_.now();
    // With a guard of 0.045 s, knocks at 0, 0.03 and 0.05 s sound at 0 and 0.05: a dropped knock
    // does not move the guard.
    if (lastBump_ && now - *lastBump_ <= bumpGuard) return;
    // The guard moves on even when muted, as a heard knock would have moved it.
    lastBump_ = now;
    if (!audible()) return;
    play(PinballTones::bump(strength, SoundBuffer::sampleRate, random_));
}

void PinballSounds::home() {
    if (!audible()) return;
    play(PinballTones::home(SoundBuffer::sampleRate));
}

// Call only after audible() has returned true, since sounds_ is used without a null test.
void PinballSounds::play(const std::vector<float>& samples) {
    const SoundBuffer buffer{1, samples};
    auto sound = std::make_shared<const PlayableSound>(PlayableSound::scaled(buffer, 1.0f));
    const int voice = next_;
    next_ = (next_ + 1) % ToneVoice::count;
    sounds_->playTone(voice, std::move(sound));
}

}  // namespace whiskerly
