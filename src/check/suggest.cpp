#include "check/suggest.h"

#include <algorithm>
#include <array>

#include "base/ending.h"
#include "base/strings.h"
#include "check/messages.h"
#include "check/rows.h"
#include "check/session.h"
#include "check/visible.h"
#include "files/lookup.h"
#include "numbers/csv_number.h"
#include "numbers/csv_number_scan.h"
#include "numbers/number_scan.h"

namespace slatefix::check {

namespace {

// A date or time layout: the text it takes ("9" a digit, anything else itself) and the
// template letters that read it, each separator in the part before it.
struct Layout {
    std::string_view pattern;
    std::string_view letters;
    bool is_time; // a time alone: may follow a date, one blank apart
};

constexpr std::array<Layout, 16> Layouts = {{
    {"99/99/99", "MMMDDDYY", false},
    {"99/99/99", "DDDMMMYY", false},
    {"99/99/9999", "MMMDDDYYYY", false},
    {"99/99/9999", "DDDMMMYYYY", false},
    {"99.99.9999", "DDDMMMYYYY", false},
    {"99.99.99", "DDDMMMYY", false},
    {"9999-99-99", "YYYYYMMMDD", false},
    {"9999/99/99", "YYYYYMMMDD", false},
    {"99999999", "YYYYMMDD", false},
    {"99:99", "HHHUU", true},
    {"99:99:99", "HHHUUUSS", true},
    {"9999-99-99T99:99", "YYYYYMMMDDDHHHUU", false},
    {"9999-99-99T99:99:99", "YYYYYMMMDDDHHHUUUSS", false},
    {"999999999999", "YYYYMMDDHHUU", false},
    {"99999999999999", "YYYYMMDDHHUUSS", false},
    {"99/99/99-99:99", "MMMDDDYYYHHHUU", false},
}};


// The text follows the layout, and each part lies in its range.
bool follows(std::string_view text, const Layout& l) {
    if (text.size() != l.pattern.size()) return false;
    std::array<long, 6> value{};
    std::array<int, 6> digits{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char p = l.pattern[i];
        if (p != '9') {
            if (text[i] != p) return false;
            continue;
        }
        if (!is_digit(text[i])) return false;
        const auto k = PartLetters.find(l.letters[i]);
        value[k] = value[k] * 10 + (text[i] - '0');
        ++digits[k];
    }
    const long y = value[0], m = value[1], d = value[2], h = value[3], u = value[4], s = value[5];
    if (digits[0] == 4 && (y < 1800 || y > 2199)) return false;
    if (digits[1] > 0 && (m < 1 || m > 12)) return false;
    if (digits[2] > 0 && (d < 1 || d > 31)) return false;
    if (digits[3] > 0 && h > 23) return false;
    if (digits[4] > 0 && u > 59) return false;
    if (digits[5] > 0 && s > 59) return false;
    return true;
}

// Digits, one letter, digits: "44E1", "12D3" (no sign, no point, as a code is written).
bool is_exponent_code(std::string_view t) {
    const auto letter = std::find_if_not(t.begin(), t.end(), is_digit);
    if (letter == t.begin() || letter == t.end() || !is_letter(*letter)) return false;
    return letter + 1 != t.end() && std::all_of(letter + 1, t.end(), is_digit);
}

// Digits, with a point or not, and a letter D or E or a mark "#", "!" or "&" after them: a size
// or code such as "36D", "10E", "50#", which the classic reading takes for a number with an
// exponent of no digit or a type mark, and drops it (36, 10, 50). "12%" stays an amount.
bool is_code_with_end_mark(std::string_view t) {
    if (t.size() < 2 || std::string_view("DdEe#!&").find(t.back()) == std::string_view::npos) return false;
    const std::string_view body = t.substr(0, t.size() - 1);
    return std::any_of(body.begin(), body.end(), is_digit) && std::count(body.begin(), body.end(), '.') <= 1 &&
           std::all_of(body.begin(), body.end(), [](char c) { return is_digit(c) || c == '.'; });
}

// A number in exponent form with a point: "1.5E3", "-2.25e-4".
bool is_scientific(std::string_view t) {
    const auto e = t.find_first_of("EeDd");
    if (e == std::string_view::npos || t.find('.') > e) return false;
    std::string_view rest = t.substr(e + 1);
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), is_digit);
}

