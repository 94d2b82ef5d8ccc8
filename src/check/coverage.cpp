/*
 * Counts, per column, the lines of a block that have text where no field of the template lies, and
 * warns of stretches filled in more than half of them. start derives the gaps and clears the
 * tables, add_line counts, and report reads the counts. They must run in that order for each
 * block, as the counts stay until the next start.
 */
#include "check/coverage.h"

#include <algorithm>
#include <string>

#include "base/strings.h"

namespace slatefix::check {

Coverage::Coverage() : count_(MaxStringLength, 0), first_(MaxStringLength, 0) {}

void Coverage::start(const LineTemplate& tmpl) {
    std::fill(count_.begin(), count_.begin() + used_, 0u);
    std::fill(first_.begin(), first_.begin() + used_, 0);
    used_ = 0;
    lines_ = 0;
    gaps_.clear();
    int at = 0;
    // Relies on fields in column order: column 3 width 4, then column 10 width 2, give gaps [0,2)
    // and [6,9) and template_end_ 11.
    for (int i = 0; i < tmpl.field_count; ++i) {
        const FieldSpec& f = tmpl.fields[static_cast<std::size_t>(i)];
        if (f.start_column - 1 > at) gaps_.emplace_back(at, f.start_column - 1);
        at = f.start_column - 1 + f.width;
    }
    template_end_ = at;
}

void Coverage::count_range(std::string_view line, int from, int to, std::int64_t line_no) {
    for (int i = from; i < to; ++i) {
        if (line[static_cast<std::size_t>(i)] == ' ') continue;
        const auto k = static_cast<std::size_t>(i);
        if (count_[k]++ == 0) first_[k] = line_no;
    }
    used_ = std::max(used_, to);
}

void Coverage::add_line(std::string_view line, std::int64_t line_no) {
    const auto last = line.find_last_not_of(' ');
    if (last == std::string_view::npos) return;
    ++lines_;
    // Bounded by both the text and the tables, so count_range indexes neither past its end.
    const int end = static_cast<int>(std::min<std::size_t>(last + 1, count_.size()));
    for (const auto& [from, to] : gaps_) {
        // Gaps run left to right, so the later ones and the columns after the template lie past
        // the text too.
        if (from >= end) return;
        count_range(line, from, std::min(to, end), line_no);
    }
    if (template_end_ < end) count_range(line, template_end_, end, line_no);
}

void Coverage::report(Findings& findings, std::string_view file) {
    // Columns taken by no field and not blank in more than half the lines, in stretches.
    auto most = [&](int i) { return std::int64_t{count_[static_cast<std::size_t>(i)]} * 2 > lines_; };
    for (int i = 0; i < used_;) {
        if (!most(i)) {
            ++i;
            continue;
        }
        // first becomes the earliest line with text in any column of the stretch; most_lines is
        // the count of its fullest single column.
        int j = i;
        std::int64_t first = first_[static_cast<std::size_t>(i)];
        std::uint32_t most_lines = 0;
        while (j < used_ && most(j)) {
            first = std::min(first, first_[static_cast<std::size_t>(j)]);
            most_lines = std::max(most_lines, count_[static_cast<std::size_t>(j)]);
            ++j;
        }
        if (findings.note(Kind::uncovered, Severity::warning, file, first)) {
            // i counts from 0 and j is one past the end: i = 6, j = 9 reads "columns 7-9".
            const std::string cols = j - i == 1 ? "column " + std::to_string(i + 1)
                                                : "columns " + std::to_string(i + 1) + "-" + std::to_string(j);
            findings.add(Finding{Kind::uncovered, Severity::warning, std::string(file), first, i + 1,
                                 cols + (j - i == 1 ? " is" : " are") + " not blank in most non-blank lines of the block (" +
                                     std::to_string(most_lines) + " of " + std::to_string(lines_) +
                                     "), and no field takes " + (j - i == 1 ? "it" : "them")});
        }
        i = j;
    }
}

} // namespace slatefix::check
