// The columns a UTF-8 terminal gives a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/char_width.h"

namespace {

using slatefix::char_columns;

TEST(CharWidth, ColumnsOfCharacters) {
    struct Case {
        char32_t code;
        int columns;
    };
    const std::vector<Case> cases = {
        {U'a', 1}, {U'~', 1}, {0x00E9, 1}, {0x00AD, 1}, {0x02FF, 1},
        // Combining marks, variation selectors, joiners and other zero-width characters.
        {0x0300, 0}, {0x036F, 0}, {0x0370, 1}, {0x05B0, 0}, {0x064B, 0}, {0x0E48, 0},
        {0x1DC0, 0}, {0x200B, 0}, {0x200D, 0}, {0x20D7, 0}, {0xFE0F, 0}, {0xFEFF, 0},
        {0xE0100, 0}, {0x1160, 0}, {0x11FF, 0},
        // East Asian wide and fullwidth characters.
        {0x1100, 2}, {0x115F, 2}, {0x2E80, 2}, {0x3000, 2}, {0x3042, 2}, {0x30A2, 2},
        {0x4E00, 2}, {0x65E5, 2}, {0x9FFF, 2}, {0xAC00, 2}, {0xD55C, 2}, {0xD7A3, 2},
        {0xD7A4, 1}, {0xFF01, 2}, {0xFF60, 2}, {0xFF61, 1}, {0xFFE0, 2}, {0x20000, 2},
        {0x3FFFD, 2},
        // Emoji shown as pictures; the ones shown as text by default stay narrow.
        {0x231A, 2}, {0x2B50, 2}, {0x1F600, 2}, {0x1F64F, 2}, {0x1F680, 2}, {0x1F9FF, 2},
        {0x1F321, 1}, {0x2764, 1}, {0x1D11E, 1},
        // Other characters.
        {0x20AC, 1}, {0x2500, 1}, {0xFFFD, 1}, {0x10FFFF, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        EXPECT_EQ(char_columns(c.code), c.columns);
    }
}

TEST(CharWidth, Utf8SequenceDecoded) {
    EXPECT_EQ(slatefix::utf8_char_columns("\xc3\xa9"), 1);         // é
    EXPECT_EQ(slatefix::utf8_char_columns("\xcc\x81"), 0);         // a combining acute accent
    EXPECT_EQ(slatefix::utf8_char_columns("\xe6\x97\xa5"), 2);     // 日
    EXPECT_EQ(slatefix::utf8_char_columns("\xe2\x82\xac"), 1);     // €
    EXPECT_EQ(slatefix::utf8_char_columns("\xf0\x9f\x98\x80"), 2); // an emoji
    EXPECT_EQ(slatefix::utf8_char_columns("\xf0\x9d\x84\x9e"), 1); // a musical symbol
}

} // namespace
