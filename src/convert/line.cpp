#include "convert/line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "convert/date_serial.h"
#include "convert/field_text.h"
#include "convert/line_csv.h"
#include "convert/row_writer.h"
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

void write_field(RowWriter& w, std::string_view line, const FieldSpec& field, FieldPlace& place) {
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

namespace {

// The classic rows. A function of its own, so that the dialect's test in convert_line costs
// the classic path nothing but the test.
void convert_classic(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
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
    RowWriter w{begin, echoed ? &echo : nullptr};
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

} // namespace

void convert_line(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
                  EchoRow& echo, FieldPlace& place, const Dialect& dialect) {
    if (dialect.csv) convert_line_csv(line, tmpl, dialect.dates, echoed, row, echo, place);
    else convert_classic(line, tmpl, echoed, row, echo, place);
}

} // namespace slatefix
