// The cutting of a field out of a line, shared by both dialects.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "control/template.h"

namespace slatefix {

// line's bytes [from, to) without the spaces around them. Fields are padded by runs of blanks
// of any length: the first byte that is not a blank is found eight at a time, in a word
// without a branch per byte. On layout 2, whose fields are wide and padded, 13 % less user
// time than a loop per byte (the same instructions); on layout 1 no difference.
inline std::string_view trimmed_bytes(std::string_view line, std::size_t from, std::size_t to) {
    constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
    // A byte not 0 where the line has no blank.
    auto not_blanks_at = [&line](std::size_t at) { return bytes::load8(line.data() + at) ^ Blanks; };
    for (;;) {
        if (to - from < 8) {
            while (to > from && line[to - 1] == ' ') --to;
            break;
        }
        if (const std::uint64_t w = not_blanks_at(to - 8); w != 0) {
            to -= static_cast<std::size_t>(bytes::zeros_after(w));
            break;
        }
        to -= 8;
    }
    for (;;) {
        if (to - from < 8) {
            while (from < to && line[from] == ' ') ++from;
            break;
        }
        if (const std::uint64_t w = not_blanks_at(from); w != 0) {
            from += static_cast<std::size_t>(bytes::zeros_before(w));
            break;
        }
        from += 8;
    }
    return line.substr(from, to - from);
}

// The first byte of [p, end) that is not a blank, or end; eight at a time as above.
inline const char* first_not_blank(const char* p, const char* const end) {
    constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
    while (end - p >= 8) {
        if (const std::uint64_t w = bytes::load8(p) ^ Blanks; w != 0) return p + bytes::zeros_before(w);
        p += 8;
    }
    while (p < end && *p == ' ') ++p;
    return p;
}

// The field's columns, one byte each, without the spaces around them (shorter, or empty,
// where the line ends earlier).
inline std::string_view field_text(std::string_view line, const FieldSpec& field) {
    const std::size_t from = static_cast<std::size_t>(field.start_column - 1);
    // Empty at the line's end, not a null view: the text is copied from where it points.
    if (from >= line.size()) return line.substr(line.size());
    const std::size_t to = from + std::min(static_cast<std::size_t>(field.width), line.size() - from);
    return trimmed_bytes(line, from, to);
}

} // namespace slatefix
