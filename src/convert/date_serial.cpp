#include "convert/date_serial.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/ending.h"
#include "base/strings.h"
#include "control/template.h"
#include "convert/date_serial_detail.h"
#include "numbers/numbers.h"

namespace slatefix {

namespace {

// A number is read from at most its first 255 characters, counted from its first digit
// here (what comes before it is all blanks); the buffer holds that much and a little more.
constexpr std::size_t PartBuffer = 264;

// The part's columns; shorter, or empty, where the line ends earlier. (A template gives
// start >= 1 and width >= 1.)
std::string_view part_text(std::string_view line, const PartSpan& span) {
    const auto from = static_cast<std::size_t>(span.start - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<std::size_t>(span.width));
}

// Signs, points and separators become blanks: a part is a whole number of 0 or more.
// Out of line: only parts of more than 7 columns come here.
[[gnu::noinline]] float read_blanked(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && !is_digit(text[first])) ++first;
    if (first == text.size()) return 0;
    text.remove_prefix(first);
    if (text.size() > PartBuffer) text = text.substr(0, PartBuffer);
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
    bool short_parts = true;
#pragma GCC unroll 6
    for (std::size_t k = 0; k < parts.part.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        const std::string_view text = part_text(line, span);
        if (text.size() > 7) {
            // Out of the way of the short parts: the general reading.
            parts.part[k] = read_blanked(text);
            short_parts = false;
            continue;
        }
        // A short part (the usual case): at most 7 digits whatever stands between them, so
        // the number they make is exact; no digit at all makes 0. Without a branch per byte
        // and unrolled (40 instructions a line fewer on layout 1, 6 % less user time, when the
        // row's dates came here; now the fields quick_serial leaves, and slatefix-check).
        std::uint32_t whole = 0;
        for (const char c : text) {
            const auto digit = static_cast<unsigned char>(c - '0');
            // Without a branch: digits and separators stand in no fixed order.
            whole = digit <= 9 ? whole * 10 + digit : whole;
        }
        parts.whole[k] = whole;
        parts.part[k] = static_cast<float>(whole);
    }
    parts.short_parts = short_parts;
    return parts;
}

namespace {

// The days before 1 January of 1900 + y, for y below 256: every year divisible by 4 a leap
// year.
constexpr std::array<std::int32_t, 256> YearStarts = [] {
    std::array<std::int32_t, 256> t{};
    for (std::size_t y = 0; y < t.size(); ++y) t[y] = static_cast<std::int32_t>(y * 365 + y / 4);
    return t;
}();
// The days before each month of a year that is not a leap year and of one that is, whose
// leap day counts from March on: one day less in January and February.
constexpr std::array<std::array<std::int32_t, 14>, 2> MonthStartsOf = [] {
    std::array<std::array<std::int32_t, 14>, 2> t{};
    for (std::size_t m = 0; m < 14; ++m) {
        t[0][m] = static_cast<std::int32_t>(MonthStartDays[m]);
        t[1][m] = static_cast<std::int32_t>(MonthStartDays[m]) - (m <= 2 ? 1 : 0);
    }
    return t;
}();

// Whole parts below 10^7 with a month from 0 to 13: every step but the seconds' and the last
// is a whole number of minutes well below 2^53, exact in any precision, so integers give the
// same minutes. The two steps that round are done as in the general path. days: a whole
// number of days (no time of day), exact in any precision; fraction: the serial; none for a
// month above 13. Against the general path: 192 instructions a line fewer on layout 1 (a third
// less user time), 195 on layout 2, when every date of the row came here; the year starts
// from the table, 3 and 19 more. Now for quick_serial's fields and the dates it leaves.
// zero_told: the parts_present bits of the month (2) and day (4), whose 0 is told of (see
// zero_month_or_day): none for such a part of 0. Tested here, where m and d are at hand: 4
// instructions a line (in quick_serial, from its parts, 12).
inline QuickSerial serial_of_whole_parts(const std::array<std::uint32_t, 6>& v, float seconds, std::int64_t& days,
                                         double& serial, unsigned zero_told = 0) {
    std::uint32_t y = v[0], m = v[1], d = v[2];
    if (m > 13) return QuickSerial::none;
    if (((m == 0 ? 2u : 0u) | (d == 0 ? 4u : 0u)) & zero_told) [[unlikely]]
        return QuickSerial::none;
    if (y != 0) {
        d += d == 0;
        m += m == 0;
    }
    if (y < 1900) y += 1900;
    const std::uint32_t years = y - 1900;
    const bool leap = y % 4 == 0;
    const std::int64_t year_start =
        years < YearStarts.size() ? YearStarts[years] : std::int64_t{years} * 365 + years / 4;
    days = year_start + 1 + MonthStartsOf[leap][m] + d;
    const std::uint32_t minutes_of_day = v[3] * 60 + v[4];
    if (v[5] == 0 && minutes_of_day == 0) return QuickSerial::days;
    double minutes = static_cast<double>(days * 1440 + minutes_of_day);
    if (v[5] != 0) add(minutes, static_cast<long double>(seconds) / 60.0);
    serial = static_cast<double>(static_cast<long double>(minutes) / 1440.0);
    return QuickSerial::fraction;
}

// Where the digits of a part of at most 7 columns start and how many stand together there,
// for each set of its columns that are digits (bit i: column i); Apart where they do not
// stand together, and where there is none: a part without a digit, blank or of letters
// ("JUN"), takes the general steps, which tell of the letters.
struct DigitRun {
    std::uint8_t skip = 0;
    std::uint8_t count = 0;
};
constexpr std::uint8_t Apart = 255;
constexpr std::array<DigitRun, 128> DigitRuns = [] {
    std::array<DigitRun, 128> t{};
    t[0].count = Apart;
    for (unsigned bits = 1; bits < t.size(); ++bits) {
        const int skip = std::countr_zero(bits);
        const unsigned run = bits >> skip;
        t[bits] = {static_cast<std::uint8_t>(skip),
                   (run & (run + 1)) != 0 ? Apart : static_cast<std::uint8_t>(std::countr_one(run))};
    }
    return t;
}();

// The number of a part's digits that stand together (after blanks, before separators: " 5",
// "12/", "1992") and their count, from the bits of its columns that are digits: Apart for
// digits apart.
std::uint32_t part_value(const char* part, DigitRun run) {
    const char* p = part + run.skip;
    switch (run.count) {
    case 0: return 0;
    case 1: return static_cast<std::uint32_t>(p[0] - '0');
    case 2: return static_cast<std::uint32_t>((p[0] - '0') * 10 + (p[1] - '0'));
    default: {
        // The run's bytes at the top of a word, zeros before them; then pairs, pairs of pairs
        // and the two halves.
        std::uint64_t v = (bytes::load8(p) ^ 0x3030303030303030ULL) << (8 * (8 - run.count));
        v = v * 10 + (v >> 8);
        v = ((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
             ((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >> 32;
        return static_cast<std::uint32_t>(v);
    }
    }
}

// Bit i set where byte i of the word is a digit: 0x80 in each byte below 10 after the XOR
// (0x89 - x stays in its byte), those eight bits gathered into one byte by a multiplication
// whose terms never carry.
unsigned digit_bits(std::uint64_t word) {
    const std::uint64_t x = word ^ 0x3030303030303030ULL;
    const std::uint64_t high = (0x8989898989898989ULL - (x & 0x7F7F7F7F7F7F7F7FULL)) & ~x & 0x8080808080808080ULL;
    return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ULL) >> 56);
}

// read_compact_parts, inline for the quick serial.
inline bool compact_parts(std::string_view line, const FieldSpec& field, CompactParts& parts) {
    const auto first = static_cast<std::size_t>(field.start_column - 1);
    if (!field.compact_date) return false;
    parts = CompactParts{};
    if (first >= line.size()) return true; // every part beyond the line's end
    // The field's columns, zeros past the line's end (no digits), and 8 bytes more so that a
    // word may be read from any of them.
    char bytes[24] = {};
    const std::size_t n = std::min<std::size_t>(16, line.size() - first);
    bytes::copy_short(bytes, line.data() + first, n);
    const std::uint64_t low = bytes::load8(bytes);
    unsigned digits = digit_bits(low);
    std::uint64_t letters = low & field.letter_mask[0];
    if (n > 8) {
        const std::uint64_t high = bytes::load8(bytes + 8);
        digits |= digit_bits(high) << 8;
        letters |= high & field.letter_mask[1];
    }
    // A letter in a part's columns (a byte with its 0x40 bit: letters, "@[\]^_`{|}~" and bytes
    // from 0xC0, never a digit, blank or "/-.:,"): the general reading, which tells of
    // letters beside digits.
    if (letters != 0) [[unlikely]]
        return false;
    // Each part by the bits of its columns; an absent one has none.
#pragma GCC unroll 6
    for (std::size_t k = 0; k < 6; ++k) {
        if (field.part_columns[k] == 0) continue;
        const DigitRun run = DigitRuns[(digits >> field.part_offset[k]) & field.part_columns[k]];
        if (run.count == Apart) return false;
        parts.digits[k] = run.count;
        parts.value[k] = part_value(bytes + field.part_offset[k], run);
    }
    return true;
}

} // namespace

bool read_compact_parts(std::string_view line, const FieldSpec& field, CompactParts& parts) {
    return compact_parts(line, field, parts);
}

// Against read_date_parts and serial_from_parts: 68 instructions a line fewer on layout 1 (a
// sixth less user time), 82 on layout 2 (5 %).
QuickSerial quick_serial(std::string_view line, const FieldSpec& field, std::int64_t& days, double& serial) {
    CompactParts parts;
    if (!compact_parts(line, field, parts)) return QuickSerial::none;
    // A month or day of 0 is told of (see zero_month_or_day): left to the general path, which
    // tells it.
    return serial_of_whole_parts(parts.value, static_cast<float>(parts.value[5]), days, serial, field.parts_present);
}

bool zero_month_or_day(const FieldSpec& field, const std::array<std::string_view, 6>& texts) {
    // From the texts, as the reading takes them (the first 255 columns from the first digit),
    // not from read_date_parts: a second call of it here changed how the compiler lays out the
    // row's field writer, which calls it too (some 25 instructions a line more on every row).
    const auto reads_zero = [](std::string_view t) {
        const auto first = std::find_if(t.begin(), t.end(), is_digit);
        const auto end = t.end() - first > 255 ? first + 255 : t.end();
        return std::all_of(first, end, [](char c) { return c == '0' || !is_digit(c); });
    };
    bool zero = false, other = false;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (field.part_spans[k].start == 0) continue;
        const std::string_view t = texts[k];
        if (!reads_zero(t)) {
            other = true;
            continue;
        }
        if (k != 1 && k != 2) continue;
        // Letters without a digit ("JUN") are read as 0 too, and told as such.
        zero |= std::any_of(t.begin(), t.end(), is_digit) || std::none_of(t.begin(), t.end(), is_letter);
    }
    return zero && other;
}

double detail::serial_from_parts_general(const DateParts& parts) {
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
    if (month < 0 || month >= static_cast<int>(MonthStartDays.size())) raise_error(Error::subscript_out_of_range);
    add(t, static_cast<long double>(floor_value(MonthStartDays[static_cast<std::size_t>(month)])) * 1440.0);

    if (leap && m > 2.0f) add(t, 1440.0);
    add(t, floor_value(static_cast<long double>(d) + -1.0f) * 1440.0);
    add(t, floor_value(static_cast<long double>(h) * 60.0f));
    add(t, static_cast<long double>(u));
    add(t, static_cast<long double>(s) / 60.0);
    return static_cast<double>(static_cast<long double>(t) / 1440.0);
}

double serial_from_parts(const DateParts& parts) {
    double serial;
    if (parts.short_parts) {
        std::int64_t days = 0;
        switch (serial_of_whole_parts(parts.whole, parts.part[5], days, serial)) {
        case QuickSerial::days: return static_cast<double>(days);
        case QuickSerial::fraction: return serial;
        case QuickSerial::none: break;
        }
    }
    return detail::serial_from_parts_general(parts);
}

float detail::read_part_general(std::string_view line, const PartSpan& span) {
    if (span.start == 0) return 0;
    return read_blanked(part_text(line, span));
}

} // namespace slatefix
