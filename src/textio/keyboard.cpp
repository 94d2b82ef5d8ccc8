#include "textio/keyboard.h"

#include <fcntl.h>
#include <termios.h>
#include <ctime>
#include <unistd.h>

#include "textio/ending.h"
#include "textio/key_reader.h"
#include "textio/line_editor.h"
#include "textio/runtime.h"
#include "textio/signals.h"
#include "textio/strings.h"

namespace slatefix {

namespace {

// Standard input not a terminal: one byte at a time, no echo; CR, LF and CR LF end a line.
std::string read_redirected(Runtime& rt) {
    Console& con = rt.console;
    std::string line;
    for (;;) {
        char c = 0;
        switch (read_byte(con.in_fd, c)) {
        case ReadResult::byte: break;
        case ReadResult::signal: break_for_pending_signal();
        case ReadResult::end_of_data: raise_error(62);
        case ReadResult::failed: raise_error(57);
        }
        if (c == '\n' && con.after_cr && line.empty()) {
            con.after_cr = false;
            continue;
        }
        con.after_cr = false;
        if (c == '\r' || c == '\n') {
            con.after_cr = c == '\r';
            return line;
        }
        if (static_cast<int>(line.size()) == MaxStringLength) raise_error(5);
        line += c;
    }
}

} // namespace

void init_console(Console& console, int in_fd, int out_fd) {
    console.in_fd = in_fd;
    console.stdin_is_terminal = isatty(in_fd) == 1;
    console.stdout_is_terminal = isatty(out_fd) == 1;
    console.echo_fd = -1;
    if (console.stdin_is_terminal && !console.stdout_is_terminal) {
        // Standard input may be open for reading only: write the echo through its own name.
        const char* name = ttyname(in_fd);
        console.echo_fd = name ? ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
        if (console.echo_fd < 0) console.echo_fd = in_fd;
    }
}

bool read_text_value(std::string_view line, std::string& value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && blank(line[i])) ++i;
    if (i < n && line[i] == '"') {
        const auto close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
            value.assign(line.substr(i + 1));
            i = n;
        } else {
            value.assign(line.substr(i + 1, close - i - 1));
            i = close + 1;
        }
    } else {
        const auto comma = line.find(',', i);
        const std::size_t end = comma == std::string_view::npos ? n : comma;
        value.assign(trim_right(line.substr(i, end - i)));
        i = end;
    }
    while (i < n && blank(line[i])) ++i;
    return i == n;
}

std::string prompt_line(Runtime& rt, std::string_view prompt) {
    for (;;) {
        // Raw mode before the prompt shows: a key typed the moment it appears is not
        // taken by the terminal's own line editing.
        const bool editing = rt.console.stdin_is_terminal && enter_raw(rt.console);
        screen_write_text(rt.screen, prompt);
        screen_flush(rt.screen);
        std::string line = editing ? edit_line(rt) : read_redirected(rt);
        restore_console(rt.console);
        std::string value;
        if (read_text_value(line, value)) return value;
        screen_line_end(rt.screen);
        screen_write_text(rt.screen, "Redo from start");
        screen_line_end(rt.screen);
    }
}

void key_pause(Runtime& rt) {
    Console& con = rt.console;
    // No echo from the moment the text shows: keys typed during the pause stay unseen.
    const bool raw = enter_raw(con);
    screen_line_end(rt.screen);
    screen_write_text(rt.screen, "Hit any key to return to system");
    screen_flush(rt.screen);
    // A short pause, so that a key meant for the program's last prompt does not end it.
    timespec pause{0, 250'000'000};
    nanosleep(&pause, nullptr);
    tcflush(con.in_fd, TCIFLUSH);
    if (raw) {
        // A signal that ended the run is dealt with; only a new one ends the wait.
        pending_signal = 0;
        char c = 0;
        (void)read_byte(con.in_fd, c);
        // The rest of a key that sends several bytes (an arrow) must not reach the shell.
        tcflush(con.in_fd, TCIFLUSH);
    }
    // The line end while still raw: a key typed after it may be echoed, never before it.
    screen_line_end(rt.screen);
    restore_console(con);
}

void restore_console(Console& console) {
    if (console.raw && console.saved_valid) tcsetattr(console.in_fd, TCSANOW, &console.saved);
    console.raw = false;
}

} // namespace slatefix
