#include "convert/line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "control/template.h"
#include "convert/date_serial.h"
#include "driver/start.h"
#include "textio/files.h"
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
    // Eight bytes at a time: the first byte that is not a blank is found in a word without
    // a branch per byte, since fields are padded by runs of blanks of any length.
    constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
    auto not_blanks_at = [&line](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + at, sizeof w);
        return w ^ Blanks; // a byte not 0 where the line has no blank
    };
    // Bytes in a word counted from its last byte in memory, and from its first.
    constexpr bool Little = std::endian::native == std::endian::little;
    auto bytes_after = [](std::uint64_t w) { return (Little ? std::countl_zero(w) : std::countr_zero(w)) / 8; };
    auto bytes_before = [](std::uint64_t w) { return (Little ? std::countr_zero(w) : std::countl_zero(w)) / 8; };
    for (;;) {
        if (to - from < 8) {
            while (to > from && line[to - 1] == ' ') --to;
            break;
        }
        if (const std::uint64_t w = not_blanks_at(to - 8); w != 0) {
            to -= static_cast<std::size_t>(bytes_after(w));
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
            from += static_cast<std::size_t>(bytes_before(w));
            break;
        }
        from += 8;
    }
    return line.substr(from, to - from);
}

// The bytes the output file's buffer takes before it must be written out; 0 where each item
// must go its own way (a terminal, or no open output).
std::size_t file_room(Runtime& rt, int number) {
    const FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr || ch->mode != FileMode::output || ch->is_device) return 0;
    return static_cast<std::size_t>(FileBufferSize - ch->fill);
}

// Copies n bytes in words, the last ones by words that overlap the ones before; reads and
// writes nothing beyond the n bytes.
void copy_short(char* out, const char* p, std::size_t n) {
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(out + i, p + i, 8);
        if (i != n) std::memcpy(out + n - 8, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        std::memcpy(out, &lo, 4);
        std::memcpy(out + n - 4, &hi, 4);
    } else if (n >= 2) {
        std::uint16_t lo, hi;
        std::memcpy(&lo, p, 2);
        std::memcpy(&hi, p + n - 2, 2);
        std::memcpy(out, &lo, 2);
        std::memcpy(out + n - 2, &hi, 2);
    } else if (n == 1) {
        out[0] = p[0];
    }
}

// Where a row's items go. A row that is not echoed is gathered in `row` and given to the file
// in one piece, as long as it fits in the room left in the file's buffer: nothing can then go
// wrong on the way, and the file gets the same bytes. Once it would not fit, what was gathered
// goes out and the row goes on item by item, so that a flush and its failures come at the same
// item as before. An echoed row goes item by item throughout, the file first, then the screen.
struct Writer {
    Runtime& rt;
    bool echoed;
    LineBuffers* row; // nullptr: item by item
    std::size_t room = 0;

    // Room for n bytes at the end of the row being gathered, or nullptr; the caller writes
    // them and then calls gathered_more(n).
    char* gather_room(std::size_t n) const {
        return row != nullptr && row->row_size + n <= room ? row->row.data() + row->row_size : nullptr;
    }
    void gathered_more(std::size_t n) const { row->row_size += n; }
    // A number item written straight into the row when the row has room for any number item:
    // read back at once from a copy, its bytes would wait for the stores that wrote them.
    bool number_gathered(double value) const {
        char* const out = gather_room(sizeof(NumberText::bytes));
        if (out == nullptr) return false;
        gathered_more(write_number_item(out, value));
        return true;
    }

    void file(std::string_view item) {
        if (row != nullptr) {
            if (row->row_size + item.size() <= room) {
                copy_short(row->row.data() + row->row_size, item.data(), item.size());
                row->row_size += item.size();
                return;
            }
            if (row->row_size != 0) write_item(rt, OutputFile, gathered(), Separator::none);
            row = nullptr;
        }
        write_item(rt, OutputFile, item, Separator::none);
    }
    // The same item to the file and, on an echoed line, to the screen.
    void both(std::string_view item) {
        file(item);
        if (echoed) write_item(rt, ScreenChannel, item, Separator::none);
    }
    void end() {
        if (row != nullptr) write_item(rt, OutputFile, gathered(), Separator::line_end);
        else end_row(rt, OutputFile);
        if (echoed) end_row(rt, ScreenChannel);
    }
    std::string_view gathered() const { return {row->row.data(), row->row_size}; }
};

void write_field(Writer& w, std::string_view line, const FieldSpec& field, LineBuffers& buf) {
    const std::string_view text = field_text(line, field);
    Where& where = w.rt.where;
    where.first_column = field.start_column;
    where.last_column = field.start_column + field.width - 1;
    where.field_text = text;

    switch (field.kind) {
    case 'A': {
        if (char* const out = w.gather_room(text.size() + 2)) {
            // Straight into the row: no copy of the item on the way.
            out[0] = '"';
            copy_short(out + 1, text.data(), text.size());
            out[text.size() + 1] = '"';
            w.gathered_more(text.size() + 2);
            return;
        }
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
        const double value = parse_number(cleaned);
        if (w.number_gathered(value)) return;
        const NumberText item = number_item(value);
        w.file(item.view());
        if (w.echoed) write_item(w.rt, ScreenChannel, cleaned, Separator::none);
        return;
    }
    default: {
        const double serial = serial_from_parts(read_date_parts(line, field));
        if (w.number_gathered(serial)) return;
        const NumberText item = number_item(serial);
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
    const bool echoed = line_number % 10 == 0;
    LineBuffers* row = nullptr;
    std::size_t room = 0;
    if (!echoed) {
        row = &buffers;
        row->row_size = 0;
        room = std::min(file_room(rt, OutputFile), buffers.row.size());
    }
    Writer w{rt, echoed, row, room};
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
    w.end();
}

} // namespace slatefix
