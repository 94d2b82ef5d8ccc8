// The general paths of reading a date part and of the serial, without the integer shortcuts
// the usual parts take; tests hold the two together.
#pragma once

#include <string_view>

#include "convert/date_serial.h"

namespace slatefix {
struct PartSpan;
}

namespace slatefix::detail {

float read_part_general(std::string_view line, const PartSpan& span);
double serial_from_parts_general(const DateParts& parts);

} // namespace slatefix::detail
