// One input line to one output row (file 3), with the progress echo of every tenth line of a
// block on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/files.h"

namespace slatefix {

struct Runtime;
struct LineTemplate;

// Scratch space reused from line to line, so converting a line allocates nothing once warm.
struct LineBuffers {
    std::string cleaned; // a number field's text after the cleaning
    std::string echo;    // an echo item that must reach the screen as one piece
    // A row that is not echoed, handed to the file in one piece: never longer than the
    // file's buffer.
    std::array<char, FileBufferSize> row{};
    std::size_t row_size = 0;
};

// line_number: the line's number within its block, from 1; every tenth is echoed.
void convert_line(Runtime& rt, std::string_view line, const LineTemplate& tmpl,
                  std::int64_t line_number, LineBuffers& buffers);

} // namespace slatefix
