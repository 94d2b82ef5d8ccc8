// Lines that end in a CR with no LF after it, in a file of other line ends: a printer's
// overprint (the next text printed over the line, to underline or embolden it), which the
// reading takes for a line end, so that every line after it counts one more. The classic
// reading counts them as it reads; --csv reads an LF alone as a CR and so cannot tell them,
// and they are looked for in the file's bytes.
#pragma once

#include <cstdint>
#include <string>

namespace slatefix::check {

struct CrAlone {
    std::int64_t lines = 0; // lines ended by a CR alone, with more data after it
    std::int64_t first = 0; // the first of them
};

// Reads a file from its start as --csv splits it into lines (CR LF, CR, LF; the data ends at a
// Ctrl-Z), for its first max_lines lines. None for a file that cannot be read again (a pipe)
// or fails to read: the warning is only a warning.
CrAlone csv_cr_alone(const std::string& name, std::int64_t max_lines);

// Whether lines ended so are an overprint worth telling: not a file whose lines all end in a
// CR alone (the last may end with the data), which is a file of that kind of line end.
inline bool cr_alone_told(std::int64_t cr_alone, std::int64_t lines) { return cr_alone > 0 && cr_alone < lines - 1; }

// The message, for either dialect.
std::string cr_alone_message(std::int64_t cr_alone);

} // namespace slatefix::check
