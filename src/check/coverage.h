// Columns that hold text in most lines of a block while no field of its template takes them:
// counted per column over the block's lines, in tables made once and cleared only as far as
// they were used.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "check/findings.h"
#include "control/template.h"

namespace slatefix::check {

class Coverage {
public:
    Coverage();
    void start(const LineTemplate& tmpl);
    // A line that is not blank.
    void add_line(std::string_view line, std::int64_t line_no);
    void report(Findings& findings, std::string_view file);

private:
    std::vector<std::pair<int, int>> gaps_; // [from, to) of the columns (from 0) no field takes
    int template_end_ = 0; // the first column after the last field
    std::vector<std::uint32_t> count_;
    std::vector<std::int64_t> first_;
    int used_ = 0; // columns of count_ and first_ touched since start
    std::int64_t lines_ = 0;
    void count_range(std::string_view line, int from, int to, std::int64_t line_no);
};

} // namespace slatefix::check
