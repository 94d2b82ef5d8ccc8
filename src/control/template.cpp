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
    const int n = static_cast<int>(run.size());
    for (std::size_t k = 0; k < PartLetters.size(); ++k) {
        PartSpan& span = field.part_spans[k];
        span = PartSpan{};
        const char letter = PartLetters[k];
        int p = 0;
        while (p < n && upper_ascii(run[static_cast<std::size_t>(p)]) != letter) ++p;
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

    out.field_count = 0;
    int i = 1;
    for (;;) {
        while (i <= length && at(i) == ' ') ++i;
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
        if (*kind == FieldKind::date) {
            while (end <= length && is_date_letter(at(end))) ++end;
        } else {
            while (end <= length && at(end) == c) ++end;
        }
        field.width = end - i;
        field.compact_date = false;
        field.part_offset = {};
        field.part_columns = {};
        field.parts_present = 0;
        if (*kind == FieldKind::date) {
            find_parts(line.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(field.width)),
                       field);
            field.compact_date = field.width <= 16;
            for (std::size_t k = 0; k < field.part_spans.size(); ++k) {
                const PartSpan& span = field.part_spans[k];
                if (span.start != 0) field.parts_present = static_cast<std::uint8_t>(field.parts_present | 1u << k);
                field.compact_date = field.compact_date && span.width <= 7;
                if (span.start == 0 || span.width > 7) continue;
                field.part_offset[k] = static_cast<std::uint8_t>(span.start - field.start_column);
                field.part_columns[k] = static_cast<std::uint8_t>((1u << span.width) - 1);
            }
        } else {
            field.part_spans = {};
        }
        i = end;
    }
}

} // namespace slatefix
