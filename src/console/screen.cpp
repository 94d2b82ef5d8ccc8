#include "console/screen.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "base/bytes.h"
#include "base/escape.h"
#include "base/ending.h"
#include "base/signals.h"
#include "base/utf8.h"
#include "base/write_wait.h"
#include "console/terminal.h"

namespace slatefix {

namespace {

void put_raw(Screen& s, std::string_view bytes) {
    if (s.broken) return;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // Flushed only when full and more is to come, as byte by byte.
        if (s.fill == static_cast<int>(s.buffer.size())) screen_flush(s);
        const std::size_t room = s.buffer.size() - static_cast<std::size_t>(s.fill);
        const std::size_t n = left < room ? left : room;
        std::memcpy(s.buffer.data() + s.fill, p, n);
        s.fill += static_cast<int>(n);
        p += n;
        left -= n;
    }
}

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void advance(Screen& s) {
    ++s.column;
    // A terminal wraps at its right edge; a redirected output just counts.
    if (s.is_terminal && s.column >= s.width) s.column = 0;
}

void new_line(Screen& s) {
    put_raw(s, "\r\n");
    s.column = 0;
    s.utf8_size = 0;
    if (s.is_terminal) {
        // A clock read a line (a few nanoseconds), not a write a line.
        if (now_ns() >= s.flush_due_ns) screen_flush(s);
        // A new size of the window counts from the next line on.
        screen_follow_width(s);
    }
}

// A redirected standard output gets the bytes as they are, but every LF as CR LF; the column
// counts characters since the last line end, a tab up to the next multiple of 8.
void put_redirected(Screen& s, char c) {
    switch (c) {
    case '\n': new_line(s); return;
    case '\r': put_raw(s, "\r"); s.column = 0; return;
    case '\t': put_raw(s, "\t"); s.column = (s.column / 8 + 1) * 8; return;
    default: put_raw(s, std::string_view(&c, 1)); ++s.column; return;
    }
}

void put_terminal(Screen& s, char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) s.utf8_size = 0;
    switch (code) {
    case 7: put_raw(s, "\a"); return;
    case 9: {
        // Blanks up to the next multiple of 8, or to the right edge.
        const int to = (s.column / 8 + 1) * 8;
        while (s.column < to) {
            put_raw(s, " ");
            advance(s);
            if (s.column == 0) break;
        }
        return;
    }
    case 10:
    case 13: new_line(s); return;
    case 11: put_raw(s, "\x1b[H"); s.column = 0; return;
    case 12: put_raw(s, "\x1b[H\x1b[2J"); s.column = 0; return;
    case 28: put_raw(s, "\x1b[C"); if (s.column + 1 < s.width) ++s.column; return;
    case 29: put_raw(s, "\x1b[D"); if (s.column > 0) --s.column; return;
    case 30: put_raw(s, "\x1b[A"); return;
    case 31: put_raw(s, "\x1b[B"); return;
    default: break;
    }
    // Other control bytes would be taken by the terminal as the start of its own commands
    // (ESC above all): text from the user's files must not drive the terminal. So would the
    // C1 controls (CSI is 155), written as the byte (not within a UTF-8 character) or as the
    // UTF-8 character C2 9B; the bytes of other UTF-8 characters (the euro sign is E2 82 AC)
    // go as they are.
    if (code < 32 || code == 127) c = '?';
    if (code >= 0x80) {
        if (s.utf8_size > 0 && utf8_continues(s.utf8_lead, static_cast<std::size_t>(s.utf8_at), code)) {
            if (s.utf8_lead == 0xC2 && code < 0xA0) c = '?';
            if (++s.utf8_at == s.utf8_size) s.utf8_size = 0;
        } else {
            s.utf8_lead = code;
            s.utf8_size = static_cast<int>(utf8_lead_size(code));
            s.utf8_at = 1;
            if (s.utf8_size == 0 && code < 0xA0) c = '?';
        }
    }
    put_raw(s, std::string_view(&c, 1));
    advance(s);
}

void put_char(Screen& s, char c) {
    if (s.is_terminal) put_terminal(s, c);
    else put_redirected(s, c);
}

} // namespace

void init_screen(Screen& screen, int fd) {
    screen.fd = fd;
    screen.is_terminal = isatty(fd) == 1;
    screen.width = 80;
    if (screen.is_terminal) screen.width = terminal_width(fd);
    screen.column = 0;
    screen.fill = 0;
    screen.flush_due_ns = 0;
    screen.broken = false;
    screen.window_changes_seen = window_changes;
}

void screen_read_width(Screen& screen) {
    screen.window_changes_seen = window_changes;
    screen.width = terminal_width(screen.fd);
    if (screen.column >= screen.width) screen.column %= screen.width;
}

// Bytes a terminal shows as they are, one column each.
bool shown_as_is(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 && code != 127;
}

