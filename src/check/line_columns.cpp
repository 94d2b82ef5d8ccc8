/*
 * Builds the table of column starts for a line with bytes above 127 and searches it to turn a byte
 * back into its column.
 */
#include "check/line_columns.h"

#include <algorithm>

#include "convert/columns.h"

namespace slatefix::check {

void LineColumns::count_characters() {
    const std::string_view text = line;
    if (!has_non_ascii(text)) return;
    starts.clear();
    image_bytes.clear();
    for (std::size_t b = 0; b < text.size(); b += utf8_length(text, b)) {
        starts.push_back(static_cast<std::uint32_t>(b));
        image_bytes += text[b];
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    // Set once the appends are done, as they can move the buffer; image no longer pointing at line
    // makes one_byte() false.
    image = image_bytes;
}

std::size_t LineColumns::column_of_byte(std::size_t b) const {
    if (one_byte()) return b;
    // The last column that starts at or before the byte.
    const auto it = std::upper_bound(starts.begin(), starts.end() - 1, static_cast<std::uint32_t>(b));
    // For "aéb" starts is 0, 1, 3, 4: byte 2 finds the 3 at index 2, so column 1.
    return static_cast<std::size_t>(it - starts.begin()) - 1;
}

} // namespace slatefix::check
