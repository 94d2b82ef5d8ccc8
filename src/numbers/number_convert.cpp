// Conversions between the number kinds: whole numbers, floor, remainder, 4-byte floats.
#include "numbers/numbers.h"

#include <cmath>
#include <cstdint>

#include "base/ending.h"

namespace slatefix {

// Every whole number below 2^62 in magnitude fits an int64, and llrint rounds like the
// current mode (nearest, ties to even) without the environment save of nearbyint.
constexpr long double WholeLimit = 0x1p62L;

std::int16_t to_int16(long double x) {
    if (!(std::fabs(x) < WholeLimit)) raise_error(Error::overflow);
    const long long r = std::llrint(x);
    if (r < -32768 || r > 32767) raise_error(Error::overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t to_int32(long double x) {
    if (!(std::fabs(x) < WholeLimit)) raise_error(Error::overflow);
    const long long r = std::llrint(x);
    if (r < -2147483648LL || r > 2147483647LL) raise_error(Error::overflow);
    return static_cast<std::int32_t>(r);
}

float floor_value(float x) { return std::floor(x); }
double floor_value(double x) { return std::floor(x); }
long double floor_value(long double x) {
    // Zeros keep their sign; NaN, infinities and huge values are whole or need the library.
    if (x == 0 || !(std::fabs(x) < WholeLimit)) return std::floor(x);
    long long r = std::llrint(x);
    if (static_cast<long double>(r) > x) --r;
    return static_cast<long double>(r);
}

std::int32_t remainder32(std::int32_t a, std::int32_t b) {
    // The program only divides by nonzero constants; a zero divisor must not crash it.
    if (b == 0) raise_error(Error::overflow);
    if (b == -1) return 0; // also keeps -2147483648 / -1 from overflowing
    return a % b;
}

float to_single(long double x) {
    // From the midpoint between the largest 4-byte float and 2^128 on, the nearest is beyond range.
    constexpr long double Limit = 0x1p128L - 0x1p103L;
    if (!(std::fabs(x) < Limit)) raise_error(Error::overflow);
    return static_cast<float>(x);
}


} // namespace slatefix
