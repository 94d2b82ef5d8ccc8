// The grammar of a csv number's text, walked once for its amount and its extent.
#include "numbers/csv_number_scan.h"

#include "base/strings.h"

namespace slatefix {

namespace {

// The text without its "," and its first "$", as the reading walks it.
struct Walk {
    const char* p;
    const char* end;
    bool dollar_passed = false;

    // The next byte, or 0 at the end (a NUL never stands in a line).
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
    // digit* into amount; the count taken.
    std::size_t take_digits(CsvAmount& amount) {
        std::size_t n = 0;
        for (char c; (c = peek()) >= '0' && c <= '9'; ++n) {
            amount.put(c, p);
            take();
        }
        return n;
    }
};

// A mark after the amount, taken when a blank or the end follows it: "-" and "CR" make the
// amount negative.
void take_mark(Walk& in, CsvAmount& amount) {
    Walk at = in;
    const char first = upper_ascii(at.peek());
    if (first == '-' || first == '%') {
        at.take();
    } else if (first == 'C' || first == 'D') {
        at.take();
        const char second = upper_ascii(at.peek());
        if (first == 'C' ? second != 'R' : second != 'B' && second != 'R') return;
        at.take();
    } else {
        return;
    }
    const char after = at.peek();
    if (after != ' ' && after != '\0') return;
    if (first == '-' || first == 'C') amount.negative = true;
    amount.signs += first != '%';
    in = at;
}

} // namespace

std::size_t scan_csv_number(std::string_view text, CsvAmount& amount) {
    Walk in{text.data(), text.data() + text.size()};
    in.skip_blanks();
    const bool parenthesised = in.peek() == '(';
    if (parenthesised) {
        in.take();
        in.skip_blanks();
    }
    amount.negative = parenthesised;
    amount.signs = parenthesised ? 1 : 0;
    if (const char sign = in.peek(); sign == '+' || sign == '-') {
        ++amount.signs;
        amount.put(sign, in.p);
        in.take();
    }
    std::size_t digits = in.take_digits(amount);
    if (in.peek() == '.') {
        amount.put('.', in.p);
        in.take();
        digits += in.take_digits(amount);
    }
    if (digits == 0) return 0;
    if (const char e = in.peek(); e == 'E' || e == 'e') {
        // Taken only when digits follow, sign or not.
        Walk at = in;
        at.take();
        const char sign = at.peek();
        const char* const sign_at = at.p;
        if (sign == '+' || sign == '-') at.take();
        if (const char d = at.peek(); d >= '0' && d <= '9') {
            amount.put('E', in.p);
            if (sign == '+' || sign == '-') amount.put(sign, sign_at);
            in = at;
            in.take_digits(amount);
        }
    }
    in.skip_blanks();
    if (parenthesised) {
        if (in.peek() != ')') return 0;
        in.take();
        in.skip_blanks();
    }
    take_mark(in, amount);
    return static_cast<std::size_t>(in.p - text.data());
}

} // namespace slatefix
