// Reading the keyboard byte by byte: a wait that still notices a signal.
#pragma once

namespace slatefix {

struct Console;

enum class ReadResult { byte, end_of_data, signal, failed, continued };

// One byte from fd; a signal that arrives while it waits ends the wait. With continues_seen,
// a stop and continue (continues moved from it) ends the wait too, as continued, and
// continues_seen follows.
ReadResult read_byte(int fd, char& c, int* continues_seen = nullptr);
// A byte that arrives within ms; false when none does.
bool read_byte_within(int fd, char& c, int ms);

// True when c is the LF of a CR LF whose CR ended the last line (at_line_start: nothing has
// been typed on the new line yet): such an LF is passed over. Notes whether c is a CR.
bool completes_last_line_end(Console& console, char c, bool at_line_start);

} // namespace slatefix
