// The screen channel: text shown at the cursor with its column tracked, the fit check and
// print zones of write_item, and the terminal's controls. When standard output is not a
// terminal the same bytes go to it with every line end (and every LF in the text) as CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/separator.h"
#include "base/signals.h"

namespace slatefix {

struct Screen {
    int fd = 1;
    bool is_terminal = false;
    int width = 80;   // the terminal's columns; 80 when not a terminal
    int column = 0;   // 0-based
    bool broken = false; // a write failed once: later output is dropped
    // Flushed when full, before any key is read, and on a terminal at a line end once
    // ScreenFlushInterval has passed since the last flush: a page, which a pipe or a
    // terminal takes in one write.
    std::array<char, 4096> buffer{};
    int fill = 0;
    // Terminal: a line end at or after this time (CLOCK_MONOTONIC_COARSE, nanoseconds)
    // flushes; 0 until the first flush, so that the first line end flushes.
    std::int64_t flush_due_ns = 0;
    int window_changes_seen = 0; // the terminal's width was read after this many changes
    // Terminal: the UTF-8 character the text is in (its first byte, its size, 0 for none, and
    // the bytes of it so far), for the bytes 128 to 159: C1 controls unless within one.
    unsigned char utf8_lead = 0;
    int utf8_size = 0;
    int utf8_at = 0;
};

// A person watching cannot tell a flush per line from one every 40 ms; a write per line of
// the progress echo made a run on a terminal take twice as long as a redirected one.
inline constexpr std::int64_t ScreenFlushInterval = 40'000'000;

// Looks at fd: a terminal gives its column count as the width.
void init_screen(Screen& screen, int fd);
void screen_read_width(Screen& screen);
// Reads the terminal's width again when its size has changed since it was read.
inline void screen_follow_width(Screen& screen) {
    if (screen.is_terminal && screen.window_changes_seen != window_changes) [[unlikely]]
        screen_read_width(screen);
}
// Text as the screen shows it: control bytes act on a terminal, the column follows.
void screen_write_text(Screen& screen, std::string_view text);
void screen_line_end(Screen& screen);
// Bytes for the terminal itself (the line editor's echo and cursor moves): the column is left
// to the caller.
void screen_write_raw(Screen& screen, std::string_view bytes);
// write_item's rules for the screen: fit check, the text, the separator.
void screen_write_item(Screen& screen, std::string_view text, Separator sep);
// screen_write_item(text, Separator::none) for each of count items, item i being bytes up to
// ends[i] from the end of the one before: the echo of a report line. The usual echo (no
// control byte, every item fitting where it falls) is copied whole.
void screen_write_items(Screen& screen, std::string_view bytes, const std::uint32_t* ends, int count);
// Sends what is buffered. Whoever is about to wait (for a key, at a prompt, at the key pause)
// or writes to standard error, which may be the same terminal, flushes first; so does every
// ending. A failed write (a closed standard output) is error 57, once. A signal while the
// write waits is the break end (in the ending steps the rest is then dropped).
void screen_flush(Screen& screen);

} // namespace slatefix
