/*
 * Finds blocks whose rows differ in field count from the first rows written, by comparing the
 * output's row end at a block's start and end. The run calls start_block_rows before a block's
 * lines and end_block_rows after them, and both work on rt.row_fields. A start overwrites the
 * current block's record, so the end must come first or that block goes uncounted. note_row_fields
 * then turns the totals into at most one notice.
 */
#include "driver/row_fields.h"

#include <string>

#include "driver/notices.h"
#include "driver/runtime.h"
#include "driver/start.h"

namespace slatefix {

namespace {

// Where the output's whole rows end so far: a block that moved it wrote rows.
std::int64_t rows_end(Runtime& rt) {
    const FileChannel* out = channel_of(rt.files, OutputFile);
    return out != nullptr ? out->row_end : 0;
}

} // namespace

void start_block_rows(Runtime& rt, std::int64_t block, std::int64_t control_line, int fields) {
    // Without csv, open stays false, so the later calls find nothing to count or report.
    if (!rt.command.csv) return;
    RowFields& r = rt.row_fields;
    r.block = block;
    r.control_line = control_line;
    r.fields = fields;
    r.row_end = rows_end(rt);
    r.open = true;
}

void end_block_rows(Runtime& rt) {
    RowFields& r = rt.row_fields;
    if (!r.open) return;
    r.open = false;
    // Blank lines and templates without fields write no row: such a block has no shape.
    if (rows_end(rt) == r.row_end) return;
    // Block numbers start at 1, so 0 means that no block has written rows yet.
    if (r.first_block == 0) {
        r.first_block = r.block;
        r.first_line = r.control_line;
        r.first_fields = r.fields;
        return;
    }
    // The comparison is with the first rows, not the previous block's: field counts 1, 4, 4, 1
    // leave block 2 as other_block and other_blocks at 2.
    if (r.fields == r.first_fields) return;
    if (r.other_blocks++ == 0) {
        r.other_block = r.block;
        r.other_line = r.control_line;
        r.other_fields = r.fields;
    }
}

void note_row_fields(Runtime& rt) {
    // When the report runs out inside a block, that block is still open and is counted here; after
    // a normal end this does nothing.
    end_block_rows(rt);
    const RowFields& r = rt.row_fields;
    const FileChannel* out = channel_of(rt.files, OutputFile);
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (r.other_blocks == 0 || out == nullptr || ctl == nullptr) return;
    const auto place = [&](std::int64_t block, std::int64_t line) {
        return "block " + std::to_string(block) + " (" + ctl->display_name + " line " + std::to_string(line) + ")";
    };
    std::string m = out->display_name +
                    ": the rows do not all have the same number of fields, which readers that take one number for "
                    "the whole file stop at or pad: the first rows, of " +
                    place(r.first_block, r.first_line) + ", have " + std::to_string(r.first_fields) +
                    (r.first_fields == 1 ? " field" : " fields") + ", those of " + place(r.other_block, r.other_line) +
                    " " + std::to_string(r.other_fields);
    // One differing block is already named above, hence the minus 1.
    if (const std::int64_t more = r.other_blocks - 1; more > 0)
        m += ", and the rows of " + std::to_string(more) + (more == 1 ? " more block differ" : " more blocks differ") +
             " from the first too";
    notice(rt, m + "; lines that should give no row, such as headers, take an empty template line, which writes none");
}

} // namespace slatefix
