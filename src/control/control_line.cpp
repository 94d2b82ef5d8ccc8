#include "control/control_line.h"

#include "numbers/numbers.h"

namespace slatefix {

LineCount line_count_of(std::string_view line) {
    const double count = parse_number(line);
    if (count == 0) return LineCount{};
    return LineCount{true, to_single(count)};
}

} // namespace slatefix
