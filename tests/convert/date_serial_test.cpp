#include "support/errors.h"
#include "convert/date_serial.h"
#include "convert/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "control/template.h"
#include "base/ending.h"
#include "base/strings.h"
#include "convert/date_serial_detail.h"
#include "support/random.h"

using namespace slatefix;

namespace {

DateParts parts(float y, float m, float d, float h = 0, float u = 0, float s = 0) {
    return DateParts{{y, m, d, h, u, s}};
}

using testing_support::error_of;

// The one date field of a template line.
FieldSpec field_of(std::string_view tmpl) {
    LineTemplate t;
    EXPECT_FALSE(parse_template(tmpl, t)) << tmpl;
    EXPECT_EQ(t.field_count, 1) << tmpl;
    return t.fields[0];
}

} // namespace

TEST(DateSerial, SerialsFromParts) {
    struct Case { const char* what; DateParts p; double want; };
    const Case cases[] = {
        {"3 Jan 1991", parts(91, 1, 3), 33241},
        {"15 Jun 1992", parts(92, 6, 15), 33770},
        {"15 Jun 1992 18h", parts(92, 6, 15, 18), 33770.75},
        {"time only", parts(0, 0, 0, 18, 30, 45), 0.7713541666666667},
        {"1 Jan 1900", parts(1900, 1, 1), 1},
        {"28 Feb 1900", parts(1900, 2, 28), 59},
        {"29 Feb 1900", parts(1900, 2, 29), 60},
        {"1 Mar 1900", parts(1900, 3, 1), 61},
        {"1 Jan 1904", parts(1904, 1, 1), 1462},
        {"29 Feb 1992", parts(1992, 2, 29), 33663},
        {"31 Dec 1999", parts(1999, 12, 31), 36525},
        {"1 Mar 2000", parts(2000, 3, 1), 36586},
        {"1 Mar 2100 counts 29 Feb 2100", parts(2100, 3, 1), 73111},
        // Defaults: with a year, day and month 0 mean 1; without one they stay.
        {"day 0 with a year", parts(91, 1, 0), 33239},
        {"day 0 without a year", parts(0, 3, 0), 60},
        {"year alone", parts(92, 0, 0), 33604},
        {"month alone", parts(0, 6, 0), 152},
        {"day alone", parts(0, 0, 15), 15},
        {"month 13 is the next 1 January", parts(91, 13, 1), 33604},
        {"31 Feb counts on into March", parts(91, 2, 31), 33300},
        {"25 hours", parts(0, 0, 0, 25), 25.0 / 24},
        {"all 0", parts(0, 0, 0), 0},
        {"12 hours alone", parts(0, 0, 0, 12), 0.5},
        {"24 hours alone", parts(0, 0, 0, 24), 1},
        // Year window: below 1900 moves up by 1900.
        {"year 0", parts(0, 1, 1), 1},
        {"year 92", parts(92, 1, 1), 33604},
        {"year 100", parts(100, 1, 1), 36526},
        {"year 1850", parts(1850, 1, 1), 675714},
        {"year 1900", parts(1900, 1, 1), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(serial_from_parts(c.p), c.want) << c.what;
    EXPECT_EQ(serial_from_parts(parts(91, 2, 31)), serial_from_parts(parts(91, 3, 3)));
    EXPECT_EQ(serial_from_parts(parts(1850, 1, 1)), serial_from_parts(parts(3750, 1, 1)));
}

TEST(DateSerial, PartsFromColumns) {
    struct Case { const char* tmpl; const char* line; DateParts want; };
    const Case cases[] = {
        {"MMMDDDYY", "06/15/92", parts(92, 6, 15)},
        {"HHHUU", "15:30", parts(0, 0, 0, 15, 30)},
        {"SSS", "1.5", parts(0, 0, 0, 0, 0, 15)},
        {"DDD", "-5", parts(0, 0, 5)},
        {"MMMDD", "/  12", parts(0, 0, 12)},
        {"YYYYYYYYYY", "  1 2 3abc", parts(123, 0, 0)},
        {"YYMMDD", "92", parts(92, 0, 0)}, // the line ends before month and day
        {"YY", "", parts(0, 0, 0)},
        {"   DDMM", "xx 3112", parts(0, 12, 31)},
    };
    for (const auto& c : cases) {
        const DateParts got = read_date_parts(c.line, field_of(c.tmpl));
        EXPECT_EQ(got.part, c.want.part) << c.tmpl << " / " << c.line;
    }
    EXPECT_EQ(serial_from_parts(read_date_parts("06/15/92", field_of("MMMDDDYY"))), 33770);
}

// Digits on both sides of another character are read as one number: the trap of dates that
// do not line up with the template.
TEST(DateSerial, DigitsApartTable) {
    static_assert(digits_apart("1/0") && digits_apart("2 5") && digits_apart(" 1:3 ") && digits_apart("1a2"));
    static_assert(!digits_apart("06/") && !digits_apart(" 5") && !digits_apart("/15") && !digits_apart("") &&
                  !digits_apart("//") && !digits_apart("1992") && !digits_apart("JUN"));
}

TEST(DateSerial, OutOfRangeEndsTheRun) {
    EXPECT_EQ(error_of([] { serial_from_parts(parts(0, 13, 0)); }), 0);
    EXPECT_EQ(error_of([] { serial_from_parts(parts(0, 14, 0)); }), 9);
    EXPECT_EQ(error_of([] { serial_from_parts(parts(92, 14, 1)); }), 9);
    EXPECT_EQ(error_of([] { serial_from_parts(parts(0, 32767, 0)); }), 9);
    EXPECT_EQ(error_of([] { serial_from_parts(parts(0, 32768, 0)); }), 6);
    EXPECT_EQ(error_of([] { serial_from_parts(parts(2147483648.0f, 1, 1)); }), 6);

    const std::string big_year = "3" + std::string(38, '0');
    const std::string year_field(big_year.size(), 'Y');
    EXPECT_EQ(error_of([&] { read_date_parts(big_year, field_of(year_field)); }), 0);
    EXPECT_EQ(error_of([&] { serial_from_parts(read_date_parts(big_year, field_of(year_field))); }), 6);

    const std::string forty(40, '9');
    EXPECT_EQ(error_of([&] { read_date_parts(forty, field_of(std::string(40, 'D'))); }), 6);
}

namespace {

// Bits of a serial, so that equal results mean the same double (its sign included).
std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }

struct Outcome {
    int error = 0;
    std::uint64_t bits = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome serial_outcome(auto&& serial) {
    Outcome o;
    o.error = error_of([&] { o.bits = bits_of(serial()); });
    return o;
}

constexpr int Rounds = testing_support::value_count(300'000, 20'000);

} // namespace

// The quick reading and serial against the general ones, on generated columns: digits with
// separators, signs and points among them, parts of 0 to 12 columns (now and then long ones),
// parts absent or beyond the line's end.
TEST(DateSerial, QuickPathsMatchTheGeneralOnes) {
    std::mt19937_64 rng(20261220);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const std::string_view others = "/ :-.+x\xff";
    std::string line;
    for (int round = 0; round < Rounds; ++round) {
        line.assign(static_cast<std::size_t>(pick(30)), ' ');
        for (char& c : line) c = pick(3) != 0 ? static_cast<char>('0' + pick(10)) : others[static_cast<std::size_t>(pick(8))];
        if (pick(50) == 0) line.append(static_cast<std::size_t>(pick(300)), static_cast<char>('0' + pick(10)));
        FieldSpec field;
        field.kind = FieldKind::date;
        for (PartSpan& span : field.part_spans) {
            if (pick(4) == 0) continue;
            span.start = 1 + pick(32);
            span.width = pick(20) == 0 ? pick(400) : pick(13);
        }
        DateParts quick;
        DateParts general;
        const int quick_error = error_of([&] { quick = read_date_parts(line, field); });
        const int general_error = error_of([&] {
            for (std::size_t k = 0; k < 6; ++k) general.part[k] = detail::read_part_general(line, field.part_spans[k]);
        });
        ASSERT_EQ(quick_error, general_error) << line;
        if (quick_error != 0) continue;
        for (std::size_t k = 0; k < 6; ++k) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(quick.part[k]), std::bit_cast<std::uint32_t>(general.part[k]))
                << line << " part " << k;
            if (quick.short_parts) {
                ASSERT_EQ(static_cast<float>(quick.whole[k]), quick.part[k]) << line;
            }
        }
        const Outcome want = serial_outcome([&] { return detail::serial_from_parts_general(general); });
        ASSERT_EQ(serial_outcome([&] { return serial_from_parts(quick); }), want) << line;
        ASSERT_EQ(serial_outcome([&] { return serial_from_parts(general); }), want) << line;
    }
}