// A trailing sign, CR, DR or DB, or parentheses, on an amount whose digits hold no blank (a
// blank between the mark and the digits aside): the marks --csv reads and the classic rows cut.
bool has_amount_mark(std::string_view t) {
    std::string_view amount = t;
    if (amount.front() == '(' && amount.back() == ')') {
        amount = amount.substr(1, amount.size() - 2);
    } else if (amount.back() == '-') {
        amount.remove_suffix(1);
    } else if (const std::string end = to_upper(amount.substr(amount.size() - std::min<std::size_t>(2, amount.size())));
               end == "CR" || end == "DR" || end == "DB") {
        amount.remove_suffix(2);
    } else {
        return false;
    }
    return trim(amount).find(' ') == std::string_view::npos;
}

int first_layout(std::uint32_t layouts) {
    for (std::size_t i = 0; i < Layouts.size(); ++i)
        if ((layouts >> i) & 1u) return static_cast<int>(i);
    return -1;
}

} // namespace

std::vector<Columns> columns_in_use(const std::vector<bool>& used) {
    std::vector<Columns> out;
    const int n = static_cast<int>(used.size());
    for (int i = 0; i < n;) {
        if (!used[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && used[static_cast<std::size_t>(j)]) ++j;
        out.push_back(Columns{i, j});
        i = j;
    }
    return out;
}

ColumnGuess guess_for(Columns c) {
    ColumnGuess g;
    g.columns = c;
    g.layouts = (1u << Layouts.size()) - 1;
    g.number_field.field_count = 1;
    g.number_field.fields[0] = FieldSpec{FieldKind::number, c.from + 1, c.to - c.from, {}};
    return g;
}

bool guess_line(ColumnGuess& g, const LineColumns& cols, const Dialect& dialect) {
    const auto from = static_cast<std::size_t>(g.columns.from);
    if (from >= cols.count()) return false;
    const std::string_view raw = cols.bytes(from, static_cast<std::size_t>(g.columns.to));
    const std::string_view text = trim(raw);
    if (text.empty()) return false;
    g.any = true;
    // An account or item number such as 001000: as a number it would lose its zeros, also
    // with the commas and "$" that the cleaning drops ("02," of "Jan 02, 1992", "$012").
    const bool all_digits = std::all_of(text.begin(), text.end(), is_digit);
    std::string marked;
    for (const char c : text)
        if (c != ',' && c != '$') marked += c;
    if (marked.size() > 1 && marked[0] == '0' && std::all_of(marked.begin(), marked.end(), is_digit))
        g.leading_zeros = true;
    // An ID of 16 digits or more: as a number it keeps only its first 15 to 17 digits.
    if (all_digits && text.size() >= 16) g.long_digits = true;
    // A part code such as 44E1 or 12D3 reads as a number with an exponent.
    if (!g.exponent_codes && is_exponent_code(text)) {
        g.exponent_codes = true;
        g.exponent_example = std::string(text);
    }
    if (is_scientific(text)) g.scientific = true;
    // With --csv such a code reads as no number: the field is text already.
    if (!dialect.csv && g.end_mark_example.empty() && is_code_with_end_mark(text)) g.end_mark_example = std::string(text);
    for (std::size_t i = 0; i < Layouts.size(); ++i)
        if (((g.layouts >> i) & 1u) && !follows(raw, Layouts[i])) g.layouts &= ~(1u << i);
    const std::string word = to_upper(text);
    if (word == "CR" || word == "-") g.credit = true;
    else if (word != "DR" && word != "DB") g.signs = false;
    if (word != "-") g.minus = false;
    if (word != "AM" && word != "PM") g.am_pm = false;
    if (text.size() > 3 || !all_digits) g.group_digits = false;
    // Three digits, a point and decimals ("250.00" of "1 250.00"). Whole three-digit groups are
    // left out: too many columns of digits one blank apart are no amounts (phone numbers).
    if (text.size() < 5 || text[3] != '.' || !std::all_of(text.begin(), text.begin() + 3, is_digit) ||
        !std::all_of(text.begin() + 4, text.end(), is_digit))
        g.group_tail = false;
    if (!g.numbers) return true;
    // A clean number: the conversion reads all of its text, and there is a digit in it.
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    try {
        convert_for_check(cols.line, g.number_field, dialect, row, echo, place);
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error) throw;
        g.numbers = false;
        return true;
    }
    const std::string_view item = echo_of(echo, 0);
    if (dialect.csv) {
        // An item is there when the text holds a number, which has a digit ("" is the empty
        // item of a row of one field).
        if (item.empty() || item == "\"\"" || csv_number_length(text) != text.size()) g.numbers = false;
        return true;
    }
    const std::string_view cleaned = item;
    const bool digit = std::any_of(cleaned.begin(), cleaned.end(), is_digit);
    if (cleaned == "\"\"" || !digit || cleaned.back() == ' ' || number_length(cleaned) != cleaned.size()) {
        // An amount with a trailing sign, CR or parentheses is still an amount: the field is a
        // number, and the fragment says that only --csv reads such signs (the preview shows
        // where the classic rows cut them).
        // Only for such a mark: "$   12.50" reads whole with --csv too, but is "" here, the
        // blank after the "$" ending the number.
        double value = 0;
        if (has_amount_mark(text) && read_csv_number(text, value) && csv_number_length(text) == text.size())
            g.marked = true;
        else g.numbers = false;
        if (!g.numbers && g.dollar_blank.empty() && text.size() > 1 && text[0] == '$' && text[1] == ' ' &&
            read_csv_number(text, value) && csv_number_length(text) == text.size())
            g.dollar_blank = std::string(text);
    }
    return true;
}

