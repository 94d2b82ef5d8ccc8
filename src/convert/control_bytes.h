// The text fields of a line that keep a control byte: a form feed, a backspace, an escape ...,
// which the rows hold as they are and which a spreadsheet shows as a box or a reader stumbles
// on. Asked only for the lines the reading found such a byte in (FileChannel::control_in_line).
#pragma once

#include <string_view>

#include "base/strings.h"
#include "control/template.h"
#include "convert/line.h"

namespace slatefix {

// Adds to losses the text fields of line (converted by tmpl, the csv dialect when csv) that
// hold a byte is_kept_control names: control_bytes, one for each field, or, for a line of
// blanks and form feeds alone under a template with fields (a page eject within a block's
// count, read as a row whatever its fields' kinds), page_eject, one for the line. The text of
// control_bytes' first field is a view into line.
void tell_control_bytes(std::string_view line, const LineTemplate& tmpl, bool csv, LineLosses& losses);

// A line of blanks and form feeds alone, at least one form feed: under a template with fields,
// a page eject read as a row.
bool is_page_eject_line(std::string_view line);

// What to do of such a page eject, as slatefix and slatefix-check say it: tr leaves the line,
// blank, in its block (an empty row in the classic rows, none with --csv), as a block of its
// own with an empty template line writes it too.
std::string_view page_eject_fix(bool csv);

} // namespace slatefix
