#include "driver/losses.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "base/escape.h"
#include "base/utf8.h"
#include "console/char_width.h"
#include "convert/columns.h"
#include "convert/control_bytes.h"
#include "driver/notices.h"
#include "driver/runtime.h"
#include "driver/start.h"

namespace slatefix {

namespace {

constexpr std::size_t index_of(LineLosses::Kind kind) { return static_cast<std::size_t>(std::countr_zero(unsigned{kind})); }

// Whether a quoted text reads as UTF-8: where it was cut, a character its cut split is no
// fault of the text's.
bool reads_as_utf8(std::string_view text, bool cut) {
    if (cut)
        for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto b = static_cast<unsigned char>(text[text.size() - back]);
            if (b < 0x80) break;
            if (b >= 0xC0) { // the last character's first byte: cut short, it goes
                if (utf8_lead_size(b) > back) text.remove_suffix(back);
                break;
            }
        }
    return is_utf8(text);
}

// Characters a terminal shows as nothing, which a quote shows as the \xNN of their bytes, as
// slatefix-check does: the zero-width space, joiners and direction marks, the word joiner
// and the byte order mark.
bool is_invisible(std::string_view character) {
    const char32_t code = utf8_code_point(character);
    return (code >= 0x200B && code <= 0x200F) || code == 0x2060 || code == 0xFEFF;
}

// text as a quote shows it: bytes above 127 of a text that is no UTF-8 as \xNN, as they
// would garble the message too, and so the characters of a UTF-8 text that show as nothing
// (notice escapes the control bytes itself). Kept out of line: the end of a run's code, which
// inlined changes how the compiler lays out the rows' loop (31 instructions a line more on layout 1).
[[gnu::cold, gnu::noinline]] void append_quoted(std::string& s, std::string_view text, bool cut) {
    const bool utf8 = reads_as_utf8(text, cut);
    for (std::size_t b = 0; b < text.size();) {
        const auto c = static_cast<unsigned char>(text[b]);
        const std::size_t n = c < 0x80 || !utf8 ? 1 : utf8_length(text, b);
        if (c < 0x80 || (utf8 && !(n > 1 && is_invisible(text.substr(b, n))))) {
            s.append(text.substr(b, n));
            b += n;
            continue;
        }
        for (const std::size_t end = b + n; b < end; ++b) {
            char e[4];
            escape_byte(static_cast<unsigned char>(text[b]), e);
            s.append(e, 4);
        }
    }
}

} // namespace

void tally_losses(LossTally& tally, const LineLosses& losses, std::int64_t line_number) {
    for (std::size_t k = 0; k < LossTally::Fields; ++k) {
        if ((losses.kinds & (1u << k)) == 0) continue;
        const bool first = tally.count[k] == 0;
        // Fields, not lines (three empty amounts in a line are three); text that is no UTF-8 and
        // page ejects are told by the lines that hold them.
        tally.count[k] += k == index_of(LineLosses::not_utf8) || k == index_of(LineLosses::page_eject) ? 1 : losses.fields[k];
        if (!first) continue;
        tally.line[k] = line_number;
        tally.field[k] = losses.field[k];
        const std::string_view text = losses.text[k];
        tally.text_size[k] = std::min(text.size(), LossTally::QuotedBytes);
        std::memcpy(tally.text[k].data(), text.data(), tally.text_size[k]);
        tally.text_cut[k] = text.size() > LossTally::QuotedBytes;
    }
    constexpr std::size_t Outside = LossTally::Fields;
    if ((losses.kinds & LineLosses::outside_fields) != 0 && tally.count[Outside]++ == 0) {
        tally.line[Outside] = line_number;
        tally.first_column = losses.outside_first;
        tally.last_column = losses.outside_last;
    }
    constexpr unsigned Characters[LossTally::CharacterKinds] = {LineLosses::code_page_mix, LineLosses::no_utf8_line,
                                                                LineLosses::utf8_multibyte, LineLosses::zero_width};
    for (std::size_t k = 0; k < LossTally::CharacterKinds; ++k) {
        if ((losses.kinds & Characters[k]) == 0 || tally.character_lines[k]++ != 0) continue;
        tally.character_line[k] = line_number;
        tally.character_column[k] = k == 3 ? losses.zero_width_column : losses.multibyte_column;
    }
}

