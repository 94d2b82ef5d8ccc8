// The extent of a csv number in a field's text, step for step along the reading in
// csv_number.cpp (read_csv_number_general).
#include "numbers/csv_number_scan.h"

namespace slatefix {

namespace {

// The text without its "," and its first "$", as the reading walks it.
struct Walk {
    const char* p;
    const char* end;
    bool dollar_passed = false;

    char peek() {
        while (p < end && (*p == ',' || (*p == '$' && !dollar_passed))) {
            dollar_passed = dollar_passed || *p == '$';
            ++p;
        }
        return p < end ? *p : '\0';
    }
    void take() { ++p; }
    void skip_blanks() {
        while (peek() == ' ') take();
    }
    std::size_t take_digits() {
        std::size_t n = 0;
        for (char c; (c = peek()) >= '0' && c <= '9'; ++n) take();
        return n;
    }
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A mark after the amount, taken when a blank or the end follows it.
void take_mark(Walk& in) {
    Walk at = in;
    const char first = upper(at.peek());
    if (first == '-' || first == '%') {
        at.take();
    } else if (first == 'C' || first == 'D') {
        at.take();
        const char second = upper(at.peek());
        if (first == 'C' ? second != 'R' : second != 'B' && second != 'R') return;
        at.take();
    } else {
        return;
    }
    const char after = at.peek();
    if (after != ' ' && after != '\0') return;
    in = at;
}

} // namespace

std::size_t csv_number_length(std::string_view text) {
    Walk in{text.data(), text.data() + text.size()};
    in.skip_blanks();
    const bool parenthesised = in.peek() == '(';
    if (parenthesised) {
        in.take();
        in.skip_blanks();
    }
    if (const char sign = in.peek(); sign == '+' || sign == '-') in.take();
    std::size_t digits = in.take_digits();
    if (in.peek() == '.') {
        in.take();
        digits += in.take_digits();
    }
    if (digits == 0) return 0;
    if (const char e = in.peek(); e == 'E' || e == 'e') {
        // Taken only when digits follow, sign or not.
        Walk at = in;
        at.take();
        if (const char sign = at.peek(); sign == '+' || sign == '-') at.take();
        if (at.take_digits() > 0) in = at;
    }
    in.skip_blanks();
    if (parenthesised) {
        if (in.peek() != ')') return 0;
        in.take();
        in.skip_blanks();
    }
    take_mark(in);
    return static_cast<std::size_t>(in.p - text.data());
}

} // namespace slatefix
