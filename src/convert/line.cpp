#include "convert/line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/bytes.h"
#include "base/ending.h"
#include "base/strings.h"
#include "convert/date_serial.h"
#include "convert/field_text.h"
#include "convert/line_csv.h"
#include "convert/row_writer.h"
#include "numbers/number_digits.h"
#include "numbers/number_scan.h"
#include "numbers/numbers.h"

namespace slatefix {

namespace {

constexpr std::string_view EmptyItem = "\"\"";

// Whether [p, end) holds blanks, commas and "$" alone: after a number's blank, what its
// cleaning drops anyway ("1 ,", "12.50 $"), no part of a number lost.
[[gnu::cold, gnu::noinline]] bool marks_alone(const char* p, const char* end) {
    for (; p < end; ++p)
        if (*p != ' ' && *p != ',' && *p != '$') return false;
    return true;
}

// Every ",", then the first "$", then everything after the first space (the space kept).
// In one pass: the first "$" of the text is the first one left once the commas are gone, and
// the first space is the same before and after. The usual byte takes one test and no branch
// on the data. For the echo and the general path; the row's quick path cleans as it reads.
// out has room for the whole text; returns the length written.
std::size_t clean_number(std::string_view text, char* out) {
    char* o = out;
    bool dollar = false;
    for (const char c : text) {
        *o = c;
        // Digits, points and signs all stand after ",": the usual byte takes one test.
        if (c > ',') {
            ++o;
            continue;
        }
        if (c == ',' || (c == '$' && !dollar)) {
            dollar = dollar || c == '$';
            continue;
        }
        ++o;
        if (c == ' ') break;
    }
    return static_cast<std::size_t>(o - out);
}

bool starts_number(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// A number field, in one pass over its columns: the blanks
// before it passed over, the cleaning done in the reading (commas and the first "$" left out,
// a space ending it), and the item written as the digits stand (leading zeros dropped, and
// the zeros at the end of the decimals) wherever format_number would write just those: a
// whole number, or one that decimal_prints_as_read vouches for. Takes a sign, at most 15
// digits and a point; returns 0 for anything else, which the general path then takes (and
// writes over what this one left). Against the general path for every field: 200
// instructions a line fewer on layout 1 (a fifth less user time), 750 on layout 2 (a quarter).
// lost: gets number_in_part when the number ends at a space and text follows it, which is
// dropped, and commas_dropped for commas that cannot be thousands separators (as
// commas_misread tells them).
std::size_t quick_number_item(const char* p, const char* const end, char* const out, unsigned& lost) {
    p = first_not_blank(p, end);
    bool dollar = false, sign = false, negative = false;
    // What may stand before the digits: commas, the first "$" and one sign.
    for (; p < end; ++p) {
        const char c = *p;
        if (c == ',') continue;
        if (c == '$' && !dollar) {
            dollar = true;
            continue;
        }
        if ((c == '-' || c == '+') && !sign) {
            sign = true;
            negative = c == '-';
            continue;
        }
        break;
    }
    char* o = out + 1; // out[0]: the sign's place
    std::uint64_t n = 0;
    const char* const first = p;
    int commas = 0;    // and "$": the bytes of the digits that are no digit
    int group = -1;    // the digits before the last comma after a digit
    bool odd = false;  // a comma after a digit that is no thousands separator
    char* point = nullptr;
    for (; p < end; ++p) {
        const char c = *p;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit <= 9) {
            n = n * 10 + digit;
            *o = c;
            o += n != 0; // leading zeros dropped
            continue;
        }
        if (c == ',' || (c == '$' && !dollar)) {
            if (c == ',') {
                // Three digits after each comma, counted here, where the next one comes.
                if (const int d = static_cast<int>(p - first) - commas; d != 0) {
                    odd |= group >= 0 ? d - group != 3 : d > 3 || n == 0;
                    group = d;
                }
            }
            dollar = dollar || c == '$';
            ++commas;
            continue;
        }
        if (c == '.') {
            point = o;
            *o++ = '.';
            ++p;
        }
        break;
    }
    if (group >= 0) odd |= static_cast<int>(p - first) - commas - (point != nullptr ? 1 : 0) - group != 3;
    char* last = nullptr; // just after the last decimal that is not 0
    if (point != nullptr) {
        ++commas; // the point
        for (; p < end; ++p) {
            const char c = *p;
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
            if (digit <= 9) {
                n = n * 10 + digit;
                *o++ = c;
                if (digit != 0) last = o;
                continue;
            }
            if (c == ',' || (c == '$' && !dollar)) {
                odd |= c == ',' && static_cast<int>(p - first) - commas != 0; // after the point
                dollar = dollar || c == '$';
                ++commas;
                continue;
            }
            break;
        }
    }
    const auto digits = static_cast<int>(p - first) - commas;
    // The number ends at a space or with the field; no digit, more than 15, or anything
    // else after them: the general path.
    if ((p < end && *p != ' ') || digits == 0 || digits > 15) return 0;
    if (p < end)
        if (const char* q = first_not_blank(p, end); q != end && !marks_alone(q, end)) [[unlikely]]
            lost |= LineLosses::number_in_part;
    if (odd) [[unlikely]]
        lost |= LineLosses::commas_dropped;
    if (n == 0) { // zero keeps no sign
        std::memcpy(out, " 0 ", 3);
        return 3;
    }
    char* stop = o;
    if (point != nullptr) {
        if (last == nullptr) stop = point; // nothing but zeros after the point: a whole number
        else if (decimal_prints_as_read(n, static_cast<int>(o - point - 1))) stop = last;
        else return 0;
    }
    out[0] = negative ? '-' : ' ';
    *stop = ' ';
    return static_cast<std::size_t>(stop + 1 - out);
}

// The echo of a number field: its cleaned text, or "" where its row item is "".
void echo_number(RowWriter& w, std::string_view text) {
    if (text.empty()) {
        w.echo_item(EmptyItem);
        return;
    }
    char* const at = w.echo->bytes.data() + w.echo->size;
    const std::size_t size = clean_number(text, at);
    if (size != 0 && !starts_number(at[0])) w.echo_item(EmptyItem);
    else w.echo_in_place(size);
}

// Whether a part of a date field holds letters and no digit ("JUN"): it is read as 0, which
// the report does not mean. Asked only off the quick path, which takes digits alone.
bool has_part_of_letters(std::string_view line, const FieldSpec& field) {
    for (const PartSpan& span : field.part_spans) {
        if (span.start == 0) continue;
        const auto from = static_cast<std::size_t>(span.start - 1);
        if (from >= line.size()) continue;
        bool letter = false, digit = false;
        for (const char c : line.substr(from, static_cast<std::size_t>(span.width))) {
            letter |= is_letter(c);
            digit |= is_digit(c);
        }
        if (letter && !digit) return true;
    }
    return false;
}

// Whether a part of a date field holds digits apart (see digits_apart). Asked only off the
// quick path, which takes digits that stand together alone.
bool has_split_part(std::string_view line, const FieldSpec& field) {
    for (const PartSpan& span : field.part_spans) {
        if (span.start == 0) continue;
        const auto from = static_cast<std::size_t>(span.start - 1);
        if (from < line.size() && digits_apart(line.substr(from, static_cast<std::size_t>(span.width)))) return true;
    }
    return false;
}

// The field's columns as they stand, cut at the line's end.
std::string_view field_columns(std::string_view line, const FieldSpec& field) {
    const auto from = static_cast<std::size_t>(field.start_column - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<std::size_t>(field.width));
}

// What the general date reading passes over, for the notices. Kept out of write_field, which
// must stay small enough to be inlined into the row's loop (inline, these tests cost some 65
// instructions a line on every row, not only on the dates that take this path).
[[gnu::noinline, gnu::cold]] void tell_date_losses(RowWriter& w, std::string_view line, const FieldSpec& field) {
    unsigned lost = 0;
    if (has_part_of_letters(line, field)) lost |= LineLosses::date_letters;
    if (has_split_part(line, field)) lost |= LineLosses::date_split;
    const std::array<std::string_view, 6> texts = part_texts(line, field);
    lost |= letters_beside_kinds(texts);
    for (const std::string_view t : texts) lost |= part_read_in_part(t) ? unsigned{LineLosses::date_part_cut} : 0u;
    if (zero_month_or_day(field, texts)) lost |= LineLosses::date_zero_part;
    if (lost != 0) w.lost(lost, field_text(line, field));
}

void write_field(RowWriter& w, std::string_view line, const FieldSpec& field) {
    char* const from = w.out;
    switch (field.kind) {
    case FieldKind::text: {
        const std::string_view text = field_text(line, field);
        from[0] = '"';
        // Without a call for up to 16 bytes: 8 instructions a line fewer on layout 1.
        bytes::copy_short(from + 1, text.data(), text.size());
        from[text.size() + 1] = '"';
        w.out += text.size() + 2;
        w.echo_written(from);
        return;
    }
    case FieldKind::number: {
        const std::string_view columns = field_columns(line, field);
        unsigned lost = 0;
        std::size_t size = quick_number_item(columns.data(), columns.data() + columns.size(), from, lost);
        if (size == 0) {
            lost = 0;
            size = detail::number_item_general(field_text(line, field), from, &lost);
        }
        if (lost != 0) [[unlikely]]
            w.lost(lost, field_text(line, field));
        w.out += size;
        if (w.echo != nullptr) echo_number(w, field_text(line, field));
        return;
    }
    case FieldKind::date: {
        std::int64_t days = 0;
        double serial = 0;
        switch (quick_serial(line, field, days, serial)) {
        case QuickSerial::days: w.out += write_whole_item(from, static_cast<std::uint64_t>(days)); break;
        case QuickSerial::fraction: w.out += write_number_item(from, serial); break;
        case QuickSerial::none:
            w.out += write_number_item(from, serial_from_parts(read_date_parts(line, field)));
            if (w.losses != nullptr) tell_date_losses(w, line, field);
            break;
        }
        w.echo_written(from);
        return;
    }
    }
}

} // namespace

std::array<std::string_view, 6> part_texts(std::string_view line, const FieldSpec& field) {
    std::array<std::string_view, 6> texts{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        const auto from = static_cast<std::size_t>(span.start - 1);
        if (span.start != 0 && from < line.size()) texts[k] = line.substr(from, static_cast<std::size_t>(span.width));
    }
    return texts;
}

unsigned letters_beside_kinds(const std::array<std::string_view, 6>& parts, bool alone_too) {
    unsigned found = 0;
    for (std::size_t k = 0; k < parts.size(); ++k)
        found |= letters_beside_digits(parts[k], k) | (alone_too ? letters_alone(parts[k]) : 0u);
    return ((found & AmOrPm) != 0 ? unsigned{LineLosses::date_am_pm} : 0u) |
           ((found & LettersBesideDigits) != 0 ? unsigned{LineLosses::date_letters_beside} : 0u) |
           ((found & LettersAlone) != 0 ? unsigned{LineLosses::date_letters} : 0u);
}

std::size_t detail::number_item_general(std::string_view text, char* out, unsigned* lost) {
    if (text.empty()) {
        std::memcpy(out, EmptyItem.data(), EmptyItem.size());
        return EmptyItem.size();
    }
    // Cleaned where the item will stand: the row has room for the whole text there.
    const std::string_view cleaned(out, clean_number(text, out));
    if (!cleaned.empty() && !starts_number(cleaned.front())) {
        if (lost != nullptr) *lost = LineLosses::no_number;
        std::memcpy(out, EmptyItem.data(), EmptyItem.size());
        return EmptyItem.size();
    }
    // The text is cut at its first blank (it has no blank at its end), and the reading may
    // stop before the end of what is left.
    const std::size_t length = number_length(cleaned);
    if (lost != nullptr) {
        // Cut at a blank: lost unless commas and "$" alone follow it, which the number drops
        // anyway; or the reading stopped before the blank or the end.
        const bool cut = !cleaned.empty() && cleaned.back() == ' ' &&
                         !marks_alone(text.data() + text.find(' '), text.data() + text.size());
        if (cut || first_not_blank(cleaned.data() + length, cleaned.data() + cleaned.size()) != cleaned.data() + cleaned.size())
            *lost |= LineLosses::number_in_part;
        if (commas_misread(text)) *lost |= LineLosses::commas_dropped;
        // "-", ".", "," or "$" alone, or with an exponent only ("-E5"): a number, 0, that the
        // report does not show.
        const std::string_view read = cleaned.substr(0, length);
        if (!has_own_digit(read)) {
            // "--5": the second sign is the cause, and what it leaves is the rest dropped.
            if (second_sign_follows(cleaned.substr(length))) *lost = (*lost & ~LineLosses::number_in_part) | LineLosses::second_sign;
            else *lost |= LineLosses::no_digit;
        }
        if (tab_between_digits(read)) *lost |= LineLosses::tab_joined;
        // A letter after the digits that the number ends with: dropped with no word else. A
        // number that ends in a digit has none (the test first, as most do).
        if ((*lost & LineLosses::number_in_part) == 0 && !read.empty() && !is_digit(read.back()) &&
            bare_exponent_at(read) != std::string_view::npos)
            *lost |= LineLosses::exponent_alone;
    }
    const double value = parse_number(cleaned);
    if (lost == nullptr) return write_number_item(out, value);
    // The number as read (the first 255 bytes take part), kept for the comparison: the item
    // is written over it.
    char read[256];
    const std::size_t kept = length < sizeof read ? length : sizeof read;
    std::memcpy(read, cleaned.data(), kept);
    const std::size_t size = write_number_item(out, value);
    if (below_normal(std::string_view(read, kept), std::string_view(out, size), value)) *lost |= LineLosses::below_normal;
    else if (!digits_kept(std::string_view(read, kept), std::string_view(out, size))) *lost |= LineLosses::digits_lost;
    return size;
}

namespace {

// The classic rows. A function of its own, so that the dialect's test in convert_line costs
// the classic path nothing but the test.
void convert_classic(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
                     EchoRow& echo, FieldPlace& place, LineLosses* losses) {
    char* const begin = row.bytes.data();
    row.size = 0;
    echo.count = 0;
    echo.size = 0;
    // The last column that is not a space, found once for the early-end test of every field.
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        begin[0] = '\r';
        begin[1] = '\n';
        row.size = 2;
        echo.shown = true;
        return;
    }
    echo.shown = echoed;
    RowWriter w{begin, echoed ? &echo : nullptr, losses};
    const auto column_of = [](std::size_t byte) { return static_cast<int>(byte) + 1; };
    std::size_t taken = 0; // the first byte after the fields so far
    int i = 0;
    try {
        for (; i < tmpl.field_count; ++i) {
            const FieldSpec& field = tmpl.fields[static_cast<std::size_t>(i)];
            const auto start = static_cast<std::size_t>(field.start_column - 1);
            if (losses != nullptr) {
                w.field = i + 1;
                if (start > taken) w.outside(line, taken, start, column_of);
                taken = start + static_cast<std::size_t>(field.width);
            }
            write_field(w, line, field);
            // The row ends early when nothing but spaces follows from the next field's column
            // (there may be text before it, which no field takes).
            if (i + 1 == tmpl.field_count ||
                static_cast<std::size_t>(tmpl.fields[static_cast<std::size_t>(i + 1)].start_column - 1) > last) {
                if (losses != nullptr && last >= taken) w.outside(line, taken, last + 1, column_of);
                break;
            }
            w.both(",");
        }
    } catch (const ProgramEnd&) {
        const FieldSpec& field = tmpl.fields[static_cast<std::size_t>(i)];
        note_failing_field(place, i, field, field_text(line, field));
        throw;
    }
    place.field = 0;
    w.out[0] = '\r';
    w.out[1] = '\n';
    row.size = static_cast<std::size_t>(w.out - begin) + 2;
}

} // namespace

void convert_line(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
                  EchoRow& echo, FieldPlace& place, const Dialect& dialect, LineLosses* losses) {
    if (losses != nullptr) losses->kinds = 0;
    if (dialect.csv) convert_line_csv(line, tmpl, dialect.dates, echoed, row, echo, place, losses);
    else convert_classic(line, tmpl, echoed, row, echo, place, losses);
}

} // namespace slatefix
