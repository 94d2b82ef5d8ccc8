#include "console/line_editor.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "base/ending.h"
#include "base/signals.h"
#include "base/utf8.h"
#include "base/write_wait.h"
#include "console/char_width.h"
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
        const ssize_t n = write_waiting(fd, bytes.data(), bytes.size());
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

// The one-line editor. Positions in the line are 0-based characters; a character is one byte,
// or on a UTF-8 terminal a UTF-8 character typed whole. On the screen a character takes 0, 1 or
// 2 columns (char_width.h; always 1 on any other terminal). The cursor steps over a character
// together with the zero-width ones after it (a combining accent goes with its letter): a cell.
// The terminal wraps long lines, so a move works out rows and columns from the columns between
// where the line started and the place.
struct Char {
    unsigned char size;    // its bytes in line
    unsigned char columns; // on the screen
};

struct Editor {
    std::string line;        // the bytes typed
    std::vector<Char> chars; // one for each character of line
    int cursor = 0;          // always where a cell starts, or the end
    int shown = 0;           // columns from the line's start to the terminal's cursor
    int drawn = 0;           // columns from the line's start to the end of what is on the screen
    bool inserting = false;
};

int length(const Editor& ed) { return static_cast<int>(ed.chars.size()); }

int columns_of(const Editor& ed, int i) { return ed.chars[static_cast<std::size_t>(i)].columns; }

// Where character i starts in line.
std::size_t offset(const Editor& ed, int i) {
    std::size_t at = 0;
    for (int k = 0; k < i; ++k) at += ed.chars[static_cast<std::size_t>(k)].size;
    return at;
}

// The first byte of character i.
char first_byte(const Editor& ed, int i) { return ed.line[offset(ed, i)]; }

bool starts_cell(const Editor& ed, int i) { return i == 0 || i >= length(ed) || columns_of(ed, i) > 0; }

int next_cell(const Editor& ed, int i) {
    do ++i;
    while (!starts_cell(ed, i));
    return i;
}

int previous_cell(const Editor& ed, int i) {
    do --i;
    while (!starts_cell(ed, i));
    return i;
}

// Characters from and on, count of them, taken out of the line.
void erase_chars(Editor& ed, int from, int count) {
    const std::size_t at = offset(ed, from);
    ed.line.erase(at, offset(ed, from + count) - at);
    ed.chars.erase(ed.chars.begin() + from, ed.chars.begin() + from + count);
}

// A double-width character that would start in the terminal's last column goes to the start of
// the next row, and that column stays blank (the editor writes a blank there itself, so that
// no terminal is left to choose).
bool goes_to_next_row(const Echo& e, int at, int columns) {
    return columns == 2 && e.width > 1 && (e.start_column + at) % e.width == e.width - 1;
}

// Columns from the line's start to the end of its first count characters.
int columns_before(const Echo& e, const Editor& ed, int count) {
    int at = 0;
    for (int k = 0; k < count; ++k) {
        const int columns = columns_of(ed, k);
        if (goes_to_next_row(e, at, columns)) ++at;
        at += columns;
    }
    return at;
}

