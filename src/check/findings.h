// What a check finds, gathered per block: every line with a kind of trouble is counted, the
// first three error lines and the first three warning lines of each kind are quoted in full
// (so an error never hides behind warnings), and the rest summed up in one note. The messages
// of lines past those are never made, so a kind that fills a million lines costs a count per
// line.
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
    int error_blocks = 0; // blocks with an error line of it (lines of the files as wholes: none)
    int warning_blocks = 0; // and with a line where it is a warning only
};

using Totals = std::array<KindTotal, KindCount>;

class Findings {
public:
    // in_blocks: false for the findings of the files as wholes, whose lines the summary counts
    // in no block.
    Findings(const std::array<bool, KindCount>& ignored, Totals& totals, bool in_blocks = true)
        : ignored_(ignored), totals_(totals), in_blocks_(in_blocks) {}

    // A line of a file has trouble of this kind. True when its message is wanted (one of the
    // first lines of the kind and severity in this block): the caller then makes it and calls
    // add. An ignored kind leaves out its warnings only: a line where the run stops is always
    // told.
    bool note(Kind kind, Severity severity, std::string_view file, std::int64_t line);
    void add(Finding f) { quoted_.push_back(std::move(f)); }
    // note and add at once.
    void report(Finding f);

    // Writes the findings gathered, kind by kind, and starts afresh. block: the number named
    // in the notes of lines left unquoted (0: not a block).
    void write(Out& out, int block);

private:
    struct Slot {
        std::int64_t last_line = -1;
        bool open = false; // a line is noted, and not yet counted
        bool quoting = false; // the open line is quoted
        bool last_error = false; // and is an error line
        int quoted_errors = 0;
        int quoted_warnings = 0;
        bool had_error = false; // the block has an error line of the kind
        bool had_warning = false; // and a warning line
        std::int64_t unquoted = 0;
        std::int64_t unquoted_errors = 0;
        std::int64_t first_unquoted = 0;
        std::int64_t last_unquoted = 0;
        std::string open_file; // of the open line, when it is not quoted
        std::string unquoted_file;
    };
    // Counts the open line of a slot: a line is an error line or not only once all its
    // findings of the kind are in.
    void close_line(Slot& s, KindTotal& t);
    const std::array<bool, KindCount>& ignored_;
    Totals& totals_;
    bool in_blocks_ = true;
    std::array<Slot, KindCount> slots_{};
    std::vector<Finding> quoted_;
};

// One finding as a line: "FILE:LINE:COLUMN: warning: MESSAGE [kind]".
void write_finding(Out& out, const Finding& f);

// Exit status from the totals: 2 when an error was found, 1 for warnings only, else 0.
int status_of(const Totals& totals);

} // namespace slatefix::check
