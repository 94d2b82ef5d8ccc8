#include "convert/csv_date.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/date_serial.h"
#include "numbers/csv_number.h"
#include "numbers/powers.h"

namespace slatefix {

namespace {

enum Part { Year, Month, Day, Hour, Minute, Second };

struct PartValue {
    std::uint32_t value = 0; // held at a ceiling beyond every range; 0 when no digit but 0
    int digits = 0;
};

PartValue read_part(std::string_view text) {
    PartValue v;
    for (const char c : text) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) continue;
        ++v.digits;
        v.value = v.value > 100'000'000 ? v.value : v.value * 10 + digit;
    }
    return v;
}

bool gregorian_leap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int days_in_month(std::uint32_t month, std::int64_t year, bool has_year) {
    static constexpr int Days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && (!has_year || gregorian_leap(year))) return 29;
    return Days[month];
}

// v below 100, from the table of pairs: 42 instructions a line fewer for --csv on layout 1
// than by dividing, 58 on layout 2.
char* two_digits(char* out, std::uint32_t v) {
    std::memcpy(out, &DigitPairs[2 * static_cast<std::size_t>(v)], 2);
    return out + 2;
}

// Days from 1 January 1970 to a date of the Gregorian calendar, for any year from 1.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t day_of_year = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

// The spreadsheet's serial: the days of the Gregorian calendar since 31 December 1899, and one
// more from 1 March 1900 on, for the 29 February 1900 that spreadsheets count (the classic
// rows count every fourth year as a leap year, which parts from this from March 2100 on).
// The time as the classic serial rounds it.
double serial_of(std::int64_t y, std::int64_t m, std::int64_t d, bool has_date, std::uint32_t h,
                 std::uint32_t u, std::uint32_t s) {
    std::int64_t days = 0;
    if (has_date) {
        constexpr std::int64_t Day0 = -25568; // 31 December 1899
        days = days_from_civil(y, m, d) - Day0 + (y > 1900 || (y == 1900 && m > 2) ? 1 : 0);
    }
    const std::int64_t minutes_of_day = std::int64_t{h} * 60 + u;
    if (s == 0 && minutes_of_day == 0) return static_cast<double>(days);
    // As the classic serial rounds: minutes stored as an 8-byte value, then the seconds
    // added and the division done with the extended significand.
    double minutes = static_cast<double>(days * 1440 + minutes_of_day);
    if (s != 0)
        minutes = static_cast<double>(static_cast<long double>(minutes) +
                                      static_cast<long double>(static_cast<float>(s)) / 60.0);
    return static_cast<double>(static_cast<long double>(minutes) / 1440.0);
}

// The parts read from their texts; returns the bits of the parts present.
inline unsigned read_parts(const DatePartTexts& parts, CompactParts& numbers) {
    unsigned present = 0;
#pragma GCC unroll 6
    for (std::size_t k = 0; k < 6; ++k) {
        if (!parts.present[k]) continue;
        present |= 1u << k;
        const PartValue v = read_part(parts.text[k]);
        numbers.value[k] = v.value;
        // Only whether there are digits, and up to 2 of them, counts.
        numbers.digits[k] = static_cast<std::uint8_t>(v.digits < 255 ? v.digits : 255);
    }
    return present;
}

} // namespace

CsvDate write_csv_date(const DatePartTexts& parts, DateForm form, char* out, std::size_t& size) {
    CompactParts numbers;
    const unsigned present = read_parts(parts, numbers);
    return write_csv_date_of(numbers, present, form, out, size);
}

std::string_view invalid_date_reason(const DatePartTexts& parts) {
    CompactParts n;
    read_parts(parts, n);
    // In the order write_csv_date_of tests them.
    std::int64_t year = 1900;
    const bool has_year = parts.present[Year], has_month = parts.present[Month];
    if (has_year) {
        if (n.digits[Year] == 0) return "not a valid date (the year's columns hold no digit)";
        year = n.value[Year];
        if (n.digits[Year] <= 2) year += year <= 68 ? 2000 : 1900;
        if (year < 1 || year > 9999) return "not a valid date (a year not from 1 to 9999)";
    }
    if (has_month && n.digits[Month] == 0) return "not a valid date (the month's columns hold no digit)";
    if (has_month && (n.value[Month] < 1 || n.value[Month] > 12)) return "not a valid date (a month not from 1 to 12)";
    if (parts.present[Day]) {
        if (n.digits[Day] == 0) return "not a valid date (the day's columns hold no digit)";
        const int last = has_month || has_year ? days_in_month(has_month ? n.value[Month] : 1, year, has_year) : 31;
        if (n.value[Day] < 1 || n.value[Day] > static_cast<std::uint32_t>(last))
            return "not a valid date (a day its month does not have)";
    }
    if (n.value[Hour] > 23) return "not a valid date (an hour beyond 23)";
    if (n.value[Minute] > 59) return "not a valid date (a minute beyond 59)";
    if (n.value[Second] > 59) return "not a valid date (a second beyond 59)";
    return "not a valid date";
}

