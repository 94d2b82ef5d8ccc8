#include "numbers/number_digits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "base/strings.h"

namespace slatefix {

namespace {

// A decimal as its significant digits (no zeros at either end) and the power of ten of the
// first. More than Room digits: too many for any number written to hold.
struct Significant {
    static constexpr int Room = 40;
    char digits[Room];
    int count = 0;  // all of them, also past Room
    int exponent = 0;
};

Significant significant_of(std::string_view text) {
    Significant s;
    int whole = 0; // digits before the point, once the leading zeros are passed
    bool point = false, started = false;
    int zeros = 0; // zeros after the last digit that is not one, not yet taken
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') break;
        if (!is_digit(c)) continue;
        if (c == '0' && !started) {
            if (point) --whole; // 0.00xy: the first digit is further down
            continue;
        }
        started = true;
        if (!point) ++whole;
        if (c == '0') {
            ++zeros;
            continue;
        }
        for (; zeros > 0; --zeros, ++s.count)
            if (s.count < Significant::Room) s.digits[s.count] = '0';
        if (s.count < Significant::Room) s.digits[s.count] = c;
        ++s.count;
    }
    int power = 0;
    if (i < text.size()) { // the exponent
        bool negative = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        for (; i < text.size() && is_digit(text[i]); ++i)
            if (power < 100000) power = power * 10 + (text[i] - '0');
        if (negative) power = -power;
    }
    s.exponent = whole - 1 + power;
    return s;
}

// Whether two decimals have the same significant digits at the same power of ten.
bool same_decimal(const Significant& r, const Significant& w) {
    if (r.count != w.count || r.count > Significant::Room || r.exponent != w.exponent) return false;
    return std::string_view(r.digits, static_cast<std::size_t>(r.count)) ==
           std::string_view(w.digits, static_cast<std::size_t>(w.count));
}

} // namespace

bool commas_misread(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return false;
    int digits = 0;
    int group = -1; // the digits before the last comma after a digit
    bool point = false;
    bool value = false; // a digit that is not 0 so far
    const auto three_since = [&] { return group < 0 || digits - group == 3; };
    // From the number's first digit: blanks, commas, a "$", a sign or a "(" before it
    // ("$ 12,34") are passed over; the number ends at the first other character, and commas
    // after it are none of its ("12x3,4" is 12).
    std::size_t i = 0;
    while (i < text.size() && std::string_view(" ,$-+(").find(text[i]) != std::string_view::npos) ++i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!is_digit(c) && c != ',' && c != '.' && c != '$') break;
        if (is_digit(c)) {
            ++digits;
            value |= c != '0';
        } else if (c == ',' && digits > 0) {
            // Before the first: 1 to 3 digits, not all zeros ("0,500" is a decimal comma).
            if (point || !three_since() || (group < 0 && (digits > 3 || value == 0))) return true;
            group = digits;
        } else if (c == '.' && !point) {
            if (!three_since()) return true;
            point = true;
        }
    }
    return !point && !three_since();
}

bool tab_between_digits(std::string_view read) {
    for (std::size_t t = read.find('\t'); t != std::string_view::npos; t = read.find('\t', t + 1)) {
        if (read.substr(0, t).find_first_of("0123456789") != std::string_view::npos &&
            read.substr(t + 1).find_first_of("0123456789") != std::string_view::npos)
            return true;
    }
    return false;
}

bool below_normal(std::string_view read, std::string_view written, double value) {
    if (!(std::fabs(value) < std::numeric_limits<double>::min())) return false;
    if (read.find('&') != std::string_view::npos) return false;
    const Significant r = significant_of(read);
    return r.count > 0 && !same_decimal(r, significant_of(written));
}

bool digits_kept(std::string_view read, std::string_view written) {
    // Most numbers have no more than 15 digits at all.
    if (std::count_if(read.begin(), read.end(), is_digit) <= 15) return true;
    if (read.find('&') != std::string_view::npos) return true;
    const Significant r = significant_of(read);
    if (r.count <= 15) return true;
    return same_decimal(r, significant_of(written));
}

bool has_own_digit(std::string_view read) {
    if (read.find('&') != std::string_view::npos) return true;
    for (const char c : read) {
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') return false;
        if (is_digit(c)) return true;
    }
    return false;
}

bool second_sign_follows(std::string_view rest) {
    if (rest.empty() || (rest[0] != '-' && rest[0] != '+')) return false;
    for (const char c : rest)
        if (is_digit(c)) return true;
    return false;
}

} // namespace slatefix
