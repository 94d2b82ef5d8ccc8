#include "check/line_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/strings.h"
#include "check/visible.h"
#include "console/char_width.h"
#include "convert/columns.h"
#include "convert/control_bytes.h"
#include "convert/csv_date.h"
#include "convert/date_serial.h"
#include "numbers/csv_number.h"
#include "numbers/csv_number_scan.h"
#include "numbers/number_digits.h"
#include "numbers/number_scan.h"
#include "numbers/numbers.h"

namespace slatefix::check {

namespace {

// A number too near 0 for an 8-byte number (see below_normal), told from the item written
// (" 0 ", " 9.99988867182683D-321 ", "5e-324"): its value is read again only where the item
// is 0 or has an exponent of -300 and below.
// Whether the number read came out nearer 0 than an 8-byte number holds, by its value as the
// run reads it (value(), not its item's 16 digits, which may fall below where the value does
// not); read again only where the item is 0 or has an exponent of -300 and below.
template <class Value> bool is_below_normal(std::string_view read, std::string_view item, Value value) {
    const std::string_view t = trim(item);
    if (t != "0" && t.find("D-3") == std::string_view::npos && t.find("e-3") == std::string_view::npos) return false;
    const double v = value();
    return std::fabs(v) < std::numeric_limits<double>::min() && below_normal(read, item, v);
}

constexpr std::string_view TooNearZero =
    ": it is nearer 0 than an 8-byte number holds (about 2.2E-308), written as 0 or with other digits";

std::string_view kind_word(FieldKind k) {
    switch (k) {
    case FieldKind::text: return "text";
    case FieldKind::number: return "number";
    case FieldKind::date: return "date";
    }
    return "text";
}


bool has_digit(std::string_view s) {
    for (const char c : s)
        if (is_digit(c)) return true;
    return false;
}

// A part's columns, shorter or empty where the line ends earlier.
std::string_view part_text(std::string_view line, const PartSpan& span) {
    const auto from = static_cast<std::size_t>(span.start - 1);
    if (span.start == 0 || from >= line.size()) return {};
    return line.substr(from, static_cast<std::size_t>(span.width));
}

// The column where a piece of the line begins (a view into it), or fallback for an empty one.
int column_of(const LineColumns& cols, std::string_view piece, int fallback) {
    if (piece.empty()) return fallback;
    return static_cast<int>(cols.column_of_byte(static_cast<std::size_t>(piece.data() - cols.line.data()))) + 1;
}

// The column where a piece of the line's image begins.
int image_column(const LineColumns& cols, std::string_view piece) {
    return static_cast<int>(piece.data() - cols.image.data()) + 1;
}

void add(const LineContext& c, Kind kind, Severity severity, int column, std::string message) {
    c.findings.add(Finding{kind, severity, std::string(c.file), c.line_no, column, std::move(message)});
}

bool wanted(const LineContext& c, Kind kind, Severity severity = Severity::warning) {
    return c.findings.note(kind, severity, c.file, c.line_no);
}

std::string error_text(int number) {
    return std::string(error_message(number)) + " (error " + std::to_string(number) + ")";
}

// The number as the row has it, without its sign position's blank and its trailing blank.
std::string_view number_shown(std::string_view item) { return trim(item); }

void check_number(const LineContext& c, int i, const FieldSpec& field, std::string_view text, std::string_view cleaned,
                  std::string_view item) {
    const int column = column_of(c.cols, text, field.start_column);
    if (cleaned == "\"\"") {
        if (text.empty()) return; // a blank field: nothing to lose
        if (text.front() == '(' && has_digit(text)) {
            if (wanted(c, Kind::number_cut))
                add(c, Kind::number_cut, Severity::warning, column,
                    field_name(c.tmpl, i) + " reads " + quoted(text) +
                        " as \"\": an amount in parentheses loses its value and its sign");
        } else if (wanted(c, Kind::not_a_number)) {
            add(c, Kind::not_a_number, Severity::warning, column,
                field_name(c.tmpl, i) + " reads " + quoted(text) +
                    " as \"\": after the cleaning it does not begin with a digit, sign or point");
        }
        return;
    }
    // Messages are made only for the lines quoted: no allocation on the others.
    const auto value = [&] { return shown(number_shown(item)); };
    const std::string_view number = cleaned.substr(0, number_length(cleaned));
    const bool no_digit = !has_own_digit(number);
    // "--5": the second sign is the cause, as slatefix tells it; not the rest dropped.
    const bool second_sign = no_digit && second_sign_follows(cleaned.substr(number.size()));
    if (no_digit && wanted(c, Kind::not_a_number))
        add(c, Kind::not_a_number, Severity::warning, column,
            field_name(c.tmpl, i) + " reads " + quoted(text) + " as " + value() +
                (second_sign          ? ": a second sign stands before its digits, which ends the number there"
                 : has_digit(number) ? ": it holds no digit before its exponent"
                                     : ": it holds no digit"));
    // Every way the value differs from the text, in one warning, as slatefix counts each.
    // Cut after the first blank: lost unless only commas and "$" follow it.
    const bool blank_cut = !second_sign && !cleaned.empty() && cleaned.back() == ' ' &&
                           text.substr(text.find(' ') + 1).find_first_not_of(", $") != std::string_view::npos;
    const std::string_view rest = trim(cleaned.substr(number.size()));
    const bool rest_cut = !second_sign && !rest.empty() && rest.find_first_not_of("\t\n\r") != std::string_view::npos;
    // A letter D or E after the digits is read as an exponent: "36D" is 36, "34.00DB" loses "DB".
    const std::size_t letter = no_digit ? std::string_view::npos : bare_exponent_at(number);
    const bool bare = letter != std::string_view::npos && !rest_cut && !blank_cut;
    // A value of no digit has nothing more to lose.
    const bool commas = !no_digit && commas_misread(text);
    const bool tab = !no_digit && tab_between_digits(number);
    const bool near_zero = !no_digit && is_below_normal(number, item, [&] { return parse_number(number); });
    const bool rounded = !no_digit && !near_zero && !digits_kept(number, item);
    if ((blank_cut || rest_cut || bare || commas || tab || near_zero || rounded) && wanted(c, Kind::number_cut)) {
        std::string why;
        const auto because = [&](const std::string& r) { why += (why.empty() ? "" : "; ") + r; };
        if (blank_cut) because("the text after the blank is dropped");
        if (rest_cut && letter != std::string_view::npos)
            because(quoted(std::string(number.substr(letter)) + std::string(rest)) + " after the number is dropped (the " +
                    number[letter] + " is read as an exponent letter)");
        else if (rest_cut)
            because(rest == "-" || rest == "+" ? std::string("the sign after the number is dropped")
                                               : quoted(rest) + " after the number is dropped");
        if (bare)
            because("the " + std::string(1, number[letter]) +
                    " after the digits is read as an exponent letter with no digit after it, and dropped");
        if (commas) because("every comma is dropped, also one that is no thousands separator");
        if (tab) because("the tab between its digits is passed over, joining them (a blank would end the number)");
        if (near_zero) because(std::string(TooNearZero.substr(2)));
        if (rounded)
            because("it has more significant digits than the row keeps (16) or an 8-byte number holds (15 to 17), "
                    "the rest rounded");
        add(c, Kind::number_cut, Severity::warning, column,
            field_name(c.tmpl, i) + " reads " + quoted(text) + " as " + value() + ": " + why);
    }
    if (item.find('D') != std::string_view::npos && wanted(c, Kind::d_exponent))
        add(c, Kind::d_exponent, Severity::warning, column,
            field_name(c.tmpl, i) + " " + quoted(text) + " is written as " + quoted(item) +
                ": spreadsheet and database importers misread the D exponent");
}

int days_in_month(int month, long year) {
    const auto m = static_cast<std::size_t>(month);
    const int days = static_cast<int>(MonthStartDays[m + 1] - MonthStartDays[m]);
    return month == 2 && year % 4 == 0 ? days + 1 : days;
}

void check_date(const LineContext& c, int i, const FieldSpec& field, std::string_view text, std::string_view item) {
    const int column = column_of(c.cols, text, field.start_column);
    const auto name = [&] { return field_name(c.tmpl, i); };
    if (!has_digit(text)) {
        if (wanted(c, Kind::blank_date))
            add(c, Kind::blank_date, Severity::warning, column,
                name() + (text.empty() ? std::string(" is blank") : " holds no digit (" + quoted(text) + ")") +
                    " and is written as 0");
        return;
    }
    const DateParts parts = read_date_parts(c.line, field);
    auto present = [&](int k) { return field.part_spans[static_cast<std::size_t>(k)].start != 0; };
    auto digits_in = [&](int k) {
        return present(k) && has_digit(part_text(c.line, field.part_spans[static_cast<std::size_t>(k)]));
    };
    // A part of many digits (parts are never below 0) may be beyond a long: the largest then,
    // which every range check takes as out of range.
    auto value = [&](int k) {
        const float p = parts.part[static_cast<std::size_t>(k)];
        return p < 9.0e18f ? static_cast<long>(p) : std::numeric_limits<long>::max();
    };
    // what: makes the message's end, only for a line that is quoted.
    bool bad_said = false; // a date read otherwise than written: the day's number is beside the point
    auto bad = [&](auto&& what) {
        bad_said = true;
        if (wanted(c, Kind::bad_date))
            add(c, Kind::bad_date, Severity::warning, column, name() + " " + quoted(text) + ": " + what());
    };

    long year = value(0);
    if (digits_in(0)) {
        if (year < 100) {
            if (wanted(c, Kind::two_digit_year))
                add(c, Kind::two_digit_year, Severity::warning, column,
                    name() + " takes the year " + quoted(trim(part_text(c.line, field.part_spans[0]))) + " in " +
                        quoted(text) + " as " + std::to_string(year + 1900) + ": years below 100 are read as 19xx");
        } else if (year < 1900) {
            bad([&] {
                return std::string("the year " + std::to_string(year) + " is taken as " + std::to_string(year + 1900));
            });
        }
    } else if (present(0)) {
        bad([&] { return std::string("the year's columns hold no digit: the date is taken in 1900"); });
    } else if (present(1) || present(2)) {
        if (wanted(c, Kind::two_digit_year))
            add(c, Kind::two_digit_year, Severity::warning, column,
                name() + " " + quoted(text) + " has no year letters: the date is taken in 1900");
    }
    if (year < 1900) year += 1900;
    const bool with_year = value(0) != 0;
    // A date of zeros and blanks alone is a zero date, written 0: no month or day is taken.
    const bool zero_date = std::all_of(parts.part.begin(), parts.part.end(), [](float p) { return p == 0; });

    long month = value(1);
    if (digits_in(1)) {
        if (month == 13) bad([&] { return std::string("month 13 counts on into the next year"); });
        else if (month == 0 && !zero_date)
            bad([&] { return std::string(with_year ? "month 0 is taken as 1" : "month 0 is taken as January"); });
    }
    // A blank month is month 0, as the rows read it (a blank date is told above).
    const auto blank = [&](int k) {
        const std::string_view t = part_text(c.line, field.part_spans[static_cast<std::size_t>(k)]);
        return present(k) && !std::any_of(t.begin(), t.end(), [](char ch) { return is_digit(ch) || is_letter(ch); });
    };
    if (blank(1) && !zero_date)
        bad([&] {
            return std::string(with_year ? "the month's columns hold no digit: month 0 is taken as 1"
                                         : "the month's columns hold no digit: month 0 is taken as January");
        });
    if (month == 0 && with_year) month = 1;
    // A part of letters without a digit ("JUN"): read as 0.
    static constexpr const char* PartNames[] = {"year", "month", "day", "hour", "minute", "second"};
    for (int k = 1; k < 6; ++k) {
        if (!present(k) || digits_in(k)) continue;
        const std::string_view part = trim(part_text(c.line, field.part_spans[static_cast<std::size_t>(k)]));
        if (std::any_of(part.begin(), part.end(), is_letter))
            bad([&] {
                return "the " + std::string(PartNames[k]) + "'s columns hold " + quoted(part) +
                       ", letters without a digit, read as 0";
            });
    }
    if (blank(2) && !zero_date)
        bad([&] {
            return std::string(with_year ? "the day's columns hold no digit: day 0 is taken as 1"
                                         : "the day's columns hold no digit: day 0 is the day before the first of "
                                           "the month");
        });
    if (digits_in(2)) {
        const long day = value(2);
        if (day == 0 && !zero_date) {
            bad([&] {
                return std::string(with_year ? "day 0 is taken as 1"
                                             : "day 0 is the day before the first of the month");
            });
        } else if (month >= 1 && month <= 12 && day > days_in_month(static_cast<int>(month), year)) {
            bad([&] {
                return std::string("month " + std::to_string(month) + " has no day " + std::to_string(day) +
                                   ": it counts on into the next month");
            });
        }
    }
    for (int k = 0; k < 6; ++k)
        if (present(k) && part_read_in_part(part_text(c.line, field.part_spans[static_cast<std::size_t>(k)])))
            bad([&] {
                return "the " + std::string(PartNames[k]) +
                       "'s columns hold digits beyond the 255 columns from its first digit that its number is read " +
                       "from: it is read only in part, the digits after them dropped";
            });
    if (digits_in(3) && value(3) >= 24)
        bad([&] { return std::string("hour " + std::to_string(value(3)) + " counts on into the next day"); });
    if (digits_in(4) && value(4) >= 60)
        bad([&] { return std::string("minute " + std::to_string(value(4)) + " counts on into the next hour"); });
    if (digits_in(5) && value(5) >= 60)
        bad([&] { return std::string("second " + std::to_string(value(5)) + " counts on into the next minute"); });

    // The classic rows count every fourth year as a leap year: from 29 February 2100 (73110), a
    // day that does not exist, their numbers run above those spreadsheets give the same date.
    if (constexpr double Feb29Of2100 = 73110; !bad_said && parse_number(item) >= Feb29Of2100)
        bad([&] {
            return "written as " + std::string(number_shown(item)) +
                   ", which spreadsheets read as a day later: the classic rows take 2100 (and 2200, 2300, 2500 ...) "
                   "for a leap year, so from 29 February 2100, a day that does not exist, they count a day more "
                   "(two from March 2200); slatefix --csv --dates=serial writes the spreadsheets' numbers";
        });
    if (item.find('D') != std::string_view::npos && wanted(c, Kind::d_exponent))
        add(c, Kind::d_exponent, Severity::warning, column,
            name() + " " + quoted(text) + " is written as " + quoted(item) +
                ": spreadsheet and database importers misread the D exponent");
}

void check_text(const LineContext& c, int i, const FieldSpec& field, std::string_view text) {
    const auto quote = text.find('"');
    if (quote == std::string_view::npos || !wanted(c, Kind::quote_in_text)) return;
    add(c, Kind::quote_in_text, Severity::warning, column_of(c.cols, text.substr(quote), field.start_column),
        field_name(c.tmpl, i) + " holds a double quote, which the row has as it is, not doubled: " +
            quoted("\"" + std::string(text) + "\""));
}

// What a control byte is called, with the fix of those a printer listing holds most.
std::string control_byte_name(char b) {
    switch (b) {
    case '\t': return "a tab (\\t, one column however wide it shows; expand(1) turns tabs into blanks)";
    case '\f': return "a form feed (\\x0c, a page break; tr -d '\\f' < old > new takes them out)";
    case '\b':
        // Bold is a letter printed twice (A BS A), underline an underscore and the letter (_ BS A);
        // a word is overstruck as a whole (ABC BS BS BS ABC). Taking out a character and the
        // backspace after it, again and again, leaves the character printed last in each column.
        // sed's characters are the locale's: bytes under LC_ALL=C, UTF-8 characters in a UTF-8 one.
        return "a backspace (\\x08, the printer's overstrike; " + std::string(BackspaceFix) + ")";
    case '\x1b': return "an escape (\\x1b, a printer or terminal control)";
    default: return "a control byte (" + shown(std::string_view(&b, 1)) + ")";
    }
}

// Bytes below 32 and 127 in a text field reach the row as they are, in either dialect: a
// spreadsheet shows them as boxes, or not at all. An LF has a warning of its own.
void check_control_bytes(const LineContext& c, int i, const FieldSpec& field, std::string_view text) {
    const auto at = std::find_if(text.begin(), text.end(), [](char b) {
        const auto u = static_cast<unsigned char>(b);
        return (u < 32 && b != '\n') || u == 127;
    });
    if (at == text.end() || !wanted(c, Kind::control_byte)) return;
    const auto pos = static_cast<std::size_t>(at - text.begin());
    add(c, Kind::control_byte, Severity::warning, column_of(c.cols, text.substr(pos), field.start_column),
        field_name(c.tmpl, i) + " holds " + control_byte_name(*at) + ", which the row has as it is: " +
            quoted(text));
}

// A line of blanks and form feeds alone under a template with fields is a page eject within
// the block's count, read as a row whatever the kinds of its fields: one warning for the line,
// as slatefix tells of it, in place of the form feed's in each text field.
bool is_page_eject(const LineContext& c) {
    return c.tmpl.field_count > 0 && is_page_eject_line(c.line);
}

void check_page_eject(const LineContext& c) {
    if (!wanted(c, Kind::control_byte)) return;
    add(c, Kind::control_byte, Severity::warning, static_cast<int>(c.line.find('\f')) + 1,
        "a line of form feeds alone (\\x0c, a page eject within the block's count) is read as a row and takes one "
        "of the block's lines: " + std::string(page_eject_fix(c.dialect.csv)));
}

// The stretch of non-blank bytes around index at.
std::string_view word_at(std::string_view line, std::size_t at) {
    std::size_t a = at, b = at + 1;
    while (a > 0 && line[a - 1] != ' ') --a;
    while (b < line.size() && line[b] != ' ') ++b;
    return line.substr(a, b - a);
}

// Field edges, over the line's image: one byte a column, so that the columns are the
// dialect's; what is quoted are the line's own bytes.
void check_edges(const LineContext& c) {
    const std::string_view line = c.cols.image;
    const auto n = static_cast<int>(line.size());
    auto at = [&](int column) { return line[static_cast<std::size_t>(column - 1)]; };
    for (int i = 0; i < c.tmpl.field_count; ++i) {
        const FieldSpec& f = c.tmpl.fields[static_cast<std::size_t>(i)];
        const int first = f.start_column, last = f.start_column + f.width - 1;
        // Fields that touch are the adjacent-fields warning's, once for the template.
        const bool prev_touches = i > 0 && [&] {
            const FieldSpec& p = c.tmpl.fields[static_cast<std::size_t>(i - 1)];
            return p.start_column + p.width == first;
        }();
        const bool next_touches =
            i + 1 < c.tmpl.field_count && c.tmpl.fields[static_cast<std::size_t>(i + 1)].start_column == last + 1;
        const auto inside = [&](std::string_view word) {
            const int from = std::max(first, image_column(c.cols, word));
            const int to = std::min(last, image_column(c.cols, word) + static_cast<int>(word.size()) - 1);
            return c.cols.line_bytes(
                line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
        };
        if (first >= 2 && first <= n && !prev_touches && at(first - 1) != ' ' && at(first) != ' ' &&
            wanted(c, Kind::field_cut)) {
            const std::string_view word = word_at(line, static_cast<std::size_t>(first - 1));
            add(c, Kind::field_cut, Severity::warning, first,
                field_name(c.tmpl, i) + " starts inside " + quoted(c.cols.line_bytes(word)) + " and takes only " +
                    quoted(inside(word)));
        }
        if (last + 1 <= n && !next_touches && at(last) != ' ' && at(last + 1) != ' ' && wanted(c, Kind::field_cut)) {
            const std::string_view word = word_at(line, static_cast<std::size_t>(last - 1));
            add(c, Kind::field_cut, Severity::warning, last,
                field_name(c.tmpl, i) + " ends inside " + quoted(c.cols.line_bytes(word)) + " and takes only " +
                    quoted(inside(word)));
        }
    }
}

// The first byte above 127, eight at a time; npos for none.
std::size_t first_high_byte(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8)
        if ((bytes::load8(s.data() + i) & (0x80 * bytes::Ones)) != 0) break;
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
    return std::string_view::npos;
}

// The classic rows count bytes: a character of several bytes moves what follows it. Not in a
// line that holds a byte that is no UTF-8: a one-byte code page's text, whose letters are its
// bytes, as the columns count them (its byte pairs that happen to make a UTF-8 character too).
void check_multibyte(const LineContext& c) {
    // A byte order mark that begins the file has a warning of its own.
    const std::size_t mark = c.line_no == 1 && c.line.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t high = first_high_byte(c.line.substr(mark));
    if (high == std::string_view::npos) return;
    high += mark;
    std::size_t first = std::string_view::npos;
    for (std::size_t p = high; p < c.line.size(); ++p) {
        if (static_cast<unsigned char>(c.line[p]) >= 0x80 && utf8_length(c.line, p) > 1) {
            first = p;
            break;
        }
    }
    if (first == std::string_view::npos || c.tmpl.field_count == 0) return;
    const FieldSpec& last = c.tmpl.fields[static_cast<std::size_t>(c.tmpl.field_count - 1)];
    if (static_cast<std::size_t>(last.start_column + last.width - 1) <= first) return; // no field reaches it
    if (!is_utf8(c.line.substr(high))) return;
    if (!wanted(c, Kind::multibyte)) return;
    add(c, Kind::multibyte, Severity::warning, static_cast<int>(first) + 1,
        quoted(word_at(c.line, first)) +
            " holds UTF-8 letters of more than one byte: columns count bytes, not letters, so what "
            "follows stands further right than it looks");
}

} // namespace

int wide_character_at(const LineContext& c, std::string& message) {
    if (c.cols.one_byte() || c.tmpl.field_count == 0) return 0;
    const FieldSpec& last = c.tmpl.fields[static_cast<std::size_t>(c.tmpl.field_count - 1)];
    const auto end = static_cast<std::size_t>(last.start_column + last.width - 1);
    for (std::size_t col = 0; col < c.cols.count() && col < end; ++col) {
        const std::string_view ch = c.cols.bytes(col, col + 1);
        if (ch.size() < 2 || utf8_length(ch, 0) != ch.size() || utf8_char_columns(ch) != 2) continue;
        // Only what follows wide characters can stand in the wrong place: nothing but blanks and
        // wide characters after them to the line's end, no trouble.
        bool follows = false;
        for (std::size_t k = col + 1; k < c.cols.count() && !follows; ++k) {
            const std::string_view next = c.cols.bytes(k, k + 1);
            follows = next != " " && !(next.size() >= 2 && utf8_length(next, 0) == next.size() && utf8_char_columns(next) == 2);
        }
        if (!follows) return 0;
        const std::string_view word = word_at(c.cols.image, col);
        message = quoted(c.cols.line_bytes(word)) +
                  " holds characters shown two columns wide (CJK): --csv counts one column for each character, so "
                  "where the listing is aligned as it shows, what follows them stands one column further left for "
                  "each (the first such line; fields after them may cut their values)";
        return static_cast<int>(col) + 1;
    }
    return 0;
}

std::string_view word_at_column(const LineContext& c, int column) {
    return c.cols.line_bytes(word_at(c.cols.image, static_cast<std::size_t>(column - 1)));
}

void check_code_page_pairs(const LineContext& c, const LineLosses& losses) {
    if ((losses.kinds & LineLosses::code_page_mix) == 0 || !wanted(c, Kind::code_page)) return;
    add(c, Kind::code_page, Severity::warning, losses.multibyte_column,
        quoted(word_at_column(c, losses.multibyte_column)) +
            " holds a byte pair that makes a UTF-8 character, in a line with bytes that are no UTF-8" +
            std::string(CodePagePairEffect));
}

std::string zero_width_message(const LineContext& c, int column) {
    return quoted(word_at_column(c, column)) + " holds" + std::string(ZeroWidthEffect) +
           " (the first such line)";
}

std::string utf8_beside_code_page_message(std::string_view word, std::int64_t utf8_lines, std::int64_t no_utf8_lines,
                                          std::int64_t first_line) {
    return quoted(word) + " holds UTF-8 characters of more than one byte" +
           (utf8_lines == 1 ? std::string() : " (" + std::to_string(utf8_lines) + " lines, the first here)") +
           " while " + (no_utf8_lines == 1 ? std::string("1 line is") : std::to_string(no_utf8_lines) + " lines are") +
           " no UTF-8 (" + (no_utf8_lines == 1 ? "line " : "the first line ") + std::to_string(first_line) + ")" +
           std::string(MixedReportAdvice);
}

namespace {

// With --csv the columns are UTF-8 characters, and a byte that is no part of one is a column
// of its own: right for a one-byte code page, but the byte is written as it is, into a file
// that readers take for UTF-8. Once a line, for the first text field that writes one.
void check_csv_bytes(const LineContext& c) {
    if (c.cols.one_byte()) return; // ASCII only
    for (int i = 0; i < c.tmpl.field_count; ++i) {
        const FieldSpec& f = c.tmpl.fields[static_cast<std::size_t>(i)];
        if (f.kind != FieldKind::text) continue;
        const std::string_view text = field_text(c.cols, f);
        for (std::size_t p = 0; p < text.size(); p += utf8_length(text, p)) {
            if (static_cast<unsigned char>(text[p]) < 0x80 || utf8_length(text, p) > 1) continue;
            if (!wanted(c, Kind::multibyte)) return;
            const std::size_t at = c.cols.column_of_byte(static_cast<std::size_t>(text.data() + p - c.line.data()));
            add(c, Kind::multibyte, Severity::warning, static_cast<int>(at) + 1,
                field_name(c.tmpl, i) + " holds " + quoted(c.cols.line_bytes(word_at(c.cols.image, at))) +
                    ", with a byte that is no UTF-8: it takes one column and is written as it is, and readers "
                    "that take the file for UTF-8 refuse or misread it");
            return;
        }
    }
}

// A part's columns that hold digits on both sides of another character: both dialects read
// the digits of the columns alone, as one number, so a one-digit hour or month written
// left-aligned under a template of two-digit parts takes the next part's first digit
// ('1:05' under HHHUU gives hour 10). Once a field, for its first such part.
void check_split_parts(const LineContext& c, int i, const FieldSpec& field) {
    static constexpr std::array<std::string_view, 6> Names = {"year", "month", "day", "hour", "minute", "second"};
    for (std::size_t k = 0; k < Names.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        const auto from = static_cast<std::size_t>(span.start - 1);
        const std::string_view t = c.cols.bytes(from, from + static_cast<std::size_t>(span.width));
        if (!digits_apart(t)) continue;
        if (!wanted(c, Kind::date_part_split)) return;
        std::string digits;
        for (const char ch : t)
            if (is_digit(ch) && !(digits.empty() && ch == '0')) digits += ch;
        if (digits.empty()) digits = "0";
        const std::string_view piece = trim(t);
        const auto gap = std::find_if_not(std::find_if(piece.begin(), piece.end(), is_digit), piece.end(), is_digit);
        const int last = span.start + span.width - 1;
        add(c, Kind::date_part_split, Severity::warning, span.start,
            field_name(c.tmpl, i) + " reads the " + std::string(Names[k]) + " in " +
                (span.width == 1 ? "column " + std::to_string(span.start)
                                 : "columns " + std::to_string(span.start) + "-" + std::to_string(last)) +
                ", " + quoted(piece) + ", as " + digits + ": its digits stand on both sides of " +
                quoted(std::string_view(&*gap, 1)) +
                " and are read as one number; place the template's part letters over the digits (or the "
                "report's dates do not stand in the same columns on every line)");
        return;
    }
}

// Letters beside the digits of a date part (see letters_beside_digits), which both dialects
// pass over, as the run tells of them: an AM or PM, which the hour does not take, or other
// letters ("1O", a letter O for a zero). Once a field, for its first such part.
void check_part_letters(const LineContext& c, int i, const FieldSpec& field, std::string_view text) {
    static constexpr std::array<std::string_view, 6> Names = {"year", "month", "day", "hour", "minute", "second"};
    // Each kind once a field, as the run counts them: an AM or PM, and other letters.
    unsigned told = 0;
    // A field without a digit is no date written (--csv: an empty field, told as words).
    bool digit = false;
    for (std::size_t k = 0; k < Names.size() && !digit; ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        const auto from = static_cast<std::size_t>(span.start - 1);
        const std::string_view t = c.cols.bytes(from, from + static_cast<std::size_t>(span.width));
        digit = std::any_of(t.begin(), t.end(), is_digit);
    }
    for (std::size_t k = 0; k < Names.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        const auto from = static_cast<std::size_t>(span.start - 1);
        const std::string_view t = c.cols.bytes(from, from + static_cast<std::size_t>(span.width));
        // With --csv a part of letters alone beside others' digits reads as no digit too (the
        // classic rows' check of a date tells of those).
        unsigned letters = letters_beside_digits(t, k);
        if (letters == 0 && c.dialect.csv && digit) letters = letters_alone(t);
        const unsigned kind = letters == AmOrPm ? 1u : letters == LettersAlone ? 4u : 2u;
        if (letters == 0 || (told & kind) != 0) continue;
        if (!wanted(c, Kind::bad_date)) return;
        told |= kind;
        std::string digits;
        for (const char ch : t)
            if (is_digit(ch) && !(digits.empty() && ch == '0')) digits += ch;
        if (digits.empty()) digits = "0";
        add(c, Kind::bad_date, Severity::warning, column_of(c.cols, text, field.start_column),
            field_name(c.tmpl, i) + " " + quoted(text) + ": the " + std::string(Names[k]) + "'s columns hold " +
                quoted(trim(t)) +
                (letters == AmOrPm        ? std::string(", and an AM or PM is not read: the hour is taken as it stands")
                 : letters == LettersAlone ? std::string(", letters without a digit, read as 0")
                                           : ", letters beside digits, which are passed over: read as " + digits));
    }
}

// The parts of a date field as the csv dialect cuts them: each part's columns as they are.
DatePartTexts csv_parts(const LineContext& c, const FieldSpec& field) {
    DatePartTexts parts;
    for (std::size_t k = 0; k < parts.text.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        parts.present[k] = true;
        const auto from = static_cast<std::size_t>(span.start - 1);
        parts.text[k] = c.cols.bytes(from, from + static_cast<std::size_t>(span.width));
    }
    return parts;
}

// Parts given by their texts, for asking write_csv_date about some of them.
DatePartTexts parts_of(std::initializer_list<std::pair<int, std::string_view>> list) {
    DatePartTexts p;
    for (const auto& [k, text] : list) {
        p.present[static_cast<std::size_t>(k)] = true;
        p.text[static_cast<std::size_t>(k)] = text;
    }
    return p;
}

bool csv_invalid(const DatePartTexts& p) {
    char out[MaxCsvDate];
    std::size_t size = 0;
    return write_csv_date(p, DateForm::iso, out, size) == CsvDate::invalid;
}

// The year --csv reads from a year's columns: "1992", "2005".
std::string csv_year(std::string_view year) {
    char out[MaxCsvDate];
    std::size_t size = 0;
    if (write_csv_date(parts_of({{0, year}, {1, "01"}}), DateForm::iso, out, size) != CsvDate::written || size < 4)
        return {};
    return std::string(out, 4);
}

// Why --csv finds a date that does not exist, asked of write_csv_date part by part, each
// with parts that are right beside it; empty where no part alone is wrong. A part is named by
// its digits, the only characters of its columns that are read.
std::string csv_date_trouble(const DatePartTexts& parts) {
    static constexpr std::array<std::string_view, 6> Names = {"year", "month", "day", "hour", "minute", "second"};
    const auto& t = parts.text;
    const auto digits = [&](int k) {
        std::string d;
        for (const char ch : t[static_cast<std::size_t>(k)])
            if (is_digit(ch)) d += ch;
        return d;
    };
    // "month 13 is not from 1 to 12", or "the month's columns hold no digit".
    const auto wrong = [&](int k, std::string_view what) {
        const std::string name(Names[static_cast<std::size_t>(k)]);
        const std::string d = digits(k);
        return d.empty() ? "the " + name + "'s columns hold no digit" : name + " " + d + " " + std::string(what);
    };
    const bool year = parts.present[0], month = parts.present[1], day = parts.present[2];
    if (year && csv_invalid(parts_of({{0, t[0]}, {1, "01"}}))) return wrong(0, "is not from 1 to 9999");
    if (month && csv_invalid(parts_of({{0, "2000"}, {1, t[1]}}))) return wrong(1, "is not from 1 to 12");
    if (day) {
        DatePartTexts p = parts_of({{2, t[2]}});
        for (const std::size_t k : {0u, 1u}) {
            p.present[k] = parts.present[k];
            p.text[k] = t[k];
        }
        if (csv_invalid(p)) {
            if (!month || digits(2).empty()) return wrong(2, "is not from 1 to 31");
            std::string m = "month " + digits(1) + " has no day " + digits(2);
            if (year) m += " in " + csv_year(t[0]);
            return m;
        }
    }
    if (parts.present[3] && csv_invalid(parts_of({{3, t[3]}}))) return wrong(3, "is beyond 23");
    if (parts.present[4] && csv_invalid(parts_of({{3, "00"}, {4, t[4]}}))) return wrong(4, "is beyond 59");
    if (parts.present[5] && csv_invalid(parts_of({{3, "00"}, {5, t[5]}}))) return wrong(5, "is beyond 59");
    return {};
}

// A number field with --csv: read with the marks of report amounts, written in its shortest
// text, or empty when the text holds no number.
void check_csv_number(const LineContext& c, int i, const FieldSpec& field, std::string_view text,
                      std::string_view item) {
    if (text.empty()) return; // a blank field: nothing to lose
    const int column = column_of(c.cols, text, field.start_column);
    if (item.empty()) {
        if (wanted(c, Kind::not_a_number))
            add(c, Kind::not_a_number, Severity::warning, column,
                field_name(c.tmpl, i) + " reads " + quoted(text) + " as an empty field: it holds no number");
        return;
    }
    CsvAmount amount;
    const std::size_t read = csv_number_kept(text, amount, scan_csv_number(text, amount));
    const std::string_view rest = trim(text.substr(read));
    // Every way the value differs from the text, in one warning, as slatefix counts each.
    const bool near_zero = is_below_normal(text.substr(0, read), item, [&] {
        double value = 0;
        return read_csv_number(text, value) ? value : 1.0;
    });
    const bool rounded = !near_zero && !digits_kept(text.substr(0, read), item);
    const bool commas = commas_misread(text);
    const bool signs = amount.signs > 1;
    if ((!rest.empty() || commas || near_zero || rounded || signs) && wanted(c, Kind::number_cut)) {
        std::string why;
        const auto because = [&](const std::string& r) { why += (why.empty() ? "" : "; ") + r; };
        if (!rest.empty())
            because(read > 0 && text[read - 1] == ' ' ? std::string("the text after the blank is dropped")
                                                      : quoted(rest) + " after the number is dropped");
        if (commas) because("every comma is dropped, also one that is no thousands separator");
        if (near_zero) because(std::string(TooNearZero.substr(2)));
        if (rounded) because("it has more significant digits than an 8-byte number holds (15 to 17), the rest rounded");
        if (signs)
            because("it holds more than one sign, which do not cancel: a '-', parentheses or 'CR' makes it "
                    "negative");
        add(c, Kind::number_cut, Severity::warning, column,
            field_name(c.tmpl, i) + " reads " + quoted(text) + " as " + shown(item) + ": " + why);
    }
}

// A date field with --csv: a date that does not exist ends the run (check_run_end), a blank
// or zero one is an empty field; the years are what is left to tell.
void check_csv_date(const LineContext& c, int i, const FieldSpec& field, std::string_view text,
                    std::string_view item) {
    if (item.empty()) {
        // Words where the date should be, as the run tells of them; a blank or zero date, or
        // separators alone, are an empty field as the user expects.
        if (holds_words_not_date(text) && wanted(c, Kind::blank_date))
            add(c, Kind::blank_date, Severity::warning, column_of(c.cols, text, field.start_column),
                field_name(c.tmpl, i) + " holds no digit (" + quoted(text) + ") and is written as an empty field");
        return;
    }
    const int column = column_of(c.cols, text, field.start_column);
    const DatePartTexts parts = csv_parts(c, field);
    // As the run finds it: the rule is the writing's own.
    char out[MaxCsvDate];
    std::size_t size = 0;
    if (write_csv_date(parts, c.dialect.dates, out, size) == CsvDate::written_no_time && wanted(c, Kind::blank_time))
        add(c, Kind::blank_time, Severity::warning, column,
            field_name(c.tmpl, i) + " " + quoted(text) + " has a date and no digit in its time columns: it is " +
                "written as midnight, " + quoted(item) +
                ", a time the report does not give; a time in a field of its own is empty where it is blank");
    if (parts.present[0]) {
        int digits = 0;
        for (const char ch : parts.text[0]) digits += is_digit(ch) ? 1 : 0;
        if (digits <= 2 && wanted(c, Kind::two_digit_year))
            add(c, Kind::two_digit_year, Severity::warning, column,
                field_name(c.tmpl, i) + " takes the year " + quoted(trim(parts.text[0])) + " in " + quoted(text) +
                    " as " + csv_year(parts.text[0]) + ": two-digit years 00-68 are read as 20xx, 69-99 as 19xx");
    } else if ((parts.present[1] || parts.present[2]) && wanted(c, Kind::two_digit_year)) {
        add(c, Kind::two_digit_year, Severity::warning, column,
            field_name(c.tmpl, i) + " " + quoted(text) + " has no year letters: " +
                (c.dialect.dates == DateForm::serial ? std::string("the date is taken in 1900")
                                                     : "it is written without a year, as " + quoted(item)));
    }
}

} // namespace

std::string field_name(const LineTemplate& tmpl, int field) {
    const FieldSpec& f = tmpl.fields[static_cast<std::size_t>(field)];
    const int last = f.start_column + f.width - 1;
    std::string s(kind_word(f.kind));
    s += " field " + std::to_string(field + 1) + " (";
    s += f.width == 1 ? "column " + std::to_string(f.start_column)
                      : "columns " + std::to_string(f.start_column) + "-" + std::to_string(last);
    s += ")";
    return s;
}

std::string_view field_text(const LineColumns& cols, const FieldSpec& field) {
    const auto from = static_cast<std::size_t>(field.start_column - 1);
    return trim(cols.bytes(from, from + static_cast<std::size_t>(field.width)));
}

void check_fields(const LineContext& c, const RowBuffer& row, const EchoRow& echo, const RowItems& items) {
    const std::string_view bytes = row.view();
    const bool eject = is_page_eject(c);
    if (eject) check_page_eject(c);
    for (int i = 0; i < items.written; ++i) {
        const FieldSpec& field = c.tmpl.fields[static_cast<std::size_t>(i)];
        const std::string_view text = field_text(c.cols, field);
        std::string_view item = items.known ? items.item(bytes, i) : std::string_view{};
        // With --csv the empty value of a row's only field is written "" (see convert_line).
        if (c.dialect.csv && field.kind != FieldKind::text && item == "\"\"") item = {};
        if (field.kind == FieldKind::text && !eject) check_control_bytes(c, i, field, text);
        if (field.kind == FieldKind::date) check_split_parts(c, i, field);
        // As the run tells of them: of a date written (--csv: not an empty field).
        if (field.kind == FieldKind::date && (c.dialect.csv ? !item.empty() : has_digit(text)))
            check_part_letters(c, i, field, text);
        if (c.dialect.csv) {
            // Text fields have their quotes doubled: nothing to tell.
            if (field.kind == FieldKind::number) check_csv_number(c, i, field, text, item);
            else if (field.kind == FieldKind::date) check_csv_date(c, i, field, text, item);
            continue;
        }
        switch (field.kind) {
        case FieldKind::text: check_text(c, i, field, text); break;
        case FieldKind::number: check_number(c, i, field, text, echo_of(echo, i), item); break;
        case FieldKind::date: check_date(c, i, field, text, item); break;
        }
    }
}

void check_outside_fields(const LineContext& c, const LineLosses& losses) {
    if ((losses.kinds & LineLosses::outside_fields) == 0 || !wanted(c, Kind::outside_fields)) return;
    // The run names the first stretch of such text; the message says whether there is more.
    const int first = losses.outside_first, last = losses.outside_last;
    const auto taken = [&](std::size_t column) { // from 0
        for (int i = 0; i < c.tmpl.field_count; ++i) {
            const FieldSpec& f = c.tmpl.fields[static_cast<std::size_t>(i)];
            const auto from = static_cast<std::size_t>(f.start_column - 1);
            if (column >= from && column < from + static_cast<std::size_t>(f.width)) return true;
        }
        return false;
    };
    bool more = false;
    for (auto col = static_cast<std::size_t>(last); col < c.cols.image.size() && !more; ++col)
        more = c.cols.image[col] != ' ' && !taken(col);
    const std::string cols = first == last ? "column " + std::to_string(first) + " holds "
                                           : "columns " + std::to_string(first) + "-" + std::to_string(last) + " hold ";
    add(c, Kind::outside_fields, Severity::warning, first,
        cols + quoted(c.cols.bytes(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last))) +
            (more ? " (and more text further right)" : "") + ", which no field takes: it is not in the row");
}

