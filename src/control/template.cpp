#include "control/template.h"

#include <cstddef>

#include "textio/ending.h"
#include "textio/items.h"

namespace slatefix {

namespace {

// The part letters, in the order of part_spans.
constexpr std::string_view PartLetters = "YMDHUS";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_date_letter(char c) { return PartLetters.find(upper(c)) != std::string_view::npos; }

char kind_of(char c) {
    if (c == 'a' || c == 'A') return 'A';
    if (c == 'n' || c == 'N') return 'N';
    if (is_date_letter(c)) return 'D';
    return 0;
}

// The user's template is wrong: say what and where, then stop. The whole line goes on the
// second message line so the user can find it in the control file.
[[noreturn]] void refuse_line(Runtime& rt, std::string_view line, std::string_view what,
                              std::string_view detail, Separator sep, std::string_view reason) {
    write_item(rt, ScreenChannel, what, sep);
    if (sep != Separator::line_end) write_item(rt, ScreenChannel, detail, Separator::line_end);
    write_item(rt, ScreenChannel, "Line: ", Separator::none);
    write_item(rt, ScreenChannel, line, Separator::line_end);
    stop_program(reason);
}

// The first stretch of each part letter in the run; later stretches count for no part.
void find_parts(std::string_view run, FieldSpec& field) {
    const int n = static_cast<int>(run.size());
    for (std::size_t k = 0; k < PartLetters.size(); ++k) {
        PartSpan& span = field.part_spans[k];
        span = PartSpan{};
        const char letter = PartLetters[k];
        int p = 0;
        while (p < n && upper(run[static_cast<std::size_t>(p)]) != letter) ++p;
        if (p == n) continue;
        int q = p;
        while (q < n && upper(run[static_cast<std::size_t>(q)]) == letter) ++q;
        span.start = field.start_column + p;
        span.width = q - p;
    }
}

} // namespace

void parse_template(Runtime& rt, std::string_view line, LineTemplate& out) {
    const int length = static_cast<int>(line.size());
    auto at = [&](int column) { return line[static_cast<std::size_t>(column - 1)]; };

    out.field_count = 0;
    int i = 1;
    for (;;) {
        while (i <= length && at(i) == ' ') ++i;
        if (i > length) return;

        const char c = at(i);
        const char kind = kind_of(c);
        if (kind == 0)
            refuse_line(rt, line, "Invalid field specifier: ", std::string_view(&c, 1),
                        Separator::next_zone, "invalid field specifier");
        // Dropping the excess fields would lose data without a word.
        if (out.field_count == MaxFields)
            refuse_line(rt, line, "Too many fields (at most 50)", {}, Separator::line_end,
                        "too many fields (at most 50)");

        FieldSpec& field = out.fields[static_cast<std::size_t>(out.field_count++)];
        field.kind = kind;
        field.start_column = i;
        int end = i + 1;
        if (kind == 'D') {
            while (end <= length && is_date_letter(at(end))) ++end;
        } else {
            while (end <= length && at(end) == c) ++end;
        }
        field.width = end - i;
        if (kind == 'D')
            find_parts(line.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(field.width)),
                       field);
        else
            field.part_spans = {};
        i = end;
    }
}

} // namespace slatefix
