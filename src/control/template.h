// The field table of one template line: each run of field letters is a field whose columns
// and kind (text, number, date/time) the input lines follow.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace slatefix {

inline constexpr int MaxFields = 50;

// The letters that start each kind: a/A text, n/N number, Y M D H U S (either case) date/time.
enum class FieldKind : char { text = 'A', number = 'N', date = 'D' };

// One part (year, month, day, hour, minute, second) of a date/time field; start 0: absent.
struct PartSpan {
    int start = 0; // column in the line
    int width = 0;
};

// The part letters, in the order of part_spans.
inline constexpr std::string_view PartLetters = "YMDHUS";

struct FieldSpec {
    FieldKind kind = FieldKind::text;
    int start_column = 1;  // 1-based
    int width = 1;
    std::array<PartSpan, 6> part_spans{}; // Y M D H U S; date/time fields only
    // A date/time field of at most 16 columns whose parts are at most 7 wide each: the row
    // reads it a word at a time, and for that each part's first column counted from the
    // field's and a bit for each of its columns (none for a part the field does not have).
    bool compact_date = false;
    std::array<std::uint8_t, 6> part_offset{};
    std::array<std::uint8_t, 6> part_columns{};
    // Bit k set for each part the field has (part_spans[k].start != 0), for the rows that
    // want them all at once.
    std::uint8_t parts_present = 0;
    // A compact field's columns that its parts read, as 0x40 in byte i of the two words of its
    // 16 columns for column i counted from the field's first: a byte with that bit there (a
    // letter, never a digit or the usual separator) takes the general reading, which tells of
    // letters beside digits.
    std::array<std::uint64_t, 2> letter_mask{};
};

struct LineTemplate {
    int field_count = 0;
    std::array<FieldSpec, MaxFields> fields{};
};

struct ControlBlock {
    float line_count = 1;
    LineTemplate line_template;
};

// Why a template line was refused, and where.
struct TemplateRefusal {
    enum class Problem { invalid_letter, too_many_fields } problem = Problem::invalid_letter;
    char letter = 0; // the invalid character
    int column = 0;  // 1-based: the invalid character, or the 51st field's first letter
};

// Reads a template line into out; nullopt when it is a valid template (any line is, the empty
// one included, unless a field would start with a character that is no field letter or there
// would be more than MaxFields fields).
std::optional<TemplateRefusal> parse_template(std::string_view line, LineTemplate& out);

// A run of a part's letter after the first in one date field (the second MM of
// YYYYMMDDHHMMSS): only a letter's first run is read, so its columns are read by no part.
// "date field 1 (columns 1-14): columns 11-12 are a second run of the month's letter M, which
// is not read: ..." for field (0-based) of the template line, empty when it has none. Made
// where the template is read, once a block.
std::string unread_runs_message(std::string_view line, const LineTemplate& tmpl, int field);
// The first column of the first such run of a field; 0 when it has none.
int first_unread_column(std::string_view line, const FieldSpec& field);

} // namespace slatefix
