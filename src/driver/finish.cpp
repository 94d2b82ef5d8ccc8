#include "driver/finish.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

#include "base/stderr.h"
#include "console/keyboard.h"
#include "driver/notices.h"
#include "driver/runtime.h"

namespace slatefix {

namespace {

std::string hex4(unsigned v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 0xF];
    return s;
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
        screen_write_text(s, hex4(end.site.segment) + ":" + hex4(end.site.offset));
        screen_line_end(s);
    });
}

// One line for standard error that says where in the user's files the run ended, e.g.
// "slatefix: SALES.PRN line 1234, field 2 (columns 12-20) '12.5%': Type mismatch".
std::string where_line(Runtime& rt, const ProgramEnd& end) {
    const Where& w = rt.where;
    if (end.kind != EndKind::error && end.kind != EndKind::stop) return {};
    std::string s = "slatefix: ";
    const FileChannel* ch = channel_of(rt.files, w.file_number);
    if (end.kind == EndKind::error && w.opening) {
        // Opening a file failed: its name is the place, whatever line was read last.
        s += w.opening_name.empty() ? unnamed_file(w.opening_number) : w.opening_name;
    } else if (ch != nullptr && w.line > 0) {
        s += ch->display_name + " line " + std::to_string(w.line);
    } else {
        return {};
    }
    if (w.place.field > 0 && !w.opening) {
        s += ", field " + std::to_string(w.place.field) + " (columns " +
             std::to_string(w.place.first_column) + "-" + std::to_string(w.place.last_column) + ") '";
        s += w.place.text;
        s += "'";
    }
    s += ": ";
    if (end.kind == EndKind::error) s += error_message(end.error_number);
    else s += end.reason.empty() ? std::string_view("STOP") : end.reason;
    s += "\n";
    return s;
}

} // namespace

int finish(Runtime& rt, const ProgramEnd& first) {
    // A command line that was not understood: said on standard error already, before anything
    // was opened or shown.
    if (first.kind == EndKind::usage) return exit_status(first);
    ProgramEnd last = first;
    const std::string where = where_line(rt, first);
    if (first.kind != EndKind::normal) write_report(rt, first);
    if (!where.empty()) {
        quietly([&] { screen_flush(rt.screen); });
        write_stderr(where);
    }
    // A row cut short by the end is not kept: the output holds complete rows only.
    if (first.kind != EndKind::normal) drop_partial_rows(rt.files);
    // An error while closing (the last flush finding the disk full) is reported like any
    // other; the files not yet closed are then closed.
    for (;;) {
        try {
            close_all(rt.files);
            break;
        } catch (const ProgramEnd& e) {
            last = e;
            write_report(rt, e);
        }
    }
    const bool pause = last.kind != EndKind::normal && rt.console.stdin_is_terminal &&
                       rt.console.stdout_is_terminal &&
                       !(last.kind == EndKind::brk && last.signal_number != SIGINT &&
                         last.signal_number != SIGQUIT);
    if (pause) quietly([&] { key_pause(rt.screen, rt.console); });
    try {
        screen_flush(rt.screen);
    } catch (const ProgramEnd& e) {
        // The screen's last bytes did not get out (a closed standard output): a run that
        // otherwise ended well must not say so.
        if (last.kind == EndKind::normal) {
            last = e;
            warn("standard output: " + std::string(error_message(e.error_number)));
        }
    }
    restore_console(rt.console);
    return exit_status(last);
}

} // namespace slatefix
