#include "driver/run.h"

#include "control/template.h"
#include "convert/line.h"
#include "textio/ending.h"
#include "textio/numbers.h"
#include "textio/runtime.h"
#include "textio/signals.h"

namespace slatefix {

void run_conversion(Runtime& rt, const FileNames& names) {
    // One block, one template line, one input line at a time, all reused.
    ControlBlock block;
    LineBuffers buffers;
    Lines& lines = rt.lines;

    // The control file is read one line ahead: the line read last is never interpreted.
    while (!at_end(rt.files, ControlFile)) {
        if (!lines.pending.empty() && lines.pending.front() == '*') {
            read_line_at(rt, ControlFile, lines.pending);
            continue;
        }
        const double count = parse_number(lines.pending);
        const std::string* tmpl_text = &lines.pending;
        if (count != 0) {
            block.line_count = to_single(count);
            read_line_at(rt, ControlFile, lines.tmpl);
            tmpl_text = &lines.tmpl;
        } else {
            block.line_count = 1;
        }
        parse_template(rt, *tmpl_text, block.line_template);

        // A whole-number counter: a 4-byte one would stop counting at 2^24 and never reach
        // a larger bound.
        for (std::int64_t n = 1; static_cast<double>(n) <= static_cast<double>(block.line_count); ++n) {
            check_break();
            if (at_end(rt.files, InputFile)) end_program();
            read_line_at(rt, InputFile, lines.input);
            convert_line(rt, lines.input, block.line_template, n, buffers);
        }
        read_line_at(rt, ControlFile, lines.pending);
    }
    rt.where = Where{};
    close_all(rt.files);
    write_item(rt, ScreenChannel, "Done creating ", Separator::none);
    write_item(rt, ScreenChannel, names.output, Separator::line_end);
    end_program();
}

void run_program(Runtime& rt) {
    FileNames names;
    select_files(rt, names, rt.lines.pending);
    run_conversion(rt, names);
}

} // namespace slatefix
