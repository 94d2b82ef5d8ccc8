// Date and time fields of the csv dialect: ISO 8601 text, empty fields, dates that do not
// exist, and serial day numbers against the Gregorian calendar and the classic serial.
#include "convert/csv_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "control/template.h"
#include "convert/date_serial.h"

using namespace slatefix;

namespace {

// The part columns of the one date field of tmpl, cut from line (ASCII: a column a byte).
DatePartTexts parts_of(std::string_view tmpl, std::string_view line) {
    LineTemplate t;
    EXPECT_FALSE(parse_template(tmpl, t)) << tmpl;
    EXPECT_EQ(t.field_count, 1) << tmpl;
    DatePartTexts p;
    for (std::size_t k = 0; k < 6; ++k) {
        const PartSpan& span = t.fields[0].part_spans[k];
        if (span.start == 0) continue;
        p.present[k] = true;
        const auto from = static_cast<std::size_t>(span.start - 1);
        p.text[k] = from < line.size() ? line.substr(from, static_cast<std::size_t>(span.width)) : std::string_view{};
    }
    return p;
}

struct Result {
    CsvDate outcome;
    std::string text;
};

Result convert(std::string_view tmpl, std::string_view line, DateForm form) {
    char out[MaxCsvDate];
    std::size_t size = 0;
    const CsvDate outcome = write_csv_date(parts_of(tmpl, line), form, out, size);
    const bool written = outcome == CsvDate::written || outcome == CsvDate::written_no_time;
    return {outcome, written ? std::string(out, size) : std::string()};
}

// M: written as midnight, the time parts holding no digit beside a date.
constexpr CsvDate W = CsvDate::written, M = CsvDate::written_no_time, E = CsvDate::empty, X = CsvDate::invalid;

// A date field's template, the report's text in its columns, and what the field becomes.
struct Case {
    const char* tmpl;
    const char* line;
    CsvDate outcome;
    const char* text;
};

} // namespace

