// Which form of output a run writes: the classic rows, or standard CSV (--csv) for today's
// readers. Chosen once for a run on the command line.
#pragma once

namespace slatefix {

// How the csv dialect writes date and time fields: ISO 8601 text, or serial day numbers.
enum class DateForm { iso, serial };

struct Dialect {
    bool csv = false;               // false: the classic rows, byte for byte as they always were
    DateForm dates = DateForm::iso; // csv only
};

} // namespace slatefix
