/*
 * Turns a template line into a table of fields and words the warning for date letters that go
 * unread. parse_template walks the line once from left to right, and find_parts locates the parts
 * inside each date run. first_unread_column and unread_runs_message work from that table
 * afterwards, and need the same line it was parsed from, since the table keeps columns and not
 * letters. Columns count from 1, which leaves 0 free to mean absent.
 */
#include "control/template.h"

#include <cstddef>

#include "base/strings.h"

namespace slatefix {

namespace {

bool is_date_letter(char c) { return PartLetters.find(upper_ascii(c)) != std::string_view::npos; }

std::optional<FieldKind> kind_of(char c) {
    if (c == 'a' || c == 'A') return FieldKind::text;
    if (c == 'n' || c == 'N') return FieldKind::number;
    if (is_date_letter(c)) return FieldKind::date;
    return std::nullopt;
}

// The first stretch of each part letter in the run; later stretches count for no part.
void find_parts(std::string_view run, FieldSpec& field) {
    // For YYYYMMDDHHMMSS starting at column 1, M gets start 5 and width 2; the MM at column 11 is
    // passed over because the search stops at the first stretch.
    const int n = static_cast<int>(run.size());
    for (std::size_t k = 0; k < PartLetters.size(); ++k) {
        PartSpan& span = field.part_spans[k];
        span = PartSpan{};
        const char letter = PartLetters[k];
        int p = 0;
        while (p < n && upper_ascii(run[static_cast<std::size_t>(p)]) != letter) ++p;
        // The letter does not occur: the span keeps start 0, which the other functions take as a
        // missing part.
        if (p == n) continue;
        int q = p;
        while (q < n && upper_ascii(run[static_cast<std::size_t>(q)]) == letter) ++q;
        span.start = field.start_column + p;
        span.width = q - p;
    }
}

} // namespace

std::optional<TemplateRefusal> parse_template(std::string_view line, LineTemplate& out) {
    const int length = static_cast<int>(line.size());
    auto at = [&](int column) { return line[static_cast<std::size_t>(column - 1)]; };

    // Fields are counted as they are found, so after a refusal out holds those before the refused
    // column and is no complete template.
    out.field_count = 0;
    int i = 1;
    for (;;) {
        while (i <= length && at(i) == ' ') ++i;
        // The end of the line is the only way to succeed; an empty or blank line gets here with 0
        // fields.
        if (i > length) return std::nullopt;

        const char c = at(i);
        const std::optional<FieldKind> kind = kind_of(c);
        if (!kind) return TemplateRefusal{TemplateRefusal::Problem::invalid_letter, c, i};
        // Dropping the excess fields would lose data without a word.
        if (out.field_count == MaxFields)
            return TemplateRefusal{TemplateRefusal::Problem::too_many_fields, c, i};

        FieldSpec& field = out.fields[static_cast<std::size_t>(out.field_count++)];
        field.kind = *kind;
        field.start_column = i;
        int end = i + 1;
        // A date run goes on through any date letters in either case, so YYYYmmdd is one field. A
        // text or number run needs the very same character: aaAA makes two fields.
        if (*kind == FieldKind::date) {
            while (end <= length && is_date_letter(at(end))) ++end;
        } else {
            while (end <= length && at(end) == c) ++end;
        }
        field.width = end - i;
        field.compact_date = false;
        // out may have been filled before, and the code below sets entries only for parts that are
        // present, so old values are cleared first.
        field.part_offset = {};
        field.part_columns = {};
        field.parts_present = 0;
        field.letter_mask = {};
        if (*kind == FieldKind::date) {
            find_parts(line.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(field.width)),
                       field);
            // Only the first condition; each part in the loop below can still withdraw it by being
            // wider than 7 columns.
            field.compact_date = field.width <= 16;
            for (std::size_t k = 0; k < field.part_spans.size(); ++k) {
                const PartSpan& span = field.part_spans[k];
                if (span.start != 0) field.parts_present = static_cast<std::uint8_t>(field.parts_present | 1u << k);
                field.compact_date = field.compact_date && span.width <= 7;
                if (span.start == 0 || span.width > 7) continue;
                field.part_offset[k] = static_cast<std::uint8_t>(span.start - field.start_column);
                // One low bit for each column: in YYYYMMDD the year gets offset 0 and bits 1111
                // (15), the month offset 4 and bits 11 (3), the day offset 6 and 3.
                field.part_columns[k] = static_cast<std::uint8_t>((1u << span.width) - 1);
                for (int col = span.start - field.start_column; col < span.start - field.start_column + span.width; ++col)
                    if (col < 16) // beyond: no compact field
                        field.letter_mask[static_cast<std::size_t>(col / 8)] |= std::uint64_t{0x40} << (8 * (col % 8));
            }
        } else {
            field.part_spans = {};
        }
        // The next field may start right here without a space: AAANNN gives text in columns 1-3
        // and a number in columns 4-6.
        i = end;
    }
}

