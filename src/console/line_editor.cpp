#include "console/line_editor.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "base/ending.h"
#include "base/signals.h"
#include "base/utf8.h"
#include "console/key_reader.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace slatefix {

namespace {

// How long the rest of a key's escape sequence may take to arrive before a lone Esc is meant.
constexpr int EscapeWaitMs = 100;

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // a lost echo is no reason to lose the answer
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// What the editor shows: through the screen when standard output is the terminal (so its
// column stays true), else straight to the terminal of standard input.
struct Echo {
    Screen& screen;
    Console& console;
    bool via_screen;
    int fd;
    int start_column;
    int width;
    std::string out;
    int window_changes_seen = 0;
};

// The terminal's width read again after it changed size, so that the cursor moves over a
// wrapped line stay true. (What is already on the screen is not drawn again.)
void follow_width(Echo& e) {
    if (e.via_screen) {
        screen_follow_width(e.screen);
        e.width = e.screen.width;
    } else if (e.window_changes_seen != window_changes) {
        e.window_changes_seen = window_changes;
        e.width = terminal_width(e.fd);
    }
    if (e.width < 1) e.width = 80;
}

void echo_flush(Echo& e) {
    if (e.via_screen) {
        screen_write_raw(e.screen, e.out);
        screen_flush(e.screen);
    } else {
        write_all(e.fd, e.out);
    }
    e.out.clear();
}

void csi(Echo& e, int n, char final) {
    e.out += "\x1b[";
    e.out += std::to_string(n);
    e.out += final;
}

// The one-line editor. Offsets are 0-based characters within the typed line, a column each;
// the terminal wraps long lines, so a move works out rows and columns from where the line
// started. A character is one byte, or on a UTF-8 terminal a UTF-8 character typed whole.
struct Editor {
    std::string line;                 // the bytes typed
    std::vector<unsigned char> sizes; // the bytes of each character of line
    int cursor = 0;
    int shown = 0; // where the terminal's cursor stands
    int drawn = 0; // characters of the line now on the screen
    bool inserting = false;
};

int length(const Editor& ed) { return static_cast<int>(ed.sizes.size()); }

// Where character i starts in line.
std::size_t offset(const Editor& ed, int i) {
    std::size_t at = 0;
    for (int k = 0; k < i; ++k) at += ed.sizes[static_cast<std::size_t>(k)];
    return at;
}

// The first byte of character i.
char first_byte(const Editor& ed, int i) { return ed.line[offset(ed, i)]; }

// Characters from and on, count of them, taken out of the line.
void erase_chars(Editor& ed, int from, int count) {
    const std::size_t at = offset(ed, from);
    ed.line.erase(at, offset(ed, from + count) - at);
    ed.sizes.erase(ed.sizes.begin() + from, ed.sizes.begin() + from + count);
}

void move_to(Echo& e, Editor& ed, int to) {
    const int from_row = (e.start_column + ed.shown) / e.width;
    const int from_col = (e.start_column + ed.shown) % e.width;
    const int to_row = (e.start_column + to) / e.width;
    const int to_col = (e.start_column + to) % e.width;
    if (to_row < from_row) csi(e, from_row - to_row, 'A');
    if (to_row > from_row) csi(e, to_row - from_row, 'B');
    if (to_col < from_col) csi(e, from_col - to_col, 'D');
    if (to_col > from_col) csi(e, to_col - from_col, 'C');
    ed.shown = to;
}

// Shows the line again from offset from on and puts the cursor back where it belongs.
void redraw_from(Echo& e, Editor& ed, int from) {
    move_to(e, ed, from);
    const int len = length(ed);
    e.out.append(ed.line, offset(ed, from));
    const int end = len > ed.drawn ? len : ed.drawn;
    e.out.append(static_cast<std::size_t>(end - len), ' ');
    ed.shown = end;
    // At the right edge the terminal holds the cursor on the last column until the next
    // character: step onto the next line so the rows counted above stay true.
    if (end > 0 && (e.start_column + end) % e.width == 0) e.out += " \r";
    ed.drawn = len;
    move_to(e, ed, ed.cursor);
}

// One character, its bytes in ch.
void type_char(Echo& e, Editor& ed, std::string_view ch) {
    const int len = length(ed);
    const auto size = static_cast<unsigned char>(ch.size());
    if (!ed.inserting && ed.cursor < len) {
        auto& old = ed.sizes[static_cast<std::size_t>(ed.cursor)];
        ed.line.replace(offset(ed, ed.cursor), old, ch);
        old = size;
    } else if (len >= MaxTypedLine) {
        e.out += '\a';
        return;
    } else {
        ed.line.insert(offset(ed, ed.cursor), ch);
        ed.sizes.insert(ed.sizes.begin() + ed.cursor, size);
    }
    ++ed.cursor;
    redraw_from(e, ed, ed.cursor - 1);
}

void word_left(Editor& ed) {
    while (ed.cursor > 0 && first_byte(ed, ed.cursor - 1) == ' ') --ed.cursor;
    while (ed.cursor > 0 && first_byte(ed, ed.cursor - 1) != ' ') --ed.cursor;
}

void word_right(Editor& ed) {
    const int len = length(ed);
    while (ed.cursor < len && first_byte(ed, ed.cursor) != ' ') ++ed.cursor;
    while (ed.cursor < len && first_byte(ed, ed.cursor) == ' ') ++ed.cursor;
}

enum class Key {
    none, bell, left, right, home, end, word_left, word_right, insert, del, erase_to_end, escape
};

// The rest of an escape sequence, after ESC [ or ESC O: the key it stands for.
Key read_sequence(int fd, char introducer) {
    char c = 0;
    if (!read_byte_within(fd, c, EscapeWaitMs)) return Key::bell;
    if (introducer == 'O') {
        switch (c) {
        case 'D': return Key::left;
        case 'C': return Key::right;
        case 'H': return Key::home;
        case 'F': return Key::end;
        case 'd': return Key::word_left;
        case 'c': return Key::word_right;
        default: return Key::bell;
        }
    }
    std::string params;
    while (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x3F) {
        params += c;
        if (params.size() > 16 || !read_byte_within(fd, c, EscapeWaitMs)) return Key::bell;
    }
    // "1;5" and the like: a key with Ctrl (5) or Alt (3) held.
    const auto semi = params.find(';');
    const std::string first = params.substr(0, semi);
    const std::string mod = semi == std::string::npos ? "" : params.substr(semi + 1);
    const bool held = mod == "5" || mod == "3";
    switch (c) {
    case 'D': return held ? Key::word_left : Key::left;
    case 'C': return held ? Key::word_right : Key::right;
    case 'H': return Key::home;
    case 'F': return held ? Key::erase_to_end : Key::end;
    case '~':
        if (first == "1" || first == "7") return Key::home;
        if (first == "4" || first == "8") return held ? Key::erase_to_end : Key::end;
        if (first == "2") return Key::insert;
        if (first == "3") return Key::del;
        return Key::bell;
    default: return Key::bell;
    }
}

// Ctrl-C, Ctrl-\ or a signal while a key is awaited: the cursor to the end of the typed text,
// type-ahead gone, the terminal as it was; then the break end.
[[noreturn]] void break_at_prompt(Echo& e, Editor& ed, int sig) {
    move_to(e, ed, length(ed));
    // "*Break*" goes to the redirected output: the typed line ends on the terminal here, so
    // that the shell's prompt does not land behind it.
    if (!e.via_screen) e.out += "\r\n";
    try {
        echo_flush(e);
    } catch (const ProgramEnd&) {
    }
    if (e.via_screen)
        e.screen.column = (e.start_column + length(ed)) % e.width;
    tcflush(e.console.in_fd, TCIFLUSH);
    restore_console(e.console);
    if (sig == 0) break_for_pending_signal();
    break_end(sig);
}

} // namespace

