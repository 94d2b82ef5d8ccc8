#include "driver/run.h"

#include <string>

#include "base/ending.h"
#include "base/escape.h"
#include "base/signals.h"
#include "control/control_line.h"
#include "control/template.h"
#include "convert/line.h"
#include "driver/items.h"
#include "driver/notices.h"
#include "driver/ran_out.h"
#include "driver/row_fields.h"
#include "driver/runtime.h"

namespace slatefix {

// The user's template is wrong: say what and where, then stop. The whole line goes on the
// second message line so the user can find it in the control file.
[[noreturn]] void refuse_template(Runtime& rt, std::string_view line, const TemplateRefusal& refusal) {
    std::string_view reason;
    switch (refusal.problem) {
    case TemplateRefusal::Problem::invalid_letter:
        write_item(rt, ScreenChannel, "Invalid field specifier: ", Separator::next_zone);
        write_item(rt, ScreenChannel, std::string_view(&refusal.letter, 1), Separator::line_end);
        {
            // Standard error names the character and its column: a tab, a byte order mark or
            // a letter of another code page does not show on the screen.
            char shown[4];
            const auto c = static_cast<unsigned char>(refusal.letter);
            std::string character = c >= 32 && c < 127 ? std::string(1, refusal.letter) : std::string();
            if (character.empty()) {
                escape_byte(c, shown);
                character.assign(shown, 4);
            }
            rt.where.hint = "invalid field specifier '" + character + "' at column " + std::to_string(refusal.column);
            reason = rt.where.hint;
        }
        break;
    case TemplateRefusal::Problem::too_many_fields:
        write_item(rt, ScreenChannel, "Too many fields (at most 50)", Separator::line_end);
        reason = "too many fields (at most 50)";
        break;
    }
    write_item(rt, ScreenChannel, "Line: ", Separator::none);
    write_item(rt, ScreenChannel, line, Separator::line_end);
    stop_program(reason);
}

namespace {

// The echo items gathered so far, each through the screen's fit check.
void show_echo_items(Runtime& rt) {
    screen_write_items(rt.screen, {rt.echo.bytes.data(), rt.echo.size}, rt.echo.ends.data(), rt.echo.count);
}

// One input line: its row to the output file, then what the screen shows of it. When a
// field ends the run, the screen still shows the echo of the fields before it.
void convert_input_line(Runtime& rt, FileChannel& input, FileChannel& output, const LineTemplate& tmpl,
                        std::int64_t line_number, const Dialect& dialect) {
    const bool echoed = line_number % 10 == 0;
    if (echoed) {
        try {
            convert_line(rt.lines.input.view(), tmpl, true, rt.row, rt.echo, rt.where.place, dialect, &rt.line_losses);
        } catch (const ProgramEnd&) {
            show_echo_items(rt);
            throw;
        }
    } else {
        convert_line(rt.lines.input.view(), tmpl, false, rt.row, rt.echo, rt.where.place, dialect, &rt.line_losses);
    }
    // One test for both: what the row lost, and control bytes the reading found in the line.
    if ((rt.line_losses.kinds | unsigned{input.control_in_line}) != 0) [[unlikely]]
        tally_line(rt, input, tmpl, dialect);
    // No row at all: the csv dialect's blank lines and lines without fields.
    if (rt.row.size != 0) write_row(output, rt.row.view());
    if (rt.echo.shown) {
        show_echo_items(rt);
        screen_line_end(rt.screen);
    }
}

} // namespace

void run_conversion(Runtime& rt, const FileNames& names) {
    // One block, one template line, one input line at a time, all reused.
    ControlBlock block;
    Lines& lines = rt.lines;
    const Dialect dialect{rt.command.csv, rt.command.dates};
    BlockPlace place; // for standard error when the report runs out
    FileChannel& control = *channel_of(rt.files, ControlFile);

    // The control file is read one line ahead: the line read last is never interpreted.
    while (!at_end(rt.files, ControlFile)) {
        if (is_comment_line(lines.pending)) {
            nul_line_unchanged(control, control.lines_read);
            read_line_at(rt, ControlFile, lines.pending);
            continue;
        }
        const LineCount count = line_count_of(lines.pending);
        if (count.is_count) note_count_line(rt, lines.pending, count);
        ++place.number;
        place.control_line = control.lines_read;
        const std::string* tmpl_text = &lines.pending;
        block.line_count = count.count;
        if (count.is_count) {
            read_line_at(rt, ControlFile, lines.tmpl);
            tmpl_text = &lines.tmpl;
        }
        if (const auto refusal = parse_template(*tmpl_text, block.line_template))
            refuse_template(rt, *tmpl_text, *refusal);
        note_template(rt, *tmpl_text, block.line_template, control.lines_read);

        // The two files of every line, looked up once: they stay open until the run ends.
        FileChannel& input = *channel_of(rt.files, InputFile);
        FileChannel& output = *channel_of(rt.files, OutputFile);
        start_block_rows(rt, place.number, place.control_line, block.line_template.field_count);
        // A whole-number counter: a 4-byte one would stop counting at 2^24 and never reach
        // a larger bound.
        for (std::int64_t n = 1; static_cast<double>(n) <= static_cast<double>(block.line_count); ++n) {
            check_break();
            if (at_end(input)) {
                place.lines_taken = n - 1;
                note_report_end(rt);
                note_report_ran_out(rt, place);
                note_data_mark_reached(rt, ControlFile); // where the look at later blocks met it
                note_line_changes(rt);
                note_losses(rt);
                note_row_fields(rt);
                end_program();
            }
            read_line_at(rt, InputFile, input, lines.input);
            if (block.line_template.field_count == 0) [[unlikely]]
                nul_line_unchanged(input, input.lines_read);
            convert_input_line(rt, input, output, block.line_template, n, dialect);
        }
        end_block_rows(rt);
        // The count line is still the pending line here.
        if (count.is_count) note_count_held(rt, lines.pending, count, place.control_line);
        read_line_at(rt, ControlFile, lines.pending);
    }
    nul_line_unchanged(control, control.lines_read);
    note_control_end(rt, lines.pending);
    note_line_changes(rt);
    note_losses(rt);
    note_row_fields(rt);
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
