// The columns of a report line as the dialect counts them: one byte each in the classic rows,
// one UTF-8 character each with --csv (convert/columns.h). Made for each line into tables
// that are kept, so that a line whose columns are its bytes costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slatefix::check {

struct LineColumns {
    std::string_view line;
    // One byte a column: the line itself where its columns are its bytes, else the first byte
    // of each column (a byte above 127 for a character of several). Blank where the column is.
    std::string_view image;
    // Where the columns are not the bytes: the first byte of each column, then the line's end.
    std::vector<std::uint32_t> starts;
    std::string image_bytes;
    // With --csv: the columns of a line that holds bytes above 127.
    void count_characters();

    void set(std::string_view text, bool utf8_columns) {
        line = text;
        image = text;
        if (utf8_columns) count_characters();
    }
    bool one_byte() const { return image.data() == line.data(); }
    std::size_t count() const { return image.size(); }
    // The first byte of column c (from 0); the line's end where the line ends before it.
    std::size_t byte_of(std::size_t c) const {
        if (one_byte()) return c < line.size() ? c : line.size();
        return c < starts.size() ? starts[c] : line.size();
    }
    // The bytes of columns [from, to).
    std::string_view bytes(std::size_t from, std::size_t to) const {
        const std::size_t a = byte_of(from);
        return line.substr(a, byte_of(to) - a);
    }
    // The column (from 0) that holds byte b of the line.
    std::size_t column_of_byte(std::size_t b) const;
    // A piece of the image as the bytes of the line it stands for.
    std::string_view line_bytes(std::string_view image_piece) const {
        const auto from = static_cast<std::size_t>(image_piece.data() - image.data());
        return bytes(from, from + image_piece.size());
    }
};

} // namespace slatefix::check