void check_run_end(const LineContext& c, const ProgramEnd& end, const FieldPlace& place) {
    const int i = place.field - 1;
    if (i < 0 || i >= c.tmpl.field_count) {
        if (wanted(c, Kind::run_ends, Severity::error))
            add(c, Kind::run_ends, Severity::error, 0, "the run ends with " + error_text(end.error_number));
        return;
    }
    const FieldSpec& field = c.tmpl.fields[static_cast<std::size_t>(i)];
    const std::string_view text = field_text(c.cols, field);
    const int column = column_of(c.cols, text, field.start_column);
    // A part read across a separator may be what makes the date one that ends the run.
    if (field.kind == FieldKind::date) check_split_parts(c, i, field);
    if (field.kind == FieldKind::date && c.dialect.csv) {
        // A date that does not exist.
        if (!wanted(c, Kind::bad_date, Severity::error)) return;
        const std::string why = csv_date_trouble(csv_parts(c, field));
        add(c, Kind::bad_date, Severity::error, column,
            field_name(c.tmpl, i) + " " + quoted(text) + " is not a valid date" +
                (why.empty() ? "" : " (" + why + ")") + ": the run ends with " + error_text(end.error_number));
        return;
    }
    if (field.kind == FieldKind::date) {
        // A month beyond the table, or a part too large to hold: a bad date.
        if (!wanted(c, Kind::bad_date, Severity::error)) return;
        std::string what;
        if (end.error_number == number_of(Error::subscript_out_of_range)) {
            try {
                what = "month " + std::to_string(static_cast<long long>(read_date_parts(c.line, field).part[1])) + ": ";
            } catch (const ProgramEnd&) {
            }
        } else if (end.error_number == number_of(Error::overflow)) {
            what = "a part too large: ";
        }
        add(c, Kind::bad_date, Severity::error, column,
            field_name(c.tmpl, i) + " " + quoted(text) + " has " + what + "the run ends with " +
                error_text(end.error_number));
        return;
    }
    if (!wanted(c, Kind::run_ends, Severity::error)) return;
    std::string why;
    if (end.error_number == number_of(Error::type_mismatch) && !c.dialect.csv) {
        why = text.find('&') != std::string_view::npos && text.find('%') == std::string_view::npos
                  ? ": an '&' after a number takes only a whole number from -2147483648 to 2147483647"
                  : ": a '%' after a number takes only a whole number from -32768 to 32767";
    } else if (end.error_number == number_of(Error::overflow)) {
        why = ": the number is too large";
    }
    add(c, Kind::run_ends, Severity::error, column,
        field_name(c.tmpl, i) + " " + quoted(text) + " ends the run with " + error_text(end.error_number) + why);
}

