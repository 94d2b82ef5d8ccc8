// Reading a number out of a text: decimal with blanks passed over, exponents, type suffixes,
// and the "&H" / "&O" forms.
#include "numbers/numbers.h"
#include "numbers/numbers_detail.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/ending.h"
#include "numbers/powers.h"

namespace slatefix {

namespace {

// An optional "+" or "-" at p, passed over: true for "-".
bool take_sign(const char*& p, const char* end) {
    if (p == end || (*p != '+' && *p != '-')) return false;
    return *p++ == '-';
}

bool is_skipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_whole_in(double v, double low, double high) { return v >= low && v <= high; }

// The "&H", "&O" and "&" forms; `p` stands after the "&".
double parse_prefixed(const char* p, const char* end) {
    unsigned base = 8;
    if (p < end && (*p == 'H' || *p == 'h')) {
        base = 16;
        ++p;
    } else if (p < end && (*p == 'O' || *p == 'o')) {
        ++p;
    }
    if (end - p > 255) end = p + 255;

    const bool negative = take_sign(p, end);
    std::uint32_t pattern = 0;   // the low 32 bits of the digits
    std::uint64_t whole = 0;     // the digits as a number, held at a ceiling beyond any range
    constexpr std::uint64_t Ceiling = std::uint64_t{1} << 40;
    for (; p < end; ++p) {
        unsigned d;
        const char c = *p;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else break;
        if (d >= base) break;
        pattern = pattern * base + d;
        whole = whole * base + d;
        if (whole > Ceiling) whole = Ceiling;
    }
    if (negative) pattern = 0u - pattern;
    const char next = p < end ? *p : '\0';

    double value;
    if (next != '&' && pattern <= 0xFFFFu) value = static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern));
    else value = static_cast<std::int32_t>(pattern);

    const double n = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    if (next == '%' && !is_whole_in(n, -32768.0, 65535.0)) raise_error(Error::type_mismatch);
    if (next == '&' && !is_whole_in(n, -2147483648.0, 2147483647.0)) raise_error(Error::type_mismatch);
    return value;
}

} // namespace

namespace {

// A plain short decimal: an optional sign, at most 15 digits with at most one point among
// them, and nothing else: the cleaned amounts of reports that the row's quick path leaves to
// the general one. Against the general reading for every number: 6 instructions a line fewer
// on layout 1, 33 on layout 2. Its value N / 10^k has N < 10^15 and k <= 15, both exact doubles,
// so one division gives the correctly rounded value, the same one as the general reading.
// Returns false for any other text, which the general reading then takes.
bool parse_short_decimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.size() > 17) return false; // sign + 15 digits + point
    const bool negative = take_sign(p, end);
    // One test per digit; the point's place gives the count of decimals afterwards.
    std::uint64_t n = 0;
    const char* const first = p;
    const char* point = end;
    for (; p < end; ++p) {
        const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit <= 9) {
            n = n * 10 + digit;
        } else if (*p == '.' && point == end) {
            point = p;
        } else {
            return false;
        }
    }
    const auto digits = static_cast<std::size_t>(end - first) - (point != end ? 1 : 0);
    if (digits == 0 || digits > 15) return false;
    const auto decimals = point != end ? static_cast<std::size_t>(end - point - 1) : 0;
    value = static_cast<double>(n) / ExactPow10[decimals];
    // Zero keeps no sign.
    if (negative && n != 0) value = -value;
    return true;
}

} // namespace

namespace detail {

// Out of line: inlined, its register saves would fall on the quick path too.
[[gnu::noinline]] double parse_number_general(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
    if (p < end && *p == '&') return parse_prefixed(p + 1, end);
    while (p < end && is_skipped(*p)) ++p;
    if (end - p > 255) end = p + 255;

    auto skip = [&] {
        while (p < end && is_skipped(*p)) ++p;
    };

    const bool negative = take_sign(p, end);

    // The first 18 significant digits as a whole number, and the power of ten of the last one;
    // blanks are passed over anywhere.
    int kept = 0;
    std::uint64_t kept_value = 0;
    int scale = 0;
    bool any_digit = false;
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit <= 9) {
            any_digit = true;
            if (kept < 18 && (kept != 0 || digit != 0)) {
                ++kept;
                kept_value = kept_value * 10 + digit;
                if (point) --scale;
            } else if (kept == 0) { // a leading zero
                if (point) --scale;
            } else if (!point) {
                ++scale;
            }
        } else if (c == '.') {
            if (point) break;
            point = true;
        } else if (!is_skipped(c)) {
            break;
        }
    }

    bool exponent_letter = false;
    int exponent = 0;
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        exponent_letter = true;
        ++p;
        skip();
        const bool exp_negative = take_sign(p, end);
        for (;;) {
            skip();
            if (p == end || *p < '0' || *p > '9') break;
            exponent = exponent * 10 + (*p - '0');
            if (exponent > 32767) exponent = 32767;
            ++p;
        }
        if (exp_negative) exponent = -exponent;
    }

    double value = 0;
    const int power = scale + exponent;
    if (kept > 0 && kept_value <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        // Both the digits and 10^|power| are exact doubles: one rounding, the correct one.
        const double digits = static_cast<double>(kept_value);
        value = power >= 0 ? digits * ExactPow10[static_cast<std::size_t>(power)]
                           : digits / ExactPow10[static_cast<std::size_t>(-power)];
        if (negative) value = -value;
    } else if (kept > 0) {
        // The digits (at most 18), "e" and the power of ten (at most 6 characters), for
        // from_chars.
        char buf[48];
        std::uint64_t rest = kept_value;
        for (int i = kept - 1; i >= 0; --i, rest /= 10) buf[i] = static_cast<char>('0' + rest % 10);
        char* q = buf + kept;
        *q++ = 'e';
        q = std::to_chars(q, buf + sizeof buf, power).ptr;
        const auto r = std::from_chars(buf, q, value);
        if (r.ec == std::errc::result_out_of_range) {
            // Too large or too small; the leading digit's power of ten tells which.
            if (kept - 1 + power > 0) raise_error(Error::overflow);
            value = 0;
        }
        if (value >= std::numeric_limits<double>::max()) raise_error(Error::overflow);
        if (negative && value != 0) value = -value;
    }

    skip();
    if (p < end && (*p == '%' || *p == '&')) {
        const bool whole = any_digit && !point && !exponent_letter;
        const bool fits = *p == '%' ? is_whole_in(value, -32768.0, 32767.0)
                                    : is_whole_in(value, -2147483648.0, 2147483647.0);
        if (!whole || !fits) raise_error(Error::type_mismatch);
    }
    return value;
}

} // namespace detail

double parse_number(std::string_view text) {
    if (double value; parse_short_decimal(text, value)) return value;
    return detail::parse_number_general(text);
}

} // namespace slatefix
