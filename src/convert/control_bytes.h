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
// blanks and form feeds alone (a page eject within a block's count, read as a row),
// page_eject, one for the line. The text of each kind's first field is a view into line.
void tell_control_bytes(std::string_view line, const LineTemplate& tmpl, bool csv, LineLosses& losses);

} // namespace slatefix