void screen_write_text(Screen& screen, std::string_view text) {
    if (screen.is_terminal) {
        // A run of such bytes that stays short of the right edge goes out whole.
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t room = screen.column + 1 < screen.width
                                         ? static_cast<std::size_t>(screen.width - screen.column - 1)
                                         : 0;
            std::size_t j = i;
            while (j < text.size() && j - i < room && shown_as_is(text[j]) && static_cast<unsigned char>(text[j]) < 0x80)
                ++j;
            if (j > i) {
                put_raw(screen, text.substr(i, j - i));
                screen.column += static_cast<int>(j - i);
                screen.utf8_size = 0;
                i = j;
                continue;
            }
            // A C1 control written as UTF-8 goes as two "?", one for each of its columns here.
            if (is_c1_character(text, i)) {
                put_terminal(screen, '?');
                put_terminal(screen, '?');
                i += 2;
                continue;
            }
            put_char(screen, text[i++]);
        }
        return;
    }
    // Redirected: a run without line ends or tabs goes out whole, a column per character.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\n' && text[j] != '\r' && text[j] != '\t') ++j;
        if (j > i) {
            put_raw(screen, text.substr(i, j - i));
            screen.column += static_cast<int>(j - i);
        }
        if (j < text.size()) put_redirected(screen, text[j]);
        i = j + 1;
    }
}

void screen_line_end(Screen& screen) { new_line(screen); }

void screen_write_raw(Screen& screen, std::string_view bytes) { put_raw(screen, bytes); }

void screen_write_item(Screen& screen, std::string_view text, Separator sep) {
    const auto len = static_cast<int>(text.size());
    if ((len > 255 || len > screen.width - screen.column) && screen.column != 0)
        screen_line_end(screen);
    screen_write_text(screen, text);
    switch (sep) {
    case Separator::none: break;
    case Separator::line_end: screen_line_end(screen); break;
    case Separator::next_zone: {
        const int p = 14 - screen.column % 14;
        if (screen.column + p + 14 <= screen.width) {
            for (int i = 0; i < p; ++i) put_char(screen, ' ');
        } else if (screen.column != 0) {
            screen_line_end(screen);
        }
        break;
    }
    }
}

namespace {

// Whether text holds a byte below 32 or 127, which the screen does not just show, or on a
// terminal one of 128 and above, which may be a C1 control: a word at a time (a report line
// rarely holds one).
template <bool Terminal> bool has_control_bytes(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    constexpr std::uint64_t High = Terminal ? 0x80 * bytes::Ones : 0;
    for (; end - p >= 8; p += 8) {
        const std::uint64_t w = bytes::load8(p);
        if ((bytes::any_below(w, 32) | bytes::any_below(w ^ (127 * bytes::Ones), 1) | (w & High)) != 0) return true;
    }
    for (; p < end; ++p)
        if (!shown_as_is(*p) || (Terminal && static_cast<unsigned char>(*p) >= 0x80)) return true;
    return false;
}

} // namespace

// The usual echo whole: 60 instructions a line fewer on layout 1, 149 on layout 2 (5 % and
// 7 % less user time).
void screen_write_items(Screen& screen, std::string_view bytes, const std::uint32_t* ends, int count) {
    if (screen.is_terminal ? !has_control_bytes<true>(bytes) : !has_control_bytes<false>(bytes)) {
        // The fit check of each item where it would fall: none moves down, and on a terminal
        // the last one ends short of the right edge, so nothing wraps.
        int column = screen.column;
        std::uint32_t from = 0;
        int i = 0;
        for (; i < count; ++i) {
            const auto len = static_cast<int>(ends[i] - from);
            if ((len > 255 || len > screen.width - column) && column != 0) break;
            column += len;
            from = ends[i];
        }
        if (i == count && (!screen.is_terminal || column < screen.width)) {
            put_raw(screen, bytes);
            screen.column = column;
            if (!bytes.empty()) screen.utf8_size = 0;
            return;
        }
    }
    std::uint32_t from = 0;
    for (int i = 0; i < count; ++i) {
        screen_write_item(screen, bytes.substr(from, ends[i] - from), Separator::none);
        from = ends[i];
    }
}

namespace {

// A signal while a write waits (a pipe nobody reads, a terminal nobody reads): during the run
// the break end, the bytes kept for the ending steps; in them the wait is given up.
[[noreturn]] void end_waiting_write(Screen& s) {
    if (!in_ending_steps()) break_for_pending_signal();
    s.broken = true;
    s.fill = 0;
    break_end(static_cast<int>(pending_signal), Stream::standard_output, 0);
}

} // namespace

void screen_flush(Screen& screen) {
    while (!screen.broken && screen.fill > 0) {
        const ssize_t n = write_waiting(screen.fd, screen.buffer.data(), static_cast<std::size_t>(screen.fill));
        if (n < 0 && errno == EINTR) {
            if (pending_signal == 0) continue;
            end_waiting_write(screen);
        }
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC; // a write that takes nothing: no room
            screen.broken = true;
            screen.fill = 0;
            raise_error(failed_write_error(err), {.stream = Stream::standard_output});
        }
        // What was not taken moves to the front.
        screen.fill -= static_cast<int>(n);
        if (screen.fill > 0)
            std::memmove(screen.buffer.data(), screen.buffer.data() + n, static_cast<std::size_t>(screen.fill));
        // A terminal's write cut short by a signal returns what it took: the rest would wait
        // again, the signal already taken, until someone reads the terminal.
        if (screen.fill > 0 && pending_signal != 0) end_waiting_write(screen);
    }
    screen.fill = 0;
    if (screen.is_terminal) screen.flush_due_ns = now_ns() + ScreenFlushInterval;
}

} // namespace slatefix
