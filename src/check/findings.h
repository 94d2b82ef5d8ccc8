// What a check finds, gathered per block: every line with a kind of trouble is counted, the
// first three lines of each kind are quoted in full, and the rest summed up in one note. The
// messages of lines past the first three are never made, so a kind that fills a million
// lines costs a count per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/kinds.h"
#include "check/out.h"

namespace slatefix::check {

inline constexpr int QuotedLines = 3;

struct Finding {
    Kind kind = Kind::template_line;
    Severity severity = Severity::warning;
    std::string file;
    std::int64_t line = 0; // 0: the file as a whole
    int column = 0; // 0: the line as a whole
    std::string message;
};

// The totals of one kind over the whole check, for the summary and the exit status.
struct KindTotal {
    std::int64_t lines = 0; // lines (or files, blocks) with it
    std::int64_t error_lines = 0; // of them, those where it is an error
    int blocks = 0; // blocks (and file-wide lists) it appears in
};

using Totals = std::array<KindTotal, KindCount>;

class Findings {
public:
    Findings(const std::array<bool, KindCount>& ignored, Totals& totals) : ignored_(ignored), totals_(totals) {}

    // A line of a file has trouble of this kind. True when its message is wanted (one of the
    // first lines of the kind in this block): the caller then makes it and calls add.
    bool note(Kind kind, Severity severity, std::string_view file, std::int64_t line);
    void add(Finding f) { quoted_.push_back(std::move(f)); }
    // note and add at once.
    void report(Finding f);

    // Writes the findings gathered, kind by kind, and starts afresh. block: the number named
    // in the notes of lines left unquoted (0: not a block).
    void write(Out& out, int block);

private:
    struct Slot {
        std::int64_t lines = 0;
        std::int64_t last_line = -1;
        int quoted_lines = 0;
        bool quoting = false; // the last line noted is quoted
        bool last_error = false; // and counted as an error line
        std::int64_t first_unquoted = 0;
        std::int64_t last_unquoted = 0;
        std::string unquoted_file;
    };
    const std::array<bool, KindCount>& ignored_;
    Totals& totals_;
    std::array<Slot, KindCount> slots_{};
    std::vector<Finding> quoted_;
};

// One finding as a line: "FILE:LINE:COLUMN: warning: MESSAGE [kind]".
void write_finding(Out& out, const Finding& f);

// Exit status from the totals: 2 when an error was found, 1 for warnings only, else 0.
int status_of(const Totals& totals);

} // namespace slatefix::check
