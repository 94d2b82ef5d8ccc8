// Eight bytes at a time: tests on a whole word and copies by words, for the scans and copies
// that run once or more per byte of every report line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace slatefix::bytes {

inline constexpr std::uint64_t Ones = 0x0101010101010101ULL;

inline std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Not zero exactly when some byte of w is below n, for n up to 128. (Which bytes it marks
// is not exact: a borrow may mark a byte above the first one that is below n.)
constexpr std::uint64_t any_below(std::uint64_t w, std::uint64_t n) {
    return (w - n * Ones) & ~w & (0x80 * Ones);
}

// In memory order, the zero bytes of w after its last byte that is not zero, and before its
// first one; w must not be 0.
inline int zeros_after(std::uint64_t w) {
    return (std::endian::native == std::endian::little ? std::countl_zero(w) : std::countr_zero(w)) / 8;
}
inline int zeros_before(std::uint64_t w) {
    return (std::endian::native == std::endian::little ? std::countr_zero(w) : std::countl_zero(w)) / 8;
}

// Copies n bytes in words, the last ones by words that overlap the ones before: no call and
// no loop per byte for the short items rows are made of. Reads and writes nothing beyond n.
inline void copy_short(char* out, const char* p, std::size_t n) {
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(out + i, p + i, 8);
        if (i != n) std::memcpy(out + n - 8, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        std::memcpy(out, &lo, 4);
        std::memcpy(out + n - 4, &hi, 4);
    } else if (n >= 2) {
        std::uint16_t lo, hi;
        std::memcpy(&lo, p, 2);
        std::memcpy(&hi, p + n - 2, 2);
        std::memcpy(out, &lo, 2);
        std::memcpy(out + n - 2, &hi, 2);
    } else if (n == 1) {
        out[0] = p[0];
    }
}

} // namespace slatefix::bytes
