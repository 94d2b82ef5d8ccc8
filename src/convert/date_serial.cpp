#include "convert/date_serial.h"

#include <cstddef>

#include "control/template.h"
#include "textio/ending.h"
#include "textio/numbers.h"
#include "textio/strings.h"

namespace slatefix {

namespace {

// A number is read from at most its first 255 characters, counted from its first digit
// here (what comes before it is all blanks); the buffer holds that much and a little more.
constexpr std::size_t PartBuffer = 264;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

float read_part(std::string_view line, const PartSpan& span) {
    if (span.start == 0) return 0;
    std::string_view text = substr(line, span.start, span.width);
    std::size_t first = 0;
    while (first < text.size() && !is_digit(text[first])) ++first;
    if (first == text.size()) return 0;
    text.remove_prefix(first);
    if (text.size() > PartBuffer) text = text.substr(0, PartBuffer);

    // Signs, points and separators become blanks: a part is a whole number of 0 or more.
    char buffer[PartBuffer];
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = is_digit(text[i]) ? text[i] : ' ';
    return to_single(parse_number(std::string_view(buffer, text.size())));
}

// T is held in minutes as an 8-byte float between steps; each step is worked out with the
// extended significand and stored.
void add(double& t, long double x) { t = static_cast<double>(static_cast<long double>(t) + x); }

} // namespace

DateParts read_date_parts(std::string_view line, const FieldSpec& field) {
    DateParts parts;
    for (std::size_t k = 0; k < parts.part.size(); ++k) parts.part[k] = read_part(line, field.part_spans[k]);
    return parts;
}

double serial_from_parts(const DateParts& parts) {
    float y = parts.part[0];
    float m = parts.part[1];
    float d = parts.part[2];
    const float h = parts.part[3];
    const float u = parts.part[4];
    const float s = parts.part[5];

    if (y != 0) {
        if (d == 0) d = 1;
        if (m == 0) m = 1;
    }
    if (y < 1900.0f) y = to_single(static_cast<long double>(y) + 1900.0f);

    const long double years = static_cast<long double>(y) + -1900.0f;
    double t = static_cast<double>(floor_value(years / 4.0f) * 1440.0f + years * 525600.0 + 2880.0);

    const bool leap = remainder32(to_int32(y), 4) == 0;
    if (leap) add(t, -1440.0);

    const std::int16_t month = to_int16(m);
    if (month < 0 || month >= static_cast<int>(MonthStartDays.size())) raise_error(9);
    add(t, static_cast<long double>(floor_value(MonthStartDays[static_cast<std::size_t>(month)])) * 1440.0);

    if (leap && m > 2.0f) add(t, 1440.0);
    add(t, floor_value(static_cast<long double>(d) + -1.0f) * 1440.0);
    add(t, floor_value(static_cast<long double>(h) * 60.0f));
    add(t, static_cast<long double>(u));
    add(t, static_cast<long double>(s) / 60.0);
    return static_cast<double>(static_cast<long double>(t) / 1440.0);
}

} // namespace slatefix
