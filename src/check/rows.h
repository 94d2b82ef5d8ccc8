// The rows slatefix-check shows and looks at: every one made by convert_line itself, through
// the one call below, and the items of a row found again in its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "control/template.h"
#include "convert/line.h"
#include "driver/command_line.h"

namespace slatefix::check {

// The output form checked for: the one convert_line takes.
using slatefix::Dialect;

// The row slatefix writes for line, into row, and the echo items of every field (in the
// classic rows the cleaned text of a number field among them) into echo, whatever the line's
// number. With --csv a blank line, or any line of a template without fields, gives no row
// (row.size 0). An error
// that would end the run is thrown as the ProgramEnd the run would end with; place names the
// field then. losses, when given, is set to what the row does not hold of the line, as the
// run finds it for its end-of-run notices.
void convert_for_check(std::string_view line, const LineTemplate& tmpl, const Dialect& dialect, RowBuffer& row,
                       EchoRow& echo, FieldPlace& place, LineLosses* losses = nullptr);

// Where each field's item stands in the row.
struct RowItems {
    int written = 0; // fields written: the row may end before the last one
    bool known = false; // the items were found (always, for a row of convert_for_check)
    std::array<std::uint32_t, MaxFields> from{};
    std::array<std::uint32_t, MaxFields> to{};
    std::string_view item(std::string_view row, int field) const {
        const auto f = static_cast<std::size_t>(field);
        return row.substr(from[f], to[f] - from[f]);
    }
};

// The items of a row made by convert_for_check, found from its echo. In the classic rows a
// text or date item is its echo item, a number item two quotes when its echo is, else a
// number item (a sign position, the number, one blank). With --csv every item is its echo
// item (quotes doubled, an empty field empty, no blanks); a line without a row has none.
RowItems row_items(const LineTemplate& tmpl, const RowBuffer& row, const EchoRow& echo, const Dialect& dialect);

// The echo item of field i (in the classic rows its cleaned text, for a number field).
inline std::string_view echo_of(const EchoRow& echo, int field) { return echo.item(2 * field); }

} // namespace slatefix::check
