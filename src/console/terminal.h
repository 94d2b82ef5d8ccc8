// The console: whether standard input and output are a terminal, and the terminal's raw mode
// (no echo, no line editing, no signals from keys), entered and left here only.
#pragma once

#include <termios.h>

namespace slatefix {

struct Console {
    int in_fd = 0;
    bool stdin_is_terminal = false;
    bool stdout_is_terminal = false;
    // Where the echo of typed keys goes when standard output is not the terminal: the
    // terminal of standard input, never the redirected output.
    int echo_fd = -1;
    bool raw = false;          // the terminal is in raw mode now
    bool saved_valid = false;  // saved holds the mode to restore
    termios saved{};
    bool after_cr = false;     // the last line ended with CR: an LF right after it belongs to it
    // The terminal's character set is UTF-8 (by the locale's variables): the line editor takes
    // a UTF-8 character typed as one character.
    bool utf8 = false;
};

void init_console(Console& console, int in_fd, int out_fd);
// The terminal of console.in_fd in raw mode, its old mode saved for restore_console (and for
// the signal handlers, which give it back before the process stops or dies).
bool enter_raw(Console& console);
// Puts the terminal back in the mode it had; safe to call more than once.
void restore_console(Console& console);

// Whether standard input, no terminal, holds bytes the program has not read, found without
// reading any (a `while read` loop may own the rest): a regular file whose offset is before its
// end, or a pipe, FIFO or socket with bytes waiting in it. The program reads it a byte at a
// time, so it buffers none of its own. A lone LF after a line that ended with CR is that line's
// end, not more (on a pipe one byte waiting after a CR is taken for it).
bool stdin_holds_more(const Console& console);

// Whether the locale named by LC_ALL, LC_CTYPE and LANG (the first one set and not empty, as
// setlocale takes them; a null pointer for one unset) has UTF-8 as its character set. Only the
// names are read: the program's own locale stays "C".
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether this process's group is the foreground job of the terminal on fd. A job in the
// background that changes the terminal's mode or reads from it is stopped by the system.
bool in_foreground(int fd);

// The columns of the terminal on fd; 80 when it does not say.
int terminal_width(int fd);

} // namespace slatefix
