#include "convert/line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "control/template.h"
#include "convert/date_serial.h"
#include "driver/start.h"
#include "textio/numbers.h"
#include "textio/runtime.h"
#include "textio/strings.h"

namespace slatefix {

namespace {

constexpr std::string_view EmptyItem = "\"\"";

// Every ",", then the first "$", then everything after the first space (the space kept).
// In one pass: the first "$" of the text is the first one left once the commas are gone, and
// the first space is the same before and after.
// out has room for the whole text; returns the length written.
std::size_t clean_number(std::string_view text, char* out) {
    char* o = out;
    bool dollar = false;
    for (const char c : text) {
        // Without branches on where the "," and "$" happen to stand.
        const bool drop = c == ',' || (c == '$' && !dollar);
        dollar = dollar || c == '$';
        *o = c;
        o += drop ? 0 : 1;
        if (c == ' ') break;
    }
    return static_cast<std::size_t>(o - out);
}

bool starts_number(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// Room for a field's text and two more bytes: on the stack for the usual widths, else in
// the buffer kept from line to line.
char* room_for(std::string_view text, char* small, std::size_t small_size, std::string& large) {
    if (text.size() + 2 <= small_size) return small;
    large.resize(text.size() + 2);
    return large.data();
}

// The field's columns without the spaces around them; the same as trim_left(trim_right(
// substr(...))), worked out in place for the columns a template can give.
std::string_view field_text(std::string_view line, const FieldSpec& field) {
    if (field.start_column < 1 || field.width < 0)
        return trim_left(trim_right(substr(line, field.start_column, field.width)));
    std::size_t from = static_cast<std::size_t>(field.start_column - 1);
    if (from >= line.size()) return {};
    std::size_t to = from + std::min(static_cast<std::size_t>(field.width), line.size() - from);
    // Eight blanks at a time first: fields are often padded wide.
    constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
    auto blanks_at = [&line](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + at, sizeof w);
        return w == Blanks;
    };
    while (to - from >= 8 && blanks_at(to - 8)) to -= 8;
    while (to > from && line[to - 1] == ' ') --to;
    while (to - from >= 8 && blanks_at(from)) from += 8;
    while (from < to && line[from] == ' ') ++from;
    return line.substr(from, to - from);
}

struct Writer {
    Runtime& rt;
    bool echoed;

    // The same item to the file and, on an echoed line, to the screen.
    void both(std::string_view item) const {
        write_item(rt, OutputFile, item, Separator::none);
        if (echoed) write_item(rt, ScreenChannel, item, Separator::none);
    }
};

void write_field(const Writer& w, std::string_view line, const FieldSpec& field, LineBuffers& buf) {
    const std::string_view text = field_text(line, field);
    Where& where = w.rt.where;
    where.first_column = field.start_column;
    where.last_column = field.start_column + field.width - 1;
    where.field_text = text;

    switch (field.kind) {
    case 'A': {
        // One item, quotes included: the file gets the same bytes as from three, and the
        // screen needs it whole for its fit check.
        char small[256];
        char* const room = room_for(text, small, sizeof small, buf.echo);
        room[0] = '"';
        std::memcpy(room + 1, text.data(), text.size());
        room[text.size() + 1] = '"';
        w.both(std::string_view(room, text.size() + 2));
        return;
    }
    case 'N': {
        if (text.empty()) {
            w.both(EmptyItem);
            return;
        }
        char small[256];
        char* const room = room_for(text, small, sizeof small, buf.cleaned);
        const std::string_view cleaned(room, clean_number(text, room));
        if (!cleaned.empty() && !starts_number(cleaned.front())) {
            w.both(EmptyItem);
            return;
        }
        const NumberText item = number_item(parse_number(cleaned));
        write_item(w.rt, OutputFile, item.view(), Separator::none);
        if (w.echoed) write_item(w.rt, ScreenChannel, cleaned, Separator::none);
        return;
    }
    default: {
        const NumberText item = number_item(serial_from_parts(read_date_parts(line, field)));
        w.both(item.view());
        return;
    }
    }
}

} // namespace

void convert_line(Runtime& rt, std::string_view line, const LineTemplate& tmpl,
                  std::int64_t line_number, LineBuffers& buffers) {
    // The last column that is not a space, found once for the early-end test of every field.
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        end_row(rt, OutputFile);
        end_row(rt, ScreenChannel);
        return;
    }
    const Writer w{rt, line_number % 10 == 0};
    for (int i = 0; i < tmpl.field_count; ++i) {
        rt.where.field = i + 1;
        write_field(w, line, tmpl.fields[static_cast<std::size_t>(i)], buffers);
        if (i + 1 == tmpl.field_count) break;
        // The row ends early when nothing but spaces follows from the next field's column.
        const int next = tmpl.fields[static_cast<std::size_t>(i + 1)].start_column;
        if (next >= 1 ? static_cast<std::size_t>(next - 1) > last
                      : trim_right(substr(line, next, MaxStringLength)).empty())
            break;
        w.both(",");
    }
    rt.where.field = 0;
    end_row(rt, OutputFile);
    if (w.echoed) end_row(rt, ScreenChannel);
}

} // namespace slatefix