CsvDate write_csv_date_of(const CompactParts& numbers, unsigned present, DateForm form, char* out,
                          std::size_t& size) {
    const auto& value = numbers.value;
    const auto& digits = numbers.digits;
    const bool has_date = (present & 0b111) != 0;
    const bool any_digit = (digits[0] | digits[1] | digits[2] | digits[3] | digits[4] | digits[5]) != 0;
    const bool any_nonzero = (value[0] | value[1] | value[2] | value[3] | value[4] | value[5]) != 0;
    if (present == 0 || !(has_date ? any_nonzero : any_digit)) [[unlikely]] {
        // A year of one or two digits without a month or day (a year column) is a year at 00
        // too: 2000, not a date left out.
        const bool short_year_alone = (present & 0b111) == 1 && digits[Year] != 0 && digits[Year] <= 2;
        if (!(has_date && short_year_alone)) return CsvDate::empty;
    }

    // The parts written, from the largest to the smallest the template has, with the ones
    // missing between filled in; time parts start at the hour.
    int largest = std::countr_zero(present);
    const int smallest = 31 - std::countl_zero(present);
    if (largest > Hour) largest = Hour;
    const bool has_year = largest == Year;
    std::int64_t year = 1900;
    if (has_year) {
        if (digits[Year] == 0) return CsvDate::invalid;
        year = value[Year];
        if (digits[Year] <= 2) year += year <= 68 ? 2000 : 1900;
        if (year < 1 || year > 9999) return CsvDate::invalid;
    }
    const bool has_month = (present & (1u << Month)) != 0;
    const bool has_day = (present & (1u << Day)) != 0;
    const std::uint32_t month = has_month ? value[Month] : 1;
    const std::uint32_t day = has_day ? value[Day] : 1;
    const std::uint32_t hour = value[Hour], minute = value[Minute], second = value[Second];
    if (has_month && (month < 1 || month > 12)) return CsvDate::invalid;
    if (has_day) {
        const int last = has_month || has_year ? days_in_month(month, year, has_year) : 31;
        if (day < 1 || day > static_cast<std::uint32_t>(last)) return CsvDate::invalid;
    }
    if (hour > 23 || minute > 59 || second > 59) return CsvDate::invalid;
    // Time parts without a digit beside a date (the date is not empty here): written as
    // midnight, which the caller tells. A time of some digits ("07:  ") is the time given.
    constexpr unsigned TimeParts = 0b111000;
    const CsvDate done = (present & TimeParts) != 0 && (digits[Hour] | digits[Minute] | digits[Second]) == 0
                             ? CsvDate::written_no_time
                             : CsvDate::written;

    if (form == DateForm::serial) {
        size = write_shortest_number(out, serial_of(year, month, day, has_date, hour, minute, second));
        return done;
    }
    auto in_range = [&](int k) { return k >= largest && k <= smallest; };
    char* o = out;
    if (has_year) {
        const auto y = static_cast<std::uint32_t>(year);
        o = two_digits(two_digits(o, y / 100), y % 100);
    } else if (largest == Month) {
        o[0] = o[1] = '-';
        o += 2;
    } else if (largest == Day) {
        o[0] = o[1] = o[2] = '-';
        o += 3;
    }
    if (in_range(Month)) {
        if (has_year) *o++ = '-';
        o = two_digits(o, month);
    }
    if (in_range(Day)) {
        if (largest < Day) *o++ = '-';
        o = two_digits(o, day);
    }
    if (in_range(Hour)) {
        if (has_date) *o++ = ' ';
        o = two_digits(o, hour);
    }
    if (in_range(Minute)) {
        *o++ = ':';
        o = two_digits(o, minute);
    }
    if (in_range(Second)) {
        *o++ = ':';
        o = two_digits(o, second);
    }
    size = static_cast<std::size_t>(o - out);
    return done;
}

} // namespace slatefix
