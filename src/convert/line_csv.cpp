// One line to one row of standard CSV: every field of the template, quotes doubled, plain
// numbers, ISO 8601 dates, columns counted in UTF-8 characters.
#include "convert/line_csv.h"

#include <cstring>

#include "base/bytes.h"
#include "base/ending.h"
#include "base/strings.h"
#include "convert/columns.h"
#include "convert/csv_date.h"
#include "convert/date_serial.h"
#include "convert/field_text.h"
#include "convert/row_writer.h"
#include "numbers/csv_number.h"

namespace slatefix {

namespace {

// The byte offsets of columns: on an ASCII line each column is its byte; on a line with
// other bytes, the UTF-8 characters are counted.
template <bool Utf8> struct Columns;

template <> struct Columns<false> {
    std::size_t size;
    explicit Columns(std::string_view line) : size(line.size()) {}
    // The first byte of 0-based column c, or the line's end.
    std::size_t byte_of(std::size_t c) const { return c < size ? c : size; }
    // A walk over the columns of one field, from its first.
    Columns within(std::size_t, std::size_t) const { return *this; }
};

template <> struct Columns<true> {
    ColumnCursor cursor;
    explicit Columns(std::string_view line) : cursor(line) {}
    Columns(std::string_view line, std::size_t column, std::size_t byte) : cursor(line, column, byte) {}
    std::size_t byte_of(std::size_t c) { return cursor.byte_of(c); }
    Columns within(std::size_t column, std::size_t byte) const { return Columns(cursor.line, column, byte); }
};

// Whether up to 16 bytes hold a quote, two words that overlap in the middle at a time.
bool has_quote(std::string_view text) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    if (n < 8) return text.find('"') != std::string_view::npos;
    const std::uint64_t head = bytes::load8(p) ^ ('"' * bytes::Ones), tail = bytes::load8(p + n - 8) ^ ('"' * bytes::Ones);
    return (bytes::any_below(head, 1) | bytes::any_below(tail, 1)) != 0;
}

// Text between quotes, each quote inside doubled; returns the end of what was written. A text
// of up to 16 bytes without a quote, the usual name or label, without a call: 24 instructions
// a line fewer for --csv on layout 1 and layout 2.
char* write_quoted(char* out, std::string_view text) {
    if (text.size() <= 16 && !has_quote(text)) {
        out[0] = '"';
        bytes::copy_short(out + 1, text.data(), text.size());
        out[text.size() + 1] = '"';
        return out + text.size() + 2;
    }
    *out++ = '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* q = std::memchr(p, '"', static_cast<std::size_t>(end - p));
        const char* const stop = q != nullptr ? static_cast<const char*>(q) + 1 : end;
        std::memcpy(out, p, static_cast<std::size_t>(stop - p));
        out += stop - p;
        if (q != nullptr) *out++ = '"';
        p = stop;
    }
    *out++ = '"';
    return out;
}

// The field's bytes without the blanks around them.
template <bool Utf8>
std::string_view field_text_of(std::string_view line, Columns<Utf8>& columns, const FieldSpec& field) {
    const auto first = static_cast<std::size_t>(field.start_column - 1);
    const std::size_t from = columns.byte_of(first);
    const std::size_t to = columns.byte_of(first + static_cast<std::size_t>(field.width));
    return trimmed_bytes(line, from, to);
}

// The columns of each part the template marks. split, when given, is set when a part's digits
// stand apart (see digits_apart).
template <bool Utf8>
DatePartTexts date_part_texts(std::string_view line, Columns<Utf8> part_columns, const FieldSpec& field, bool* split) {
    DatePartTexts parts;
    for (std::size_t k = 0; k < parts.text.size(); ++k) {
        const PartSpan& span = field.part_spans[k];
        if (span.start == 0) continue;
        parts.present[k] = true;
        const std::size_t from = part_columns.byte_of(static_cast<std::size_t>(span.start - 1));
        const std::size_t to = part_columns.byte_of(static_cast<std::size_t>(span.start - 1 + span.width));
        parts.text[k] = line.substr(from, to - from);
        if (split != nullptr && digits_apart(parts.text[k])) *split = true;
    }
    return parts;
}

