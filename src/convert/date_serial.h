// Date/time fields as serial day numbers: 1 January 1900 is day 1, every year divisible by 4
// a leap year, the time of day a fraction.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace slatefix {

struct FieldSpec;

inline constexpr std::array<float, 14> MonthStartDays{0,   0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334, 365};

// Year, month, day, hour, minute, second, as 4-byte floats (whole numbers, 0 or more).
struct DateParts {
    std::array<float, 6> part{};
    // Set by read_date_parts when every part was read from at most 7 columns: whole then
    // holds the same numbers (below 10^7) as integers, so the serial needs no checks on them.
    bool short_parts = false;
    std::array<std::uint32_t, 6> whole{};
};

DateParts read_date_parts(std::string_view line, const FieldSpec& field);

// Whether the text of a date part holds digits on both sides of another character ("1/0",
// "2 5"): read as one number (10, 25), which a date that does not line up with the template's
// letters gives ("1/02/1992" under MMMDDDYYYY). Separators before or after the digits are not
// ("06/", " 5").
constexpr bool digits_apart(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && !(part[i] >= '0' && part[i] <= '9')) ++i;
    while (i < part.size() && part[i] >= '0' && part[i] <= '9') ++i;
    while (i < part.size() && !(part[i] >= '0' && part[i] <= '9')) ++i;
    return i < part.size();
}

// Whether the classic reading loses digits of a date part's text: it reads the number from at
// most 255 columns counted from the first digit, so digits after them are not read (a part of
// 300 columns over 253 zeros and "123" is 12). Only parts wider than 255 columns can.
constexpr bool part_read_in_part(std::string_view part) {
    if (part.size() <= 255) return false;
    std::size_t i = 0;
    while (i < part.size() && !(part[i] >= '0' && part[i] <= '9')) ++i;
    for (i += 255; i < part.size(); ++i)
        if (part[i] >= '0' && part[i] <= '9') return true;
    return false;
}

// Letters beside the digits of a date part's text, which the reading passes over: an AM or PM
// ("30PM" of the minutes, "07 p.m."), which the hour does not take, or other letters ("1O" of
// a month, a letter O for a zero). Nothing for a part without a digit (letters alone, a month
// name, are told apart), for a day's ordinal suffix ("15th", "1st", "2nd", "3rd"), and for the
// marks a date-time is written with, where they stand: the T between an ISO date and its time
// (after the day's digits, or before the hour's: "1992-06-15T07:30"), a Z or UTC or GMT after
// a time part's digits, and a unit letter after its part's digits or an h before the minutes'
// ("07h30", "30m", "15s"): they take no digit's place. part: 0 to 5, year ... second.
inline constexpr unsigned LettersBesideDigits = 1, AmOrPm = 2;
constexpr unsigned letters_beside_digits(std::string_view part, std::size_t which) {
    bool digit = false, before = false, after = false; // a letter before the first digit, after the last
    char letters[3] = {};
    int count = 0;
    for (const char c : part) {
        if (c >= '0' && c <= '9') {
            digit = true;
            after = false;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        if (lower < 'a' || lower > 'z') continue;
        before |= !digit;
        after = digit;
        if (count < 3) letters[count] = lower;
        ++count;
    }
    if (!digit || count == 0) return 0;
    const bool time = which >= 3;
    if (count == 1) {
        const char a = letters[0];
        if (a == 't' && ((which == 2 && after) || (which == 3 && before))) return 0;
        if (a == 'z' && time && after) return 0;
        if (after && ((a == 'h' && which == 3) || (a == 'm' && which == 4) || (a == 's' && which == 5))) return 0;
        if (a == 'h' && which == 4 && before) return 0;
    }
    if (count == 3 && time && after) {
        const std::string_view word(letters, 3);
        if (word == "utc" || word == "gmt") return 0;
    }
    if (count == 2) {
        const char a = letters[0], b = letters[1];
        if ((a == 'a' || a == 'p') && b == 'm') return AmOrPm;
        const bool ordinal = (a == 's' && b == 't') || (a == 'n' && b == 'd') || (a == 'r' && b == 'd') ||
                             (a == 't' && b == 'h');
        if (which == 2 && ordinal && !before) return 0;
    }
    return LettersBesideDigits;
}

// A date part of letters alone ("PM" in the seconds' columns of "07:30 PM"), which --csv reads
// as a part without digits: AmOrPm for an AM or PM (the hour does not take it), LettersAlone for
// other words, 0 where the part holds a digit or no letter.
inline constexpr unsigned LettersAlone = 4;
constexpr unsigned letters_alone(std::string_view part) {
    char letters[2] = {};
    int count = 0;
    for (const char c : part) {
        if (c >= '0' && c <= '9') return 0;
        const char lower = static_cast<char>(c | 0x20);
        if (lower < 'a' || lower > 'z') continue;
        if (count < 2) letters[count] = lower;
        ++count;
    }
    if (count == 0) return 0;
    return count == 2 && (letters[0] == 'a' || letters[0] == 'p') && letters[1] == 'm' ? AmOrPm : LettersAlone;
}

double serial_from_parts(const DateParts& parts);

// Whether a date field's month or day, where it has one, reads 0 (its digits are zeros, or its
// columns hold no digit and no letter) while another of its parts does not: the serial takes
// it as 1 where the year is not 0, and else as month 0 (January) or day 0 (the day before the
// first of the month). texts: the field's parts' columns, in the order year ... second (a part
// reads 0 where the digits its number is read from are zeros: see part_read_in_part). A field
// of zeros and blanks alone is a zero date, not this. Asked off the quick path only:
// quick_serial leaves a month or day of 0.
bool zero_month_or_day(const FieldSpec& field, const std::array<std::string_view, 6>& texts);

// The parts of a compact date field (parse_template marks them: at most 16 columns, parts of
// at most 7), read a word at a time: the number each present part's digits make and how many
// they are (0 for an absent part, and past the line's end). False for any other field and
// where a part's digits do not stand together: the general reading then.
struct CompactParts {
    std::array<std::uint32_t, 6> value{};
    std::array<std::uint8_t, 6> digits{};
};
bool read_compact_parts(std::string_view line, const FieldSpec& field, CompactParts& parts);

// serial_from_parts(read_date_parts(line, field)) in one step for a compact field (parse_template
// marks them) whose parts hold at most 7 digits each, standing together: the columns read a
// word at a time, the serial in integers. days: a whole number of days, in days; fraction:
// with a time of day, in serial; none for any other field, and where the general steps would
// end the run, and where the month or day is 0 (see zero_month_or_day): those take the general
// path.
enum class QuickSerial { none, days, fraction };
QuickSerial quick_serial(std::string_view line, const FieldSpec& field, std::int64_t& days, double& serial);

} // namespace slatefix
