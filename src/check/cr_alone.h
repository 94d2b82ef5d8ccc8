// Lines that end in a CR with no LF after it, in a file of other line ends: a printer's
// overprint (the next text printed over the line, to underline or embolden it), which the
// reading takes for a line end, so that every line after it counts one more. The reading
// counts them as it reads, in either dialect (files/files.h).
#pragma once

#include <cstdint>
#include <string>

namespace slatefix::check {

// Whether lines ended so are an overprint worth telling: not a file whose lines all end in a
// CR alone (the last may end with the data), which is a file of that kind of line end.
inline bool cr_alone_told(std::int64_t cr_alone, std::int64_t lines) { return cr_alone > 0 && cr_alone < lines - 1; }

// The message, for either dialect.
std::string cr_alone_message(std::int64_t cr_alone);

} // namespace slatefix::check
