// Writing numbers: the sign position, 16 significant digits, the plain or "D" exponent form.
//
// The paths a value takes (format_into), each giving the same bytes as the one below it, and
// each held against the general path by tests over millions of values:
//   0                                   " 0"
//   from 1 to below 2^53, not whole     the whole part and the digits after the point from
//                                       the bits in 64-bit steps (compose_mixed): the
//                                       serials of date-times
//   below 1, up to 4 decimals           x * 10^4 rounded in integers, the point set in it
//                                       (compose_few_decimals)
//   anything else (format_general_into):
//     not finite                        error 6
//     1e-5 to 1e16                      the 16 digits worked out exactly in 128-bit
//                                       integers (exact_sixteen_digits)
//     beyond that                       the 16 digits from the library's correctly rounded
//                                       scientific text (sixteen_digits)
//     then the text of the 16 digits, digit by digit (compose).
// The row's number fields mostly never come here: their text is written from their digits
// where decimal_prints_as_read says that is the text (convert/line.cpp), and whole days of a
// date by write_whole_item.
// Rounding to 16 digits is to nearest, except where the value lies within 0.002 of a unit of
// the 16th digit from one half: the neighbour with fewer digits is taken (sixteen_digits).
#include "numbers/numbers.h"
#include "numbers/numbers_detail.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <utility>
#include <cmath>

#include "base/bytes.h"
#include "base/ending.h"
#include "numbers/powers.h"

namespace slatefix {

namespace {

constexpr std::uint64_t Pow15 = Pow10[15];
constexpr std::uint64_t Pow16 = Pow10[16];
constexpr std::uint64_t Pow19 = Pow10[19];

// A magnitude written as digits times a power of ten: value = digits * 10^exponent.
struct Decimal {
    std::uint64_t digits = 0; // 16 digits (10^15 to 10^16 - 1)
    int exponent = 0;
};

// The library's scientific text "d.ddd...e[+-]xx" with 16 + extra digits: the first 16 as
// an integer with the power of ten of the 16th, and the extra ones as an integer.
Decimal read_scientific(const char* text, int extra, std::uint32_t* tail = nullptr) {
    std::uint64_t head = static_cast<std::uint64_t>(text[0] - '0');
    const char* p = text + 2;
    for (int i = 1; i < 16; ++i) head = head * 10 + static_cast<std::uint64_t>(*p++ - '0');
    std::uint32_t rest = 0;
    for (int i = 0; i < extra; ++i) rest = rest * 10 + static_cast<std::uint32_t>(*p++ - '0');
    if (tail) *tail = rest;
    ++p; // 'e'
    const bool negative = *p++ == '-';
    int x = 0;
    while (*p >= '0' && *p <= '9') x = x * 10 + (*p++ - '0');
    return {head, (negative ? -x : x) - 15};
}

// The 16 significant digits of a positive finite value. Round to nearest, except that a value
// whose tail beyond the 16th digit lies within 0.002 of a unit from one half takes the
// neighbour with fewer significant digits: 652.82 is 652.82000000000005002..., and ' 652.82'
// reads back as the same double as ' 652.8200000000001'.
Decimal sixteen_digits(double magnitude) {
    // "d." and 19 digits, "e", a sign and at most 3 exponent digits, and the NUL: 27.
    char buf[48];
    *std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 15).ptr = '\0';
    const Decimal nearest = read_scientific(buf, 0);

    // Only a last digit of 1 (neighbour below ends in 0) or 9 (neighbour above ends in 0)
    // has a shorter neighbour.
    const unsigned last = static_cast<unsigned>(nearest.digits % 10);
    if (last != 1 && last != 9) return nearest;

    *std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 19).ptr = '\0';
    std::uint32_t tail = 0;
    const Decimal wide = read_scientific(buf, 4, &tail);
    // A 20-digit rounding that moves to the next power of ten leaves the 16-digit one at 10^15,
    // whose last digit is 0; so here both have the same exponent.
    if (wide.exponent != nearest.exponent) return nearest;

