/*
 * Produces a repeatable stream of 32-bit numbers from a 64-bit state and maps it to ints and
 * floats. Every draw goes through NextU32 and advances the state, so a replay needs the same seed
 * and the same order of calls.
 */
#include "random/Random.hpp"

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

int Random::Int(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Subtracting in 64 bits keeps a range such as INT_MIN to INT_MAX from overflowing.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 modulo span. For a span of 6 it is 4, so products whose low half is 0 to 3
        // are drawn again.
        const std::uint32_t threshold = (0U - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32U));
}

float Random::Value() {
    return static_cast<float>(NextU32() / 4294967295.0);
}

float Random::Float(float a, float b) {
    const double unit = NextU32() / 4294967295.0;
    const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * unit;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const auto result = static_cast<float>(value);
    // Rounding can carry the result just past an end, hence the clamp.
    return result < lo ? lo : (result > hi ? hi : result);
}

}  // namespace engine
