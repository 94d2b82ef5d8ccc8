#include "check/findings.h"

#include <algorithm>

#include "check/visible.h"

namespace slatefix::check {

bool Findings::note(Kind kind, Severity severity, std::string_view file, std::int64_t line) {
    const auto k = static_cast<std::size_t>(index_of(kind));
    if (ignored_[k]) return false;
    Slot& s = slots_[k];
    KindTotal& t = totals_[k];
    if (line != s.last_line || line == 0) {
        // A new line of this kind.
        if (s.lines == 0) ++t.blocks;
        ++s.lines;
        ++t.lines;
        s.last_line = line;
        s.last_error = severity == Severity::error;
        if (s.last_error) ++t.error_lines;
        s.quoting = s.quoted_lines < QuotedLines;
        if (s.quoting) {
            ++s.quoted_lines;
        } else {
            if (s.lines == s.quoted_lines + 1) {
                s.first_unquoted = line;
                s.unquoted_file = file;
            }
            s.last_unquoted = line;
        }
    } else if (severity == Severity::error && !s.last_error) {
        // The same line again, now with an error: the line counts as an error line.
        s.last_error = true;
        ++t.error_lines;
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
        if (s.lines > s.quoted_lines) {
            const std::int64_t more = s.lines - s.quoted_lines;
            std::string where = shown(s.unquoted_file);
            if (s.first_unquoted > 0) where += ":" + std::to_string(s.first_unquoted);
            where += ":";
            std::string text = std::to_string(more) + (more == 1 ? " more line" : " more lines");
            if (block > 0) text += " of block " + std::to_string(block);
            text += " like these";
            if (more > 1)
                text +=
                    ", from line " + std::to_string(s.first_unquoted) + " to line " + std::to_string(s.last_unquoted);
            out.styled(sgr::bold, where);
            out.text(" ");
            out.styled(sgr::note, "note:");
            out.text(" " + text + " [");
            out.text(name_of(static_cast<Kind>(k)));
            out.line("]");
        }
        s = Slot{};
    }
    quoted_.clear();
}

int status_of(const Totals& totals) {
    bool warnings = false;
    for (const KindTotal& t : totals) {
        if (t.error_lines > 0) return 2;
        if (t.lines > 0) warnings = true;
    }
    return warnings ? 1 : 0;
}

} // namespace slatefix::check