void tally_line(Runtime& rt, FileChannel& input, const LineTemplate& tmpl, const Dialect& dialect) {
    if (input.control_in_line) {
        input.control_in_line = false;
        tell_control_bytes(rt.lines.input.view(), tmpl, dialect.csv, rt.line_losses);
    }
    if (rt.line_losses.kinds != 0) tally_losses(rt.losses, rt.line_losses, rt.where.line);
}

void note_losses(Runtime& rt) {
    const LossTally& t = rt.losses;
    const FileChannel* in = channel_of(rt.files, InputFile);
    if (in == nullptr) return;
    const std::string name = in->display_name + ": ";
    // The first place of kind k, its text quoted.
    auto place = [&](std::size_t k) {
        std::string s = "line " + std::to_string(t.line[k]) + ", field " + std::to_string(t.field[k]) + " '";
        append_quoted(s, std::string_view(t.text[k].data(), t.text_size[k]), t.text_cut[k]);
        if (t.text_cut[k]) s += "...";
        return s + "'";
    };
    auto first = [](std::int64_t n) { return n == 1 ? std::string(": ") : std::string(", the first at "); };
    auto lines = [](std::int64_t n, std::string_view one, std::string_view many) {
        return std::to_string(n) + std::string(n == 1 ? one : many);
    };
    const std::string_view see = " (slatefix-check shows every one)";
    // Each kind of a field: its bit, what is said of one and of several, and the rest of the
    // text (in two pieces, and for the digits' notice a third in the number of its subject), in
    // the order they are said. Nothing is made for a kind the run did not meet.
    struct Said {
        LineLosses::Kind kind;
        std::string_view one, many, rest, rest2;
    };
    const bool csv = rt.command.csv;
    const Said said[] = {
        {LineLosses::no_number, " number field held no number and was written ",
         " number fields held no number and were written ", csv ? "empty" : "as \"\"", ""},
        {LineLosses::number_in_part, " number was", " numbers were",
         " read only in part, the text after the number dropped", ""},
        {LineLosses::digits_lost, " number has", " numbers have", " more significant digits than ",
         csv ? "an 8-byte number holds (15 to 17)" : "the rows keep (16) or an 8-byte number holds (15 to 17)"},
        {LineLosses::no_digit, " number field held", " number fields held",
         " no digit (a sign, point, comma or \"$\" alone, or before an exponent: \"-E5\"), written as 0", ""},
        {LineLosses::second_sign, " number field held", " number fields held",
         " a second sign before the digits (\"--5\", \"+-5\"), which ends the number there, written as 0", ""},
        {LineLosses::many_signs, " number field held", " number fields held",
         " more than one sign (\"+5-\", \"(-5)\", \"(5)CR\"), which do not cancel: read as negative where one of "
         "them is a \"-\", parentheses or \"CR\"", ""},
        {LineLosses::commas_dropped, " number holds", " numbers hold",
         " commas that are no thousands separators (\"12,34\", \"1.234,56\"), dropped all the same", ""},
        {LineLosses::date_letters, " date field has", " date fields have",
         " a part of letters without a digit (a month name?), read as 0", ""},
        {LineLosses::below_normal, " number is", " numbers are",
         " nearer 0 than an 8-byte number holds (about 2.2E-308), written as 0 or with other digits", ""},
        {LineLosses::date_am_pm, " date field has", " date fields have",
         " an AM or PM beside a time's digits: an AM or PM is not read: the hour is taken as it stands "
         "('07:30PM' is 07:30)", ""},
        {LineLosses::date_letters_beside, " date field has", " date fields have",
         " letters beside the digits of a part, which are passed over ('1O' of a month is 1: a letter O for a "
         "zero?)", ""},
        {LineLosses::date_part_cut, " date field has", " date fields have",
         " a part read only in part: its number is read from at most 255 columns from its first digit, the digits "
         "after them dropped", ""},
        {LineLosses::date_zero_part, " date field has", " date fields have",
         " a month or day of 0 or of blank columns, taken as 1 ('00/15/1992' is 15 January 1992; where the year is 0 "
         "or the field has none, day 0 is the day before the first of the month)", ""},
        {LineLosses::date_split, " date field has", " date fields have",
         " a part whose digits stand apart, read as one number ('1/0' as 10: dates that do not line up with the "
         "template's letters?)", ""},
        {LineLosses::no_time, " date field has a date and no digit in its", " date fields have a date and no digit in their",
         " time columns, written as midnight (00:00), a time the report does not give", ""},
        {LineLosses::tab_joined, " number holds", " numbers hold",
         " a tab between digits, which the reading passes over, joining them ('1\\x09250' is 1250)", ""},
        {LineLosses::exponent_alone, " number ends", " numbers end",
         " in a letter D or E with no digit after it, which the reading takes as an exponent and drops (a size or "
         "code such as '36D' is 36; a text field keeps it)", ""},
        {LineLosses::date_text, " date field held", " date fields held",
         " words and no digit where the date should be (\"PENDING\", \"N/A\"), written empty", ""},
        {LineLosses::control_bytes, " text field holds", " text fields hold",
         " control bytes (a form feed, backspace, escape ...), kept in the rows as they are, which spreadsheets show "
         "as boxes or not at all and which may break a reader", ""},
        {LineLosses::page_eject, " line of form feeds alone (a page eject within a block's count) was read as a row",
         " lines of form feeds alone (page ejects within a block's count) were read as rows", ": ",
         page_eject_fix(csv)},
    };
    for (const Said& k : said) {
        const std::size_t i = index_of(k.kind);
        const std::int64_t n = t.count[i];
        if (n == 0) continue;
        std::string m = name + std::to_string(n);
        m.append(n == 1 ? k.one : k.many).append(k.rest).append(k.rest2);
        if (k.kind == LineLosses::digits_lost) m.append(n == 1 ? " and was written rounded" : " and were written rounded");
        // A page eject is the line itself, whatever its fields take of it.
        const std::string at = k.kind == LineLosses::page_eject ? "line " + std::to_string(t.line[i]) : place(i);
        notice(rt, m + first(n) + at + std::string(see));
    }
    if (const std::int64_t n = t.count[LossTally::Fields]; n > 0) {
        const std::string columns = t.first_column == t.last_column
                                        ? "column " + std::to_string(t.first_column)
                                        : "columns " + std::to_string(t.first_column) + "-" + std::to_string(t.last_column);
        notice(rt, name + lines(n, " line holds", " lines hold") +
             " text in columns that no field takes, which is not in the rows" + first(n) + "line " +
             std::to_string(t.line[LossTally::Fields]) + ", " + columns + std::string(see));
    }
    // Characters that move the text after them: where a field is read is not where it shows.
    auto at_line = [&](std::size_t k) {
        return first(t.character_lines[k]) + "line " + std::to_string(t.character_line[k]) + ", column " +
               std::to_string(t.character_column[k]);
    };
    if (const std::int64_t n = t.character_lines[0]; n > 0)
        notice(rt, name + lines(n, " line holds", " lines hold") +
             " bytes that are no UTF-8 beside byte pairs that make a UTF-8 character" + std::string(CodePagePairEffect) +
             at_line(0) + std::string(see));
    const bool mixed = t.character_lines[1] > 0 && t.character_lines[2] > 0;
    if (mixed) {
        auto first_of = [&](std::size_t k) {
            return (t.character_lines[k] == 1 ? std::string(" (line ") : std::string(" (the first line ")) +
                   std::to_string(t.character_line[k]) + ")";
        };
        notice(rt, name + lines(t.character_lines[1], " line is", " lines are") + " no UTF-8" + first_of(1) +
             " and " + lines(t.character_lines[2], " line holds", " lines hold") +
             " UTF-8 characters of more than one byte" + first_of(2) + std::string(MixedReportAdvice));
    }
    // In a report of both kinds of line, such characters are most likely pairs of a code
    // page's letters, which the notice above tells of.
    if (const std::int64_t n = t.character_lines[3]; n > 0 && !mixed)
        notice(rt, name + lines(n, " line holds", " lines hold") + std::string(ZeroWidthEffect) + at_line(3));
    constexpr std::size_t NotUtf8 = index_of(LineLosses::not_utf8);
    if (const std::int64_t n = t.count[NotUtf8]; n > 0)
        notice(rt, name + lines(n, " line holds", " lines hold") +
             " text that is no UTF-8 (a one-byte code page such as Latin-1?), written as it is: readers that take "
             "the file for UTF-8 refuse or misread it" + first(n) + place(NotUtf8) + std::string(see));
}

} // namespace slatefix
