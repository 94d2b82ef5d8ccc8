#include "numbers/csv_number.h"
#include "numbers/csv_number_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/csv_number_detail.h"
#include "numbers/number_digits.h"
#include "numbers/numbers.h"
#include "numbers/powers.h"

namespace slatefix {

namespace {

// The usual text: digits with at most one point among them, a "-" in front, any "," and one
// "$" among them, at most 15 digits. The value is worked out as parse_number works out a
// short decimal, n / 10^k, one correct rounding. False for any other text.
struct PlainAmount {
    std::uint64_t n = 0; // the digits as a whole number
    int decimals = 0;    // after the point
    bool negative = false;
};

bool read_plain_amount(std::string_view text, PlainAmount& amount) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    std::uint64_t n = 0;
    int digits = 0, decimals = 0;
    bool point = false, dollar = false;
    for (; p < end; ++p) {
        const char c = *p;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit <= 9) {
            n = n * 10 + digit;
            ++digits;
            decimals += point;
        } else if (c == ',') {
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == '$' && !dollar) {
            dollar = true;
        } else {
            return false;
        }
        if (digits > 15) return false;
    }
    if (digits == 0) return false;
    amount = {n, decimals, negative && n != 0};
    return true;
}

double value_of(const PlainAmount& a) {
    const double v = static_cast<double>(a.n) / ExactPow10[static_cast<std::size_t>(a.decimals)];
    return a.negative ? -v : v;
}

} // namespace

bool read_csv_number(std::string_view text, double& value) {
    // The usual amounts first, without the general reading's steps.
    if (PlainAmount a; read_plain_amount(text, a)) {
        value = value_of(a);
        return true;
    }
    return detail::read_csv_number_general(text, value);
}

bool detail::read_csv_number_general(std::string_view text, double& value, std::size_t* length, bool* signs) {
    CsvAmount amount;
    const std::size_t taken = scan_csv_number(text, amount);
    if (taken == 0) return false;
    if (length != nullptr) *length = csv_number_kept(text, amount, taken);
    if (signs != nullptr) *signs = amount.signs > 1;
    const double v = parse_number(amount.text());
    value = amount.negative && v > 0 ? -v : v;
    if (value == 0) value = 0; // never -0
    return true;
}

