// Date and time fields of the csv dialect: ISO 8601 text of the parts the template has, or
// their serial day number, for a date that must exist. Pure and allocation-free.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/date_serial.h"
#include "convert/dialect.h"

namespace slatefix {

// The columns of each part of one date/time field as cut from a line, in the order year,
// month, day, hour, minute, second; present: the template marks that part.
struct DatePartTexts {
    std::array<std::string_view, 6> text{};
    std::array<bool, 6> present{};
};

enum class CsvDate {
    written, // the text is at out
    empty,   // the field holds no date: written as an empty field
    invalid, // a part out of its range: the run ends ("not a valid date")
    // written too, as midnight: the field has a date and time parts, and its time parts hold
    // no digit (blank columns), so the time written is none the report gives
    written_no_time,
};

// The longest text write_csv_date gives: "9999-12-31 23:59:59", or a serial.
inline constexpr std::size_t MaxCsvDate = 24;

// The rules, for parts read from their digits (every other character in a part's columns is
// passed over, as in the classic rows):
// - Empty: a field with a year, month or day holds no digit but 0 in its parts ("00/00/00",
//   blanks, "n/a"), but for a year of one or two digits without a month or day ("00" is
//   2000); a field of time parts only holds no digit at all ("00:00" is midnight).
// - Year: one or two digits are 2000 to 2068 for 00 to 68 and 1969 to 1999 for 69 to 99;
//   more digits are the year as written, 1 to 9999. Year columns without a digit: invalid.
// - In range, or invalid: month 1-12, day 1 to the days of its month (29 February in leap
//   years of the Gregorian calendar; without a year 29, without a month 31), hour 0-23,
//   minute and second 0-59.
// - ISO text (DateForm::iso): the parts from the largest the template has down to the
//   smallest, each two digits and the year four: "1992-06-15", "1992-06", "1992-06-15 07:30",
//   "07:30:15". A part missing in between is written as 01 (month, day) or 00 (hour,
//   minute); time parts always start at the hour ("00:30" for minutes alone). Without a
//   year: "--06-15", "---15" (the truncated forms of ISO 8601).
// - Serial (DateForm::serial): the serial day number of the first moment the text names, as
//   spreadsheets number days (1 January 1900 is day 1, 1900 counted as a leap year, the
//   Gregorian calendar otherwise, the time a fraction; a missing month or day is 1, a missing
//   year 1900, a time alone only its fraction), in the shortest number form. From 1900 to
//   February 2100 it is the number the classic rows write for the same date given with a
//   four-digit year (they count 2100 as a leap year); before 1900 it counts back from 0,
//   31 December 1899 (the classic rows would move such a year up by 1900).
// out has room for MaxCsvDate bytes; size is set when written.
CsvDate write_csv_date(const DatePartTexts& parts, DateForm form, char* out, std::size_t& size);

// Why write_csv_date finds the parts no valid date, for the run's message: "not a valid date
// (the year's columns hold no digit)", "... (a month not from 1 to 12)" and the like.
std::string_view invalid_date_reason(const DatePartTexts& parts);

// Whether a date field's text (the blanks around it removed) that is written empty holds
// words where the date should be ("PENDING", "N/A"): no digit, and a letter or a byte above
// 127. Separators alone ("  /  /  ", a date left out) are no words.
constexpr bool holds_words_not_date(std::string_view text) {
    bool word = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') return false;
        const auto u = static_cast<unsigned char>(c);
        word |= (u | 0x20) >= 'a' && (u | 0x20) <= 'z';
        word |= u >= 0x80;
    }
    return word;
}

// The same for parts read already: the number each part's digits make (held at a ceiling
// above 100 000 000) and how many digits it has (up to 255), and which parts the template has
// (bit k: part k).
CsvDate write_csv_date_of(const CompactParts& parts, unsigned present, DateForm form, char* out,
                          std::size_t& size);

} // namespace slatefix
