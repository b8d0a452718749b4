#pragma once

#include <cstdint>

namespace engine {

// PCG32 (XSH RR) with our own mapping to ranges. Standard library distributions are avoided on
// purpose: their results differ between implementations, and a seed must replay a stage exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return seed_; }

    std::uint32_t NextU32();

    // Integer in [minInclusive, maxExclusive); minInclusive when the upper bound is not above it.
    int Int(int minInclusive, int maxExclusive);

    // Float with both ends included; with a > b the draw still lies between the two.
    float Float(float a, float b);

    // Float in [0, 1], both ends included.
    float Value();

    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

private:
    std::uint64_t state_ = 0;
    std::uint64_t seed_ = 0;
};

}  // namespace engine
