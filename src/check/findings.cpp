/*
 * Gathers findings per block, with one slot for each kind, and writes them out sorted by kind.
 * note opens a line in its kind's slot and says whether to quote it; close_line counts that line
 * into the shared totals once another line of the kind comes or write runs. So write must come
 * before the totals are read, or the last open lines are missing from them.
 */
#include "check/findings.h"

#include <algorithm>

#include "check/visible.h"

namespace slatefix::check {

void Findings::close_line(Slot& s, KindTotal& t) {
    if (!s.open) return;
    s.open = false;
    ++t.lines;
    if (s.last_error) {
        ++t.error_lines;
        // A block counts once per kind however many error lines it has, but can count among the
        // warning blocks as well.
        if (!s.had_error && in_blocks_) ++t.error_blocks;
        s.had_error = true;
    } else {
        if (!s.had_warning && in_blocks_) ++t.warning_blocks;
        s.had_warning = true;
    }
    if (s.quoting) return;
    if (s.unquoted++ == 0) {
        s.first_unquoted = s.last_line;
        s.unquoted_file = s.open_file;
    }
    s.last_unquoted = s.last_line;
    if (s.last_error) ++s.unquoted_errors;
}

bool Findings::note(Kind kind, Severity severity, std::string_view file, std::int64_t line) {
    const auto k = static_cast<std::size_t>(index_of(kind));
    const bool error = severity == Severity::error;
    // Leaves before the slot is touched, so an ignored warning reaches neither the totals nor the
    // exit status.
    if (ignored_[k] && !error) return false;
    Slot& s = slots_[k];
    if (!s.open || line != s.last_line || line == 0) {
        // A new line of this kind.
        close_line(s, totals_[k]);
        s.open = true;
        s.last_line = line;
        s.last_error = error;
        int& quoted = error ? s.quoted_errors : s.quoted_warnings;
        s.quoting = quoted < QuotedLines;
        if (s.quoting) ++quoted;
        else s.open_file = file;
    } else if (error && !s.last_error) {
        // The same line again, now with an error: it is an error line, quoted as one while
        // the block has fewer than three.
        s.last_error = true;
        // A line already quoted as a warning gives that place back and stays quoted, even when
        // this makes a fourth quoted error.
        if (s.quoting) --s.quoted_warnings;
        if (s.quoting || s.quoted_errors < QuotedLines) {
            s.quoting = true;
            ++s.quoted_errors;
        }
    }
    return s.quoting;
}

void Findings::report(Finding f) {
    if (note(f.kind, f.severity, f.file, f.line)) add(std::move(f));
}

void write_finding(Out& out, const Finding& f) {
    std::string where = shown(f.file);
    if (f.line > 0) where += ":" + std::to_string(f.line);
    if (f.line > 0 && f.column > 0) where += ":" + std::to_string(f.column);
    where += ":";
    out.styled(sgr::bold, where);
    out.text(" ");
    if (f.severity == Severity::error) out.styled(sgr::error, "error:");
    else out.styled(sgr::warning, "warning:");
    out.text(" ");
    out.text(f.message);
    out.text(" [");
    out.text(name_of(f.kind));
    out.line("]");
}

void Findings::write(Out& out, int block) {
    // Kind by kind, in the order of the kinds; within a kind, in the order found.
    std::stable_sort(quoted_.begin(), quoted_.end(),
                     [](const Finding& a, const Finding& b) { return index_of(a.kind) < index_of(b.kind); });
    std::size_t i = 0;
    for (int k = 0; k < KindCount; ++k) {
        for (; i < quoted_.size() && index_of(quoted_[i].kind) == k; ++i) write_finding(out, quoted_[i]);
        Slot& s = slots_[static_cast<std::size_t>(k)];
        close_line(s, totals_[static_cast<std::size_t>(k)]);
        if (s.unquoted > 0) {
            const std::int64_t more = s.unquoted;
            std::string where = shown(s.unquoted_file);
            if (s.first_unquoted > 0) where += ":" + std::to_string(s.first_unquoted);
            where += ":";
            std::string text = std::to_string(more) + (more == 1 ? " more line" : " more lines");
            if (block > 0) text += " of block " + std::to_string(block);
            text += " like these";
            if (more > 1)
                text +=
                    ", from line " + std::to_string(s.first_unquoted) + " to line " + std::to_string(s.last_unquoted);
            // Errors among them are said: the run stops at the first.
            const std::int64_t errors = s.unquoted_errors;
            if (errors == more) text += more == 1 ? ", an error" : ", all of them errors";
            else if (errors > 0) text += ", " + std::to_string(errors) + (errors == 1 ? " of them an error" : " of them errors");
            out.styled(sgr::bold, where);
            out.text(" ");
            out.styled(sgr::note, "note:");
            out.text(" " + text + " [");
            out.text(name_of(static_cast<Kind>(k)));
            out.line("]");
        }
        // Frees the quoting places for the next block; the totals carry on.
        s = Slot{};
    }
    quoted_.clear();
}

int status_of(const Totals& totals) {
    bool warnings = false;
    for (const KindTotal& t : totals) {
        // One error line of any kind settles the status, whatever warnings came before it.
        if (t.error_lines > 0) return 2;
        if (t.lines > 0) warnings = true;
    }
    return warnings ? 1 : 0;
}

} // namespace slatefix::check
