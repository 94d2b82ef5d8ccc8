#include "convert/line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/bytes.h"
#include "convert/date_serial.h"
#include "numbers/numbers.h"

namespace slatefix {

namespace {

constexpr std::string_view EmptyItem = "\"\"";

// Every ",", then the first "$", then everything after the first space (the space kept).
// In one pass: the first "$" of the text is the first one left once the commas are gone, and
// the first space is the same before and after. The usual byte takes one test and no branch
// on the data: 46 instructions a line fewer on layout 1, 182 on layout 2 (no difference in
// time on layout 1).
// out has room for the whole text; returns the length written.
std::size_t clean_number(std::string_view text, char* out) {
    char* o = out;
    bool dollar = false;
    for (const char c : text) {
        *o = c;
        // Digits, points and signs all stand after ",": the usual byte takes one test.
        if (c > ',') {
            ++o;
            continue;
        }
        if (c == ',' || (c == '$' && !dollar)) {
            dollar = dollar || c == '$';
            continue;
        }
        ++o;
        if (c == ' ') break;
    }
    return static_cast<std::size_t>(o - out);
}

bool starts_number(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// The field's columns without the spaces around them (shorter, or empty, where the line ends
// earlier). Fields are padded by runs of blanks of any length: the first byte that is not a
// blank is found eight at a time, in a word without a branch per byte. On layout 2, whose
// fields are wide and padded, 13 % less user time than a loop per byte (the same instructions);
// on layout 1 no difference.
std::string_view field_text(std::string_view line, const FieldSpec& field) {
    std::size_t from = static_cast<std::size_t>(field.start_column - 1);
    // Empty at the line's end, not a null view: the text is copied from where it points.
    if (from >= line.size()) return line.substr(line.size());
    std::size_t to = from + std::min(static_cast<std::size_t>(field.width), line.size() - from);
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

// The row being written, and the echo when the line is echoed.
struct Writer {
    char* out;     // the next byte of the row
    EchoRow* echo; // nullptr: not echoed

    void echo_item(std::string_view item) const {
        std::memcpy(echo->bytes.data() + echo->size, item.data(), item.size());
        echo->size += item.size();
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

void write_field(Writer& w, std::string_view line, const FieldSpec& field, FieldPlace& place) {
    const std::string_view text = field_text(line, field);
    place.first_column = field.start_column;
    place.last_column = field.start_column + field.width - 1;
    place.text = text;

    char* const from = w.out;
    switch (field.kind) {
    case FieldKind::text:
        from[0] = '"';
        std::memcpy(from + 1, text.data(), text.size());
        from[text.size() + 1] = '"';
        w.out += text.size() + 2;
        w.echo_written(from);
        return;
    case FieldKind::number: {
        if (text.empty()) {
            w.both(EmptyItem);
            return;
        }
        // Cleaned where the item will stand: the row has room for the whole text there.
        const std::string_view cleaned(from, clean_number(text, from));
        if (!cleaned.empty() && !starts_number(cleaned.front())) {
            w.both(EmptyItem);
            return;
        }
        const double value = parse_number(cleaned);
        // The echo shows the cleaned text, not the number.
        if (w.echo != nullptr) w.echo_item(cleaned);
        w.out += write_number_item(from, value);
        return;
    }
    case FieldKind::date:
        w.out += write_number_item(from, serial_from_parts(read_date_parts(line, field)));
        w.echo_written(from);
        return;
    }
}

} // namespace

void convert_line(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
                  EchoRow& echo, FieldPlace& place) {
    char* const begin = row.bytes.data();
    row.size = 0;
    echo.count = 0;
    echo.size = 0;
    // The last column that is not a space, found once for the early-end test of every field.
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        begin[0] = '\r';
        begin[1] = '\n';
        row.size = 2;
        echo.shown = true;
        return;
    }
    echo.shown = echoed;
    Writer w{begin, echoed ? &echo : nullptr};
    for (int i = 0; i < tmpl.field_count; ++i) {
        place.field = i + 1;
        write_field(w, line, tmpl.fields[static_cast<std::size_t>(i)], place);
        if (i + 1 == tmpl.field_count) break;
        // The row ends early when nothing but spaces follows from the next field's column.
        const int next = tmpl.fields[static_cast<std::size_t>(i + 1)].start_column;
        if (static_cast<std::size_t>(next - 1) > last) break;
        w.both(",");
    }
    place.field = 0;
    w.out[0] = '\r';
    w.out[1] = '\n';
    row.size = static_cast<std::size_t>(w.out - begin) + 2;
}

} // namespace slatefix
