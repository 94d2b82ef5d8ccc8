#include "support/errors.h"
#include "numbers/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "base/ending.h"
#include "numbers/numbers_detail.h"
#include "support/random.h"

using namespace slatefix;
using testing_support::next_random;

namespace {

using testing_support::error_of;

std::string item(double v) { return std::string(number_item(v).view()); }

constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(NumberText, FormatTable) {
    struct Case { double value; std::string_view want; };
    const Case cases[] = {
        {0.0, " 0 "},
        {-0.0, " 0 "},
        {1.0, " 1 "},
        {-1.0, "-1 "},
        {0.5, " .5 "},
        {-0.25, "-.25 "},
        {33215.0, " 33215 "},
        {33215.5, " 33215.5 "},
        {2508.75, " 2508.75 "},
        {1.0 / 3.0, " .3333333333333333 "},
        {2.0 / 3.0, " .6666666666666666 "},
        {1.0 / 30.0, " 3.333333333333333D-02 "},
        {1e15, " 1000000000000000 "},
        {1e16, " 1D+16 "},
        {1e17, " 1D+17 "},
        {1.5e-5, " .000015 "},
        {1e-16, " .0000000000000001 "},
        {1e-17, " 1D-17 "},
        {-1e-17, "-1D-17 "},
        {1.5e-16, " 1.5D-16 "},
        {987654321098765568.0, " 9.876543210987656D+17 "},
        {33680.5625, " 33680.5625 "},
        {33680.000694444444444, " 33680.00069444445 "},
        {0.1 + 0.2, " .3 "},
        {1e-6, " .000001 "},
        {1e23, " 9.999999999999999D+22 "},
        {DBL_MAX, " 1.797693134862316D+308 "},
        {-DBL_MAX, "-1.797693134862316D+308 "},
        {1e300, " 1D+300 "},
        {1e100, " 1D+100 "},
        {1e-100, " 1D-100 "},
        {0.1, " .1 "},
        {100.0, " 100 "},
        {1234567890123456.0, " 1234567890123456 "},
        {9999999999999998.0, " 9999999999999998 "},
        {12345678901234567.0, " 1.234567890123457D+16 "},
        {0.000000000000001, " .000000000000001 "},
        {std::nextafter(1.0, 0.0), " .9999999999999999 "},
        {std::nextafter(1e-6, 1.0), " .000001 "},
        {DBL_TRUE_MIN, " 4.940656458412465D-324 "},
        {DBL_MIN, " 2.225073858507201D-308 "},
        {123456.7, " 123456.7 "},
    };
    for (const auto& c : cases) EXPECT_EQ(item(c.value), c.want) << c.value;
}

// 1.25e-15 has its last digit 17 places after the point.
TEST(NumberText, SixteenPlacesAtMost) {
    EXPECT_EQ(item(1.25e-15), " 1.25D-15 ");
    EXPECT_EQ(item(2.5e-16), " 2.5D-16 ");
    EXPECT_EQ(item(2e-16), " .0000000000000002 ");
}

TEST(NumberText, FormatTextIsTheItemWithoutItsBlank) {
    EXPECT_EQ(format_number(33680.5625).view(), " 33680.5625");
    EXPECT_EQ(format_number(-0.0).view(), " 0");
    EXPECT_EQ(format_number(-DBL_MAX).view().size(), 23u);
}

// Tails beyond the 16th digit within 0.002 of a unit from one half take the shorter neighbour;
// just outside that band the nearest 16 digits stand, however long.
TEST(NumberText, NearHalfTakesTheShorterText) {
    struct Case { double value; std::string_view want; };
    const Case cases[] = {
        {652.82, " 652.82 "},                 // tail .5002, nearest ...0001
        {512.07, " 512.07 "},                 // tail .5002
        {512.18, " 512.18 "},                 // tail .4998, nearest ...9999
        {0.0869, " .0869 "},                  // tail .50182
        {0.50277, " .50277 "},                // tail .501998
        {0.06935, " .06935 "},                // tail .498179
        {0.52848, " .52848 "},                // tail .498002
        {-652.82, "-652.82 "},
        {0.5066, " .5066000000000001 "},      // tail .502709
        {0.5559, " .5558999999999999 "},      // tail .497291
        {64.4, " 64.40000000000001 "},        // tail .568
    };
    for (const auto& c : cases) EXPECT_EQ(item(c.value), c.want) << c.value;
}

TEST(NumberText, ParseTable) {
    struct Case { std::string_view text; double want; };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"  12", 12},
        {"+.5", 0.5},
        {"1e3", 1000},
        {"1D-2", 0.01},
        {"1d-2", 0.01},
        {"2.5E+2", 250},
        {"12abc", 12},
        {"abc", 0},
        {"$5", 0},
        {".", 0},
        {"-", 0},
        {"E5", 0},
        {"1,234", 1},
        {"000456", 456},
        {"9876543210987654321", 9876543210987654320.0},
        {"12%", 12},
        {"12 %", 12},
        {"1.5!", 1.5},
        {"1.5#", 1.5},
        {"0.1!", 0.1}, // stays an 8-byte value
        {"4 5 6", 456},
        {"- 5", -5},
        {"\t-\r\n5", -5},
        {"1E 5", 100000},
        {"1 . 5 E - 1", 0.15},
        {"--5", 0},
        {"+-5", 0},
        {"1.2.3", 1.2},
        {"1E", 1},
        {"1E-", 1},
        {"1Ex", 1},
        {"1e5e5", 100000},
        {"2508.75", 2508.75},
        {"33680.00069444445", 33680.00069444445},
        {".000001", 1e-6},
        {"0.000000000000000000000000001", 1e-27},
        {"1797693134862315E293", 1.797693134862315e308},
        {"4.9406564584124654E-324", DBL_TRUE_MIN},
        {"2.5E-324", DBL_TRUE_MIN},
        {"2.4E-324", 0},
        {"1E-400", 0},
        {"1E-99999999999999999999", 0},
        {"-32768%", -32768},
        {"32767%", 32767},
        {"-0%", 0},
        {"2147483647&", 2147483647},
        {"-2147483648&", -2147483648.0},
        {"12x%", 12},
        // Only 18 digits count; the 19th widens the number but is dropped, not rounded:
        // 1152921504606847105 would round up to 2^60 + 256.
        {"1152921504606847105", 1152921504606846976.0},
        {"1152921504606847.1255", 1152921504606847.0}, // .1255 would round up to .25
        {"  &H10", 16},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&O17", 15},
        {"&o17", 15},
        {"&17", 15},
        {"&HFFFF&", 65535},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H7FFFFFFF", 2147483647},
        {"&HFFFF%", -1},
        {"&H-8000%", -32768},
        {"&H", 0},
        {"&H 1F", 0},
        {"&H%", 0},
        {"&O8", 0},
        {"&8", 0},
        {"&H-1", -1},
        {"&-5", -5},
        {"&H1F#", 31},
        {"&H1FG", 31},
    };
    for (const auto& c : cases) {
        double got = -12345;
        const int err = error_of([&] { got = parse_number(c.text); });
        EXPECT_EQ(err, 0) << c.text;
        EXPECT_EQ(got, c.want) << c.text;
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.text;
    }
}

