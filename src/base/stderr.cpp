/*
 * Builds message lines and writes them to descriptor 2. Everything put into a MessageLine goes
 * through text(), which keeps size within Capacity; warn adds the prefix and line end, and
 * write_stderr loops until all is written or it has to give up.
 */
#include "base/stderr.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "base/escape.h"
#include "base/signals.h"
#include "base/write_wait.h"

namespace slatefix {

MessageLine& MessageLine::text(std::string_view s) {
    // With size at 1020, a piece of 10 bytes loses its last 6.
    const std::size_t n = s.size() < Capacity - size ? s.size() : Capacity - size;
    std::memcpy(bytes.data() + size, s.data(), n);
    size += n;
    return *this;
}

MessageLine& MessageLine::data(std::string_view s, std::size_t max_bytes) {
    // The limit counts bytes before escaping: 3 escape bytes allowed by max_bytes take 12 in the
    // line.
    const bool cut = s.size() > max_bytes;
    if (cut) s = s.substr(0, max_bytes);
    // What does not fit is cut off by text().
    for_each_shown_piece(s, [this](std::string_view piece) { text(piece); });
    if (cut) text("...");
    return *this;
}

MessageLine& MessageLine::number(std::int64_t n) {
    // Filled from the end backwards; the longest value, -9223372036854775808, takes 20 of the 24
    // bytes.
    char digits[24];
    int i = sizeof digits;
    const bool negative = n < 0;
    // In unsigned arithmetic, so that the smallest value has a magnitude too.
    std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // The body runs once even for 0, which so gives the digit 0.
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) digits[--i] = '-';
    return text(std::string_view(digits + i, sizeof digits - static_cast<std::size_t>(i)));
}

void write_stderr(std::string_view text) {
    if (isatty(2) == 1 && !text.empty() && text.back() == '\n') {
        write_stderr(text.substr(0, text.size() - 1));
        text = "\r\n";
    }
    while (!text.empty()) {
        const ssize_t n = write_waiting(2, text.data(), text.size());
        // An interruption with no ending signal noted, such as a window change, must not lose the
        // message.
        if (n < 0 && errno == EINTR && pending_signal == 0) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
        // A terminal's write cut short by a signal: the rest would wait again.
        if (!text.empty() && pending_signal != 0) return;
    }
}

void warn(std::string_view message) {
    std::string line = "slatefix: ";
    line += escaped(message);
    line += '\n';
    write_stderr(line);
}

void warn(const MessageLine& line) {
    constexpr std::string_view Prefix = "slatefix: ";
    // The extra byte keeps room for the LF when the line is filled to Capacity.
    std::array<char, Prefix.size() + MessageLine::Capacity + 1> out;
    std::memcpy(out.data(), Prefix.data(), Prefix.size());
    std::memcpy(out.data() + Prefix.size(), line.bytes.data(), line.size);
    out[Prefix.size() + line.size] = '\n';
    write_stderr(std::string_view(out.data(), Prefix.size() + line.size + 1));
}

} // namespace slatefix
