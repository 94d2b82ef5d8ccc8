// The report running out before the control file: the run ends there, as it always has, with
// no closing message and status 0. Standard error says so when blocks after the one it ran out
// in got no lines, when the block it ran out in got none, or when the report held no line at
// all; running out in the last block (a large count for "the rest of the report") once it has
// a line is the usual end and is not said.
#pragma once

#include <cstdint>

namespace slatefix {

struct Runtime;

// Where the run is when the report runs out: the block (1 for the first carried out) and the
// control file's line it begins on (its count line, or its template without one).
struct BlockPlace {
    std::int64_t number = 0;
    std::int64_t control_line = 0;
    std::int64_t lines_taken = 0; // the report lines the block got
};

// Called when a block wants a report line and the report is at its end. Reads the control file
// on, as far as the next block that would want a line; the run ends right after.
void note_report_ran_out(Runtime& rt, const BlockPlace& block);

} // namespace slatefix
