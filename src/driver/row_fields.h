// With --csv each block's rows have its template's number of fields, so a control file whose
// blocks differ (a title of one field over details of four) writes a file whose rows differ in
// length, which readers that take one number of fields for the whole file stop at or pad. The
// run says so once at its end. Kept per block, where a block ends, from whether the output
// file's rows went on: nothing is done per line.
#pragma once

#include <cstdint>

namespace slatefix {

struct Runtime;

struct RowFields {
    // The block being carried out: its number, the control line it begins on, its fields, and
    // where the output's whole rows ended when it began. open: it has not been counted yet.
    std::int64_t block = 0;
    std::int64_t control_line = 0;
    int fields = 0;
    std::int64_t row_end = 0;
    bool open = false;
    // The block of the first rows written, and the first block after it whose rows have
    // another number of fields; other_blocks counts all such blocks.
    std::int64_t first_block = 0, first_line = 0;
    int first_fields = 0;
    std::int64_t other_block = 0, other_line = 0;
    int other_fields = 0;
    std::int64_t other_blocks = 0;
};

// A block begins (the csv dialect only; the classic rows are left as they always were).
void start_block_rows(Runtime& rt, std::int64_t block, std::int64_t control_line, int fields);
// The block begun last has taken its lines.
void end_block_rows(Runtime& rt);

// At the end of a run, normal or not, on standard error: the blocks whose rows have another
// number of fields than the first rows written (the block the run ended in with the rows it
// wrote).
void note_row_fields(Runtime& rt);

} // namespace slatefix
