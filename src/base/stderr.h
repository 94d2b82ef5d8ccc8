// Messages on standard error: one line each, "slatefix: " and the text. User data in them is
// shown with its control bytes escaped (base/escape.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace slatefix {

// One message line built in place: nothing is allocated and nothing thrown, so the ending
// steps can build one when memory has run out. What does not fit is cut off.
struct MessageLine {
    static constexpr std::size_t Capacity = 1024;
    std::array<char, Capacity> bytes{};
    std::size_t size = 0;

    // The program's own text, as it is.
    MessageLine& text(std::string_view s);
    // User data, control bytes escaped; more than max_bytes of it: the first max_bytes and "...".
    MessageLine& data(std::string_view s, std::size_t max_bytes = Capacity);
    MessageLine& number(std::int64_t n);
    std::string_view view() const { return {bytes.data(), size}; }
    bool empty() const { return size == 0; }
    void clear() { size = 0; }
};

// The text as it is (a line ends with LF; on a terminal with CR LF, since its output may not
// be translating line ends). A failed write is dropped: there is nowhere else to say it. A
// write that waits (a pipe nobody reads) is given up when a signal comes: this never throws,
// and the run notices the signal itself.
void write_stderr(std::string_view text);
// "slatefix: " + message + a line end, the message's control bytes escaped.
void warn(std::string_view message);
// "slatefix: " + the line + a line end, in one write and without allocating.
void warn(const MessageLine& line);

} // namespace slatefix