namespace {

bool is_time_guess(const ColumnGuess& g) {
    const int l = g.any ? first_layout(g.layouts) : -1;
    return l >= 0 && Layouts[static_cast<std::size_t>(l)].is_time;
}

bool is_date_guess(const ColumnGuess& g) {
    const int l = g.any ? first_layout(g.layouts) : -1;
    return l >= 0 && !Layouts[static_cast<std::size_t>(l)].is_time;
}

// Texts that read as numbers but are codes a number would change: leading zeros, a letter
// taken for an exponent, more digits than a number holds.
bool codes_of(const ColumnGuess& g) {
    return g.leading_zeros || (g.exponent_codes && !g.scientific) || g.long_digits || !g.end_mark_example.empty();
}

bool is_number_guess(const ColumnGuess& g) {
    return g.any && first_layout(g.layouts) < 0 && g.numbers && !codes_of(g);
}

bool is_text_guess(const ColumnGuess& g) { return !g.any || (first_layout(g.layouts) < 0 && !is_number_guess(g)); }

// Numbers kept as text for their leading zeros: an account or item number, a field of its own.
bool is_code_guess(const ColumnGuess& g) { return g.any && first_layout(g.layouts) < 0 && g.numbers && codes_of(g); }

// Two texts one blank apart are taken as words of one text, unless one of them is a code.
bool words_of_one_text(const ColumnGuess& a, const ColumnGuess& b) {
    return is_text_guess(a) && is_text_guess(b) && !is_code_guess(a) && !is_code_guess(b) &&
           b.columns.from == a.columns.to + 1;
}

bool one_blank_apart(const ColumnGuess& a, const ColumnGuess& b) { return b.columns.from == a.columns.to + 1; }
bool is_am_pm_guess(const ColumnGuess& g) { return g.any && g.am_pm && is_text_guess(g); }
bool is_sign_guess(const ColumnGuess& g) { return g.any && g.signs && is_text_guess(g); }

std::string columns_named(Columns c) {
    return c.to - c.from == 1 ? "column " + std::to_string(c.from + 1)
                              : "columns " + std::to_string(c.from + 1) + "-" + std::to_string(c.to);
}

// A comment line of the fragment for what the letters alone do not say, or "".
std::string remark_of(const ColumnGuess& g, bool csv) {
    const std::string columns = "* columns " + std::to_string(g.columns.from + 1) + "-" + std::to_string(g.columns.to);
    if (is_code_guess(g) && g.leading_zeros)
        return columns + " hold numbers with leading zeros: taken as text, so that the zeros are kept\r\n";
    if (is_code_guess(g) && !g.end_mark_example.empty()) {
        const std::string& e = g.end_mark_example;
        const bool letter = is_letter(e.back());
        return columns + " hold codes such as " + quoted(e) + ", digits with " +
               (letter ? "a letter" : "a mark") + " after them: taken as text, as a number field " +
               (letter ? "reads the letter as an exponent" : "reads the mark as a number's type") + " and drops it (" +
               quoted(e) + " is " + e.substr(0, e.size() - 1) + ")\r\n";
    }
    if (is_code_guess(g) && g.exponent_codes && !g.scientific)
        return columns + " hold codes such as " + quoted(g.exponent_example) +
               ", digits with a letter among them: taken as text, as a number field reads the letter as an "
               "exponent\r\n";
    if (is_code_guess(g))
        return columns + " hold numbers of 16 digits or more (IDs): taken as text, as a number field may round "
                         "them\r\n";
    if (!csv && is_text_guess(g) && !g.dollar_blank.empty())
        return columns + " hold amounts with a blank after the \"$\" such as " + quoted(g.dollar_blank) +
               ", which a number field reads as \"\" (the blank ends the number): taken as text; to read them as "
               "numbers, blank out the \"$\" first (sed 's/\\$\\( *[0-9]\\)/ \\1/' old > new)\r\n";
    if (!csv && is_number_guess(g) && g.marked)
        return columns + " hold amounts with a trailing sign, CR or parentheses: only slatefix --csv reads their sign\r\n";
    return {};
}

} // namespace

