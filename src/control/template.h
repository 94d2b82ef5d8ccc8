// The field table of one template line: each run of field letters is a field whose columns
// and kind (text, number, date/time) the input lines follow.
#pragma once

#include <array>
#include <string_view>

namespace slatefix {

struct Runtime;

inline constexpr int MaxFields = 50;

// One part (year, month, day, hour, minute, second) of a date/time field; start 0: absent.
struct PartSpan {
    int start = 0; // column in the line
    int width = 0;
};

struct FieldSpec {
    char kind = 'A';       // 'A' text, 'N' number, 'D' date/time
    int start_column = 1;  // 1-based
    int width = 1;
    std::array<PartSpan, 6> part_spans{}; // Y M D H U S, kind 'D' only
};

struct LineTemplate {
    int field_count = 0;
    std::array<FieldSpec, MaxFields> fields{};
};

struct ControlBlock {
    float line_count = 1;
    LineTemplate line_template;
};

// Reads a template line into out. An invalid character at a field start, or more than
// MaxFields fields: the message on the screen, then stop_program.
void parse_template(Runtime& rt, std::string_view line, LineTemplate& out);

} // namespace slatefix
