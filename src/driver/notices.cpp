#include "driver/notices.h"

#include <sys/stat.h>

#include "base/ending.h"
#include "base/escape.h"
#include "base/stderr.h"
#include "base/utf8.h"
#include "control/control_line.h"
#include "control/template.h"
#include "driver/runtime.h"
#include "driver/start.h"
#include "files/nul_only.h"

namespace slatefix {

// Standard error may be the terminal the screen shows on: what the screen holds goes first.
void notice(Runtime& rt, std::string_view message) {
    if (rt.screen.is_terminal) screen_flush(rt.screen);
    warn(message);
}

namespace {

// Whether the report has bytes left. A disk file is asked (one more buffer at most); a pipe or
// a terminal only by what is buffered already, so that the end of a run never waits on it. A
// failed read says nothing here: the run ended well, and the warning is only a warning.
bool has_more(Runtime& rt, int number) {
    FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr) return false;
    if (!ch->is_regular) return ch->pos < ch->count;
    try {
        return !at_end(rt.files, number);
    } catch (const ProgramEnd& e) {
        if (e.kind != EndKind::error) throw;
        return false;
    }
}

// A Ctrl-Z ended the data of a file that is at its end, and bytes that may be data follow it.
void note_data_mark(Runtime& rt, int number) {
    const FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr || !ch->data_mark || ch->mark_bytes_after == 0) return;
    // A line cut short by it was handed out: the Ctrl-Z stands in that line, else after the
    // last line read (as slatefix-check names it).
    const std::string place = ch->ended_in_line ? "in line " + std::to_string(ch->lines_read) + ", which it cuts"
                                                : ch->lines_read == 0 ? std::string("at the file's start")
                                                                      : "after line " + std::to_string(ch->lines_read);
    const std::int64_t n = ch->mark_bytes_after;
    // A pipe's bytes after it are known only as far as the read that brought it.
    notice(rt, ch->display_name + ": a Ctrl-Z ends the data " + place + ": " +
                   (ch->is_regular ? "the " + std::to_string(n) + (n == 1 ? " byte after it is" : " bytes after it are")
                                   : std::string("what follows it is")) +
                   " not read");
}

void note_changes_of(Runtime& rt, int number) {
    const FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr || ch->is_device) return;
    // A report of NULs alone reads as one empty line: said, as nothing else tells it.
    if (number == InputFile && ch->lines_read <= 1)
        if (const std::int64_t n = nul_only_size(*ch); n > 0)
            notice(rt, ch->display_name + ": it holds nothing but NUL bytes (" + std::to_string(n) +
                           "), read as one empty line (a file made to its size and never written?)");
    // A file that reads as one line was said at its start.
    if (ch->first_lf_inside != 0 && !rt.command.csv && !ch->lf_only)
        notice(rt, ch->display_name + ": lines hold a line feed inside them (the first at line " +
                       std::to_string(ch->first_lf_inside) +
                       "), so the lines ending in LF alone were read as part of the next line; give it CR LF line "
                       "ends (sed 's/\\r*$/\\r/' old > new) or run with --csv, which reads LF line ends");
    // The report's last line only: its LFs go into a row (a control file's last line is a
    // comment or unread).
    if (number == InputFile && ch->lf_ends_data != 0 && ch->first_lf_inside == 0 && !rt.command.csv && !ch->lf_only)
        notice(rt, ch->display_name + ": its last line, line " + std::to_string(ch->lf_ends_data) +
                       ", ends in LF alone, which stays in the line (a line ends at a CR), and in a field over it; give "
                       "the file CR LF line ends (sed 's/\\r*$/\\r/' old > new) or run with --csv, which reads LF "
                       "line ends");
    // A CR alone among other line ends is a printer's overprint, which the reading takes for
    // a line end: every line after it counts one more.
    if (const std::int64_t n = ch->cr_alone_lines; cr_alone_worth_telling(*ch))
        notice(rt, ch->display_name + ": " + std::to_string(n) + (n == 1 ? " line ends" : " lines end") +
                       " in a CR without an LF (the next text printed over it?), so what follows " +
                       (n == 1 ? "that CR is read as a line" : "each such CR is read as a line") +
                       " of its own, and the lines after it count one more" +
                       (n == 1 ? ": line " : ", the first at line ") + std::to_string(ch->first_cr_alone));
    // LF CR line ends (--csv): the LF ends the line, the CR an empty one after it.
    if (const std::int64_t n = ch->lf_cr_lines; n > 0)
        notice(rt, ch->display_name + ": " +
                       (n == 1 ? std::string("1 empty line is the CR of an LF CR line end, read as a line")
                               : std::to_string(n) + " empty lines are the CRs of LF CR line ends, each read as a line") +
                       " of its own that counts against the blocks' counts" +
                       (n == 1 ? ": line " : ", the first at line ") + std::to_string(ch->first_lf_cr) +
                       "; give the file LF line ends (sed 's/^\\r//' old > new)");
    if (const std::int64_t n = ch->nul_lines; n > 0)
        notice(rt, ch->display_name + ": " + std::to_string(n) + (n == 1 ? " line held" : " lines held") +
                       " NUL bytes, which were dropped, moving the text after them left" +
                       (n == 1 ? ": line " : ", the first at line ") + std::to_string(ch->first_nul_line));
}

} // namespace