// The run's end at a date that does not exist, with what is wrong with it.
template <bool Utf8>
[[noreturn, gnu::cold, gnu::noinline]] void raise_invalid_date(std::string_view line, Columns<Utf8> part_columns,
                                                               const FieldSpec& field) {
    raise_error(Error::type_mismatch,
                {.reason = invalid_date_reason(date_part_texts(line, part_columns, field, nullptr))});
}

template <bool Utf8>
void write_date(RowWriter& w, std::string_view line, Columns<Utf8> part_columns, const FieldSpec& field,
                DateForm dates) {
    std::size_t size = 0;
    CsvDate written = CsvDate::empty;
    // On a line of ASCII each column is its byte: a compact field is read a word at a time.
    // 16 instructions a line fewer for --csv on layout 1, 55 on layout 2.
    if (CompactParts compact; !Utf8 && read_compact_parts(line, field, compact)) {
        // The parts' bits from the template: 33 instructions a line fewer for --csv on layout 1
        // than gathered here.
        written = write_csv_date_of(compact, field.parts_present, dates, w.out, size);
    } else {
        bool split = false;
        const DatePartTexts parts = date_part_texts(line, part_columns, field, w.losses != nullptr ? &split : nullptr);
        written = write_csv_date(parts, dates, w.out, size);
        if (w.losses != nullptr && (written == CsvDate::written || written == CsvDate::written_no_time)) {
            const unsigned lost = (split ? unsigned{LineLosses::date_split} : 0u) | letters_beside_kinds(parts.text, true);
            if (lost != 0) [[unlikely]] {
                const auto first = static_cast<std::size_t>(field.start_column - 1);
                const std::size_t from = part_columns.byte_of(first);
                w.lost(lost, trimmed_bytes(line, from, part_columns.byte_of(first + static_cast<std::size_t>(field.width))));
            }
        }
    }
    switch (written) {
    case CsvDate::written: w.out += size; return;
    case CsvDate::empty:
        if (w.losses != nullptr) {
            const std::string_view text = field_text_of(line, part_columns, field);
            if (holds_words_not_date(text)) [[unlikely]]
                w.lost(LineLosses::date_text, text);
        }
        return;
    case CsvDate::invalid: raise_invalid_date(line, part_columns, field);
    case CsvDate::written_no_time:
        // part_columns begins at the field's first column.
        w.lost(LineLosses::no_time, field_text_of(line, part_columns, field));
        w.out += size;
        return;
    }
}


// lone: the template's only field, whose empty value would make the row an empty line, which
// readers take for no row at all: it is written as "", an empty text.
template <bool Utf8>
void write_field(RowWriter& w, std::string_view line, Columns<Utf8>& columns, const FieldSpec& field,
                 DateForm dates, bool lone) {
    char* const item = w.out;
    switch (field.kind) {
    case FieldKind::text: {
        const std::string_view text = field_text_of(line, columns, field);
        if constexpr (Utf8) {
            if (w.losses != nullptr && !is_utf8(text)) [[unlikely]]
                w.lost(LineLosses::not_utf8, text);
        }
        w.out = write_quoted(w.out, text);
        break;
    }
    case FieldKind::number: {
        const std::string_view text = field_text_of(line, columns, field);
        bool in_part = false, rounded = false, commas = false, tiny = false, signs = false;
        const std::size_t size = write_csv_number(text, w.out, &in_part, &rounded, &commas, &tiny, &signs);
        if ((size == 0 && !text.empty()) || in_part || rounded || commas || tiny || signs) [[unlikely]]
            w.lost((size == 0 ? unsigned{LineLosses::no_number} : 0u) | (in_part ? unsigned{LineLosses::number_in_part} : 0u) |
                       (rounded ? unsigned{LineLosses::digits_lost} : 0u) |
                       (commas ? unsigned{LineLosses::commas_dropped} : 0u) |
                       (tiny ? unsigned{LineLosses::below_normal} : 0u) | (signs ? unsigned{LineLosses::many_signs} : 0u),
                   text);
        w.out += size;
        break;
    }
    case FieldKind::date: {
        const auto first = static_cast<std::size_t>(field.start_column - 1);
        write_date(w, line, columns.within(first, columns.byte_of(first)), field, dates);
        break;
    }
    }
    if (lone && w.out == item) [[unlikely]]
        w.out = write_quoted(w.out, {});
    w.echo_written(item);
}

