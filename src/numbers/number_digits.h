// Whether a number written to the rows keeps the digits the report gave it. A number of up
// to 15 significant digits always does (an 8-byte value holds that many); one of more may be
// written with other digits, which the user is told of.
#pragma once

#include <string_view>

namespace slatefix {

// read: the text of a decimal number as it was read (signs, "$", "," and other marks among
// the digits are passed over; an exponent "E" or "D" counts); written: the text written for
// it. True when read has at most 15 significant digits, or written stands for the same
// decimal (the same significant digits at the same power of ten); always true for the "&"
// forms, which are no decimal.
bool digits_kept(std::string_view read, std::string_view written);

// Whether a number read from read (as for digits_kept) with a significant digit came out as
// value nearer 0 than the smallest normal 8-byte number (about 2.2E-308), and written, its
// text, does not stand for the same decimal: 0, or other digits ("1E-400" is 0, "1E-320"
// 9.99988867182683D-321 in the classic rows; the shortest text of --csv keeps 1e-320).
bool below_normal(std::string_view read, std::string_view written, double value);

// Whether a tab stands between digits of a number's text as read (the classic reading passes
// over it, so "1<tab>250" is 1250, where a blank would have cut the number at 1).
bool tab_between_digits(std::string_view read);

// Whether a number's text (up to its first blank after the blanks before it) holds commas that
// cannot be thousands separators, all of which are dropped all the same: a comma after the
// point, one whose digits up to the next comma or the point (or the end) are not three
// ("12,34", "1.234,56"), or a first one after more than three digits or zeros only
// ("1234,567", "0,500"). Commas before the first digit (",,,") are not counted, nor is any
// other byte among the digits ("$").
bool commas_misread(std::string_view text);

// Whether a number's text as read (the part of it number_length takes) holds a digit of its
// own: one before any exponent letter. "-", ".", "-.E", "-E5" and "+e3" hold none and read as
// 0; the "&" forms count as holding one.
bool has_own_digit(std::string_view read);

// Whether rest, the text after a number read without a digit of its own (see has_own_digit),
// begins with a sign and holds digits: "--5" and "+-5" read as 0 for their second sign, not
// for want of a digit.
bool second_sign_follows(std::string_view rest);

} // namespace slatefix
