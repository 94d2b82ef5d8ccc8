#include "convert/columns.h"

#include <cstdint>

#include "base/bytes.h"
#include "console/char_width.h"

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

namespace {

// A variation selector (U+FE00 to U+FE0F, U+E0100 to U+E01EF) or the zero width joiner
// (U+200D): shown zero columns wide, it joins the character before it into one shown as one
// (an emoji, a symbol in its emoji form), which a listing aligned as it shows lines up with
// the columns --csv counts as well: not told as a character that moves the text after it.
bool joins_the_one_before(std::string_view bytes) {
    const char32_t code = utf8_code_point(bytes);
    return code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
}

} // namespace

LineCharacters characters_of(std::string_view line, int end_column) {
    LineCharacters found;
    std::size_t multibyte_at = 0, zero_width_at = 0; // their bytes
    std::size_t last_text = 0, last_shown = 0;        // one past the last non-blank byte, shown
    int column = 1;
    for (std::size_t b = 0; b < line.size(); ++column) {
        if (static_cast<unsigned char>(line[b]) < 0x80) { // most of a line: nothing to decode
            if (line[b++] != ' ') last_text = last_shown = b;
            continue;
        }
        const std::size_t n = utf8_length(line, b);
        if (n > 1 && found.utf8_column == 0) found.utf8_column = column;
        // A character shown zero columns wide is no text shown after another; of them, those
        // that join the one before them move nothing.
        const bool shown = n == 1 || utf8_char_columns(line.substr(b, n)) != 0;
        if (n == 1) {
            found.no_utf8 = true;
        } else if (column <= end_column) {
            if (found.multibyte_column == 0) {
                found.multibyte_column = column;
                multibyte_at = b;
            }
            if (!shown && found.zero_width_column == 0 && !joins_the_one_before(line.substr(b, n))) {
                found.zero_width_column = column;
                zero_width_at = b;
            }
        }
        b += n;
        last_text = b;
        if (shown) last_shown = b;
    }
    // The first of each kind moves the most: where nothing follows it, nothing follows the others.
    if (found.multibyte_column != 0 && last_text <= multibyte_at + utf8_length(line, multibyte_at))
        found.multibyte_column = 0;
    if (found.zero_width_column != 0 && last_shown <= zero_width_at + utf8_length(line, zero_width_at))
        found.zero_width_column = 0;
    return found;
}

} // namespace slatefix