int first_unread_column(std::string_view line, const FieldSpec& f) {
    if (f.kind != FieldKind::date) return 0;
    for (int c = f.start_column; c < f.start_column + f.width; ++c) {
        // The lookup always finds a letter, because parse_template let only date letters into the
        // run.
        const std::size_t k = PartLetters.find(upper_ascii(line[static_cast<std::size_t>(c - 1)]));
        const PartSpan& span = f.part_spans[k];
        // The letter's span is its first run, so a column outside it belongs to a later one: 11
        // for YYYYMMDDHHMMSS.
        if (c < span.start || c >= span.start + span.width) return c;
    }
    return 0;
}

std::string unread_runs_message(std::string_view line, const LineTemplate& tmpl, int field) {
    // In the order of PartLetters, as both are indexed by the same k.
    static constexpr std::string_view Names[] = {"year", "month", "day", "hour", "minute", "second"};
    const FieldSpec& f = tmpl.fields[static_cast<std::size_t>(field)];
    if (f.kind != FieldKind::date) return {};
    const auto columns = [](int first, int last) {
        return first == last ? "column " + std::to_string(first)
                             : "columns " + std::to_string(first) + "-" + std::to_string(last);
    };
    std::string runs;
    int count = 0;
    bool minutes_hint = false;
    const int end = f.start_column + f.width;
    // Goes run by run, not column by column; letters are compared without case, as find_parts
    // does, so that the runs match its spans.
    for (int c = f.start_column; c < end;) {
        const char letter = upper_ascii(line[static_cast<std::size_t>(c - 1)]);
        int next = c + 1;
        while (next < end && upper_ascii(line[static_cast<std::size_t>(next - 1)]) == letter) ++next;
        const std::size_t k = PartLetters.find(letter);
        // The part's own run is the first one of its letter.
        if (f.part_spans[k].start != c) {
            // Only the first run found gets the full wording; later ones are joined on with ", and
            // " and a shorter phrase.
            const bool first = count++ == 0;
            runs += first ? "" : ", and ";
            runs += columns(c, next - 1);
            runs += first ? " are a second run of the " : " of the ";
            runs += std::string(Names[k]) + "'s letter " + letter;
            // Months after the hour: minutes meant.
            minutes_hint |= letter == 'M' && f.part_spans[3].start != 0 && f.part_spans[3].start < c;
        }
        c = next;
    }
    if (count == 0) return {};
    // The text was built in the plural. A single run of one column starts with "column " and gets
    // its verb changed: "column 5 are" becomes "column 5 is".
    if (count == 1 && runs.starts_with("column ")) runs.replace(runs.find(" are "), 5, " is ");
    return "date field " + std::to_string(field + 1) + " (" + columns(f.start_column, end - 1) + "): " + runs +
           (count == 1 ? ", which is not read" : ", which are not read") +
           ": only the first run of a letter in a field is" + (minutes_hint ? " (minutes are U)" : "");
}

} // namespace slatefix