void check_line_bytes(const LineContext& c) {
    check_edges(c);
    if (c.dialect.csv) {
        // Columns are characters, and an LF alone ends a line: neither moves a field.
        check_csv_bytes(c);
        return;
    }
    check_multibyte(c);
    if (const auto lf = c.line.find('\n'); lf != std::string_view::npos && wanted(c, Kind::line_ends))
        add(c, Kind::line_ends, Severity::warning, static_cast<int>(lf) + 1,
            "the line holds a line feed (LF): lines that end with LF alone are read as one long line" +
                lf_advice(c.ends_at_data_end));
}

std::string lf_advice(bool to_data_end) {
    // A file may have LF line ends first and CR LF ones later: the sed adds a CR only where
    // none is.
    return std::string(to_data_end ? ", here to the end of the file" : ", here up to a line that ends with CR") +
           "; give the file CR LF line ends first, e.g. sed 's/\\r*$/\\r/' old > new";
}

std::string nul_message(std::int64_t nuls, int column) {
    return "the line held " + (nuls == 1 ? std::string("a NUL byte") : std::to_string(nuls) + " NUL bytes") +
           (nuls == 1 ? " at column " : " (the first at column ") + std::to_string(column) + (nuls == 1 ? "" : ")") +
           ", which slatefix drops, moving the text after " + (nuls == 1 ? "it" : "them") +
           " left; to keep the columns, turn NULs into blanks first (tr '\\000' ' ' < old > new)";
}

void check_nul_bytes(const LineContext& c, std::int64_t nul_at, std::int64_t nuls) {
    if (nul_at < 0 || !wanted(c, Kind::nul_byte)) return;
    const int column = static_cast<int>(c.cols.column_of_byte(static_cast<std::size_t>(nul_at))) + 1;
    add(c, Kind::nul_byte, Severity::warning, column, nul_message(nuls, column));
}

} // namespace slatefix::check