std::string pair_remarks(const std::vector<ColumnGuess>& guesses, bool csv) {
    std::string out;
    for (std::size_t i = 0; i + 1 < guesses.size(); ++i) {
        const ColumnGuess& a = guesses[i];
        const ColumnGuess& b = guesses[i + 1];
        if (!one_blank_apart(a, b)) continue;
        if (is_time_guess(a) && is_am_pm_guess(b))
            out += "* " + columns_named(Columns{a.columns.from, b.columns.to}) + " hold times with AM or PM (" +
                   columns_named(b.columns) +
                   "): taken as text, as a time field reads the hours as they stand (07:30 PM as 07:30)\r\n";
        if (!csv && is_number_guess(a) && is_sign_guess(b) && b.credit)
            out += "* " + columns_named(b.columns) + " hold CR or a minus one blank after the amounts of " +
                   columns_named(a.columns) +
                   ": the classic rows read no sign there, so those amounts are written positive and the signs as "
                   "text; slatefix --csv reads them, with one number field over " +
                   columns_named(Columns{a.columns.from, b.columns.to}) + "\r\n";
        if (is_sign_guess(a) && a.minus && is_number_guess(b))
            out += "* " + columns_named(a.columns) + (a.columns.to - a.columns.from == 1 ? " holds" : " hold") +
                   " a minus one blank before the amounts of " +
                   columns_named(b.columns) +
                   ", which no number field reads as their sign: those amounts are written positive and the "
                   "signs as text; move the minus beside the digits first (sed -E 's/-( +)([0-9])/\\1-\\2/' old > "
                   "new)\r\n";
        if (is_number_guess(a) && a.group_digits && a.next_too && is_number_guess(b) && b.group_tail)
            out += "* " + columns_named(a.columns) + " and " + columns_named(b.columns) +
                   " may hold one amount with its thousands grouped by a blank (1 250.00), here two number fields; "
                   "to read them as one, join the digits first, the blanks put before the amount and its sign "
                   "(sed -E ':a; s/([-$]*)([0-9]+) ([0-9]{3}( [0-9]{3})*\\.)/ \\1\\2\\3/; ta' old > new) and make them one "
                   "field\r\n";
    }
    return out;
}