TEST(CsvDate, IsoTextTable) {
    const Case cases[] = {
        // The parts the template has, from the largest down.
        {"MMMDDDYY", "06/15/92", W, "1992-06-15"},
        {"YYYYMMDDHHUU", "199206150730", W, "1992-06-15 07:30"},
        {"YYYYMMMDDDHHHUUUSSS", "1992-06-15 07:30:15", W, "1992-06-15 07:30:15"},
        {"MMMYYYY", "06/1992", W, "1992-06"},
        {"HHHUUUSS", "07:30:15", W, "07:30:15"},
        {"YYYY", "1992", W, "1992"},
        {"HHHUU", "18:05", W, "18:05"},
        {"DDDMMMYYYY", "31.12.1999", W, "1999-12-31"},
        // Parts missing between the largest and the smallest: 01 for month and day, 00 for
        // hour and minute; time parts start at the hour.
        {"YYYYDD", "199215", W, "1992-01-15"},
        {"YYYYMMDDUU", "1992061530", W, "1992-06-15 00:30"},
        {"UUUSS", "30:15", W, "00:30:15"},
        // Without a year: the truncated forms.
        {"MMMDD", "06/15", W, "--06-15"},
        {"MM", "06", W, "--06"},
        {"DD", "15", W, "---15"},
        {"DDDHH", "15 07", W, "---15 07"},
        {"MMMDD", "02/29", W, "--02-29"},
        // Two-digit years by the POSIX rule; more digits as written.
        {"MMMDDDYY", "06/15/00", W, "2000-06-15"},
        {"MMMDDDYY", "06/15/68", W, "2068-06-15"},
        {"MMMDDDYY", "06/15/69", W, "1969-06-15"},
        {"MMMDDDYY", "06/15/99", W, "1999-06-15"},
        {"MMMDDDYY", "06/15/ 5", W, "2005-06-15"},
        {"YYYYMM", "0092 6", W, "0092-06"},
        {"YYYYMM", "185006", W, "1850-06"},
        // Any other character in a part's columns is passed over.
        {"MMMDDDYY", " 6-15-92", W, "1992-06-15"},
        // Blank, all zeros, or no digit at all: an empty field; a time of zeros is midnight.
        {"MMMDDDYY", "        ", E, ""},
        {"MMMDDDYY", "00/00/00", E, ""},
        {"MMMDDDYY", "  /  /  ", E, ""},
        {"MMMDDDYY", "n/a", E, ""},
        {"YYYYMMDDHHUU", "000000000000", E, ""},
        {"HHHUU", "00:00", W, "00:00"},
        {"HHHUU", "  :  ", E, ""},
        // A year column of two digits or one is a year at 00 too; of more, 0000 is none.
        {"YY", "00", W, "2000"},
        {"Y", "0", W, "2000"},
        {"YYHH", "0000", W, "2000-01-01 00"},
        {"YY", "  ", E, ""},
        {"YYYY", "0000", E, ""},
        {"YYMM", "0000", E, ""},
        {"HHHUU", "", E, ""},
        // A date whose time parts hold no digit (blank, or their separators alone) is written
        // as midnight, which the run tells; a time of some digits is the time given, a time of
        // zeros midnight as written.
        {"MMMDDDYYYHHHUU", "06/15/92      ", M, "1992-06-15 00:00"},
        {"MMMDDDYYYHHHUU", "06/15/92   :  ", M, "1992-06-15 00:00"},
        {"MMMDDDYYYHHHUU", "06/15/92", M, "1992-06-15 00:00"},
        {"YYYYMMDDHHUUSS", "19920615", M, "1992-06-15 00:00:00"},
        {"YYYYMMDDUU", "19920615  ", M, "1992-06-15 00:00"},
        {"MMMDDDYYYHHHUU", "06/15/92 07:  ", W, "1992-06-15 07:00"},
        {"MMMDDDYYYHHHUU", "06/15/92   :30", W, "1992-06-15 00:30"},
        {"MMMDDDYYYHHHUU", "06/15/92 00:00", W, "1992-06-15 00:00"},
        {"MMMDDDYYYHHHUU", "00/00/00      ", E, ""},
        // Leap years of the Gregorian calendar.
        {"MMMDDDYYYY", "02/29/1992", W, "1992-02-29"},
        {"MMMDDDYYYY", "02/29/2000", W, "2000-02-29"},
        {"MMMDDDYYYY", "02/29/1900", X, ""},
        {"MMMDDDYYYY", "02/29/1991", X, ""},
        {"MMMDDDYY", "02/29/00", W, "2000-02-29"},
        // Out of range: the run ends.
        {"MMMDDDYY", "02/30/92", X, ""},
        {"MMMDDDYY", "04/31/92", X, ""},
        {"MMMDDDYY", "13/01/92", X, ""},
        {"MMMDDDYY", "00/15/92", X, ""},
        {"MMMDDDYY", "06/00/92", X, ""},
        {"MMMDDDYY", "06/  /92", X, ""},
        {"MMMDDDYY", "06/15/  ", X, "year columns without a digit"},
        {"YYYYMMDD", "00000615", X, ""},
        {"YYYYYMMDD", "100000615", X, ""},
        {"HHHUUUSS", "24:00:00", X, ""},
        {"HHHUUUSS", "23:60:00", X, ""},
        {"HHHUUUSS", "23:59:60", X, ""},
        {"DD", "32", X, ""},
        {"MMMDD", "02/30", X, ""},
        {"YYYYMMMMMMMMMM", "19920000000006", W, "1992-06"},
        {"YYYYMMMMMMMMMM", "19929999999999", X, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tmpl) + " '" + c.line + "'");
        const Result r = convert(c.tmpl, c.line, DateForm::iso);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == W || c.outcome == M) {
            EXPECT_EQ(r.text, c.text);
        }
        EXPECT_LE(r.text.size(), MaxCsvDate);
    }
}

