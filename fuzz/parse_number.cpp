// parse_number over arbitrary text: a finite value, or the run ends with "Overflow" (6) or
// "Type mismatch" (13) and nothing else. A plain decimal of at most 18 significant digits
// must read as the nearest 8-byte value, which strtod (correctly rounded) gives.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "base/ending.h"
#include "numbers/numbers.h"

namespace {

// The value strtod gives for text of the shape [+-]digits[.digits][E[+-]ddd], with at most
// 18 significant digits and at least one digit, within the 255 characters that are read;
// nothing for any other text.
std::optional<double> plain_decimal(std::string_view text) {
    if (text.size() > 255) return std::nullopt;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0, significant = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            ++digits;
            if (significant > 0 || c != '0') ++significant;
        } else {
            break;
        }
    }
    if (digits == 0 || significant > 18) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        int exp_digits = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            ++exp_digits;
        if (exp_digits == 0 || exp_digits > 3) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const std::optional<double> expected = plain_decimal(text);
    const double max = std::numeric_limits<double>::max();
    try {
        const double value = slatefix::parse_number(text);
        FUZZ_CHECK(std::isfinite(value));
        // Reaching the largest 8-byte value is already "Overflow".
        FUZZ_CHECK(std::fabs(value) < max);
        // Zero is never negative.
        FUZZ_CHECK(value != 0 || !std::signbit(value));
        if (expected) FUZZ_CHECK(value == *expected);
    } catch (const slatefix::ProgramEnd& end) {
        FUZZ_CHECK(end.kind == slatefix::EndKind::error);
        FUZZ_CHECK(end.error_number == 6 || end.error_number == 13);
        if (expected) FUZZ_CHECK(end.error_number == 6 && std::fabs(*expected) >= max);
    }
    return 0;
}
