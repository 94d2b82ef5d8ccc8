// The row being written, and the echo when the line is echoed: shared by both dialects.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/line.h"

namespace slatefix {

// The field that ends the run, for its report: set by the dialects where a field throws, not
// for every field. index is 0-based; text is the field's text, a view into the line.
inline void note_failing_field(FieldPlace& place, int index, const FieldSpec& field, std::string_view text) {
    place.field = index + 1;
    place.first_column = field.start_column;
    place.last_column = field.start_column + field.width - 1;
    place.text = text;
}

struct RowWriter {
    char* out;     // the next byte of the row
    EchoRow* echo; // nullptr: not echoed
    LineLosses* losses = nullptr; // nullptr: not looked for
    int field = 0;                // 1-based: the field being written

    // Bytes [from, to) of line, which no field takes: noted when they hold text, with the
    // columns of that text (the first such stretch of a line only). column_of gives the
    // 1-based column of a byte. Fields are mostly a blank or two apart: a byte or two to look at.
    template <class ColumnOf>
    void outside(std::string_view line, std::size_t from, std::size_t to, ColumnOf&& column_of) const {
        const char* const p = line.data();
        if (to > line.size()) to = line.size();
        for (std::size_t b = from; b < to; ++b) {
            if (p[b] != ' ') [[unlikely]] {
                if ((losses->kinds & LineLosses::outside_fields) != 0) return;
                std::size_t e = to;
                while (p[e - 1] == ' ') --e;
                losses->kinds |= LineLosses::outside_fields;
                losses->outside_first = column_of(b);
                losses->outside_last = column_of(e) - 1; // of the character the text ends in
                return;
            }
        }
    }

    // Notes that the field being written lost text in the ways of kinds (bits of the kinds of
    // a field, see LineLosses).
    void lost(unsigned kinds, std::string_view text) const {
        if (losses == nullptr) return;
        for (unsigned rest = kinds & ~losses->kinds; rest != 0; rest &= rest - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(rest));
            losses->field[k] = field;
            losses->text[k] = text;
            losses->fields[k] = 0; // a count of this line's only, from its first field on
        }
        for (unsigned all = kinds; all != 0; all &= all - 1) ++losses->fields[std::countr_zero(all)];
        losses->kinds |= kinds;
    }

    void echo_item(std::string_view item) const {
        std::memcpy(echo->bytes.data() + echo->size, item.data(), item.size());
        echo->size += item.size();
        echo->ends[static_cast<std::size_t>(echo->count++)] = static_cast<std::uint32_t>(echo->size);
    }
    // An item written into the echo's bytes in place, size bytes long.
    void echo_in_place(std::size_t size) const {
        echo->size += size;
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

} // namespace slatefix