// The kinds of a line of bytes above 127 that its characters give (see LineLosses).
[[gnu::cold, gnu::noinline]] void note_characters(std::string_view line, const LineTemplate& tmpl, LineLosses& losses) {
    const FieldSpec& last = tmpl.fields[static_cast<std::size_t>(tmpl.field_count - 1)];
    const LineCharacters found = characters_of(line, last.start_column + last.width - 1);
    unsigned kinds = found.no_utf8 ? unsigned{LineLosses::no_utf8_line} : 0u;
    if (found.no_utf8 && found.multibyte_column != 0) {
        kinds |= LineLosses::code_page_mix;
        losses.multibyte_column = found.multibyte_column;
    }
    // A line of UTF-8 text, for the notice of a report of both kinds: whether or not its
    // characters move anything.
    if (!found.no_utf8 && found.utf8_column != 0) {
        kinds |= LineLosses::utf8_multibyte;
        losses.multibyte_column = found.utf8_column;
    }
    // In a line of a one-byte code page a pair of bytes is no character at all, however it shows.
    if (found.zero_width_column != 0 && !found.no_utf8) {
        kinds |= LineLosses::zero_width;
        losses.zero_width_column = found.zero_width_column;
    }
    losses.kinds |= kinds;
}

template <bool Utf8>
void convert_fields(std::string_view line, const LineTemplate& tmpl, DateForm dates, RowWriter& w,
                    FieldPlace& place) {
    Columns<Utf8> columns(line);
    // The column of a byte, for a note of text outside the fields: counted again, once a line.
    const auto column_of = [&](std::size_t byte) {
        if constexpr (!Utf8) {
            return static_cast<int>(byte) + 1;
        } else {
            int column = 1;
            for (std::size_t b = 0; b < byte; b += utf8_length(line, b)) ++column;
            return column;
        }
    };
    std::size_t taken = 0; // the first byte after the fields so far
    int i = 0;
    try {
        for (; i < tmpl.field_count; ++i) {
            if (w.losses != nullptr) {
                const FieldSpec& field = tmpl.fields[static_cast<std::size_t>(i)];
                const auto first = static_cast<std::size_t>(field.start_column - 1);
                const std::size_t start = columns.byte_of(first);
                w.field = i + 1;
                if (start > taken) w.outside(line, taken, start, column_of);
                taken = columns.byte_of(first + static_cast<std::size_t>(field.width));
            }
            if (i > 0) w.both(",");
            write_field(w, line, columns, tmpl.fields[static_cast<std::size_t>(i)], dates, tmpl.field_count == 1);
        }
        if (w.losses != nullptr) {
            w.outside(line, taken, line.size(), column_of);
            if constexpr (Utf8) note_characters(line, tmpl, *w.losses);
        }
    } catch (const ProgramEnd&) {
        const FieldSpec& field = tmpl.fields[static_cast<std::size_t>(i)];
        Columns<Utf8> again(line);
        note_failing_field(place, i, field, field_text_of(line, again, field));
        throw;
    }
}

} // namespace

void convert_line_csv(std::string_view line, const LineTemplate& tmpl, DateForm dates, bool echoed,
                      RowBuffer& row, EchoRow& echo, FieldPlace& place, LineLosses* losses) {
    row.size = 0;
    echo.count = 0;
    echo.size = 0;
    echo.shown = false;
    // A blank line, or a template without fields (the way to pass over headers): no row.
    if (tmpl.field_count == 0 || is_blank(line)) return;
    echo.shown = echoed;
    char* const begin = row.bytes.data();
    RowWriter w{begin, echoed ? &echo : nullptr, losses};
    if (has_non_ascii(line)) convert_fields<true>(line, tmpl, dates, w, place);
    else convert_fields<false>(line, tmpl, dates, w, place);
    place.field = 0;
    w.out[0] = '\r';
    w.out[1] = '\n';
    row.size = static_cast<std::size_t>(w.out - begin) + 2;
}

} // namespace slatefix
