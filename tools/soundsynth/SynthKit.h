#pragma once

#include <cstdint>
#include <vector>

namespace whiskerly::synth {

inline constexpr int rate = 48000;
inline constexpr double pi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline std::size_t framesFor(double seconds) { return std::size_t(seconds * rate + 0.5); }
inline double timeOf(std::size_t i) { return double(i) / rate; }

// A fixed-seed noise source: the same seed gives the same sound on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in -1 ... 1.
    double next();

private:
    std::uint64_t state_;
};

// A two-pole resonator whose centre and bandwidth may change every sample.
class Resonator {
public:
    double process(double input, double centre, double bandwidth);

private:
    double y1_ = 0, y2_ = 0;
};

// A one-pole low-pass whose corner may change every sample.
class LowPass {
public:
    double process(double input, double corner);

private:
    double y_ = 0;
};

// Attack and release ramps (raised cosine) around a held level of 1.
double envelope(double t, double length, double attack, double release);
// Exponential decay after a short attack.
double strike(double t, double attack, double decay);

// Adds `source` into `target` from `offset` on, growing `target` as needed.
void mixInto(Samples& target, const Samples& source, std::size_t offset, double gain = 1);

}  // namespace whiskerly::synth