std::string edit_line(Screen& screen, Console& con) {
    Echo e{screen, con, con.stdout_is_terminal, con.echo_fd, 0, 80, {}, window_changes};
    if (e.via_screen) {
        screen_follow_width(screen);
        e.start_column = screen.column;
        e.width = screen.width;
    } else {
        e.width = terminal_width(e.fd);
    }
    if (e.width < 1) e.width = 80;
    Editor ed;
    char c = 0;
    bool have_key = false; // c holds a key read past a lone Esc
    for (;;) {
        if (!e.out.empty()) echo_flush(e);
        if (!have_key) {
            switch (read_byte(con.in_fd, c)) {
            case ReadResult::byte: break;
            case ReadResult::signal: break_at_prompt(e, ed, 0);
            case ReadResult::end_of_data:
                restore_console(con);
                raise_error(Error::input_past_end, {.stream = Stream::standard_input});
            case ReadResult::failed:
                restore_console(con);
                raise_error(Error::device_io_error, {.stream = Stream::standard_input});
            }
        }
        have_key = false;
        follow_width(e);
        if (completes_last_line_end(con, c, ed.line.empty())) continue;
        const auto code = static_cast<unsigned char>(c);
        Key key = Key::none;
        switch (code) {
        case 3: break_at_prompt(e, ed, SIGINT);
        case 28: break_at_prompt(e, ed, SIGQUIT);
        case 13:
        case 10: {
            move_to(e, ed, length(ed));
            if (e.via_screen) {
                screen_write_raw(screen, e.out);
                e.out.clear();
                screen_line_end(screen);
                // The typed line ends on the screen now, not with the next output.
                screen_flush(screen);
            } else {
                e.out += "\r\n";
                echo_flush(e);
            }
            return std::move(ed.line);
        }
        case 8:
        case 127:
            if (ed.cursor > 0) {
                --ed.cursor;
                erase_chars(ed, ed.cursor, 1);
                redraw_from(e, ed, ed.cursor);
            }
            continue;
        case 9: {
            const int to = (ed.cursor / 8 + 1) * 8;
            while (ed.cursor < to) {
                const int before = ed.cursor;
                type_char(e, ed, " ");
                if (ed.cursor == before) break; // the line is full: the bell has sounded
            }
            continue;
        }
        case 1: key = Key::home; break;
        case 5: key = Key::end; break;
        case 11: key = Key::erase_to_end; break;
        case 27: {
            char next = 0;
            if (!read_byte_within(con.in_fd, next, EscapeWaitMs)) {
                key = Key::escape;
            } else if (next == '[' || next == 'O') {
                key = read_sequence(con.in_fd, next);
            } else {
                key = Key::escape;
                c = next;
                have_key = true;
            }
            break;
        }
        default:
            if (code < 32) {
                key = Key::bell;
            } else if (const std::size_t size = con.utf8 ? utf8_lead_size(code) : 0; size > 0) {
                // A UTF-8 character comes in one go; bytes that do not make one are characters
                // of their own, as on any other terminal, and a byte that breaks one is the next key.
                std::string ch(1, c);
                char next = 0;
                while (ch.size() < size && read_byte_within(con.in_fd, next, EscapeWaitMs)) {
                    if (!utf8_continues(code, ch.size(), static_cast<unsigned char>(next))) {
                        c = next;
                        have_key = true;
                        break;
                    }
                    ch += next;
                }
                if (ch.size() == size) type_char(e, ed, ch);
                else
                    for (const char b : ch) type_char(e, ed, std::string_view(&b, 1));
                continue;
            } else {
                type_char(e, ed, std::string_view(&c, 1));
                continue;
            }
        }
        const int len = length(ed);
        switch (key) {
        case Key::none: break;
        case Key::bell: e.out += '\a'; break;
        case Key::left: if (ed.cursor > 0) --ed.cursor; break;
        case Key::right: if (ed.cursor < len) ++ed.cursor; break;
        case Key::home: ed.cursor = 0; break;
        case Key::end: ed.cursor = len; break;
        case Key::word_left: word_left(ed); break;
        case Key::word_right: word_right(ed); break;
        case Key::insert: ed.inserting = !ed.inserting; break;
        case Key::del:
            if (ed.cursor < len) {
                erase_chars(ed, ed.cursor, 1);
                redraw_from(e, ed, ed.cursor);
            }
            break;
        case Key::erase_to_end:
            erase_chars(ed, ed.cursor, len - ed.cursor);
            redraw_from(e, ed, ed.cursor);
            break;
        case Key::escape:
            ed.line.clear();
            ed.sizes.clear();
            ed.cursor = 0;
            redraw_from(e, ed, 0);
            break;
        }
        move_to(e, ed, ed.cursor);
    }
}

} // namespace slatefix
