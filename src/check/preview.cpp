/*
 * Draws the preview of a block: its head, the legend of its fields, the template line, and report
 * lines with the rows made from them. Lines of the drawing start with a label of one shared width,
 * so that template, report text and markers stand column under column. With colour on, fields show
 * as coloured backgrounds; without it, a line of markers under the report line takes their place.
 * Template columns count from 1 while positions in strings count from 0, hence the many "- 1".
 */
#include "check/preview.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/strings.h"
#include "check/visible.h"
#include "numbers/numbers.h"

namespace slatefix::check {

namespace {

// The longest part of a line shown: reports are rarely wider, and the fields are always shown.
constexpr std::size_t ShownBytes = 160;

std::string_view kind_label(FieldKind k) {
    switch (k) {
    case FieldKind::text: return "text";
    case FieldKind::number: return "number";
    case FieldKind::date: return "date";
    }
    return "text";
}

// Field columns on a background of their kind, every second field in the lighter shade so that
// fields side by side stay apart; text no field takes, dimmed.
std::string_view field_style(FieldKind k, int field) {
    // field counts from 0, so the lighter shade falls on the fields the legend numbers 2, 4 and so
    // on.
    const bool second = field % 2 == 1;
    switch (k) {
    case FieldKind::text: return second ? "30;106" : "30;46";
    case FieldKind::number: return second ? "30;102" : "30;42";
    case FieldKind::date: return second ? "30;103" : "30;43";
    }
    return "";
}

// Foreground colours that match the backgrounds in field_style (36 with 46, 32 with 42, 33 with
// 43), so an item in a row can be traced to its field by colour.
std::string_view item_style(FieldKind k) {
    switch (k) {
    case FieldKind::text: return "36";
    case FieldKind::number: return "32";
    case FieldKind::date: return "33";
    }
    return "";
}

// Both ends are included: "7" for a single column, "3-9" for several.
std::string columns(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// Aligned to the right: with a gutter of 4, "12" gives "  12 | ". A text longer than the gutter is
// not cut but pushes the bar to the right. The size is compared before the subtraction, which
// would wrap round below zero.
std::string label(int gutter, std::string_view text) {
    std::string s;
    if (static_cast<int>(text.size()) < gutter) s.assign(static_cast<std::size_t>(gutter) - text.size(), ' ');
    s += text;
    s += " | ";
    return s;
}

// The number of columns up to the end of the last field, 0 without fields: a last field at column
// 10 with width 5 gives 14. It relies on the fields being in column order, the last one farthest
// right.
int template_end(const LineTemplate* tmpl) {
    if (tmpl == nullptr || tmpl->field_count == 0) return 0;
    const FieldSpec& f = tmpl->fields[static_cast<std::size_t>(tmpl->field_count - 1)];
    return f.start_column - 1 + f.width;
}

// For each column, the field taking it, or -1.
template <class F> void for_columns(const LineTemplate* tmpl, std::size_t n, F&& f) {
    // field only moves forward, so one pass serves the whole line; this needs the fields in column
    // order. A field at column 3 with width 2 takes i = 2 and 3, and i = 4 moves on to the next
    // field.
    int field = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int taken = -1;
        if (tmpl != nullptr) {
            while (field < tmpl->field_count) {
                const FieldSpec& fs = tmpl->fields[static_cast<std::size_t>(field)];
                if (static_cast<int>(i) >= fs.start_column - 1 + fs.width) {
                    ++field;
                    continue;
                }
                if (static_cast<int>(i) >= fs.start_column - 1) taken = field;
                break;
            }
        }
        f(i, taken);
    }
}

// The columns of a line with a style each, gathered into runs of one style. count: the
// columns shown.
void write_styled_columns(Out& out, const LineColumns& cols, std::size_t count, const LineTemplate* tmpl,
                          bool dim_outside) {
    // Neighbouring columns of one style are gathered in run, so that they share one escape
    // sequence instead of one each.
    std::string run;
    std::string_view style;
    auto flush = [&] {
        if (!run.empty()) out.styled(style, run);
        run.clear();
    };
    for_columns(tmpl, count, [&](std::size_t i, int field) {
        std::string_view s;
        // A field index of 0 or more comes only from a template, so tmpl is not null here. Blanks
        // outside the fields get no style, as dimming them would show nothing.
        if (field >= 0) s = field_style(tmpl->fields[static_cast<std::size_t>(field)].kind, field);
        else if (dim_outside && cols.image[i] != ' ') s = sgr::dim;
        if (s != style) {
            // The run must go out before style changes, since it belongs to the old one.
            flush();
            style = s;
        }
        append_shown(run, cols.bytes(i, i + 1));
    });
    // The last run has no change of style after it to send it out.
    flush();
}

// The width a column of a line is shown in: its bytes' widths.
int shown_width_of(const LineColumns& cols, std::size_t column) {
    int w = 0;
    for (const char c : cols.bytes(column, column + 1)) w += shown_width(static_cast<unsigned char>(c));
    return w;
}

// The marker line under a shown line: each marker byte widened where the line's column is
// shown wider than one.
std::string markers_under(std::string_view marks, const LineColumns& cols, std::size_t shown_columns) {
    std::string out;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const char m = marks[i];
        // Markers may reach past the end of a short line; there each takes one place.
        const int w = i < shown_columns ? shown_width_of(cols, i) : 1;
        if (w == 1) {
            // The filling goes on the inner side, so that the brackets stay on the field's edges:
            // at a width of 4, '[' becomes "[..." and ']' becomes "...]".
            out += m;
        } else if (m == ' ') {
            out.append(static_cast<std::size_t>(w), ' ');
        } else if (m == ']') {
            out.append(static_cast<std::size_t>(w - 1), '.');
            out += m;
        } else {
            out += m;
            out.append(static_cast<std::size_t>(w - 1), '.');
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

// Never below 4, the length of the label "tmpl". A last line of 123456 gives 6.
int gutter_for(std::int64_t last_line_shown) {
    return std::max<int>(4, static_cast<int>(std::to_string(last_line_shown).size()));
}

std::string dialect_note(const Dialect& dialect) {
    if (!dialect.csv) return {};
    return dialect.dates == DateForm::serial ? " (--csv --dates=serial)" : " (--csv)";
}

// One string as long as template_end, with a mark laid over each field's columns. Every mark has
// exactly the width of its field, so replace keeps the length and later fields do not shift.
std::string markers_of(const LineTemplate& tmpl) {
    std::string m(static_cast<std::size_t>(template_end(&tmpl)), ' ');
    for (int i = 0; i < tmpl.field_count; ++i) {
        const FieldSpec& f = tmpl.fields[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i + 1);
        const auto w = static_cast<std::size_t>(f.width);
        std::string mark;
        // The number gives way as the field narrows: field 1 shows as "[1...]" at width 6, "[1" at
        // 2 and "1" at 1. Field 12 at width 1 has no room for its number and shows "|"; field 100
        // at width 2 shows "[]".
        if (w >= n.size() + 2) mark = "[" + n + std::string(w - n.size() - 2, '.') + "]";
        else if (w == n.size() + 1) mark = "[" + n;
        else if (w == n.size()) mark = n;
        else if (w == 1) mark = "|";
        else mark = "[" + std::string(w - 2, '.') + "]";
        m.replace(static_cast<std::size_t>(f.start_column - 1), w, mark);
    }
    return m;
}

// Returned as text and not written, so it can be handed to Out::hold or Out::release once the
// block's lines are known.
std::string block_head(const BlockHead& h, bool color) {
    std::string s = "block " + std::to_string(h.number) + ": " + shown(h.control_file);
    if (h.count_line > 0) {
        s += " lines " + std::to_string(h.count_line) + "-" + std::to_string(h.template_line) + ", count ";
        s += trim_left(format_number(static_cast<double>(h.count)).view());
    } else {
        s += " line " + std::to_string(h.template_line) + ", no count line";
    }
    s += ": ";
    // A report that ends inside the block: the lines it has.
    const bool short_of = h.got > 0 && h.got < h.wanted;
    const std::int64_t last = h.first_report_line + (short_of ? h.got : h.wanted) - 1;
    if (h.wanted == 0) s += "no report line";
    else if (h.report_ended) s += "no report line (the report has ended)";
    else if (h.wanted < 0) s += "report lines " + std::to_string(h.first_report_line) + " to the end";
    else if (last == h.first_report_line) s += "report line " + std::to_string(h.first_report_line);
    else s += "report lines " + std::to_string(h.first_report_line) + "-" + std::to_string(last);
    if (short_of) s += " (the report ends there)";
    // The newlines are added after this, so they stay outside the bold span.
    if (color) s = sgr_start(sgr::bold) + s + std::string(SgrReset);
    return "\n" + s + "\n";
}

void write_legend(Out& out, const LineTemplate& tmpl, const Dialect& dialect) {
    if (tmpl.field_count == 0) {
        out.line(dialect.csv ? "  no fields: no line gives a row (the way to pass over headers and footers)"
                             : "  no fields: a line that is not blank gives an empty row");
        return;
    }
    // Numbers are padded to the width of the largest: with 12 fields, field 3 is written as " 3".
    const std::size_t digits = std::to_string(tmpl.field_count).size();
    static constexpr std::array<std::string_view, 6> PartNames = {"year", "month", "day", "hour", "minute", "second"};
    for (int i = 0; i < tmpl.field_count; ++i) {
        const FieldSpec& f = tmpl.fields[static_cast<std::size_t>(i)];
        std::string n = std::to_string(i + 1);
        std::string s = "  field " + std::string(digits - n.size(), ' ') + n + "  ";
        std::string k(kind_label(f.kind));
        k.resize(8, ' ');
        s += k;
        s += (f.width == 1 ? "column " : "columns ") + columns(f.start_column, f.start_column + f.width - 1);
        if (f.kind == FieldKind::date) {
            // The parts in the order of their columns.
            std::array<int, 6> order{0, 1, 2, 3, 4, 5};
            // Parts the date does not have start at 0, so they sort to the front and the loop
            // below skips them. A day at 1, a month at 4 and a year at 7 are listed in that order.
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                return f.part_spans[static_cast<std::size_t>(a)].start <
                       f.part_spans[static_cast<std::size_t>(b)].start;
            });
            std::string parts;
            for (const int k2 : order) {
                const PartSpan& p = f.part_spans[static_cast<std::size_t>(k2)];
                if (p.start == 0) continue;
                if (!parts.empty()) parts += ", ";
                parts += std::string(PartNames[static_cast<std::size_t>(k2)]) + " " +
                         columns(p.start, p.start + p.width - 1);
            }
            s += ": " + (parts.empty() ? std::string("no part") : parts);
        }
        out.line(s);
    }
}

void write_template(Out& out, int gutter, std::string_view text, const LineTemplate* tmpl) {
    out.text(label(gutter, "tmpl"));
    if (out.color && tmpl != nullptr) {
        // A template's letters and blanks are one byte each, in either dialect.
        LineColumns cols;
        cols.set(text, false);
        // With colour, the text is shown up to byte 160 or the end of the last field, whichever is
        // farther; the plain branch shows all of it.
        write_styled_columns(out, cols,
                             std::min(text.size(), std::max(ShownBytes, static_cast<std::size_t>(template_end(tmpl)))),
                             tmpl, false);
    } else {
        out.text(shown(text));
    }
    out.text("\n");
}

void write_report_line(Out& out, int gutter, std::int64_t line_no, const LineColumns& cols, const LineTemplate* tmpl,
                       std::int64_t whole) {
    const std::string_view line = cols.line;
    // Leaves room for 8 columns after the last field: a template ending at column 170 shows up to
    // 178.
    const std::size_t limit = std::max(ShownBytes, static_cast<std::size_t>(template_end(tmpl)) + 8);
    const std::size_t columns = std::min(cols.count(), limit);
    const std::string_view part = cols.bytes(0, columns);
    out.text(label(gutter, std::to_string(line_no)));
    if (out.color) write_styled_columns(out, cols, columns, tmpl, true);
    else out.text(shown(part));
    // The bytes the line has past those shown, also those it holds past the part kept.
    const auto length = std::max(static_cast<std::int64_t>(line.size()), whole);
    // Counted in bytes, not columns, since a column can hold several bytes. With 160 bytes shown
    // of a line of 200, the note says 40 more.
    if (static_cast<std::int64_t>(part.size()) < length)
        out.styled(sgr::dim, " ... (" + std::to_string(length - static_cast<std::int64_t>(part.size())) + " more bytes)");
    out.text("\n");
    const bool blank = is_blank(line);
    // With colour the backgrounds already show the fields. A blank line or a template without
    // fields gets no markers.
    if (!out.color && tmpl != nullptr && tmpl->field_count > 0 && !blank) {
        const std::string marks = markers_under(markers_of(*tmpl), cols, columns);
        out.text(label(gutter, ""));
        out.line(marks);
    }
}

void write_row(Out& out, int gutter, std::string_view row, const LineTemplate& tmpl, const RowItems& items) {
    out.text(label(gutter, "row"));
    // Without known item positions the row cannot be split for colouring, so it is shown whole and
    // plain.
    if (!out.color || !items.known) {
        out.line(shown(row));
        return;
    }
    // at is the end of what has been written. What lies between two items goes out unstyled: in
    // "12,AB" the items are coloured and the comma is not. What follows the last item is dimmed.
    std::size_t at = 0;
    for (int i = 0; i < items.written; ++i) {
        const auto from = items.from[static_cast<std::size_t>(i)];
        if (from > at) out.text(shown(row.substr(at, from - at)));
        out.styled(item_style(tmpl.fields[static_cast<std::size_t>(i)].kind), shown(items.item(row, i)));
        at = items.to[static_cast<std::size_t>(i)];
    }
    out.styled(sgr::dim, shown(row.substr(at)));
    out.text("\n");
}

// Keeps the "row" label, so the reason stands where the row would have been, in the error style;
// write_skipped_row does the same in the dim one.
void write_no_row(Out& out, int gutter, std::string_view why) {
    out.text(label(gutter, "row"));
    out.styled(sgr::error, "(" + std::string(why) + ")");
    out.text("\n");
}

void write_skipped_row(Out& out, int gutter, std::string_view why) {
    out.text(label(gutter, "row"));
    out.styled(sgr::dim, "(" + std::string(why) + ")");
    out.text("\n");
}

void write_more_lines(Out& out, int gutter, std::int64_t more, std::int64_t last_line) {
    out.text(label(gutter, ""));
    out.line("... " + std::to_string(more) + (more == 1 ? " more line" : " more lines") + ", to line " +
             std::to_string(last_line));
}

} // namespace slatefix::check
