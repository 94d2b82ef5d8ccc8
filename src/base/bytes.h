// Eight bytes at a time: tests on a whole word, for the scans that run over every byte of every
// report line.
//
// The figures given with each use of these (and with the other quick paths of the row) are
// what the benchmark shows when the trick is undone: instructions a line by callgrind over
// 200 000 lines of layout 1 and 100 000 of layout 2 (bench/gen_report.py), and user time of
// the release build over 2 million lines of layout 1 or 1 million of layout 2, median of 11
// runs interleaved on one core. About 1 000 and 2 200 instructions a line in all.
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

inline void store8(char* p, std::uint64_t w) { std::memcpy(p, &w, sizeof w); }

// n bytes from `from` to `to` (which do not overlap), the short counts of report fields
// without a call: two copies of 8, 4, 2 or 1 bytes that overlap in the middle; above 16 bytes
// memcpy.
inline void copy_short(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        const std::uint64_t head = load8(from), tail = load8(from + n - 8);
        store8(to, head);
        store8(to + n - 8, tail);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n >= 2) {
        std::uint16_t head, tail;
        std::memcpy(&head, from, 2);
        std::memcpy(&tail, from + n - 2, 2);
        std::memcpy(to, &head, 2);
        std::memcpy(to + n - 2, &tail, 2);
    } else if (n == 1) {
        *to = *from;
    }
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

} // namespace slatefix::bytes
