#include "driver/finish.h"

#include <array>
#include <csignal>

#include "base/signals.h"
#include "base/stderr.h"
#include "console/keyboard.h"
#include "driver/losses.h"
#include "driver/row_fields.h"
#include "driver/notices.h"
#include "driver/runtime.h"
#include "driver/start.h"

namespace slatefix {

namespace {

// How much of a field's text and of a file's name a message quotes: enough to find them, and
// a line of bounded length whatever the data.
constexpr std::size_t FieldQuote = 60;
constexpr std::size_t NameQuote = 300;

void hex4(unsigned v, char* out) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, v >>= 4) out[i] = digits[v & 0xF];
}

// Screen output of the ending: a closed standard output must not stop the ending steps.
template <class F> void quietly(F&& f) {
    try {
        f();
    } catch (const ProgramEnd&) {
    }
}

void write_report(Runtime& rt, const ProgramEnd& end) {
    Screen& s = rt.screen;
    quietly([&] {
        if (end.kind == EndKind::brk) {
            screen_write_text(s, "*Break*");
            return;
        }
        if (end.kind == EndKind::stop) screen_line_end(s);
        screen_line_end(s);
        screen_write_text(s, end.kind == EndKind::stop ? std::string_view("STOP")
                                                       : error_message(end.error_number));
        screen_write_text(s, " in ");
        screen_write_text(s, "module ");
        screen_write_text(s, MainModule);
        screen_write_text(s, " at address ");
        char address[9];
        hex4(end.site.segment, address);
        address[4] = ':';
        hex4(end.site.offset, address + 5);
        screen_write_text(s, std::string_view(address, sizeof address));
        screen_line_end(s);
    });
}

// The line for standard error that says what an end is about, e.g.
// "SALES.PRN line 1234, field 2 (columns 12-20) '12.5%': Type mismatch", or
// "standard output: Device I/O error"; left empty when it is about nothing in particular.
// Built in place, with the user's bytes escaped: the ending steps allocate nothing.
void where_line(Runtime& rt, const ProgramEnd& end, MessageLine& s) {
    s.clear();
    const Where& w = rt.where;
    if (end.kind == EndKind::brk) {
        // A wait for a file given up in the ending steps: its last rows did not get there.
        if (const FileChannel* ch = channel_of(rt.files, end.file_number);
            end.stream == Stream::file && ch != nullptr) {
            s.data(ch->display_name, NameQuote);
            s.text(": broken off while its last rows waited to be written; they are not in it");
        }
        return;
    }
    if (end.kind != EndKind::error && end.kind != EndKind::stop) return;
    switch (end.stream) {
    case Stream::standard_input: s.text("standard input"); break;
    case Stream::standard_output: {
        s.text("standard output");
        // The screen failed in the middle of the run: the rows stop where it stopped.
        if (const FileChannel* ch = channel_of(rt.files, w.file_number); ch != nullptr && w.line > 0) {
            s.text(" (the run stopped at ");
            s.data(ch->display_name, NameQuote);
            s.text(" line ").number(w.line).text(")");
        }
        break;
    }
    case Stream::file: {
        // The file's own read or write failed: the file, and for a file read, the line it was
        // reading.
        const FileChannel* ch = channel_of(rt.files, end.file_number);
        if (ch == nullptr) return;
        s.data(ch->display_name, NameQuote);
        if (ch->mode == FileMode::input) s.text(" line ").number(ch->lines_read + 1);
        break;
    }
    case Stream::place: {
        const FileChannel* ch = channel_of(rt.files, w.file_number);
        if (end.kind == EndKind::error && w.opening) {
            // Opening a file failed: its name is the place, whatever line was read last.
            if (w.opening_name.empty()) s.text(unnamed_file(w.opening_number));
            else s.data(w.opening_name, NameQuote);
        } else if (ch != nullptr && w.line > 0) {
            s.data(ch->display_name, NameQuote);
            s.text(" line ").number(w.line);
            if (w.place.field > 0) {
                s.text(", field ").number(w.place.field).text(" (columns ").number(w.place.first_column);
                s.text("-").number(w.place.last_column).text(") '");
                s.data(w.place.text, FieldQuote);
                s.text("'");
            }
        } else {
            return;
        }
        break;
    }
    }
    if (end.kind == EndKind::error && !end.reason.empty()) s.text(", ").text(end.reason);
    s.text(": ");
    if (end.kind == EndKind::error) s.text(error_message(end.error_number));
    else s.text(end.reason.empty() ? std::string_view("STOP") : end.reason);
}