std::string letters_of(const ColumnGuess& g) {
    const int layout = g.any ? first_layout(g.layouts) : -1;
    if (layout >= 0) return std::string(Layouts[static_cast<std::size_t>(layout)].letters);
    return std::string(static_cast<std::size_t>(g.columns.to - g.columns.from), is_number_guess(g) ? 'n' : 'a');
}

std::string template_of(const std::vector<ColumnGuess>& guesses, bool csv) {
    std::string t;
    const auto next = [&](std::size_t i, bool (*is)(const ColumnGuess&)) {
        return i + 1 < guesses.size() && is(guesses[i + 1]) && one_blank_apart(guesses[i], guesses[i + 1]);
    };
    for (std::size_t i = 0; i < guesses.size(); ++i) {
        ColumnGuess g = guesses[i];
        while (i + 1 < guesses.size() && words_of_one_text(g, guesses[i + 1])) g.columns.to = guesses[++i].columns.to;
        t.resize(static_cast<std::size_t>(g.columns.from), ' ');
        if ((is_time_guess(g) && next(i, is_am_pm_guess)) || (csv && is_number_guess(g) && next(i, is_sign_guess))) {
            const char letter = is_number_guess(g) ? 'n' : 'a';
            g.columns.to = guesses[++i].columns.to;
            t.append(static_cast<std::size_t>(g.columns.to - g.columns.from), letter);
            continue;
        }
        std::string letters = letters_of(g);
        // A date and a time one blank apart are one field, the blank in the date's last part;
        // not where a line has the time alone, which the field would read as a date, nor where
        // an AM or PM follows the time, which makes it text.
        if (is_date_guess(g) && i + 1 < guesses.size() && is_time_guess(guesses[i + 1]) &&
            guesses[i + 1].columns.from == g.columns.to + 1 && !guesses[i + 1].alone && !next(i + 1, is_am_pm_guess)) {
            letters += letters.back();
            letters += letters_of(guesses[++i]);
        }
        t += letters;
    }
    return t;
}

namespace {

// Parses "FROM-TO", "FROM-" or "FROM".
bool read_range(std::string_view s, std::int64_t& from, std::int64_t& to) {
    auto number = [](std::string_view t, std::int64_t& v) {
        if (t.empty() || t.size() > 15 || t.find_first_not_of("0123456789") != std::string_view::npos) return false;
        v = std::stoll(std::string(t));
        return v >= 1;
    };
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!number(s, from)) return false;
        to = from;
        return true;
    }
    if (!number(s.substr(0, dash), from)) return false;
    if (dash + 1 == s.size()) {
        to = INT64_MAX;
        return true;
    }
    return number(s.substr(dash + 1), to) && to >= from;
}

// The report again from its first line, for the next pass.
void reopen(Session& s, const std::string& name) {
    close_all(s.files);
    s.report.lines = 0;
    open_for_check(s, name, ReportFile);
}

