#pragma once

#include <cstdint>

namespace whiskerly {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A real number r with 0 <= r < 1; advances the source.
    virtual double nextDouble() = 0;
};

// The operating system's secure generator: 64 random bits, the low 53 scaled by 2^-53.
class SystemRandomSource final : public RandomSource {
public:
    double nextDouble() override;
};

// SplitMix64: a repeatable sequence from a seed. A value: each copy advances on its own.
class SeededRandomSource final : public RandomSource {
public:
    static constexpr std::uint64_t increment = 0x9E3779B97F4A7C15ULL;

    explicit SeededRandomSource(std::uint64_t seed) : state(seed == 0 ? increment : seed) {}
    double nextDouble() override;
    std::uint64_t nextBits();

    std::uint64_t state;
};

}  // namespace whiskerly
