#pragma once
// The program-wide pseudo-random numbers: a 32-bit linear congruential
// generator. Start-up seeds it from the clock; its only user is the naming of
// icon files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnlink {

class LinearCongruentialRandom {
public:
    explicit LinearCongruentialRandom(std::uint32_t seed = 0) : seed_(seed) {}

    void SetSeed(std::uint32_t seed) { seed_ = seed; }
    std::uint32_t Seed() const { return seed_; }

    // Steps the seed (seed * 134775813 + 1, modulo 2^32) and answers the high
    // 32 bits of the new seed times `range`: a number from 0 to range - 1
    // (0 for a range of 0).
    std::uint32_t Below(std::uint32_t range) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
    }

private:
    std::uint32_t seed_;
};

// The one generator of the process, seeded at window start-up.
LinearCongruentialRandom& ProgramRandom();

// `length` characters, each drawn uniformly from `alphabet` (empty for an
// empty alphabet).
std::u16string RandomName(std::size_t length, std::u16string_view alphabet, LinearCongruentialRandom& random);

}  // namespace tarnlink
