// The columns a terminal gives a character on a UTF-8 terminal, told from its code point: the
// line editor's cursor moves follow them. (The program keeps the "C" locale, so the C library
// cannot say.)
#pragma once

#include <string_view>

namespace slatefix {

// 0 for a combining mark, a variation selector, the zero-width joiner and the other format
// characters; 2 for East Asian wide and fullwidth characters (CJK, kana, Hangul syllables,
// fullwidth forms) and the emoji shown wide; 1 for any other. Control characters never come here.
int char_columns(char32_t code);

// The code point of one well-formed UTF-8 sequence of 2 to 4 bytes.
char32_t utf8_code_point(std::string_view bytes);

// The columns of one well-formed UTF-8 sequence of 2 to 4 bytes.
int utf8_char_columns(std::string_view bytes);

} // namespace slatefix