    // Distance of the value from the midpoint between lower and lower + 1, in 1/10000 units;
    // head and lower differ by at most one.
    const std::uint64_t lower = last == 1 ? nearest.digits - 1 : nearest.digits;
    const std::int64_t off = (static_cast<std::int64_t>(wide.digits) - static_cast<std::int64_t>(lower)) * 10'000
                             + static_cast<std::int64_t>(tail) - 5'000;
    if (off < -20 || off > 20) return nearest;

    Decimal shorter{last == 1 ? nearest.digits - 1 : nearest.digits + 1, nearest.exponent};
    if (shorter.digits == Pow16) shorter = {Pow15, shorter.exponent + 1};
    return shorter;
}

__extension__ typedef unsigned __int128 U128;

// A positive value times 10^k, split into its whole part and the fraction left over:
// the fraction is `frac` / 2^`shift` (shift 0: none).
struct Scaled {
    U128 whole = 0;
    U128 frac = 0;
    int shift = 0;
};

// m * 2^e2 * 10^k = m * 5^k * 2^(k + e2), exactly: m < 2^53 and 5^k < 2^63 keep the product
// below 2^116, and the callers' ranges keep the shifts below 128.
Scaled scale_exactly(std::uint64_t m, int e2, int k) {
    const U128 p = static_cast<U128>(m) * Pow5[static_cast<std::size_t>(k)];
    const int b = k + e2;
    if (b >= 0) return {p << b, 0, 0};
    const int shift = -b;
    return {p >> shift, p & ((static_cast<U128>(1) << shift) - 1), shift};
}

// Whether the fraction is above, at or below one half: 1, 0, -1.
int against_half(const Scaled& s) {
    if (s.shift == 0) return -1;
    const U128 half = static_cast<U128>(1) << (s.shift - 1);
    return s.frac > half ? 1 : s.frac == half ? 0 : -1;
}

