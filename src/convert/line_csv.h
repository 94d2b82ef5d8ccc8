// convert_line in the csv dialect (convert/line.h says what it writes).
#pragma once

#include <string_view>

#include "convert/line.h"

namespace slatefix {

void convert_line_csv(std::string_view line, const LineTemplate& tmpl, DateForm dates, bool echoed,
                      RowBuffer& row, EchoRow& echo, FieldPlace& place, LineLosses* losses = nullptr);

} // namespace slatefix
