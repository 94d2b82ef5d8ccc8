// What the rows did not take of the report (LineLosses of each line), counted over the run and
// said once at its end on standard error, with the first place of each kind: converting changes
// no byte of the output for it, but the user must not lose data without a word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/line.h"

namespace slatefix {

struct Runtime;
struct FileChannel;

struct LossTally {
    // Indexed by the bit number of a LineLosses kind (see there), the lines with text no field
    // takes last.
    static constexpr std::size_t Fields = LineLosses::FieldKinds;
    std::array<std::int64_t, Fields + 1> count{};
    std::array<std::int64_t, Fields + 1> line{}; // the first one's report line
    std::array<int, Fields> field{};             // and, for the fields, its field
    int first_column = 0, last_column = 0;
    // The first fields' texts, at most QuotedBytes of each; cut: it went on.
    static constexpr std::size_t QuotedBytes = 60;
    std::array<std::array<char, QuotedBytes>, Fields> text{};
    std::array<std::size_t, Fields> text_size{};
    std::array<bool, Fields> text_cut{};
    // The kinds of a line from its characters (--csv), in the order code_page_mix,
    // no_utf8_line, utf8_multibyte, zero_width: lines, the first one's report line and column.
    static constexpr std::size_t CharacterKinds = 4;
    std::array<std::int64_t, CharacterKinds> character_lines{};
    std::array<std::int64_t, CharacterKinds> character_line{};
    std::array<int, CharacterKinds> character_column{};
};

// Counts what a line lost; line_number is its report line.
void tally_losses(LossTally& tally, const LineLosses& losses, std::int64_t line_number);

// The report line just converted by tmpl lost something (rt.line_losses), or the reading found
// control bytes in it (input.control_in_line, cleared here): counted into rt.losses.
[[gnu::cold, gnu::noinline]] void tally_line(Runtime& rt, FileChannel& input, const LineTemplate& tmpl,
                                             const Dialect& dialect);

// One line on standard error for each kind the run met.
void note_losses(Runtime& rt);

} // namespace slatefix
