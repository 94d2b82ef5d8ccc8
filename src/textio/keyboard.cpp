// Placeholder until the line editor lands: redirected standard input only.
#include "textio/keyboard.h"

#include <unistd.h>

#include "textio/ending.h"
#include "textio/runtime.h"
#include "textio/strings.h"

namespace slatefix {

void init_console(Console& console, int in_fd, int out_fd) {
    console.in_fd = in_fd;
    console.stdin_is_terminal = isatty(in_fd) == 1;
    console.stdout_is_terminal = isatty(out_fd) == 1;
}

std::string prompt_line(Runtime& rt, std::string_view prompt) {
    screen_write_text(rt.screen, prompt);
    screen_flush(rt.screen);
    std::string line;
    for (;;) {
        char c;
        const ssize_t n = ::read(rt.console.in_fd, &c, 1);
        if (n <= 0) raise_error(62);
        if (c == '\r' || c == '\n') break;
        line += c;
    }
    return std::string(trim_right(trim_left(line)));
}

void key_pause(Runtime&) {}

void restore_console(Console&) {}

} // namespace slatefix
