/*
 * Turns 64-bit random words into doubles from 0 up to but not including 1, taken from libsodium or
 * from a seeded state.
 */
#include "Platform/RandomSource.h"

#include <sodium.h>

namespace whiskerly {

double SystemRandomSource::nextDouble() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::uint64_t bits = 0;
    randombytes_buf(&bits, sizeof bits);
    return double(bits & ((std::uint64_t(1) << 53) - 1)) * 0x1p-53;
}

std::uint64_t SeededRandomSource::nextBits() {
    state += increment;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeping the top 53 bits makes the conversion exact, so the largest result is 1 - 2^-53.
double SeededRandomSource::nextDouble() { return double(nextBits() >> 11) * 0x1p-53; }

}  // namespace whiskerly
