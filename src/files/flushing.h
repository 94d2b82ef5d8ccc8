// The rows in an output file's buffer: where each ends, what the system has taken of them,
// and the cut back to the last whole row after a write that failed. Used by the file
// operations of files.cpp only.
#pragma once

#include "files/files.h"

namespace slatefix {

// A row has just ended at the end of what the buffer holds.
inline void note_row_end(FileChannel& ch) {
    ch.row_end = ch.flushed + ch.fill;
    if (ch.fill == 0) {
        ch.kept_end = ch.flushed;
        return;
    }
    const auto at = static_cast<std::uint16_t>(ch.fill);
    if (ch.row_end_count > 0 && ch.row_ends[static_cast<std::size_t>(ch.row_end_count - 1)] == at) return;
    ch.row_ends[static_cast<std::size_t>(ch.row_end_count++)] = at;
}

// The system took the first n bytes of the buffer: the rows that end in them are in the file,
// and what it did not take moves to the front of the buffer.
void taken(FileChannel& ch, int n);

// What reached the file is cut back to the end of the last whole row it took, and the handle
// is closed: after a failed write the file holds complete rows only. The channel stays in the
// table, closed, so that the error can still name the file; close_all takes it out.
void close_failed(FileChannel& ch);

} // namespace slatefix
