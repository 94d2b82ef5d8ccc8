#include "driver/ran_out.h"

#include <string>

#include "base/ending.h"
#include "control/control_line.h"
#include "driver/notices.h"
#include "driver/runtime.h"
#include "driver/start.h"

namespace slatefix {

namespace {

enum class LaterBlocks { none, want_lines, unknown };

// Whether a block after the current one would have wanted a report line: the rest of the
// control file walked as the run walks it (the last line never interpreted, the line after a
// count line its template), templates not parsed. It stops at the first such block, so it
// reads little more than one block. A terminal is not read on, it would wait; a read or a
// count that fails leaves it unknown, since the run has ended well all the same. Nor is a pipe:
// its writer may keep it open long after.
LaterBlocks later_blocks(Runtime& rt) {
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (ctl == nullptr || !ctl->is_regular) return LaterBlocks::unknown;
    try {
        // The current block's template was the last line: the run could go no further.
        if (at_end(rt.files, ControlFile)) return LaterBlocks::none;
        std::string line;
        read_line(rt.files, ControlFile, line);
        while (!at_end(rt.files, ControlFile)) {
            if (!is_comment_line(line)) {
                const LineCount count = line_count_of(line);
                if (static_cast<double>(count.count) >= 1) return LaterBlocks::want_lines;
                if (count.is_count) {
                    read_line(rt.files, ControlFile, line); // its template
                    // The template was the last line: no block after it gets to want a line.
                    if (at_end(rt.files, ControlFile)) return LaterBlocks::none;
                }
            }
            read_line(rt.files, ControlFile, line);
        }
        return LaterBlocks::none;
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error) throw;
        return LaterBlocks::unknown;
    }
}

} // namespace

void note_report_ran_out(Runtime& rt, const BlockPlace& block) {
    const FileChannel* in = channel_of(rt.files, InputFile);
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (in == nullptr || ctl == nullptr) return;
    if (in->lines_read == 0) {
        notice(rt, in->display_name + " holds no line: nothing was converted");
        return;
    }
    const LaterBlocks later = later_blocks(rt);
    // Running out in the last block is the usual end, once the block has a line.
    const bool none_taken = block.lines_taken == 0;
    if (later == LaterBlocks::none && !none_taken) return;
    const std::int64_t n = in->lines_read;
    const std::string block_name = "block " + std::to_string(block.number) + " of the control file (" +
                                   ctl->display_name + " line " + std::to_string(block.control_line) + ")";
    std::string message = in->display_name + " ended after " + std::to_string(n) + (n == 1 ? " line" : " lines");
    if (none_taken) {
        message += ", before " + block_name;
        message += later == LaterBlocks::want_lines ? ": it and the blocks after it got no lines"
                   : later == LaterBlocks::none     ? ": it got no lines"
                                                    : ": the rest of the control file was not carried out";
    } else {
        message += ", in " + block_name;
        message += later == LaterBlocks::want_lines ? ": the blocks after it got no lines"
                                                    : ": the rest of the control file was not carried out";
    }
    notice(rt, message);
}

} // namespace slatefix
