// The row being written, and the echo when the line is echoed: shared by both dialects.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/line.h"

namespace slatefix {

struct RowWriter {
    char* out;     // the next byte of the row
    EchoRow* echo; // nullptr: not echoed

    void echo_item(std::string_view item) const {
        std::memcpy(echo->bytes.data() + echo->size, item.data(), item.size());
        echo->size += item.size();
        echo->ends[static_cast<std::size_t>(echo->count++)] = static_cast<std::uint32_t>(echo->size);
    }
    // An item written into the echo's bytes in place, size bytes long.
    void echo_in_place(std::size_t size) const {
        echo->size += size;
        echo->ends[static_cast<std::size_t>(echo->count++)] = static_cast<std::uint32_t>(echo->size);
    }
    // The same item in the row and, on an echoed line, in the echo.
    void both(std::string_view item) {
        std::memcpy(out, item.data(), item.size());
        out += item.size();
        if (echo != nullptr) echo_item(item);
    }
    // The item just written from `from` on, to the echo as well.
    void echo_written(const char* from) const {
        if (echo != nullptr) echo_item(std::string_view(from, static_cast<std::size_t>(out - from)));
    }
};

} // namespace slatefix
