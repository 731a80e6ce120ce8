/*
 * Implements the building blocks that the sound recipes call sample by sample. The noise source
 * and both filters carry state from one call to the next, so each voice needs its own object and
 * must feed it in time order; the envelopes are pure functions of time.
 */
#include "SynthKit.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::synth {

double Noise::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits divided by 2^52 span 0 up to just under 2, so the result can be -1 but not
    // 1.
    return double(value >> 11) / double(1ull << 52) - 1.0;
}

double Resonator::process(double input, double centre, double bandwidth) {
    const double r = std::exp(-pi * bandwidth / rate);
    const double a1 = 2 * r * std::cos(2 * pi * centre / rate);
    const double a2 = -r * r;
    // Unity gain at the centre, near enough for sound design.
    const double y = (1 - r) * input + a1 * y1_ + a2 * y2_;
    // The older output must be saved before y1_ is overwritten.
    y2_ = y1_;
    y1_ = y;
    return y;
}

double LowPass::process(double input, double corner) {
    const double a = 1 - std::exp(-2 * pi * corner / rate);
    y_ += a * (input - y_);
    return y_;
}

double envelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(pi * t / attack);
    if (t > length - release) return 0.5 - 0.5 * std::cos(pi * (length - t) / release);
    return 1;
}

double strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void mixInto(Samples& target, const Samples& source, std::size_t offset, double gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += float(source[i] * gain);
}

}  // namespace whiskerly::synth