TEST(NumberText, ParseNeverGivesNegativeZero) {
    for (std::string_view t : {"-0", "-", "-.", "-0.000", "-1E-400", "- 0 E 5", "-E5"}) {
        const double v = parse_number(t);
        EXPECT_EQ(v, 0) << t;
        EXPECT_FALSE(std::signbit(v)) << t;
    }
}

TEST(NumberText, ParseErrors) {
    struct Case { std::string_view text; int want; };
    const Case cases[] = {
        {"12.5%", 13}, {"40000%", 13},      {"1E2%", 13},         {"1.5&", 13},
        {"3000000000&", 13}, {"%", 13},     {"-%", 13},           {"-&", 13},
        {".%", 13},    {"32768%", 13},      {"-32769%", 13},      {"2147483648&", 13},
        {"-2147483649&", 13}, {"1E%", 13},  {"12 . %", 13},
        {"&HFFFFFFFF&", 13}, {"&H10000%", 13}, {"&H-8001%", 13},
        {"2E308", 6},  {"-2E308", 6},       {"1.7976931348623157E308", 6},
        {"1.797693134862316D+308", 6},      {"1E99999999999999999999", 6},
        {"2E308%", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of([&] { parse_number(c.text); }), c.want) << c.text;
}

TEST(NumberText, ParseReadsAtMost255Characters) {
    const std::string digits = "1" + std::string(254, '0');
    EXPECT_EQ(parse_number(digits + "5"), 1e254);
    EXPECT_EQ(parse_number("  \t" + digits + "5%"), 1e254); // the "%" lies beyond the limit
    EXPECT_EQ(error_of([] { parse_number(std::string(251, '0') + "1.5%"); }), 13);
    EXPECT_EQ(parse_number(std::string(252, '0') + "1.5%"), 1.5); // "%" is the 256th
    EXPECT_EQ(parse_number("1" + std::string(253, ' ') + "23"), 12); // skipped ones count too
    EXPECT_EQ(parse_number("&H" + std::string(254, '0') + "1F"), 1);
    EXPECT_EQ(parse_number("&H" + std::string(253, '0') + "1F"), 31);
}

TEST(NumberText, WholeNumberConversions) {
    struct Case { long double x; int want16; };
    const Case cases[] = {
        {2.5L, 2},       {3.5L, 4},          {-2.5L, -2},  {32767.4L, 32767}, {-32768.5L, -32768},
        {0.5L, 0},       {1.5L, 2},          {-0.5L, 0},   {0.49999999999999999L, 0},
        {2.5L + 0x1p-62L, 3}, // an unstored intermediate just above a tie
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_int16(c.x), c.want16) << static_cast<double>(c.x);
        EXPECT_EQ(to_int32(c.x), c.want16) << static_cast<double>(c.x);
    }
    EXPECT_EQ(to_int32(2147483647.4L), 2147483647);
    EXPECT_EQ(to_int32(-2147483648.5L), -2147483647 - 1);
    EXPECT_EQ(to_int32(40000.0L), 40000);

    for (long double x : {32767.5L, -32768.51L, 40000.0L, static_cast<long double>(NAN),
                          static_cast<long double>(Inf)})
        EXPECT_EQ(error_of([&] { to_int16(x); }), 6) << static_cast<double>(x);
    for (long double x : {2147483647.5L, -2147483648.51L, 1e10L, static_cast<long double>(NAN)})
        EXPECT_EQ(error_of([&] { to_int32(x); }), 6) << static_cast<double>(x);
}

