/*
 * Makes a row through convert_line, then walks its bytes beside the echo to find where each item
 * begins and ends, giving up at the first mismatch.
 */
#include "check/rows.h"

namespace slatefix::check {

void convert_for_check(std::string_view line, const LineTemplate& tmpl, const Dialect& dialect, RowBuffer& row,
                       EchoRow& echo, FieldPlace& place, LineLosses* losses) {
    convert_line(line, tmpl, true, row, echo, place, dialect, losses);
}

RowItems row_items(const LineTemplate& tmpl, const RowBuffer& row, const EchoRow& echo, const Dialect& dialect) {
    RowItems items;
    const std::string_view bytes = row.view();
    if (dialect.csv && bytes.empty()) {
        items.known = true; // no row, no items
        return items;
    }
    // Fields and "," alternate in the echo.
    items.written = (echo.count + 1) / 2;
    std::size_t pos = 0;
    for (int i = 0; i < items.written; ++i) {
        const std::string_view e = echo_of(echo, i);
        std::size_t length = e.size();
        if (!dialect.csv && tmpl.fields[static_cast<std::size_t>(i)].kind == FieldKind::number && e != "\"\"") {
            // The sign position, then the number up to its blank.
            const std::size_t blank = bytes.find(' ', pos + 1);
            // A mismatch keeps the written count but returns empty ranges, so callers must look at
            // known before using from and to.
            if (blank == std::string_view::npos) return RowItems{items.written, false, {}, {}};
            // For " 12 ," at pos 0 the search starts at 1, past the blank sign position, and finds
            // 3: length 4, closing blank included.
            length = blank + 1 - pos;
        } else if (bytes.substr(pos, length) != e) {
            return RowItems{items.written, false, {}, {}};
        }
        items.from[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(pos);
        items.to[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(pos + length);
        pos += length;
        if (i + 1 < items.written) {
            if (pos >= bytes.size() || bytes[pos] != ',') return RowItems{items.written, false, {}, {}};
            ++pos;
        }
    }
    // Only the line end may remain; otherwise known stays false although the ranges are filled.
    items.known = bytes.substr(pos) == "\r\n";
    return items;
}

} // namespace slatefix::check