TEST(CsvDate, SerialTable) {
    const Case cases[] = {
        {"MMMDDDYY", "06/15/92", W, "33770"},
        {"MMMDDDYY", "01/03/91", W, "33241"},
        {"MMMDDDYY", "06/15/05", W, "38518"}, // 2005, not 1905
        {"YYYYMMDDHH", "1992061518", W, "33770.75"},
        {"HHHUUUSS", "18:30:45", W, "0.7713541666666667"},
        {"HH", "12", W, "0.5"},
        {"MMMYYYY", "06/1992", W, "33756"}, // the first of the month
        {"YYYY", "1900", W, "1"},
        {"MMMDDDYYYY", "03/01/1900", W, "61"},
        {"MMMDDDYYYY", "12/31/1899", W, "0"},
        {"MMMDDDYYYY", "12/30/1899", W, "-1"},
        // The Gregorian calendar beyond the classic rows' range: 2100 is no leap year.
        {"MMMDDDYYYY", "02/28/2100", W, "73109"},
        {"MMMDDDYYYY", "03/01/2100", W, "73110"},
        {"MMMDDDYYYY", "12/31/9999", W, "2958465"},
        {"MMMDDDYYYY", "02/28/1800", W, "-36465"},
        {"MMMDDDYYYY", "01/01/0001", W, "-693594"},
        {"MMMDDDYYYY", "02/29/2100", X, ""},
        {"MMMDDDYY", "00/00/00", E, ""},
        {"MMMDDDYY", "02/30/92", X, ""},
        {"HHHUU", "00:00", W, "0"},
        {"MMMDDDYYYHHHUU", "06/15/92      ", M, "33770"},
        {"MMMDDDYYYHHHUU", "06/15/92 00:00", W, "33770"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tmpl) + " '" + c.line + "'");
        const Result r = convert(c.tmpl, c.line, DateForm::serial);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.text, c.text);
    }
}

// A date with a four-digit year has the spreadsheet's serial: the Gregorian days since
// 31 December 1899 (and 29 February 1900), the time a fraction; from 1900 to February 2100 it
// is the serial the classic rows write.
TEST(CsvDate, SerialIsTheSpreadsheetsAndTheClassicOneFrom1900To2100) {
    using namespace std::chrono;
    static constexpr int Days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int checked = 0;
    for (int y = 1600; y <= 2800; y += (y >= 1900 && y < 2001 ? 1 : 7)) {
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        for (int m = 1; m <= 12; ++m) {
            const int last = m == 2 && leap ? 29 : Days[m];
            for (int d = 1; d <= last; d += (d == 1 ? 13 : 1) * (y % 3 == 0 ? 1 : 5)) {
                const unsigned h = static_cast<unsigned>(y * 7 + d) % 24, u = static_cast<unsigned>(m * 13 + d) % 60,
                               s = static_cast<unsigned>(y + m + d) % 60;
                char line[64];
                std::snprintf(line, sizeof line, "%04d%02d%02d%02u%02u%02u", y, m, d, h, u, s);
                const Result r = convert("YYYYMMDDHHUUSS", line, DateForm::serial);
                ASSERT_EQ(r.outcome, W) << line;
                const double value = std::stod(r.text);
                const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
                const bool after_february_1900 = y > 1900 || (y == 1900 && m > 2);
                const double days = static_cast<double>((sys_days{date} - sys_days{1899y / December / 31}).count() +
                                                        (after_february_1900 ? 1 : 0));
                EXPECT_NEAR(value, days + (h * 3600.0 + u * 60.0 + s) / 86400.0, 1e-9) << line;
                if (y >= 1900 && (y < 2100 || (y == 2100 && m <= 2))) {
                    DateParts p;
                    p.part = {static_cast<float>(y), static_cast<float>(m), static_cast<float>(d),
                              static_cast<float>(h), static_cast<float>(u), static_cast<float>(s)};
                    EXPECT_EQ(value, serial_from_parts(p)) << line;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10'000);
}