TEST(NumberText, FloorKeepsItsArgumentsPrecision) {
    EXPECT_EQ(floor_value(2.7f), 2.0f);
    EXPECT_EQ(floor_value(-2.5f), -3.0f);
    EXPECT_EQ(floor_value(-3.0), -3.0);
    EXPECT_EQ(floor_value(2.7), 2.0);
    EXPECT_EQ(floor_value(-2.5), -3.0);
    EXPECT_EQ(floor_value(3.0L - 0x1p-62L), 2.0L); // would be 3 if first rounded to 8 bytes
    EXPECT_EQ(floor_value(-0x1p-70L), -1.0L);
    EXPECT_EQ(floor_value(33680.5625L), 33680.0L);
}

TEST(NumberText, Remainder) {
    struct Case { std::int32_t a, b, want; };
    const Case cases[] = {
        {17, 10, 7}, {-7, 10, -7}, {17, -10, 7}, {0, 10, 0}, {20, 10, 0}, {-20, 10, 0},
        {INT32_MIN, 10, -8}, {INT32_MIN, -1, 0}, {INT32_MAX, 10, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(remainder32(c.a, c.b), c.want) << c.a << " " << c.b;
    EXPECT_EQ(error_of([] { remainder32(5, 0); }), 6);
}

TEST(NumberText, StoringIntoFourBytes) {
    EXPECT_EQ(to_single(16777216.0L), 16777216.0f);
    EXPECT_EQ(to_single(16777217.0L), 16777216.0f); // tie to even
    EXPECT_EQ(to_single(16777219.0L), 16777220.0f);
    EXPECT_EQ(to_single(0.1L), 0.1f);
    EXPECT_EQ(static_cast<double>(to_single(0.1L)), 0.100000001490116119384765625);
    EXPECT_EQ(to_single(3.4028235e38L), FLT_MAX);
    EXPECT_EQ(to_single(0x1p128L - 0x1p103L - 0x1p80L), FLT_MAX);
    EXPECT_EQ(to_single(-3.4028235e38L), -FLT_MAX);
    EXPECT_EQ(to_single(1e-45L), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(to_single(1e-50L), 0.0f);
    for (long double x : {3.4028236e38L, 0x1p128L - 0x1p103L, -1e39L, 1e300L,
                          static_cast<long double>(Inf), static_cast<long double>(NAN)})
        EXPECT_EQ(error_of([&] { to_single(x); }), 6) << static_cast<double>(x);
}

TEST(NumberText, FormatRefusesNonFiniteValues) {
    EXPECT_EQ(error_of([] { format_number(Inf); }), 6);
    EXPECT_EQ(error_of([] { format_number(std::nan("")); }), 6);
}

namespace {


// A magnitude as its significant digits (no leading or trailing zero) and the power of ten of
// the first one. Fixed buffers: this runs millions of times.
struct Digits {
    char d[32]{};
    int n = 0;
    int lead = 0;
    bool operator==(const Digits& o) const { return n == o.n && lead == o.lead && std::memcmp(d, o.d, n) == 0; }
};

void strip(Digits& g) {
    int first = 0;
    while (first < g.n && g.d[first] == '0') ++first;
    std::memmove(g.d, g.d + first, static_cast<std::size_t>(g.n - first));
    g.n -= first;
    g.lead -= first;
    while (g.n > 0 && g.d[g.n - 1] == '0') --g.n;
}

// The digits of the body of a number text, and whether it has the exponent form.
Digits digits_of_text(std::string_view body, bool& exponent_form) {
    const std::size_t dpos = body.find('D');
    exponent_form = dpos != std::string_view::npos;
    const std::string_view mant = body.substr(0, dpos);
    int x = 0;
    if (exponent_form) std::from_chars(body.data() + dpos + (body[dpos + 1] == '+' ? 2 : 1), body.end(), x);
    const std::size_t point = mant.find('.');
    Digits g;
    for (char c : mant)
        if (c != '.') g.d[g.n++] = c;
    g.lead = x + static_cast<int>(point == std::string_view::npos ? mant.size() : point) - 1;
    strip(g);
    return g;
}

// |x| printed by the library with `precision` digits after the first; `tail` gets the digits
// from the 17th on as a whole number.
Digits library_digits(double x, int precision, long* tail = nullptr) {
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision).ptr;
    Digits g;
    g.d[g.n++] = buf[0];
    const char* p = buf + 2;
    for (; *p != 'e'; ++p) g.d[g.n++] = *p;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, g.lead);
    if (tail) {
        *tail = 0;
        for (int i = 16; i < g.n; ++i) *tail = *tail * 10 + (g.d[i] - '0');
    }
    strip(g);
    return g;
}

double value_of(const Digits& g) {
    char buf[64];
    std::memcpy(buf, g.d, static_cast<std::size_t>(g.n));
    buf[g.n] = 'e';
    const char* end = std::to_chars(buf + g.n + 1, buf + sizeof buf, g.lead - g.n + 1).ptr;
    double v = 0;
    std::from_chars(buf, end, v);
    return v;
}

} // namespace

// Over doubles of every exponent range and subnormals, and report-like amounts: the text has the
// nearest 16 digits (or, in the near-half band, the shorter neighbour), the form the digits call
// for, and reads back as the double nearest to those digits.
TEST(NumberText, RoundTripProperty) {
    constexpr int Count = testing_support::value_count(2'000'000, 200'000);
    std::uint64_t state = 20240611;
    int failures = 0, shorter = 0;
    for (int i = 0; i < Count && failures < 10; ++i) {
        const std::uint64_t bits = next_random(state);
        double x;
        switch (i % 8) {
        case 0: { // subnormal
            const std::uint64_t b = bits & 0x800FFFFFFFFFFFFFULL;
            std::memcpy(&x, &b, sizeof x);
            break;
        }
        case 1: // an amount with cents
            x = static_cast<double>(static_cast<std::int64_t>(bits % 2'000'000'000'000) - 1'000'000'000'000) / 100.0;
            break;
        case 2: // a date serial with a time
            x = static_cast<double>(bits % 80'000) + static_cast<double>((bits >> 20) % 86'400) / 86'400.0;
            break;
        default:
            std::memcpy(&x, &bits, sizeof x);
        }
        if (!std::isfinite(x)) continue;

        const NumberText t = format_number(x);
        const std::string_view text = t.view();
        if (x == 0) {
            EXPECT_EQ(text, " 0");
            continue;
        }
        bool exponent_form = false;
        const Digits got = digits_of_text(text.substr(1), exponent_form);
        const bool ok_shape = text.size() >= 3 && text.size() <= 23 && text[0] == (x < 0 ? '-' : ' ') &&
                              text[1] != '0' && got.n > 0 && exponent_form == (got.lead - got.n + 1 < -16 || got.lead >= 16) &&
                              (exponent_form || text.find('.') == std::string_view::npos || text.back() != '0');

        Digits want = library_digits(x, 15);
        if (!(got == want)) {
            // Only the near-half band may differ, and only towards fewer digits.
            long tail = 0;
            library_digits(x, 21, &tail);
            if (tail >= 497'900 && tail <= 502'100 && got.n < want.n) {
                ++shorter;
                want = got;
            }
        }

        const double expect_back = std::copysign(value_of(want), x);
        double back = 0;
        const int err = error_of([&] { back = parse_number(text); });
        const bool too_big = std::fabs(expect_back) >= DBL_MAX;
        const bool ok = ok_shape && got == want && (too_big ? err == 6 : (err == 0 && back == expect_back));
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "x=" << std::hexfloat << x << " text='" << text << "' back=" << back << " err=" << err;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(shorter, 0);
}

// format_number's exact integer path against the general one, on the values it takes: random
// doubles of its whole range and just beyond, amounts, serials with minutes and seconds, exact
// ties of the 17th and 21st digits, and values at and around the edges of the near-half band.
TEST(NumberText, ExactPathAgreesWithTheGeneralOne) {
    constexpr int Count = testing_support::value_count(1'600'000, 200'000);
    std::uint64_t state = 20240612;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    int failures = 0, in_band = 0;
    auto check = [&](double x) {
        const NumberText fast = format_number(x);
        const NumberText general = detail::format_number_general(x);
        if (fast.view() != general.view() && ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": '" << fast.view() << "' against '" << general.view() << "'";
    };
    for (int i = 0; i < Count && failures < 10; ++i) {
        double x = 0;
        switch (i % 9) {
        case 0: { // any bit pattern from 2^-18 to 2^54
            const std::uint64_t bits = (1005 + uniform(73)) << 52 | (next_random(state) >> 12);
            std::memcpy(&x, &bits, sizeof x);
            break;
        }
        case 1: // an amount with cents
            x = static_cast<double>(uniform(2'000'000'000'000'000)) / 100.0;
            break;
        case 2: // a serial with minutes, or with seconds
            x = static_cast<double>(uniform(80'000)) +
                (i % 12 == 2 ? static_cast<double>(uniform(1'440)) / 1'440.0 : static_cast<double>(uniform(86'400)) / 86'400.0);
            break;
        case 3: // an odd multiple of 2^-n ends in the digit 5: an exact tie when it has 17 or 21 digits
            x = std::ldexp(static_cast<double>(next_random(state) >> 11 | 1), -static_cast<int>(1 + uniform(70)));
            break;
        case 6: // up to four decimals, the nearest double to N / 10^k or a few steps beside it
        case 7: {
            static constexpr double Scale[] = {10.0, 100.0, 1'000.0, 10'000.0};
            const std::uint64_t top = std::uint64_t{10} << (uniform(4) == 0 ? 49 : 4 * uniform(13));
            x = static_cast<double>(uniform(top) + 1) / Scale[uniform(4)];
            const int step = uniform(3) == 0 ? static_cast<int>(uniform(5)) - 2 : 0;
            for (int s = 0; s < (step < 0 ? -step : step); ++s) x = std::nextafter(x, step < 0 ? 0.0 : Inf);
            break;
        }
        default: { // near the half between a 16-digit number ending in 0 or 9 and its neighbour
            char text[40];
            std::uint64_t lower = 1'000'000'000'000'000 + uniform(9'000'000'000'000'000);
            lower = lower - lower % 10 + (uniform(2) == 0 ? 0 : 9);
            int n = std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(lower),
                                  -static_cast<int>(uniform(22)));
            std::from_chars(text, text + n, x);
            const int step = static_cast<int>(uniform(7)) - 3;
            for (int s = 0; s < (step < 0 ? -step : step); ++s) x = std::nextafter(x, step < 0 ? 0.0 : Inf);
            // The band is where the text is not the nearest 16 digits.
            bool exponent_form = false;
            if (!(digits_of_text(detail::format_number_general(x).view().substr(1), exponent_form) ==
                  library_digits(x, 15)))
                ++in_band;
            break;
        }
        }
        check(x);
        check(-x);
    }
    for (double edge : {1e-5, 1e-4, 5e-5, 1e-3, 0.1, 1e10, 1e11, 1e16, 0x1p-13, 0x1p36, 0x1p53, 0x1p52, 0x1p54}) {
        double below = edge, above = edge;
        for (int s = 0; s < 4; ++s, below = std::nextafter(below, 0.0), above = std::nextafter(above, Inf)) {
            check(below);
            check(above);
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(in_band, 10);
}

// The quick reading of plain short decimals against the general one, bit for bit (a negative
// zero included), over texts on both sides of what the quick one takes.
TEST(NumberText, QuickReadingAgreesWithTheGeneralOne) {
    constexpr int Count = testing_support::value_count(3'000'000, 300'000);
    std::uint64_t state = 20261220;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    int failures = 0;
    auto check = [&](std::string_view text) {
        double quick = 0, general = 0;
        const int quick_error = error_of([&] { quick = parse_number(text); });
        const int general_error = error_of([&] { general = detail::parse_number_general(text); });
        if ((quick_error != general_error || std::memcmp(&quick, &general, sizeof quick) != 0) && ++failures <= 10)
            ADD_FAILURE() << "'" << text << "': " << std::hexfloat << quick << " (error " << quick_error
                          << ") against " << general << " (error " << general_error << ")";
    };
    for (const char* text : {".5", "5.", "-0", "-.0", "+0", "0.", ".", "-", "+", "-.", "", "0", "00000",
                             "123456789012345", "1234567890123456", "-999999999999999", "9007199254740993",
                             ".000000000000001", "-.0000000000000001", "1.5.", "1..5", "1e5", "1d5", "2#",
                             "3!", "4%", "5&", "&H10", " 5", "5 ", "1 2", "-\t3", "--1", "+-1", "1-"})
        check(text);
    static constexpr char Others[] = {'#', '!', '%', '&', ' ', '\t', '\n', '\r', 'E', 'e', 'D', 'd', '.', '-', '+', 'x'};
    for (int i = 0; i < Count && failures < 10; ++i) {
        char text[40];
        std::size_t n = 0;
        if (uniform(3) != 0) text[n++] = uniform(2) == 0 ? '-' : '+';
        const auto digits = static_cast<std::size_t>(uniform(18));
        const auto zeros = uniform(4) == 0 ? static_cast<std::size_t>(uniform(5)) : 0;
        const auto point = uniform(4) == 0 ? std::size_t{99} : static_cast<std::size_t>(uniform(digits + zeros + 1));
        for (std::size_t d = 0; d < digits + zeros; ++d) {
            if (d == point) text[n++] = '.';
            // Mostly small digits in short texts, any digit otherwise; leading zeros first.
            text[n++] = d < zeros ? '0' : static_cast<char>('0' + uniform(10));
        }
        if (point == digits + zeros) text[n++] = '.';
        if (uniform(8) == 0) { // something the quick reading leaves to the general one
            const auto at = static_cast<std::size_t>(uniform(n + 1));
            std::memmove(text + at + 1, text + at, n - at);
            text[at] = Others[uniform(sizeof Others)];
            ++n;
            if (uniform(2) == 0) text[n++] = static_cast<char>('0' + uniform(10));
        }
        check(std::string_view(text, n));
    }
    EXPECT_EQ(failures, 0);
}

// decimal_prints_as_read against format_number of the value parse_number reads: where it says
// so, the text is the digits as they stand; and of the amounts of a few decimals that do print
// so, it misses next to none.
TEST(NumberText, DecimalsPrintAsReadWhereSaid) {
    constexpr int Count = testing_support::value_count(1'000'000, 100'000);
    std::uint64_t state = 20261222;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    int failures = 0, vouched = 0, few = 0, few_missed = 0;
    for (int i = 0; i < Count && failures < 10; ++i) {
        const auto count = static_cast<int>(1 + uniform(15));
        std::uint64_t digits = 0;
        // Now and then the top of a decade: 9s, where the double read lies farthest off.
        const bool top = uniform(4) == 0;
        for (int d = 0; d < count; ++d) digits = digits * 10 + (top && uniform(3) != 0 ? 9 : uniform(10));
        if (digits == 0) continue;
        const int decimals = static_cast<int>(1 + (uniform(2) == 0 ? uniform(4) : uniform(15)));
        // The text as read: the digits with the point among them.
        std::string plain = std::to_string(digits);
        if (static_cast<int>(plain.size()) <= decimals) plain.insert(0, static_cast<std::size_t>(decimals - static_cast<int>(plain.size()) + 1), '0');
        plain.insert(plain.size() - static_cast<std::size_t>(decimals), ".");
        const double value = parse_number(plain);
        std::string want = plain;
        while (want.back() == '0') want.pop_back();
        if (want.back() == '.') want.pop_back();
        while (want.size() > 1 && want[0] == '0') want.erase(0, 1);
        want = " " + want;
        const bool said = decimal_prints_as_read(digits, decimals);
        const bool prints = format_number(value).view() == want;
        if (said && !prints && ++failures <= 10)
            ADD_FAILURE() << plain << ": '" << format_number(value).view() << "', not '" << want << "'";
        vouched += said;
        // Powers of ten go the general way, and so do the values that print as read only by
        // taking the shorter neighbour (their tails lie just beyond one half).
        const bool power_of_ten = std::to_string(digits).find_first_not_of('0', 1) == std::string::npos &&
                                  std::to_string(digits)[0] == '1';
        if (decimals <= 4 && count <= 12 && prints && !power_of_ten) {
            ++few;
            few_missed += !said;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(vouched, Count / 2);
    EXPECT_LT(few_missed, few / 200) << "of " << few;
}
