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
    const bool eject = line.find_first_not_of(" \f") == std::string_view::npos;
    // With --csv, columns are UTF-8 characters on a line that has other bytes than ASCII.
    const bool characters = csv && has_non_ascii(line);
    ColumnCursor cursor(line);
    RowWriter w{nullptr, nullptr, &losses};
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
        // A page eject is told once for its line, by the first field that has it.
        if (eject && (losses.kinds & LineLosses::page_eject) != 0) continue;
        w.lost(eject ? LineLosses::page_eject : LineLosses::control_bytes, text);
    }
}

} // namespace slatefix
