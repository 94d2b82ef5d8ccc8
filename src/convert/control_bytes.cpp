#include "convert/control_bytes.h"

#include <algorithm>

#include "convert/columns.h"
#include "convert/row_writer.h"

namespace slatefix {

namespace {

// Bytes [from, to) of line without the spaces around them, as the fields' text is cut. A loop
// of its own: sharing the row's quick cut changes how the compiler lays out the row's loop
// (10 instructions a line more on layout 1), for lines this is seldom asked for.
std::string_view trimmed(std::string_view line, std::size_t from, std::size_t to) {
    to = std::min(to, line.size());
    from = std::min(from, to);
    while (to > from && line[to - 1] == ' ') --to;
    while (from < to && line[from] == ' ') ++from;
    return line.substr(from, to - from);
}

} // namespace

[[gnu::cold]] void tell_control_bytes(std::string_view line, const LineTemplate& tmpl, bool csv, LineLosses& losses) {
    // The rows the dialects write: with --csv a blank line gives none (a form feed is no blank).
    if (tmpl.field_count == 0 || (csv && is_blank(line))) return;
    RowWriter w{nullptr, nullptr, &losses};
    // A line of blanks and form feeds alone is a page eject read as a row, whatever the kinds
    // of its fields and wherever the form feeds stand: told once, for the line.
    if (is_page_eject_line(line)) {
        w.field = 1;
        w.lost(LineLosses::page_eject, line);
        return;
    }
    // With --csv, columns are UTF-8 characters on a line that has other bytes than ASCII.
    const bool characters = csv && has_non_ascii(line);
    ColumnCursor cursor(line);
    for (int i = 0; i < tmpl.field_count; ++i) {
        const FieldSpec& field = tmpl.fields[static_cast<std::size_t>(i)];
        if (field.kind != FieldKind::text) continue;
        const auto first = static_cast<std::size_t>(field.start_column - 1);
        const auto after = first + static_cast<std::size_t>(field.width);
        const std::string_view text = characters ? trimmed(line, cursor.byte_of(first), cursor.byte_of(after))
                                                 : trimmed(line, first, after);
        if (std::none_of(text.begin(), text.end(), [](char c) { return is_kept_control(static_cast<unsigned char>(c)); }))
            continue;
        w.field = i + 1;
        w.lost(LineLosses::control_bytes, text);
    }
}

bool is_page_eject_line(std::string_view line) {
    return line.find_first_not_of(" \f") == std::string_view::npos && line.find('\f') != std::string_view::npos;
}

std::string_view page_eject_fix(bool csv) {
    return csv ? "take the form feeds out (tr -d '\\f' < old > new: the line stays, blank, one of the block's lines, "
                 "and gives no row) or, to leave the report as it is, let a block of its own with an empty template "
                 "line take such a line (no row either)"
               : "take the form feeds out (tr -d '\\f' < old > new: the line stays, blank, one of the block's lines, "
                 "and gives an empty row) or, to leave the report as it is, let a block of its own with an empty "
                 "template line take such a line (an empty row too)";
}

} // namespace slatefix