// Columns from the line's start to where character i is shown (the end for i = length).
int column_of(const Echo& e, const Editor& ed, int i) {
    const int at = columns_before(e, ed, i);
    return i < length(ed) && goes_to_next_row(e, at, columns_of(ed, i)) ? at + 1 : at;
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

// Shows the line again from character from on (where a cell starts; the cells before it are
// unchanged) and puts the cursor back where it belongs.
void redraw_from(Echo& e, Editor& ed, int from) {
    int at = columns_before(e, ed, from);
    move_to(e, ed, at);
    std::size_t byte = offset(ed, from);
    for (int k = from; k < length(ed); ++k) {
        const Char ch = ed.chars[static_cast<std::size_t>(k)];
        if (goes_to_next_row(e, at, ch.columns)) {
            e.out += ' ';
            ++at;
        }
        e.out.append(ed.line, byte, ch.size);
        byte += ch.size;
        at += ch.columns;
    }
    // What is left of a longer line drawn before is blanked.
    const int end = at > ed.drawn ? at : ed.drawn;
    e.out.append(static_cast<std::size_t>(end - at), ' ');
    ed.shown = end;
    // At the right edge the terminal holds the cursor on the last column until the next
    // character: step onto the next line so the rows counted above stay true.
    if (end > 0 && (e.start_column + end) % e.width == 0) e.out += " \r";
    ed.drawn = at;
    move_to(e, ed, column_of(e, ed, ed.cursor));
}

// One character, its bytes in ch. One that takes no column joins the cell before the cursor
// (in either mode: it covers nothing); any other replaces the cell at the cursor when
// overwriting.
void type_char(Echo& e, Editor& ed, std::string_view ch, int columns) {
    const int len = length(ed);
    const Char typed{static_cast<unsigned char>(ch.size()), static_cast<unsigned char>(columns)};
    int from = ed.cursor;
    if (columns > 0 && !ed.inserting && ed.cursor < len) {
        const int next = next_cell(ed, ed.cursor);
        erase_chars(ed, ed.cursor + 1, next - ed.cursor - 1);
        ed.line.replace(offset(ed, ed.cursor), ed.chars[static_cast<std::size_t>(ed.cursor)].size, ch);
        ed.chars[static_cast<std::size_t>(ed.cursor)] = typed;
    } else if (len >= MaxTypedLine) {
        e.out += '\a';
        return;
    } else {
        if (columns == 0 && ed.cursor > 0) from = previous_cell(ed, ed.cursor);
        ed.line.insert(offset(ed, ed.cursor), ch);
        ed.chars.insert(ed.chars.begin() + ed.cursor, typed);
    }
    ed.cursor = next_cell(ed, ed.cursor);
    redraw_from(e, ed, from);
}

void word_left(Editor& ed) {
    while (ed.cursor > 0 && first_byte(ed, previous_cell(ed, ed.cursor)) == ' ')
        ed.cursor = previous_cell(ed, ed.cursor);
    while (ed.cursor > 0 && first_byte(ed, previous_cell(ed, ed.cursor)) != ' ')
        ed.cursor = previous_cell(ed, ed.cursor);
}

void word_right(Editor& ed) {
    const int len = length(ed);
    while (ed.cursor < len && first_byte(ed, ed.cursor) != ' ') ed.cursor = next_cell(ed, ed.cursor);
    while (ed.cursor < len && first_byte(ed, ed.cursor) == ' ') ed.cursor = next_cell(ed, ed.cursor);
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
    let_last_writes_through(); // a job in the background ends too
    const int end = column_of(e, ed, length(ed));
    move_to(e, ed, end);
    // "*Break*" goes to the redirected output: the typed line ends on the terminal here, so
    // that the shell's prompt does not land behind it.
    if (!e.via_screen) e.out += "\r\n";
    try {
        echo_flush(e);
    } catch (const ProgramEnd&) {
    }
    if (e.via_screen)
        e.screen.column = (e.start_column + end) % e.width;
    // Keys typed after the break are not the shell's; a job in the background (`kill %1`)
    // leaves the terminal alone, or the system would stop it again.
    if (in_foreground(e.console.in_fd)) tcflush(e.console.in_fd, TCIFLUSH);
    restore_console(e.console);
    if (sig == 0) break_for_pending_signal();
    break_end(sig);
}

} // namespace

namespace {

// After a stop and continue: the shell has written on the screen meanwhile, so the prompt and
// the line typed so far show again on a line of their own, the cursor where it was.
void show_again(Echo& e, Editor& ed, std::string_view prompt) {
    // Continued in the background (`bg`): nothing is drawn over the shell's line, nor stopped
    // by its write (stty tostop); the continue that brings it to the front (`fg`) draws it.
    if (!in_foreground(e.console.in_fd)) return;
    if (e.via_screen) {
        screen_write_raw(e.screen, e.out);
        e.out.clear();
        screen_line_end(e.screen);
        screen_write_text(e.screen, prompt);
        e.start_column = e.screen.column;
    } else {
        // The prompt went to standard output, not to this terminal.
        e.out += "\r\n";
        e.start_column = 0;
    }
    ed.shown = 0;
    ed.drawn = 0;
    redraw_from(e, ed, 0);
    echo_flush(e); // the prompt too, when nothing is typed yet
}

} // namespace