// The same 16 digits as sixteen_digits, worked out exactly in integers for the values reports
// are made of (1e-5 up to 1e16); false for any other value. For the values the quick paths
// leave to it: 9 instructions a line fewer on layout 1, 15 on layout 2. Round to nearest, ties
// to even (as the library does), and the same near-half band on the 20-digit rounding.
bool exact_sixteen_digits(double magnitude, Decimal& out) {
    if (!(magnitude >= 1e-5 && magnitude < 1e16)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e2 = biased - 1075; // magnitude = m * 2^e2

    // A whole number below 10^16: its digits are the 16 digits.
    if (e2 >= 0) {
        out = {m << e2, 0};
        return true;
    }
    if (-e2 <= 52 && (m & ((std::uint64_t{1} << -e2) - 1)) == 0) {
        out = {m >> -e2, 0};
        return true;
    }

    // The power of ten of the first digit is floor(log2 * log10(2)) or one more.
    int x = ((biased - 1023) * 78913) >> 18;
    Scaled s = scale_exactly(m, e2, 19 - x);
    if (s.whole >= static_cast<U128>(Pow19) * 10) s = scale_exactly(m, e2, 19 - ++x);
    // Now 10^19 <= s.whole < 10^20: the first 20 digits, with the rest in the fraction.

    const std::uint64_t q = static_cast<std::uint64_t>(s.whole >> 4) / 625; // whole / 10^4
    const std::uint64_t r = static_cast<std::uint64_t>(s.whole - static_cast<U128>(q) * 10'000);
    const bool up = r > 5'000 || (r == 5'000 && (s.frac != 0 || (q & 1) != 0));
    const std::uint64_t nearest = q + (up ? 1 : 0);
    if (nearest == Pow16) {
        out = {Pow15, x - 14};
        return true;
    }
    out = {nearest, x - 15};
    const unsigned last = static_cast<unsigned>(nearest % 10);
    if (last != 1 && last != 9) return true;

    const int half = against_half(s);
    const bool wide_up = half > 0 || (half == 0 && (s.whole & 1) != 0);
    const U128 wide = s.whole + (wide_up ? 1 : 0);
    if (wide >= static_cast<U128>(Pow19) * 10) return true;
    const std::uint64_t lower = last == 1 ? nearest - 1 : nearest;
    const auto off = static_cast<std::int64_t>(static_cast<std::uint64_t>(
                         wide - static_cast<U128>(lower) * 10'000)) - 5'000;
    if (off < -20 || off > 20) return true;
    const std::uint64_t shorter = last == 1 ? nearest - 1 : nearest + 1;
    out = shorter == Pow16 ? Decimal{Pow15, x - 14} : Decimal{shorter, x - 15};
    return true;
}

void put(NumberText& t, char c) { t.bytes[t.size++] = c; }

NumberText zero_text() {
    NumberText t;
    put(t, ' ');
    put(t, '0');
    return t;
}

// The 8 digits of v < 10^8, all in one word: the two halves of 4 digits in its 32-bit
// lanes, their pairs in 16-bit lanes, their digits in bytes, each step a division by a
// multiplication that stays within its lane (exact for every v, as a test over all of them
// showed); against pairs from a table, 2 instructions a line fewer on layout 1, 7 on layout 2.
void eight_digits(char* out, std::uint32_t v) {
    const std::uint64_t y = v;
    const std::uint64_t high = (y * 109'951'163) >> 40; // y / 10^4
    const std::uint64_t halves = high | ((y - high * 10'000) << 32);
    const std::uint64_t hundreds = ((halves * 10'486) >> 20) & 0x0000'007F'0000'007FULL;
    const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F'000F'000F'000FULL;
    bytes::store8(out, (tens | ((pairs - tens * 10) << 8)) + 0x3030'3030'3030'3030ULL);
}

// The sign position and the plain or exponent form of d's digits. Written through a local
// pointer: a store through char may alias the size, so put() would reload it every time.
// Writes at begin, which has room for 32 bytes; returns the length.
int compose(char* const begin, bool negative, Decimal d) {
    // At most 15 trailing zeros: strip 8, 4, 2 and 1 of them where they are.
    for (const auto& [pow, count] : {std::pair<std::uint64_t, int>{100'000'000, 8}, {10'000, 4}, {100, 2}, {10, 1}}) {
        if (d.digits % pow == 0) {
            d.digits /= pow;
            d.exponent += count;
        }
    }
    char digits[20];
    const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, d.digits).ptr - digits);

    char* o = begin;
    *o++ = negative ? '-' : ' ';
    auto copy = [&o](const char* from, int count) {
        for (int i = 0; i < count; ++i) *o++ = from[i];
    };
    auto zeros = [&o](int count) {
        for (int i = 0; i < count; ++i) *o++ = '0';
    };

    const int e = d.exponent;
    const int p = e + n; // digits before the point
    if (e >= -16 && p <= 16) {
        if (p >= n) {
            copy(digits, n);
            zeros(e);
        } else if (p >= 1) {
            copy(digits, p);
            *o++ = '.';
            copy(digits + p, n - p);
        } else {
            *o++ = '.';
            zeros(-p);
            copy(digits, n);
        }
    } else {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            copy(digits + 1, n - 1);
        }
        const int x = p - 1;
        *o++ = 'D';
        *o++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100) *o++ = static_cast<char>('0' + ax / 100);
        *o++ = static_cast<char>('0' + ax / 10 % 10);
        *o++ = static_cast<char>('0' + ax % 10);
    }
    return static_cast<int>(o - begin);
}

// The digits of v, which has `count` of them (at least one), written by pairs from the right.
char* put_digits(char* out, std::uint64_t v, int count) {
    char* q = out + count;
    while (v > 0xFFFF'FFFFu) {
        q -= 2;
        std::memcpy(q, &DigitPairs[2 * (v % 100)], 2);
        v /= 100;
    }
    // The rest in 32 bits, where dividing by 100 is cheaper.
    auto w = static_cast<std::uint32_t>(v);
    while (w >= 100) {
        q -= 2;
        std::memcpy(q, &DigitPairs[2 * (w % 100)], 2);
        w /= 100;
    }
    if (w >= 10) std::memcpy(q - 2, &DigitPairs[2 * w], 2);
    else q[-1] = static_cast<char>('0' + w);
    return out + count;
}

// The number of digits of v > 0.
int digit_count(std::uint64_t v) {
    const int t = (std::bit_width(v) * 1233) >> 12; // floor(log10 v) or one more
    return t + 1 - (v < Pow10[static_cast<std::size_t>(t)] ? 1 : 0);
}

// A value that is not whole, with at most four decimals and at most 15 digits in all: the
// amounts reports are made of; those below 1 come here (from 1 on compose_mixed takes them),
// and only where the row's quick path leaves a field to the general one: 4 instructions a
// line fewer on layout 1, 19 on layout 2. N = x * 10^4 rounded to a whole number, worked out exactly;
// when x lies closer to N / 10^4 than half a unit of x's 16th digit, those 16 digits are N's
// digits followed by zeros (the last one 0, so there is no shorter neighbour to weigh), and
// the text is N with the point set in it. Writes at begin (room for 32 bytes) and returns the
// length, or 0 for any other value, which the general path then takes.
// x * 10^4 as m * 625 / 2^shift, for the x whose bits these are (either sign): false when
// the shift is not from 1 to 62 (|x| from 2^-14 to below 2^48).
struct TimesTenThousand {
    std::uint64_t p = 0; // m * 625, below 2^63
    int shift = 0;
};
bool times_ten_thousand(std::uint64_t bits, TimesTenThousand& t) {
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    t.shift = 1071 - biased;
    if (t.shift < 1 || t.shift > 62) return false;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    t.p = m * 625;
    return true;
}

// Whether |x| lies closer to N / 10^4 than half a unit of its own 16th digit, N (0 < N <
// 10^15) having d digits: then x's 16 digits are N's followed by zeros (the last one 0, so
// there is no shorter neighbour to weigh).
bool near_ten_thousandths(const TimesTenThousand& t, std::uint64_t n, int d) {
    const std::uint64_t near = n << t.shift;
    const std::uint64_t err = t.p > near ? t.p - near : near - t.p; // |x * 10^4 - N| * 2^shift
    // Half a unit of x's 16th digit is 10^(d - 16) / 2 in units of 10^-4; for N a power of
    // ten, x may lie just below it, and the unit is ten times smaller.
    const int f = 16 - d + (n == Pow10[static_cast<std::size_t>(d - 1)] ? 1 : 0);
    return static_cast<U128>(err) * (2 * Pow10[static_cast<std::size_t>(f)]) < static_cast<U128>(1) << t.shift;
}

int compose_few_decimals(char* const begin, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    TimesTenThousand t;
    if (!times_ten_thousand(bits, t)) return 0;
    const std::uint64_t n = (t.p + (std::uint64_t{1} << (t.shift - 1))) >> t.shift;
    if (n == 0 || n >= Pow15 || n % 10'000 == 0) return 0;
    const int d = digit_count(n);
    if (!near_ten_thousandths(t, n, d)) return 0;

    char* o = begin;
    *o++ = (bits >> 63) != 0 ? '-' : ' ';
    const std::uint64_t whole = n / 10'000;
    const auto frac = static_cast<std::uint32_t>(n % 10'000);
    if (whole != 0) o = put_digits(o, whole, d - 4);
    *o++ = '.';
    std::memcpy(o, &DigitPairs[2 * (frac / 100)], 2);
    std::memcpy(o + 2, &DigitPairs[2 * (frac % 100)], 2);
    const int decimals = frac % 1000 == 0 ? 1 : frac % 100 == 0 ? 2 : frac % 10 == 0 ? 3 : 4;
    return static_cast<int>(o + decimals - begin);
}

// A value from 1 to below 2^53 that is not a whole number, the serials of date-times above
// all (60 instructions a line fewer on layout 2): its whole part I and the 16 - d digits after the point (I having d digits) worked out
// exactly from its bits, the fraction f / 2^s times 10^(16 - d) in one 128-bit product, rounded
// to nearest, ties to even, and the near-half band weighed as sixteen_digits does. Where the
// rounding reaches a whole number the text is another form: 0 then, for the general path.
// Writes at begin (room for 32 bytes); returns the length.
int compose_mixed(char* const begin, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (exponent < 0 || exponent > 51) return 0;
    const int s = 52 - exponent; // value = m / 2^s
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t whole = m >> s;
    const std::uint64_t fraction = m & ((std::uint64_t{1} << s) - 1);
    const int d = digit_count(whole);
    const int places = 16 - d;
    if (places < 1) return 0;
    // fraction * 10^k / 2^s rounded to nearest, ties to even: s is below 64, so what the
    // shift drops lies in the product's low word.
    const std::uint64_t mask = (std::uint64_t{1} << s) - 1, half = std::uint64_t{1} << (s - 1);
    auto rounded = [&](std::uint64_t unit) {
        const U128 scaled = static_cast<U128>(fraction) * unit;
        const auto low = static_cast<std::uint64_t>(scaled);
        std::uint64_t q = static_cast<std::uint64_t>(scaled >> 64) << (64 - s) | low >> s;
        const std::uint64_t rest = low & mask;
        q += rest > half || (rest == half && (q & 1) != 0);
        return q;
    };
    std::uint64_t f = rounded(Pow10[static_cast<std::size_t>(places)]);
    if (const unsigned last = static_cast<unsigned>(f % 10); last == 1 || last == 9) {
        // The near-half band, on the 20-digit rounding as sixteen_digits weighs it: the whole
        // part is the same in both roundings and drops out of the distance.
        const std::uint64_t wide_unit = Pow10[static_cast<std::size_t>(places + 4)];
        const std::uint64_t wide = rounded(wide_unit);
        const std::uint64_t lower = last == 1 ? f - 1 : f;
        const auto off = static_cast<std::int64_t>(wide - lower * 10'000) - 5'000;
        if (wide != wide_unit && off >= -20 && off <= 20) f = last == 1 ? f - 1 : f + 1;
    }
    if (f == 0 || f == Pow10[static_cast<std::size_t>(places)]) return 0;

    // The 16 digits at once, then the whole part, the point and the rest up to the last digit
    // that is not 0.
    const std::uint64_t all = whole * Pow10[static_cast<std::size_t>(places)] + f;
    char digits[16];
    eight_digits(digits, static_cast<std::uint32_t>(all / 100'000'000));
    eight_digits(digits + 8, static_cast<std::uint32_t>(all % 100'000'000));
    constexpr std::uint64_t Zeros = 0x3030303030303030ULL;
    const std::uint64_t high = bytes::load8(digits), low = bytes::load8(digits + 8);
    const int kept = (low ^ Zeros) != 0 ? 16 - bytes::zeros_after(low ^ Zeros) : 8 - bytes::zeros_after(high ^ Zeros);
    char* o = begin;
    *o++ = (bits >> 63) != 0 ? '-' : ' ';
    bytes::copy_short(o, digits, static_cast<std::size_t>(d));
    o += d;
    *o++ = '.';
    bytes::copy_short(o, digits + d, static_cast<std::size_t>(places)); // the zeros after kept too
    return static_cast<int>(o + (kept - d) - begin);
}

// The values that take neither quick path, out of line: inlined, their register saves would
// fall on the quick paths too.
[[gnu::noinline]] int format_general_into(char* const begin, double value) {
    if (!std::isfinite(value)) raise_error(Error::overflow);
    const double magnitude = std::fabs(value);
    Decimal d;
    if (!exact_sixteen_digits(magnitude, d)) d = sixteen_digits(magnitude);
    return compose(begin, std::signbit(value), d);
}

// format_number's text written at begin (room for 32 bytes), where the callers want it: no
// copy of it on the way. Returns the length.
int format_into(char* const begin, double value) {
    if (value == 0) {
        begin[0] = ' ';
        begin[1] = '0';
        return 2;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= 1) {
        if (const int size = compose_mixed(begin, value); size != 0) return size;
    } else if (const int size = compose_few_decimals(begin, value); size != 0) {
        return size;
    }
    return format_general_into(begin, value);
}

// For a double x of the decade [10^D, 10^(D+1)), D from -15 to 14: half its unit in the last
// place is below half a unit of its 16th digit, 10^(D-15) / 2, when its binary exponent is at
// most MaxSharpExponent[15 - D]: 2^e * 10^j < 2^52, so e <= 51 - floor(j * log2(10)).
constexpr std::array<int, 31> MaxSharpExponent = [] {
    std::array<int, 31> t{};
    U128 p = 1;
    for (std::size_t j = 1; j < t.size(); ++j) {
        p *= 10;
        int floor_log2 = 0;
        while ((p >> (floor_log2 + 1)) != 0) ++floor_log2;
        t[j] = 51 - floor_log2;
    }
    return t;
}();

} // namespace

bool decimal_prints_as_read(std::uint64_t digits, int decimals) {
    const int d = digit_count(digits);
    // A power of ten may be read as a double just below it, whose digits are of the decade
    // below: the general path weighs that.
    if (digits == Pow10[static_cast<std::size_t>(d - 1)]) return false;
    // The value read lies within half an ulp of its binade from the decimal; where that is
    // below half a unit of its 16th digit, its 16 digits are the digits read. The binade of
    // digits / 10^decimals from the two leading bits' places and their significands, without
    // the division, whose wait the other steps would share.
    const int top = std::bit_width(digits) - 1;
    const int ten_top = std::bit_width(Pow10[static_cast<std::size_t>(decimals)]) - 1;
    const std::uint64_t significand = digits << (63 - top);
    const std::uint64_t ten_significand = Pow10[static_cast<std::size_t>(decimals)] << (63 - ten_top);
    const int exponent = top - ten_top - (significand < ten_significand ? 1 : 0);
    const int decade = d - 1 - decimals;
    if (exponent <= MaxSharpExponent[static_cast<std::size_t>(15 - decade)]) return true;
    // Else, for a few decimals, by its distance from them worked out exactly (most values at
    // the top of their decade: 48 instructions a line fewer on layout 1, 249 on layout 2).
    if (decimals > 4) return false;
    const std::uint64_t n = digits * Pow10[static_cast<std::size_t>(4 - decimals)];
    const double x = static_cast<double>(digits) / ExactPow10[static_cast<std::size_t>(decimals)];
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    TimesTenThousand t;
    if (n >= Pow15 || !times_ten_thousand(bits, t)) return false;
    return near_ten_thousandths(t, n, digit_count(n));
}

NumberText format_number(double value) {
    NumberText t;
    t.size = static_cast<std::uint8_t>(format_into(t.bytes.data(), value));
    return t;
}

namespace detail {

NumberText format_number_general(double value) {
    if (value == 0) return zero_text();
    if (!std::isfinite(value)) raise_error(Error::overflow);
    NumberText t;
    t.size = static_cast<std::uint8_t>(compose(t.bytes.data(), std::signbit(value), sixteen_digits(std::fabs(value))));
    return t;
}

} // namespace detail

NumberText number_item(double value) {
    NumberText t;
    t.size = static_cast<std::uint8_t>(format_into(t.bytes.data(), value));
    put(t, ' ');
    return t;
}

// The whole days of a date (30 instructions a line fewer on layout 1 than write_number_item).
std::size_t write_whole_item(char* out, std::uint64_t value) {
    out[0] = ' ';
    if (value == 0) {
        out[1] = '0';
        out[2] = ' ';
        return 3;
    }
    const int count = digit_count(value);
    if (count <= 8) {
        // Eight digits at once, the leading zeros shifted out (the first digit is the lowest
        // byte); the 8-byte store stays within the 32 bytes.
        char digits[8];
        eight_digits(digits, static_cast<std::uint32_t>(value));
        bytes::store8(out + 1, bytes::load8(digits) >> (8 * (8 - count)));
    } else {
        put_digits(out + 1, value, count);
    }
    out[count + 1] = ' ';
    return static_cast<std::size_t>(count) + 2;
}

std::size_t write_number_item(char* out, double value) {
    const int size = format_into(out, value);
    out[size] = ' ';
    return static_cast<std::size_t>(size) + 1;
}

} // namespace slatefix
