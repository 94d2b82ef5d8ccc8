#include "control/control_line.h"

#include <cmath>
#include <cstdint>

#include "numbers/number_scan.h"
#include "numbers/numbers.h"

namespace slatefix {

namespace {

// A count as a whole number where it is one ("1000"), else as the program writes numbers.
std::string count_text(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<std::int64_t>(value));
    const NumberText t = format_number(value);
    return std::string(trim_left(t.view()));
}

} // namespace

LineCount line_count_of(std::string_view line) {
    const double count = parse_number(line);
    if (count == 0) return LineCount{};
    return LineCount{true, to_single(count)};
}

std::size_t count_comma_at(std::string_view line) {
    const std::size_t read = number_length(line);
    return read + 1 < line.size() && line[read] == ',' && is_digit(line[read + 1]) ? read : std::string_view::npos;
}

std::string count_comma_message(std::string_view quoted_line, const LineCount& count) {
    return "the count " + std::string(quoted_line) + " is read as " + count_text(static_cast<double>(count.count)) +
           ": a comma ends the number; write the count without it";
}

std::string count_held_message(std::string_view line, const LineCount& count) {
    // Once a block: a fraction just below a whole number is held as that number too
    // (2.99999999 as 3), and a large count as a neighbour (16777217 as 16777216).
    const double value = parse_number(line);
    const double held = static_cast<double>(count.count);
    const auto lines = [](double x) { return x < 1 ? 0.0 : std::floor(x); }; // below 1: none
    if (lines(value) == lines(held)) return {};
    // The count as written: its value's 16 digits may differ (".9999999899999999").
    return "the count " + std::string(trim(line.substr(0, number_length(line)))) + " is held as " + count_text(held) +
           ", the nearest a block's count holds: the block took " + count_text(lines(held)) +
           (lines(held) == 1 ? " line" : " lines");
}

} // namespace slatefix
