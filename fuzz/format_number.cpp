// format_number over any finite 8-byte value: the text has the documented shape (sign
// position, plain or "D" exponent form chosen by the 16-digit rule, no superfluous zeros), its
// digits are the value rounded to 16 significant digits, and parse_number reads it back as
// the 8-byte value nearest to that rounding. number_item is the same text and one blank.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "base/ending.h"
#include "numbers/numbers.h"

namespace {

// A positive decimal d1...dn times 10^e with d1 and dn not 0 (or "0").
struct Decimal {
    std::string digits;
    int e = 0;
    bool operator==(const Decimal&) const = default;
};

Decimal normalised(std::string digits, int e) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {"0", 0};
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++e;
    }
    return {digits, e};
}

// Significant digits of |x| from to_chars in scientific form with `precision` digits after
// the point, and the exponent of the last of them.
std::pair<std::string, int> scientific_digits(double x, int precision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                                 precision);
    FUZZ_CHECK(r.ec == std::errc{});
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t epos = s.find('e');
    std::string digits;
    for (char c : s.substr(0, epos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(s.data() + epos + (s[epos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    return {digits, exponent - precision};
}

std::string plus_one(std::string digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The decimal a body of format_number stands for, checking the body's shape on the way.
Decimal read_body(std::string_view body) {
    const std::size_t d = body.find('D');
    if (d != std::string_view::npos) {
        const std::string_view mant = body.substr(0, d);
        const std::string_view exp = body.substr(d + 1);
        FUZZ_CHECK(!mant.empty() && mant[0] >= '1' && mant[0] <= '9');
        std::string digits(1, mant[0]);
        if (mant.size() > 1) {
            FUZZ_CHECK(mant[1] == '.' && mant.size() > 2 && all_digits(mant.substr(2)));
            FUZZ_CHECK(mant.back() != '0');
            digits += mant.substr(2);
        }
        FUZZ_CHECK(exp.size() == 3 || exp.size() == 4);
        FUZZ_CHECK((exp[0] == '+' || exp[0] == '-') && all_digits(exp.substr(1)));
        int x = 0;
        std::from_chars(exp.data() + 1, exp.data() + exp.size(), x);
        FUZZ_CHECK((x < 100) == (exp.size() == 3)); // two digits below 100, else three
        if (exp[0] == '-') x = -x;
        const int n = static_cast<int>(digits.size());
        const int e = x - n + 1;
        FUZZ_CHECK(!(e >= -16 && e + n <= 16)); // the plain form would have been used
        return {digits, e};
    }
    const std::size_t point = body.find('.');
    Decimal dec;
    if (point == std::string_view::npos) {
        FUZZ_CHECK(!body.empty() && all_digits(body) && body[0] != '0');
        dec = normalised(std::string(body), 0);
    } else {
        const std::string_view whole = body.substr(0, point);
        const std::string_view frac = body.substr(point + 1);
        FUZZ_CHECK(all_digits(whole) && all_digits(frac) && !frac.empty());
        FUZZ_CHECK(frac.back() != '0');
        FUZZ_CHECK(whole.empty() || whole[0] != '0'); // no zero before the point
        dec = normalised(std::string(whole) + std::string(frac), -static_cast<int>(frac.size()));
    }
    const int n = static_cast<int>(dec.digits.size());
    FUZZ_CHECK(dec.digits != "0");
    FUZZ_CHECK(dec.e >= -16 && dec.e + n <= 16);
    return dec;
}

double value_of(const Decimal& dec) {
    const std::string s = dec.digits + "e" + std::to_string(dec.e);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double)) return -1;
    double x = 0;
    std::memcpy(&x, data, sizeof x);
    if (!std::isfinite(x)) return -1;

    const slatefix::NumberText text = slatefix::format_number(x);
    const std::string_view t = text.view();
    const slatefix::NumberText item = slatefix::number_item(x);
    FUZZ_CHECK(item.view().size() == t.size() + 1 && item.view().substr(0, t.size()) == t &&
               item.view().back() == ' ');
    FUZZ_CHECK(t.size() >= 2 && t.size() <= 23);
    if (x == 0) {
        FUZZ_CHECK(t == " 0");
        return 0;
    }
    FUZZ_CHECK(t[0] == (std::signbit(x) ? '-' : ' '));
    const Decimal got = read_body(t.substr(1));
    FUZZ_CHECK(got.digits.size() <= 16);

    // The value rounded to 16 significant digits. Within a hair of a half unit in the 16th
    // digit either neighbour is accepted.
    const auto [d16, e16] = scientific_digits(x, 15);
    const Decimal nearest = normalised(d16, e16);
    if (!(got == nearest)) {
        const auto [d24, e24] = scientific_digits(x, 23);
        const int tail = std::stoi(d24.substr(16, 4)); // digits 17 to 20
        FUZZ_CHECK(tail >= 4975 && tail <= 5025);
        const std::string down = d24.substr(0, 16);
        const Decimal lower = normalised(down, e24 + 8);
        const Decimal upper = normalised(plus_one(down), e24 + 8);
        FUZZ_CHECK(got == lower || got == upper);
    }

    const double expected = value_of(got);
    try {
        const double back = slatefix::parse_number(t);
        FUZZ_CHECK(std::fabs(expected) < std::numeric_limits<double>::max());
        FUZZ_CHECK(back == (std::signbit(x) ? -expected : expected));
    } catch (const slatefix::ProgramEnd& end) {
        // The largest values round to 16 digits at or above the largest 8-byte value, which
        // parse_number refuses with "Overflow".
        FUZZ_CHECK(end.kind == slatefix::EndKind::error && end.error_number == 6);
        FUZZ_CHECK(std::fabs(expected) >= std::numeric_limits<double>::max());
    }
    return 0;
}
