// One generator for the tests that hold a quick path against the general one over many values:
// splitmix64, so that a failing case is found again from its seed.
#pragma once

#include <cstdint>

namespace testing_support {

inline std::uint64_t next_random(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// How many values a many-value test takes: fewer under AddressSanitizer, which runs it many
// times slower.
constexpr int value_count(int normal, int sanitized) {
#if defined(__SANITIZE_ADDRESS__)
    (void)normal;
    return sanitized;
#else
    (void)sanitized;
    return normal;
#endif
}

} // namespace testing_support