int suggest_for(Session& s) {
    const CheckOptions& o = s.options;
    s.out.color = o.color == ColorChoice::always || (o.color == ColorChoice::automatic && auto_color());
    if (s.out.color) reset_color_at_signals();
    std::int64_t from = 1, to = INT64_MAX;
    if (o.names.size() == 2 && !read_range(o.names[1], from, to))
        refuse_usage("the range of lines is FROM-TO, FROM- or FROM (line numbers from 1 of at most 15 digits, TO "
                     "not below FROM), not " + quoted(o.names[1], 200));
    const std::string& typed = o.names[0];
    const std::string name = find_existing(typed, to_upper(typed));
    try {
        open_for_check(s, name, ReportFile);
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error) throw;
        say("cannot open " + quoted(typed, 200) + ": " + std::string(error_message(end.error_number)) +
            (end.reason.empty() ? "" : " (" + std::string(end.reason) + ")"));
        return 2;
    }
    s.report.name = name;
    if (const FileChannel* ch = channel_of(s.files, ReportFile); ch == nullptr || !ch->is_regular) {
        say("--suggest reads the report three times: give it a file, not " + quoted(typed, 200));
        return 2;
    }
    // Without --csv a report of LF line ends is one long line: nothing to draw columns from.
    if (const FileChannel* ch = channel_of(s.files, ReportFile);
        !s.dialect.csv && !at_end(s.files, ReportFile) && ch->lf_only) {
        say(quoted(typed, 200) + ": its lines end in LF alone (no CR in its first 512 bytes), so without --csv "
            "they read as one line; run slatefix-check --csv --suggest for slatefix --csv, or give it CR LF line "
            "ends first (sed 's/\\r*$/\\r/' old > new)");
        return 2;
    }

    // First pass: the columns in use.
    std::vector<bool> used(static_cast<std::size_t>(MaxStringLength), false);
    std::int64_t last = 0;
    while (s.report.lines < to && !at_end(s.files, ReportFile)) {
        next_line(s, s.report, s.line);
        if (s.report.lines < from) continue;
        last = s.report.lines;
        s.cols.set(s.line, s.dialect.csv);
        const std::string_view image = s.cols.image;
        for (std::size_t i = 0; i < image.size() && i < used.size(); ++i)
            if (image[i] != ' ') used[i] = true;
    }
    if (last == 0) {
        say(quoted(typed, 200) + " has " + std::to_string(s.report.lines) + (s.report.lines == 1 ? " line" : " lines") +
            ": there is no line " + std::to_string(from));
        return 2;
    }
    const std::vector<Columns> columns = columns_in_use(used);
    if (columns.empty()) {
        say("report lines " + std::to_string(from) + "-" + std::to_string(last) +
            " are blank: there is nothing to suggest");
        return 2;
    }

    // Second pass: what each stretch holds.
    std::vector<ColumnGuess> guesses;
    for (const Columns& c : columns) guesses.push_back(guess_for(c));
    reopen(s, name);
    while (s.report.lines < last) {
        next_line(s, s.report, s.line);
        if (s.report.lines < from || is_blank(s.line)) continue;
        s.cols.set(s.line, s.dialect.csv);
        bool before = false; // the line has text in the stretch before
        ColumnGuess* previous = nullptr;
        for (ColumnGuess& g : guesses) {
            const bool here = guess_line(g, s.cols, s.dialect);
            if (here && !before) g.alone = true;
            if (before && !here) previous->next_too = false;
            before = here;
            previous = &g;
        }
        if (before) previous->next_too = false;
    }
    std::string tmpl_text = template_of(guesses, s.dialect.csv);
    LineTemplate tmpl;
    bool merged = false;
    if (parse_template(tmpl_text, tmpl)) {
        merged = true;
        // More fields than a template holds: the last ones become one text.
        int start = 0, fields = 0;
        for (std::size_t i = 0; i < tmpl_text.size(); ++i) {
            if (tmpl_text[i] != ' ' && (i == 0 || tmpl_text[i - 1] == ' ') && ++fields == MaxFields) {
                start = static_cast<int>(i);
                break;
            }
        }
        const auto end = tmpl_text.find_last_not_of(' ') + 1;
        tmpl_text.replace(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start),
                          end - static_cast<std::size_t>(start), 'a');
        parse_template(tmpl_text, tmpl);
    }

    const std::int64_t count = last - from + 1;
    // Lines of a control file, with its line ends: the fragment can be saved as it is.
    s.out.text("* suggested by slatefix-check for " + shown(s.report.name) + ", lines " + std::to_string(from) + "-" +
               std::to_string(last) + "\r\n");
    // A control file takes the report from its first line: the lines before the range go to a
    // block of their own, whose template has no fields, so that the fragment works as it is.
    // A count is a 4-byte real number, exact up to 2^24: more lines take one block of the
    // same template for each 2^24 of them.
    constexpr std::int64_t MaxExactCount = std::int64_t{1} << 24;
    const auto blocks_of = [&](std::int64_t lines, std::string_view template_text) {
        for (; lines > 0; lines -= MaxExactCount)
            s.out.text(std::to_string(std::min(lines, MaxExactCount)) + "\r\n" + std::string(template_text) + "\r\n");
    };
    int count_line = 2;
    int blocks_before = 0; // the blocks of the lines before the range
    if (from > 1) {
        // A template without fields writes no row with --csv, and an empty row (its line end
        // alone) for each line in the classic rows.
        const std::string lines_before =
            from == 2 ? std::string("* report line 1") : "* report lines 1-" + std::to_string(from - 1);
        if (s.dialect.csv)
            s.out.text(lines_before + (from == 2 ? " is" : " are") +
                       " passed over, with no row: the empty line below is a template without fields\r\n");
        else
            s.out.text(lines_before + (from == 2 ? " gives an empty row" : " give an empty row each") +
                       ": the empty line below is a template without fields\r\n");
        blocks_of(from - 1, "");
        blocks_before = static_cast<int>((from - 1 + MaxExactCount - 1) / MaxExactCount);
        count_line = 3 + 2 * blocks_before;
    }
    blocks_of(count, tmpl_text);
    // The remarks after the closing line: the lines up to it stay a control file of their own
    // (slatefix-check --suggest R | head -4 > R.CTL).
    s.out.text("* a control file's last line is never read: end it with a line like this one\r\n");
    if (merged)
        s.out.text("* a template holds at most 50 fields: the 50th takes the columns of the ones after it, "
                   "as one text\r\n");
    for (const ColumnGuess& g : guesses) s.out.text(remark_of(g, s.dialect.csv));
    s.out.text(pair_remarks(guesses, s.dialect.csv));

    // The preview of the fragment over the range, and what the report holds as a file, as the
    // check of the fragment saved as a control file finds them.
    reopen(s, name);
    look_at_start(s, s.report);
    while (s.report.lines < from - 1) next_line(s, s.report, s.line);
    Block b;
    b.number = blocks_before + 1; // its number in the fragment saved as a control file
    b.control_file = "(suggested)";
    b.count_line = count_line;
    b.template_line = count_line + 1;
    b.count = static_cast<float>(std::min(count, MaxExactCount));
    b.template_text = tmpl_text;
    b.tmpl = tmpl;
    s.control.name = b.control_file;
    s.preview = true;
    check_template(s, b, std::nullopt);
    run_block(s, b);
    look_at_cr_alone(s, s.report);
    look_at_characters(s);
    look_at_lf_cr(s, s.report);
    // A Ctrl-Z after the range cuts no line of it.
    if (at_end(s.files, ReportFile)) look_at_data_mark(s, s.report);
    return finish_check(s, 1);
}

} // namespace

int run_suggest(const CheckOptions& o) {
    auto session = std::make_unique<Session>(o);
    try {
        return suggest_for(*session);
    } catch (const ProgramEnd& end) {
        if (!told_read_failure(*session, end)) throw;
        return 2;
    }
}

} // namespace slatefix::check
