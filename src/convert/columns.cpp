#include "convert/columns.h"

#include <cstdint>

#include "base/bytes.h"

namespace slatefix {

bool has_non_ascii(std::string_view line) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::uint64_t any = 0;
    if (end - p < 8) {
        for (; p < end; ++p) any |= static_cast<unsigned char>(*p);
        return (any & 0x80) != 0;
    }
    for (; end - p > 8; p += 8) any |= bytes::load8(p);
    any |= bytes::load8(end - 8); // the last word, overlapping the one before
    return (any & (0x80 * bytes::Ones)) != 0;
}

bool is_utf8(std::string_view text) {
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t n = utf8_length(text, b);
        if (n == 1 && static_cast<unsigned char>(text[b]) >= 0x80) return false;
        b += n;
    }
    return true;
}

} // namespace slatefix