// Parts given as numbers: whole ones of every size around the limits of the quick path, months
// beyond 13, fractions, negatives, -0 and values no integer holds.
TEST(DateSerial, QuickSerialMatchesTheGeneralOneOnAnyParts) {
    std::mt19937_64 rng(1992);
    auto pick = [&rng](std::uint64_t n) { return rng() % n; };
    auto part = [&]() -> float {
        switch (pick(12)) {
        case 0: return static_cast<float>(pick(14));
        case 1: return static_cast<float>(pick(32));
        case 2: return static_cast<float>(pick(2100));
        case 3: return static_cast<float>(pick(100'000));
        case 4: return static_cast<float>(9'999'990 + pick(20));
        case 5: return static_cast<float>(16'777'200 + pick(40));
        case 6: return static_cast<float>(pick(1ULL << 32));
        case 7: return static_cast<float>(pick(4000)) + 0.5f;
        case 8: return -static_cast<float>(pick(100));
        case 9: return -0.0f;
        case 10: return static_cast<float>(pick(60));
        default: return 0.0f;
        }
    };
    for (int round = 0; round < Rounds; ++round) {
        DateParts p;
        for (float& x : p.part) x = part();
        const Outcome want = serial_outcome([&] { return detail::serial_from_parts_general(p); });
        ASSERT_EQ(serial_outcome([&] { return serial_from_parts(p); }), want)
            << p.part[0] << " " << p.part[1] << " " << p.part[2] << " " << p.part[3] << " " << p.part[4] << " " << p.part[5];
    }
}

// quick_serial against the general steps, on fields parse_template makes: parts of 1 to 8
// columns in any order (a letter again now and then), fields of up to 20 columns, columns of
// digits with separators, blanks and signs among them, lines that end inside the field.
TEST(DateSerial, QuickSerialOfAFieldMatchesTheGeneralSteps) {
    std::mt19937_64 rng(20261223);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const std::string_view others = "/ :-.+x";
    int quick = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::string tmpl;
        const int parts = 1 + pick(6);
        for (int p = 0; p < parts; ++p) tmpl.append(static_cast<std::size_t>(1 + (pick(10) == 0 ? pick(8) : pick(4))), PartLetters[static_cast<std::size_t>(pick(6))]);
        if (tmpl.size() > 20) tmpl.resize(20);
        const std::string prefix(static_cast<std::size_t>(pick(3)), ' ');
        LineTemplate t;
        ASSERT_FALSE(parse_template(prefix + "a" + (prefix.empty() ? " " : "") + tmpl, t));
        ASSERT_EQ(t.field_count, 2);
        const FieldSpec& field = t.fields[1];
        std::string line(static_cast<std::size_t>(field.start_column - 1 + pick(static_cast<int>(tmpl.size()) + 3)), ' ');
        for (std::size_t i = static_cast<std::size_t>(field.start_column - 1); i < line.size(); ++i)
            line[i] = pick(4) != 0 ? static_cast<char>('0' + pick(10)) : others[static_cast<std::size_t>(pick(7))];
        if (pick(3) == 0) line.resize(std::max<std::size_t>(line.size(), 30), ' ');
        const Outcome want = serial_outcome([&] { return serial_from_parts(read_date_parts(line, field)); });
        // The month or day of 0 told from the texts, as read_date_parts reads them.
        const DateParts read = read_date_parts(line, field);
        const std::array<std::string_view, 6> texts = part_texts(line, field);
        bool zero = false, other = false;
        for (std::size_t k = 0; k < 6; ++k) {
            if (field.part_spans[k].start == 0) continue;
            other |= read.part[k] != 0;
            if ((k == 1 || k == 2) && read.part[k] == 0)
                zero |= texts[k].find_first_of("0123456789") != std::string_view::npos ||
                        std::none_of(texts[k].begin(), texts[k].end(), is_letter);
        }
        ASSERT_EQ(zero_month_or_day(field, texts), zero && other) << tmpl << " / '" << line << "'";
        std::int64_t days = 0;
        double serial = 0;
        const QuickSerial got = quick_serial(line, field, days, serial);
        if (got == QuickSerial::days) serial = static_cast<double>(days);
        if (got != QuickSerial::none) {
            ++quick;
            ASSERT_EQ(bits_of(serial), want.bits) << tmpl << " / '" << line << "'";
            ASSERT_EQ(want.error, 0) << tmpl << " / '" << line << "'";
            // A month or day of 0, told of off the quick path, never takes it.
            ASSERT_FALSE(zero_month_or_day(field, part_texts(line, field))) << tmpl << " / '" << line << "'";
            if (got == QuickSerial::days) {
                ASSERT_EQ(serial, std::floor(serial)) << tmpl << " / '" << line << "'";
            }
        }
    }
    EXPECT_GT(quick, Rounds / 5); // a month or day of 0 (a part of one digit, 1 in 10) takes the general path
}

// Letters beside a part's digits: an AM or PM, other letters, or nothing (a day's ordinal
// suffix, letters without a digit, separators).
TEST(DateSerial, LettersBesideDigitsTable) {
    constexpr std::size_t Year = 0, Month = 1, Day = 2, Hour = 3, Minute = 4, Second = 5;
    const struct {
        std::string_view part;
        std::size_t which;
        unsigned want;
    } cases[] = {
        {"30PM", Minute, AmOrPm},  {"07 a.m.", Hour, AmOrPm}, {"1O/", Month, LettersBesideDigits},
        {"O1", Month, LettersBesideDigits}, {"15th", Month, LettersBesideDigits}, {"15th", Day, 0},
        {" 1st", Day, 0},          {"2nd/", Day, 0},          {"3RD", Day, 0},
        {"th15", Day, LettersBesideDigits}, {"15x", Day, LettersBesideDigits}, {"JUN", Month, 0},
        {"06/", Month, 0},         {"", Month, 0},            {"1992", Year, 0},
        // The marks of a written date-time take no digit's place, where they stand.
        {"15T", Day, 0},           {"T07", Hour, 0},          {"15Z", Second, 0},
        {"07h", Hour, 0},          {"h30", Minute, 0},        {"30m", Minute, 0},
        {"15s", Second, 0},        {"15 UTC", Second, 0},     {"30 gmt", Minute, 0},
        // Elsewhere they may be a digit mistyped: told.
        {"1S/", Day, LettersBesideDigits},  {"1Z-", Month, LettersBesideDigits}, {"3S", Minute, LettersBesideDigits},
        {"1T5", Day, LettersBesideDigits},  {"T15", Day, LettersBesideDigits},   {"15 UTC", Day, LettersBesideDigits},
        {"1l", Month, LettersBesideDigits}, {"15TZ", Second, LettersBesideDigits}, {"15 UTX", Second, LettersBesideDigits},
    };
    for (const auto& c : cases) EXPECT_EQ(letters_beside_digits(c.part, c.which), c.want) << c.part << " " << c.which;
}

// The quick reading leaves a field with a letter in a part's columns to the general one, which
// tells of it; letters outside the parts' columns (the next field's) do not count.
TEST(DateSerial, LettersInAPartTakeTheGeneralReading) {
    const struct {
        const char* tmpl;
        const char* line;
        bool quick;
    } cases[] = {
        {"HHHUUUU", "07:30PM", false}, {"MMMDDDYYYY", "1O/15/1992", false}, {"HHHUUUU", "07:30  ", true},
        {"HHHUU aa", "07:30 PM", true}, {"MMMDDDYY", "06/15/92", true},
    };
    for (const auto& c : cases) {
        LineTemplate t;
        ASSERT_FALSE(parse_template(c.tmpl, t));
        CompactParts parts;
        EXPECT_EQ(read_compact_parts(c.line, t.fields[0], parts), c.quick) << c.tmpl << " / " << c.line;
    }
}

// A part's number is read from 255 columns from its first digit: digits after them are lost.
TEST(DateSerial, WidePartsReadOnlyInPart) {
    EXPECT_TRUE(part_read_in_part(std::string(253, '0') + "123"));
    EXPECT_TRUE(part_read_in_part("  " + std::string(255, '1') + " 2"));
    EXPECT_FALSE(part_read_in_part(std::string(252, '0') + "123"));
    EXPECT_FALSE(part_read_in_part(std::string(40, ' ') + std::string(255, '1') + "  //"));
    EXPECT_FALSE(part_read_in_part("06/"));
}

// A month or day of 0 or blank beside parts that are not 0 is taken as 1 (or, without a year,
// as month 0 and day 0): told of, and never on the quick path. A date of zeros and blanks
// alone, letters without a digit, and a part the field has not are not this.
TEST(DateSerial, ZeroMonthOrDayTable) {
    const struct {
        const char* tmpl;
        const char* line;
        bool want;
    } cases[] = {
        {"MMMDDDYYYY", "00/15/1992", true}, {"MMMDDDYYYY", "  /15/1992", true}, {"MMMDDDYYYY", "06/00/1992", true},
        {"MMMDDDYYYY", "06/  /1992", true}, {"MMMDDDYYYY", "0O/15/1992", true}, {"YYYYMMDD", "19920015", true},
        {"MMMDDDYY", "06/00/00", true},     {"MMMDDD", "06/00", true},          {"MMMDDD", "00/15", true},
        {"MMMDDDYYYY", "00/00/0000", false}, {"MMMDDDYYYY", "  /  /    ", false}, {"MMMDDDYYYY", "06/15/1992", false},
        {"MMMDDDYYYY", "JU/15/1992", false}, {"MMMYYYY", "06/1992", false},     {"DDD", "00", false},
        {"YYYYMMDDHHUU", "000000000730", true},
    };
    for (const auto& c : cases) {
        const FieldSpec field = field_of(c.tmpl);
        EXPECT_EQ(zero_month_or_day(field, part_texts(c.line, field)), c.want) << c.tmpl << " / " << c.line;
        std::int64_t days = 0;
        double serial = 0;
        if (c.want) {
            EXPECT_EQ(quick_serial(c.line, field, days, serial), QuickSerial::none) << c.tmpl << " / " << c.line;
        }
    }
    // A wide day is read from 255 columns from its first digit: a digit after them is not read.
    const FieldSpec wide = field_of(std::string(300, 'D') + "YYYY");
    for (const auto& [zeros, want] : {std::pair{255, true}, std::pair{254, false}}) {
        const std::string line = std::string(static_cast<std::size_t>(zeros), '0') + "7" +
                                 std::string(static_cast<std::size_t>(299 - zeros), ' ') + "1992";
        EXPECT_EQ(zero_month_or_day(wide, part_texts(line, wide)), want) << zeros;
        EXPECT_EQ(read_date_parts(line, wide).part[2] == 0, want) << zeros;
    }
}
