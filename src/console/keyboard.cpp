#include "console/keyboard.h"

#include <ctime>
#include <termios.h>

#include "base/ending.h"
#include "base/signals.h"
#include "base/strings.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace slatefix {

namespace {

// Standard input not a terminal: one byte at a time, no echo; CR, LF and CR LF end a line.
std::string read_redirected(Console& con) {
    std::string line;
    for (;;) {
        char c = 0;
        switch (read_byte(con.in_fd, c)) {
        case ReadResult::byte: break;
        case ReadResult::signal: break_for_pending_signal();
        case ReadResult::end_of_data: raise_error(Error::input_past_end, {.stream = Stream::standard_input});
        case ReadResult::failed: raise_error(Error::device_io_error, {.stream = Stream::standard_input});
        case ReadResult::continued: continue; // not asked for here
        }
        if (completes_last_line_end(con, c, line.empty())) continue;
        if (c == '\r' || c == '\n') return line;
        if (static_cast<int>(line.size()) == MaxStringLength)
            raise_error(Error::illegal_function_call,
                        {.stream = Stream::standard_input, .reason = "longer than 32767 bytes"});
        line += c;
    }
}

} // namespace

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

std::string prompt_line(Screen& screen, Console& console, std::string_view prompt) {
    for (;;) {
        // Raw mode before the prompt shows: a key typed the moment it appears is not
        // taken by the terminal's own line editing.
        const bool editing = console.stdin_is_terminal && enter_raw(console);
        const int continues_seen = continues; // a stop from here on shows the prompt again
        screen_write_text(screen, prompt);
        screen_flush(screen);
        std::string line = editing ? edit_line(screen, console, prompt, continues_seen) : read_redirected(console);
        restore_console(console);
        std::string value;
        if (read_text_value(line, value)) return value;
        screen_line_end(screen);
        screen_write_text(screen, "Redo from start");
        screen_line_end(screen);
    }
}

void key_pause(Screen& screen, Console& con) {
    // No echo from the moment the text shows: keys typed during the pause stay unseen.
    const bool raw = enter_raw(con);
    const int continues_at_text = continues;
    screen_line_end(screen);
    screen_write_text(screen, "Hit any key to return to system");
    screen_flush(screen);
    // A short pause, so that a key meant for the program's last prompt does not end it.
    timespec pause{0, 250'000'000};
    nanosleep(&pause, nullptr);
    tcflush(con.in_fd, TCIFLUSH);
    if (raw) {
        // A signal that ended the run is dealt with; only a new one ends the wait.
        pending_signal = 0;
        char c = 0;
        // Stopped and continued meanwhile, the text shows again on the screen the shell wrote on.
        int seen = continues_at_text;
        while (read_byte(con.in_fd, c, &seen) == ReadResult::continued) {
            if (!in_foreground(con.in_fd)) continue; // shown when it comes to the front
            screen_line_end(screen);
            screen_write_text(screen, "Hit any key to return to system");
            screen_flush(screen);
        }
        // The rest of a key that sends several bytes (an arrow) must not reach the shell.
        tcflush(con.in_fd, TCIFLUSH);
    }
    // The line end while still raw: a key typed after it may be echoed, never before it.
    screen_line_end(screen);
    restore_console(con);
}

} // namespace slatefix
