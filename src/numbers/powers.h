// The powers of ten (and of five) that the number text works with, and its table of digit
// pairs, worked out once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace slatefix {

template <class T, std::size_t N> constexpr std::array<T, N> powers_of(T base) {
    std::array<T, N> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < N; ++i) p[i] = p[i - 1] * base;
    return p;
}

// "00" to "99", two digits a number: the text of two digits at once.
inline constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> p{};
    for (std::size_t i = 0; i < 100; ++i) {
        p[2 * i] = static_cast<char>('0' + i / 10);
        p[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return p;
}();

// 10^0 to 10^19: every power of ten below 2^64.
inline constexpr std::array<std::uint64_t, 20> Pow10 = powers_of<std::uint64_t, 20>(10);
// 10^0 to 10^22: every power of ten that is an exact double.
inline constexpr std::array<double, 23> ExactPow10 = powers_of<double, 23>(10);
// 5^0 to 5^27: every power of five below 2^63.
inline constexpr std::array<std::uint64_t, 28> Pow5 = powers_of<std::uint64_t, 28>(5);

} // namespace slatefix