std::string edit_line(Screen& screen, Console& con, std::string_view prompt, int continues_seen) {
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
            switch (read_byte(con.in_fd, c, &continues_seen)) {
            case ReadResult::continued:
                show_again(e, ed, prompt);
                continue;
            case ReadResult::byte: break;
            case ReadResult::signal: break_at_prompt(e, ed, 0);
            case ReadResult::end_of_data:
                // In raw mode a read finds the end only when the terminal has hung up (its
                // window closed), maybe before the shell passes SIGHUP on: the same end.
                if (con.raw && !left_ignored(SIGHUP)) break_at_prompt(e, ed, SIGHUP);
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
            move_to(e, ed, column_of(e, ed, length(ed)));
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
                const int from = previous_cell(ed, ed.cursor);
                erase_chars(ed, from, ed.cursor - from);
                ed.cursor = from;
                redraw_from(e, ed, from);
            }
            continue;
        case 9: {
            const int to = (ed.cursor / 8 + 1) * 8;
            while (ed.cursor < to) {
                const int before = ed.cursor;
                type_char(e, ed, " ", 1);
                if (ed.cursor == before) break; // the line is full: the bell has sounded
            }
            continue;
        }
        case 26:
            // Ctrl-Z stops the program, as it would outside raw mode (the terminal in its own
            // mode meanwhile); on again, the prompt shows again.
            move_to(e, ed, column_of(e, ed, length(ed)));
            echo_flush(e);
            if (!stop_job()) {
                e.out += '\a'; // the caller left stops ignored: no key here
                continue;
            }
            continues_seen = continues;
            // `kill %1` sends its signal, then a continue: the run ends, the prompt stays gone.
            if (pending_signal != 0) break_at_prompt(e, ed, 0);
            show_again(e, ed, prompt);
            continue;
        case 1: key = Key::home; break;
        case 5: key = Key::end; break;
        case 11: key = Key::erase_to_end; break;
        case 27: {
            char next = 0;
            const bool with_esc = read_byte_within(con.in_fd, next, 0);
            if (with_esc && next != '[' && next != 'O' && next != 27) {
                // A byte that came with the Esc, in the terminal's one write: a key pressed with
                // Alt (ESC b), not Esc and then a key, which would erase the line typed. Alt-b
                // and Alt-f move by words, as in other line editors; the rest are no key here.
                key = next == 'b' ? Key::word_left : next == 'f' ? Key::word_right : Key::bell;
                if (con.utf8 && utf8_lead_size(static_cast<unsigned char>(next)) > 0)
                    for (std::size_t got = 1; got < utf8_lead_size(static_cast<unsigned char>(next)) &&
                                              read_byte_within(con.in_fd, c, EscapeWaitMs);
                         ++got) {}
            } else if (!with_esc && !read_byte_within(con.in_fd, next, EscapeWaitMs)) {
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
                if (ch.size() == size) type_char(e, ed, ch, utf8_char_columns(ch));
                else
                    for (const char b : ch) type_char(e, ed, std::string_view(&b, 1), 1);
                continue;
            } else {
                type_char(e, ed, std::string_view(&c, 1), 1);
                continue;
            }
        }
        const int len = length(ed);
        switch (key) {
        case Key::none: break;
        case Key::bell: e.out += '\a'; break;
        case Key::left: if (ed.cursor > 0) ed.cursor = previous_cell(ed, ed.cursor); break;
        case Key::right: if (ed.cursor < len) ed.cursor = next_cell(ed, ed.cursor); break;
        case Key::home: ed.cursor = 0; break;
        case Key::end: ed.cursor = len; break;
        case Key::word_left: word_left(ed); break;
        case Key::word_right: word_right(ed); break;
        case Key::insert: ed.inserting = !ed.inserting; break;
        case Key::del:
            if (ed.cursor < len) {
                erase_chars(ed, ed.cursor, next_cell(ed, ed.cursor) - ed.cursor);
                redraw_from(e, ed, ed.cursor);
            }
            break;
        case Key::erase_to_end:
            erase_chars(ed, ed.cursor, len - ed.cursor);
            redraw_from(e, ed, ed.cursor);
            break;
        case Key::escape:
            ed.line.clear();
            ed.chars.clear();
            ed.cursor = 0;
            redraw_from(e, ed, 0);
            break;
        }
        move_to(e, ed, column_of(e, ed, ed.cursor));
    }
}

} // namespace slatefix
