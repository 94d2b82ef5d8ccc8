#include "console/terminal.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/signals.h"

namespace slatefix {

bool stdin_holds_more(const Console& console) {
    struct stat st {};
    if (fstat(console.in_fd, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        const off_t at = lseek(console.in_fd, 0, SEEK_CUR);
        if (at < 0 || at >= st.st_size) return false;
        if (!console.after_cr || st.st_size - at > 1) return true;
        char c = 0; // pread leaves the offset where it is
        return pread(console.in_fd, &c, 1, at) == 1 && c != '\n';
    }
    if (!S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return false;
    int waiting = 0;
    if (ioctl(console.in_fd, FIONREAD, &waiting) != 0) return false;
    return waiting > (console.after_cr ? 1 : 0);
}

void init_console(Console& console, int in_fd, int out_fd) {
    console.in_fd = in_fd;
    console.stdin_is_terminal = isatty(in_fd) == 1;
    console.stdout_is_terminal = isatty(out_fd) == 1;
    console.echo_fd = -1;
    console.utf8 = locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (console.stdin_is_terminal && !console.stdout_is_terminal) {
        // Standard input may be open for reading only: write the echo through its own name.
        const char* name = ttyname(in_fd);
        console.echo_fd = name ? ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
        if (console.echo_fd < 0) console.echo_fd = in_fd;
    }
}

bool enter_raw(Console& c) {
    termios t{};
    if (tcgetattr(c.in_fd, &t) != 0) return false;
    c.saved = t;
    c.saved_valid = true;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // Noted first: a signal that ends or stops the process from here on gives the terminal
    // its own mode back.
    note_raw_terminal(c.in_fd, c.saved, t);
    if (tcsetattr(c.in_fd, TCSANOW, &t) != 0) {
        note_cooked_terminal();
        return false;
    }
    c.raw = true;
    return true;
}

void restore_console(Console& console) {
    if (console.raw && console.saved_valid) {
        // The handlers first, so that a stop in between cannot make the terminal raw again.
        if (note_cooked_terminal()) tcsetattr(console.in_fd, TCSANOW, &console.saved);
    }
    console.raw = false;
}

bool in_foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* name = nullptr;
    for (const char* v : {lc_all, lc_ctype, lang})
        if (v != nullptr && *v != '\0') {
            name = v;
            break;
        }
    if (name == nullptr) return false;
    // language_territory.codeset@modifier; the codeset compared as the C library does, without
    // case and with only its letters and digits ("UTF-8", "utf8").
    const std::string_view n(name);
    const auto dot = n.find('.');
    if (dot == std::string_view::npos) return false;
    const auto at = n.find('@', dot);
    const std::string_view codeset = n.substr(dot + 1, at == std::string_view::npos ? n.npos : at - dot - 1);
    std::string folded;
    for (const char c : codeset) {
        if (c >= 'A' && c <= 'Z') folded += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) folded += c;
    }
    return folded == "utf8";
}

int terminal_width(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return 80;
}

} // namespace slatefix