namespace {

// A magnitude that is m / 10^k for a whole m below 10^15 and k up to 6 (the amounts of
// reports): m and k, with the least k. Such a decimal has at most 15 significant digits, and
// two decimals of at most 15 digits never read as the same double, so its digits are the
// shortest ones that read back as the value.
bool short_decimal(double magnitude, std::uint64_t& m, int& k) {
    if (!(magnitude < 1e15)) return false;
    for (k = 0; k <= 6; ++k) {
        const double scaled = magnitude * ExactPow10[static_cast<std::size_t>(k)];
        if (scaled >= 1e15) return false;
        const auto n = static_cast<std::uint64_t>(scaled + 0.5);
        // n / 10^k is correctly rounded: equal, the decimal reads as the value.
        if (static_cast<double>(n) / ExactPow10[static_cast<std::size_t>(k)] == magnitude) {
            m = n;
            return true;
        }
    }
    return false;
}

// The digits of m, the last one just before end, written backwards; the first one's place.
char* put_digits_before(char* end, std::uint64_t m) {
    do {
        *--end = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    return end;
}

// The text std::to_chars gives for m / 10^k (see short_decimal; m is not 0, and for k > 0 not
// a multiple of 10): the plain form unless the form with an exponent ("1e+06", "1.5e-07") is
// shorter. The plain forms are written backwards, straight into out.
std::size_t compose_shortest(char* out, bool negative, std::uint64_t m, int k) {
    int n = 1; // digits of m
    while (n < 16 && m >= Pow10[static_cast<std::size_t>(n)]) ++n;
    int significant = n; // without the zeros at the end (only a whole number has any)
    if (k == 0)
        for (std::uint64_t rest = m; rest % 10 == 0; rest /= 10) --significant;
    // The exponent form: the significant digits, a point after the first of several, "e+XX"
    // (the exponent is below 100 here).
    const int plain = k == 0 ? n : n > k ? n + 1 : k + 2;
    char* o = out;
    if (negative) *o++ = '-';
    // Plain from 1e-5 on (short decimals stay below 1e15); see write_shortest_number.
    if (n - 1 - k >= -5) {
        char* const end = o + plain;
        if (k == 0) {
            put_digits_before(end, m);
        } else if (n > k) {
            char* p = end;
            std::uint64_t fraction = m % Pow10[static_cast<std::size_t>(k)];
            for (int i = 0; i < k; ++i, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
            *--p = '.';
            put_digits_before(p, m / Pow10[static_cast<std::size_t>(k)]);
        } else {
            o[0] = '0';
            o[1] = '.';
            for (int i = 0; i < k - n; ++i) o[2 + i] = '0';
            put_digits_before(end, m);
        }
        return static_cast<std::size_t>(end - out);
    }
    char digits[16];
    const char* const d = put_digits_before(digits + 16, m); // n digits
    const int exponent = n - 1 - k; // of the first digit
    *o++ = d[0];
    if (significant > 1) {
        *o++ = '.';
        for (int i = 1; i < significant; ++i) *o++ = d[i];
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int x = exponent < 0 ? -exponent : exponent;
    *o++ = static_cast<char>('0' + x / 10);
    *o++ = static_cast<char>('0' + x % 10);
    return static_cast<std::size_t>(o - out);
}

} // namespace

std::size_t write_shortest_number(char* out, double value) {
    if (value == 0) {
        *out = '0'; // not "-0"
        return 1;
    }
    // Against std::to_chars for every value: 780 instructions a line fewer for --csv on
    // layout 1 (callgrind, 200 000 lines; about 1 500 in all).
    std::uint64_t m;
    int k;
    if (short_decimal(std::fabs(value), m, k)) return compose_shortest(out, value < 0, m, k);
    return detail::write_shortest_general(out, value);
}

std::size_t detail::write_shortest_general(char* out, double value) {
    if (value == 0) value = 0;
    const double magnitude = std::fabs(value);
    // "-0.0000" and 17 digits at the most: within MaxShortestNumber.
    const auto form = magnitude >= 1e-5 && magnitude < 1e16 ? std::chars_format::fixed : std::chars_format{};
    const auto end = form == std::chars_format::fixed
                         ? std::to_chars(out, out + MaxShortestNumber, value, form).ptr
                         : std::to_chars(out, out + MaxShortestNumber, value).ptr;
    if (magnitude < 1e16 || std::find(out, end, 'e') != end) return static_cast<std::size_t>(end - out);
    // From 1e16 on the library's plain form is the value's exact digits ("97878252766120096"
    // for a report's 97878252766120100): the shortest digits followed by zeros instead, which
    // read back as the same value and keep the digits of a number of up to 15.
    char shortest[MaxShortestNumber];
    const char* const s_end = std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific).ptr;
    char* o = out + (value < 0 ? 1 : 0);
    for (const char* p = shortest; p != s_end && *p != 'e'; ++p)
        if (*p != '.') *o++ = *p;
    std::fill(o, end, '0');
    return static_cast<std::size_t>(end - out);
}

namespace {

// A plain amount (as read_plain_amount takes it) written in the same pass as it is read: the
// digits as they stand, the leading zeros of the whole part dropped ("0" for none), the zeros
// at the end of the decimals dropped, and the point with them where only zeros follow it.
// That is its shortest text (see short_decimal) in the plain form, which holds from 1e-5 on;
// below that, and for any text that is no plain amount, false.
// odd: set where a comma cannot be a thousands separator (as commas_misread tells it).
bool write_plain_amount(std::string_view text, char* const out, std::size_t& size, bool& odd) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool minus = p < end && *p == '-';
    p += minus;
    char* const start = out + (minus ? 1 : 0);
    char* o = start;
    std::uint64_t n = 0;
    int digits = 0;
    int group = -1; // the digits before the last comma after a digit
    bool dollar = false;
    for (; p < end; ++p) {
        const char c = *p;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit <= 9) {
            n = n * 10 + digit;
            ++digits;
            *o = c;
            o += n != 0; // leading zeros dropped
        } else if (c == ',' || (c == '$' && !dollar)) {
            if (c == ',' && digits != 0) {
                odd |= group >= 0 ? digits - group != 3 : digits > 3 || n == 0;
                group = digits;
            }
            dollar = dollar || c == '$';
        } else {
            break;
        }
    }
    if (group >= 0) odd |= digits - group != 3;
    char* point = nullptr;
    char* first = nullptr; // the first decimal that is not 0
    char* last = nullptr;  // just after the last one
    if (p < end && *p == '.') {
        ++p;
        if (o == start) *o++ = '0';
        point = o;
        *o++ = '.';
        for (; p < end; ++p) {
            const char c = *p;
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
            if (digit <= 9) {
                n = n * 10 + digit;
                ++digits;
                *o++ = c;
                if (digit != 0) {
                    if (first == nullptr) first = o - 1;
                    last = o;
                }
            } else if (c == ',' || (c == '$' && !dollar)) {
                odd |= c == ',' && digits != 0; // after the point
                dollar = dollar || c == '$';
            } else {
                break;
            }
        }
    }
    if (p != end || digits == 0 || digits > 15) return false;
    if (n == 0) {
        *out = '0'; // not "-0"
        size = 1;
        return true;
    }
    char* stop = o;
    if (point != nullptr) {
        // Below 1e-5 the shortest text takes the exponent form.
        if (start[0] == '0' && last != nullptr && first - point - 1 >= 5) return false;
        stop = last != nullptr ? last : point;
    }
    if (minus) out[0] = '-';
    size = static_cast<std::size_t>(stop - out);
    return true;
}

} // namespace

std::size_t write_csv_number(std::string_view text, char* out, bool* in_part, bool* rounded, bool* commas, bool* tiny,
                             bool* signs) {
    // A plain amount's digits are its shortest text already (see short_decimal): no value
    // and no division on the way, and written as they are read. Against the general reading
    // and write_shortest_number: 329 instructions a line fewer for --csv on layout 1
    // (callgrind, as above); written as read, 95 more on layout 1, 400 on layout 2.
    bool odd = false;
    if (std::size_t size = 0; write_plain_amount(text, out, size, odd)) {
        if (commas != nullptr) *commas = odd;
        return size;
    }
    double value;
    std::size_t length = 0;
    // A plain amount has one sign at most: more are the general reading's.
    if (!detail::read_csv_number_general(text, value, &length, signs)) return 0;
    if (commas != nullptr) *commas = commas_misread(text);
    // A plain amount is the whole text; only the general reading may stop short of it.
    if (in_part != nullptr) *in_part = length < text.size();
    const std::size_t size = write_shortest_number(out, value);
    // Only here: a plain amount has at most 15 digits, which its text keeps.
    if (tiny != nullptr && below_normal(text.substr(0, length), std::string_view(out, size), value)) *tiny = true;
    else if (rounded != nullptr) *rounded = !digits_kept(text.substr(0, length), std::string_view(out, size));
    return size;
}

} // namespace slatefix