void note_report_end(Runtime& rt) { note_data_mark(rt, InputFile); }

void note_data_mark_reached(Runtime& rt, int number) {
    // Only where the reading has come to the Ctrl-Z: a small file is read whole at its start.
    const FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr || !ch->data_mark || ch->pos < ch->count) return;
    note_data_mark(rt, number);
}

void note_output_lost(Runtime& rt) {
    const FileChannel* out = channel_of(rt.files, OutputFile);
    if (out == nullptr) return;
    // The rows of an earlier run, left as they were, would pass for this run's result.
    // Made without allocating: the end may be memory running out.
    if (out->old_content_kept) {
        MessageLine line;
        line.data(out->display_name)
            .text(": the run ended before its first row: the file holds what it held before (")
            .number(out->old_size)
            .text(out->old_size == 1 ? " byte" : " bytes")
            .text("), not rows of this run");
        if (rt.screen.is_terminal) screen_flush(rt.screen);
        warn(line);
    }
    if (!out->old_content_lost) return;
    notice(rt, out->display_name + ": the run ended before its first row was whole, after the " +
                   std::to_string(out->old_size) + " bytes the file held before had been cut off: they are lost");
}

void note_rows_lost(Runtime& rt) {
    FileChannel* out = channel_of(rt.files, OutputFile);
    if (out == nullptr || out->rows_lost == 0) return;
    const std::int64_t kept = out->rows_kept, lost = out->rows_lost;
    out->rows_lost = 0; // told once
    const std::string after = kept == 1 ? "it" : "them";
    // A pipe cannot be cut back to the end of its last whole row.
    const std::string torn = !out->is_regular && out->flushed > out->kept_end
                                 ? (kept == 0 ? " but the start of one" : ", and the start of the next")
                                 : "";
    // Of a pipe or FIFO only what went into it is known, not what its reader took of it.
    const std::string held =
        !out->is_pipe ? "the file holds " +
                            (kept == 0   ? "none of the rows of the run" + torn
                             : kept == 1 ? "the first row of the run, whole" + torn
                                         : "the first " + std::to_string(kept) + " rows of the run, whole" + torn)
        : kept == 0 ? (torn.empty() ? std::string("no row of the run was written into it")
                                    : "only the start of the run's first row was written into it (what its reader "
                                      "took is not known here)")
                    : (kept == 1 ? std::string("the first row of the run was written into it, whole")
                                 : "the first " + std::to_string(kept) + " rows of the run were written into it, whole") +
                          torn + " (what its reader took is not known here)";
    notice(rt, out->display_name + ": " + held + "; " +
                   (kept == 0   ? (lost == 1 ? std::string("the row") : "the " + std::to_string(lost) + " rows")
                    : lost == 1 ? "the row after " + after
                                : "the " + std::to_string(lost) + " rows after " + after) +
                   ", converted, " + (lost == 1 ? "is" : "are") +
                   " lost with the write that failed (the counts above take them in)");
}

void note_count_line(Runtime& rt, std::string_view line, const LineCount& count) {
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (ctl == nullptr) return;
    if (count_comma_at(line) != std::string_view::npos)
        notice(rt, ctl->display_name + " line " + std::to_string(ctl->lines_read) + ": " +
                       count_comma_message("'" + escaped(trim_right(line)) + "'", count));
}

void note_count_held(Runtime& rt, std::string_view line, const LineCount& count, std::int64_t count_line) {
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (ctl == nullptr) return;
    if (const std::string m = count_held_message(line, count); !m.empty())
        notice(rt, ctl->display_name + " line " + std::to_string(count_line) + ": " + m);
}

void note_template(Runtime& rt, std::string_view line, const LineTemplate& tmpl, std::int64_t line_number) {
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (ctl == nullptr) return;
    for (int i = 0; i < tmpl.field_count; ++i)
        if (const std::string m = unread_runs_message(line, tmpl, i); !m.empty())
            notice(rt, ctl->display_name + " line " + std::to_string(line_number) + ": " + m);
}

void note_line_changes(Runtime& rt) {
    note_changes_of(rt, ControlFile);
    note_changes_of(rt, InputFile);
}