// After what the screen shows of an end, so that a terminal shows them in order.
void say(Runtime& rt, const MessageLine& line) {
    if (line.empty()) return;
    quietly([&] { screen_flush(rt.screen); });
    warn(line);
}

} // namespace

int finish(Runtime& rt, const ProgramEnd& first) {
    // A command line that was not understood: said on standard error already, before anything
    // was opened or shown.
    if (first.kind == EndKind::usage) return exit_status(first);
    begin_ending_steps();
    // Said while the place and the files it names are still there.
    MessageLine where;
    where_line(rt, first, where);

    // The files before the screen, so that the rows reach the output file whatever becomes of
    // standard output (a pipe nobody reads waits until a signal gives it up).
    // A row cut short by the end is not kept: the output holds complete rows only.
    if (first.kind != EndKind::normal) drop_partial_rows(rt.files);
    // What the rows kept do not hold of the report, as a run to its end says it: before the
    // files close, while the report's name is there.
    // So, for the control file and the report, is what the reading changed in their lines.
    if (first.kind != EndKind::normal) quietly([&] {
        note_output_lost(rt);
        note_data_mark_reached(rt, ControlFile);
        note_data_mark_reached(rt, InputFile);
        note_line_changes(rt);
        note_losses(rt);
        note_row_fields(rt);
        note_rows_lost(rt);
    });
    // An error while closing (the last flush finding the disk full) is reported like any
    // other, after the first; the files not yet closed are then closed. Each file fails once
    // at most.
    struct Later {
        ProgramEnd end;
        MessageLine where;
    };
    std::array<Later, 4> later;
    std::size_t later_count = 0;
    ProgramEnd last = first;
    for (;;) {
        try {
            close_all(rt.files);
            break;
        } catch (const ProgramEnd& e) {
            // The last flush, at the close, may have lost rows too: said while the channel
            // is there.
            quietly([&] { note_rows_lost(rt); });
            if (later_count < later.size()) {
                later[later_count].end = e;
                where_line(rt, e, later[later_count].where);
                ++later_count;
            }
            // A wait given up is no reason to forget an error; it does spoil a normal end.
            if (e.kind != EndKind::brk || last.kind == EndKind::normal) last = e;
        }
    }

    if (first.kind != EndKind::normal) write_report(rt, first);
    say(rt, where);
    for (std::size_t i = 0; i < later_count; ++i) {
        const Later& l = later[i];
        if (l.end.kind != EndKind::brk || first.kind == EndKind::normal) write_report(rt, l.end);
        say(rt, l.where);
    }

    // Not for a job in the background (`slatefix ... &`): the pause would stop it until it
    // is brought to the foreground, and nobody waits at its screen.
    const bool pause = last.kind != EndKind::normal && rt.console.stdin_is_terminal &&
                       rt.console.stdout_is_terminal && in_foreground(rt.console.in_fd) &&
                       !(last.kind == EndKind::brk && last.signal_number != SIGINT &&
                         last.signal_number != SIGQUIT);
    if (pause) {
        quietly([&] { key_pause(rt.screen, rt.console); });
    } else if (last.kind == EndKind::brk && rt.screen.is_terminal && rt.screen.column != 0) {
        // "*Break*" ends its line, so that the shell's prompt does not land behind it.
        quietly([&] { screen_line_end(rt.screen); });
    }
    try {
        screen_flush(rt.screen);
    } catch (const ProgramEnd& e) {
        // The screen's last bytes did not get out (a closed standard output): a run that
        // otherwise ended well must not say so.
        if (last.kind == EndKind::normal) {
            last = e;
            MessageLine line;
            where_line(rt, e, line);
            if (!line.empty()) warn(line);
        }
    }
    restore_console(rt.console);
    return exit_status(last);
}

} // namespace slatefix