void note_line_ends(Runtime& rt, int number) {
    FileChannel* ch = channel_of(rt.files, number);
    if (ch == nullptr || ch->is_device) return;
    // The first buffer is filled by now or would be by the first read_line; at_end fills it
    // before the line is cut, so that the warning comes also when that one long line ends
    // the run.
    if (at_end(rt.files, number)) return;
    // UTF-16 (a Windows "Unicode" text file), in both dialects: the rows stay as ever.
    if (const std::string_view mark = utf16_mark_of({ch->buffer.data(), static_cast<std::size_t>(ch->count)});
        ch->pos == 0 && !mark.empty())
        notice(rt, ch->display_name + ": it is UTF-16 text (it begins with the " + std::string(mark) +
                       std::string(Utf16Advice));
    if (rt.command.csv) return;
    // An editor's UTF-8 byte order mark: three bytes of text at the start of the first line,
    // which move its columns (a header line, a template) by three.
    if (ch->pos == 0 && ch->count >= 3 && std::string_view(ch->buffer.data(), 3) == "\xEF\xBB\xBF")
        notice(rt, ch->display_name +
                       ": it begins with a UTF-8 byte order mark (bytes EF BB BF), read as three characters of its "
                       "first line; save it without the mark (sed '1s/^\\xEF\\xBB\\xBF//' old > new) or run with "
                       "--csv, which passes over it");
    if (!ch->lf_only) return;
    // Told by the first buffer only: lines with CR LF may come later, so the advice's sed
    // leaves a CR that is there and adds one that is not.
    notice(rt, ch->display_name +
         ": its lines end in LF alone (no CR in its first 512 bytes), so they read as one line; give it CR LF "
         "line ends first (sed 's/\\r*$/\\r/' old > new) or run with --csv");
}

void note_output_shared(Runtime& rt) {
    const FileChannel* out = channel_of(rt.files, OutputFile);
    if (out == nullptr || out->is_regular || out->is_device) return;
    // The pipe of standard output or standard error: the rows go in among the screen's lines
    // or the warnings.
    const auto is_pipe_of = [&](int fd) {
        struct stat s {};
        return ::fstat(fd, &s) == 0 && S_ISFIFO(s.st_mode) && s.st_dev == out->device && s.st_ino == out->inode;
    };
    if (is_pipe_of(1))
        notice(rt, out->display_name +
                       " is standard output, where the screen goes too: the rows and the screen's lines are mixed in it; "
                       "name a file of its own");
    else if (is_pipe_of(2))
        notice(rt, out->display_name +
                       " is standard error, where the warnings go too: the rows and the warnings are mixed in it; "
                       "name a file of its own");
}

void note_names_from_standard_input(Runtime& rt) {
    if (rt.console.stdin_is_terminal) return;
    notice(rt, "no control file named, and standard input is not a terminal: the names are read from it");
    notice(rt, "usage: slatefix [OPTION]... CONTROLFILE [INFILE [OUTFILE]]");
}

void note_names_from_header(Runtime& rt, bool output_too) {
    // Only where answers after the control file's name are left there: nothing is lost else.
    if (rt.console.stdin_is_terminal || !stdin_holds_more(rt.console)) return;
    notice(rt, "'" + channel_of(rt.files, ControlFile)->display_name + "' names " +
                   (output_too ? "the input and output files on its header lines"
                               : "the input file on its INPUT FILE line") +
                   ": no more names are read from standard input");
}

void note_control_end(Runtime& rt, std::string_view last_line) {
    if (const FileChannel* ctl = channel_of(rt.files, ControlFile);
        ctl != nullptr && last_line_loses_a_block(last_line)) {
        notice(rt, ctl->display_name + " line " + std::to_string(ctl->lines_read) +
             " is the last line, which is never read: its block was not converted; end the control file "
             "with a comment line such as '* end'");
    }
    note_data_mark(rt, ControlFile);
    FileChannel* in = channel_of(rt.files, InputFile);
    // A pipe is looked at once more, waiting a moment: lines may be on their way still. Blank
    // lines and form feeds alone after the last block (a listing's last page eject) lose
    // nothing.
    PipeRest rest = in != nullptr && in->is_pipe ? pipe_rest(*in) : PipeRest::none;
    if (rest == PipeRest::some || (rest == PipeRest::none && has_more(rt, InputFile))) rest = report_rest(*in);
    if (rest == PipeRest::some) {
        notice(rt, "the control file ended before the report: nothing from " + in->display_name + " line " +
             std::to_string(in->lines_read + 1) + " on was converted");
    } else if (rest == PipeRest::unknown) {
        notice(rt, "the control file ended with " + in->display_name + " still open to more data (its writer had "
             "not ended): any lines after line " + std::to_string(in->lines_read) + " were not converted");
    } else {
        // The report's data ended at a Ctrl-Z just as the control file did.
        note_data_mark_reached(rt, InputFile);
    }
}

std::string_view unnamed_file(int number) {
    switch (number) {
    case ControlFile: return "no control file named";
    case InputFile: return "no input file named";
    case OutputFile: return "no output file named (give it as the third name or on an OUTPUT FILE header line; an empty answer at a prompt names none)";
    default: return "(no name)";
    }
}

} // namespace slatefix
