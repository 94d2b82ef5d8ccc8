// The control file walked as a run walks it, block by block in step with the report, and
// what the two files hold as wholes: header lines, the closing line, their lengths, Ctrl-Z.
#include <algorithm>
#include <string>
#include <sys/stat.h>

#include "base/ending.h"
#include "base/errors.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "check/line_checks.h"
#include "check/messages.h"
#include "check/output_name.h"
#include "check/preview.h"
#include "check/session.h"
#include "check/visible.h"
#include "control/control_line.h"
#include "driver/start.h"
#include "files/line_scan.h"
#include "files/lookup.h"
#include "files/nul_only.h"

namespace slatefix::check {

namespace {

bool exists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

// Opens a file found as slatefix finds it; false (said on standard error) when it cannot be.
bool open_source(Session& s, LineSource& source, const std::string& typed, const std::string& also,
                 std::string_view hint = {}) {
    const std::string name = find_existing(typed, also);
    try {
        open_for_check(s, name, source.number);
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error) throw;
        if (end.error_number == number_of(Error::file_already_open)) {
            // Standard output or error goes to it: the check would read what it writes.
            say("cannot check " + quoted(typed, 200) + ": it is " +
                (end.reason.find("error") != std::string_view::npos ? "standard error's file" : "standard output's file") +
                ", where slatefix-check writes, and would be read with what it writes into it (slatefix ends with " +
                std::string(error_message(end.error_number)) + " for it too): send the output elsewhere");
            return false;
        }
        std::string m = "cannot open " + quoted(typed, 200) + ": " + std::string(error_message(end.error_number));
        if (!end.reason.empty()) m += " (" + std::string(end.reason) + ")";
        if (!hint.empty()) m += std::string("; ") + std::string(hint);
        if (end.error_number == number_of(Error::file_not_found))
            if (const std::string several = several_case_matches(typed); !several.empty())
                m += "; files in other letter case match it (" + several + "): name one as it is written";
        say(m);
        return false;
    }
    source.name = name;
    return true;
}

// Whether the output file name (opened as written) is the existing file the INPUT FILE line's
// name finds, as slatefix finds them.
bool output_is_file_of(const std::string& output, const std::string& header_input) {
    struct stat out {}, in {};
    return !output.empty() && !header_input.empty() && ::stat(output.c_str(), &out) == 0 && S_ISREG(out.st_mode) &&
           ::stat(find_existing(header_input, header_input).c_str(), &in) == 0 && out.st_dev == in.st_dev &&
           out.st_ino == in.st_ino;
}

void file_finding(Session& s, Kind kind, Severity severity, const std::string& file, std::int64_t line, int column,
                  std::string message) {
    s.file_findings.report(Finding{kind, severity, file, line, column, std::move(message)});
}

// A control line just read: the traps it holds as a line of the file.
void look_at_control_line(Session& s, const std::string& line, bool too_long, bool& lf_told) {
    const std::int64_t n = s.control.lines;
    if (too_long)
        file_finding(s, Kind::line_too_long, Severity::error, s.control.name, n, 0,
                     "the line is longer than 32767 bytes: the run ends with " +
                         std::string(error_message(Error::illegal_function_call)) + " (error 5)");
    // With --csv an LF alone ends a line: the lines never hold one. A line of nothing else (a
    // stray LF at the file's end) reads as an empty line would.
    if (!lf_told && !s.dialect.csv && line.find('\n') != std::string::npos && !holds_no_text(line)) {
        lf_told = true;
        file_finding(s, Kind::line_ends, Severity::warning, s.control.name, n, static_cast<int>(line.find('\n')) + 1,
                     "lines of the control file end with LF alone, and are read as one long line" +
                         lf_advice(s.control.ended_at_data_end));
    }
    // NULs move what is read of the line; a comment and the last line, which is never read,
    // lose nothing by them.
    if (s.control.nul_at >= 0 && !s.control.utf16 && !too_long && !is_comment_line(line) && !at_end(s.files, ControlFile))
        file_finding(s, Kind::nul_byte, Severity::warning, s.control.name, n, static_cast<int>(s.control.nul_at) + 1,
                     nul_message(s.control.nuls, static_cast<int>(s.control.nul_at) + 1));
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A first control line that names INPUT FILE but is no header line (the key too far right, a
// colon or a tab after it, a byte order mark before it): slatefix reads it as a control line.
// Empty when it is none.
std::string near_header(const Session& s, std::string_view first_line) {
    if (!is_near_header(first_line)) return {};
    std::string m = "line 1 " + std::string(NearHeaderText) + " (here columns 1 to 20 hold " +
                    quoted(first_line.substr(0, std::min<std::size_t>(first_line.size(), 20))) + ")";
    if (!s.dialect.csv && first_line.starts_with(ByteOrderMark))
        m += "; the file begins with a UTF-8 byte order mark, three characters before the key";
    return m;
}

// A count line whose number a comma ends ("1,000" is 1).
void look_at_count(Session& s, const Block& b, std::string_view line, const LineCount& count) {
    const std::size_t comma = count_comma_at(line);
    if (comma == std::string_view::npos) return;
    s.block_findings.report(Finding{Kind::count_line, Severity::warning, b.control_file, b.count_line,
                                    static_cast<int>(comma) + 1, count_comma_message(quoted(trim_right(line)), count)});
}

// A block that got every line of its count, where the count is one the block's 4-byte float
// holds as a neighbour that takes another number of lines (16777217 as 16777216, 8388609.5 as
// 8388610), as slatefix says it; a large count the report never reaches changes nothing.
void look_at_count_held(Session& s, const Block& b, std::string_view line, const LineCount& count) {
    std::string m = count_held_message(line, count);
    if (m.empty()) return;
    const auto first = line.find_first_not_of(' ');
    file_finding(s, Kind::count_line, Severity::warning, b.control_file, b.count_line,
                 first == std::string_view::npos ? 0 : static_cast<int>(first) + 1, std::move(m));
}

// Where the report ran out, and the blocks that got no line.
struct Shortage {
    bool ran_out = false;
    int block = 0;
    std::int64_t template_line = 0;
    std::int64_t wanted = 0, got = 0;
    int first_unused = 0, last_unused = 0;
    std::int64_t first_unused_line = 0, last_unused_line = 0;
};

} // namespace

// A file that begins with a UTF-8 byte order mark: the classic rows read it as three
// characters of the first line (--csv passes over it). One in UTF-16, in both dialects: its
// bytes are read, and give nothing that means what the text does.
void look_at_start(Session& s, LineSource& source) {
    FileChannel* ch = channel_of(s.files, source.number);
    if (ch == nullptr || at_end(*ch)) return;
    if (const std::string_view mark = utf16_mark_of({ch->buffer.data(), static_cast<std::size_t>(ch->count)});
        ch->lines_read == 0 && ch->pos == 0 && !mark.empty()) {
        source.utf16 = true;
        file_finding(s, Kind::utf16, Severity::error, source.name, 1, 1,
                     "the file is UTF-16 text (it begins with the " + std::string(mark) + std::string(Utf16Advice));
        return;
    }
    if (s.dialect.csv) return;
    if (ch->lines_read != 0 || ch->pos != 0 || ch->count < 3 ||
        std::string_view(ch->buffer.data(), 3) != ByteOrderMark)
        return;
    file_finding(s, Kind::byte_order_mark, Severity::warning, source.name, 1, 1,
                 "the file begins with a UTF-8 byte order mark (bytes EF BB BF), read as three characters of its "
                 "first line, which move its columns; save it without the mark (sed '1s/^\\xEF\\xBB\\xBF//' old > "
                 "new) or run with --csv, which passes over it");
}

// A report of NUL bytes alone (a file made to its size and never written), as slatefix says it.
void look_at_nul_only(Session& s) {
    const FileChannel* ch = channel_of(s.files, ReportFile);
    if (ch == nullptr || s.report.lines > 1) return;
    if (const std::int64_t n = nul_only_size(*ch); n > 0)
        file_finding(s, Kind::nul_byte, Severity::warning, s.report.name, 1, 0,
                     "the file holds nothing but NUL bytes (" + std::to_string(n) +
                         "), read as one empty line (a file made to its size and never written?)");
}

void look_at_data_mark(Session& s, const LineSource& source) {
    const DataMark mark = data_mark_of(s.files, source.number);
    if (!mark.found) {
        // A pipe is not read again: what the read that brought the Ctrl-Z held after it tells.
        const FileChannel* ch = channel_of(s.files, source.number);
        if (ch == nullptr || !ch->is_pipe || !ch->data_mark || ch->mark_bytes_after == 0 || ch->pos < ch->count)
            return;
        file_finding(s, Kind::ctrl_z, Severity::warning, source.name, source.lines > 0 ? source.lines : 0, 0,
                     "a Ctrl-Z ends the data " +
                         (ch->ended_in_line  ? "in line " + std::to_string(source.lines) + ", which it cuts"
                          : source.lines == 0 ? std::string("at the file's start")
                                              : "after line " + std::to_string(source.lines)) +
                         ": what follows it in the pipe is never read");
        return;
    }
    if (!mark.data_after) return;
    const std::int64_t n = mark.bytes_after;
    file_finding(s, Kind::ctrl_z, Severity::warning, source.name, source.lines > 0 ? source.lines : 0, 0,
                 "a Ctrl-Z (byte " + std::to_string(mark.offset + 1) + " of the file) ends the data " +
                     (mark.in_line        ? "in line " + std::to_string(source.lines) + ", which it cuts"
                      : source.lines == 0 ? std::string("at the file's start")
                                          : "after line " + std::to_string(source.lines)) +
                     ": the " + std::to_string(n) + (n == 1 ? " byte after it is" : " bytes after it are") +
                     " never read");
}

void look_at_characters(Session& s) {
    if (s.wide_line != 0)
        file_finding(s, Kind::multibyte, Severity::warning, s.report.name, s.wide_line, s.wide_column, s.wide_message);
    // In a report of both kinds of line the characters of zero columns are most likely pairs of
    // a code page's letters, which the finding of both tells of.
    const bool mixed = s.no_utf8_lines > 0 && s.utf8_lines > 0;
    if (mixed)
        file_finding(s, Kind::code_page, Severity::warning, s.report.name, s.utf8_first, s.utf8_column,
                     utf8_beside_code_page_message(s.utf8_word, s.utf8_lines, s.no_utf8_lines, s.no_utf8_first));
    else if (s.zero_width_line != 0)
        file_finding(s, Kind::multibyte, Severity::warning, s.report.name, s.zero_width_line, s.zero_width_column,
                     s.zero_width_message);
}

// Lines a CR alone ended, as the reading counted them (either dialect, files and pipes alike):
// a printer's overprint that every later block count is off by.
void look_at_cr_alone(Session& s, const LineSource& source) {
    const FileChannel* ch = channel_of(s.files, source.number);
    if (ch == nullptr || !cr_alone_worth_telling(*ch)) return;
    const std::int64_t n = ch->cr_alone_lines;
    file_finding(s, Kind::cr_alone, Severity::warning, source.name, ch->first_cr_alone, 0,
                 (n == 1 ? std::string("the line ends") : std::to_string(n) + " lines end") +
                     " in a CR without an LF" + (n == 1 ? "" : ", the first here") +
                     ": a printer's overprint (what follows the CR is printed over the line), which is read as a "
                     "line of its own, so every line after it counts one more against the blocks' counts; to keep "
                     "what is printed first, sed 's/\\r.*\\r$/\\r/; s/\\r.*[^\\r]$//' old > new");
}

// With --csv, LF CR line ends as the reading counted them: each CR ends an empty line, which
// every later block count is off by.
void look_at_lf_cr(Session& s, const LineSource& source) {
    const FileChannel* ch = channel_of(s.files, source.number);
    if (ch == nullptr || ch->lf_cr_lines == 0) return;
    const std::int64_t n = ch->lf_cr_lines;
    file_finding(s, Kind::line_ends, Severity::warning, source.name, ch->first_lf_cr, 0,
                 (n == 1 ? std::string("the line is empty, made by the CR of an LF CR line end")
                         : std::to_string(n) + " lines are empty, each made by the CR of an LF CR line end, the first here") +
                     ": the LF ends the line before and the CR this one, so every line after it counts one more against "
                     "the blocks' counts; give the file LF line ends, e.g. sed 's/^\\r//' old > new");
}

int finish_check(Session& s, std::int64_t blocks) {
    s.file_findings.write(s.out, 0);
    std::int64_t errors = 0, warnings = 0;
    for (const KindTotal& t : s.totals) {
        errors += t.error_lines;
        warnings += t.lines - t.error_lines;
    }
    if (s.options.mode == Mode::all) {
        s.out.text("\n");
        s.out.styled(sgr::bold, "summary: " + std::to_string(s.report.lines) +
                                    (s.report.lines == 1 ? " report line in " : " report lines in ") +
                                    std::to_string(blocks) + (blocks == 1 ? " block" : " blocks"));
        s.out.text("\n");
        // A row for the error lines of a kind and one for its warning lines.
        auto row = [&](std::string name, const char* severity, std::int64_t lines, int in_blocks) {
            name.resize(16, ' ');
            std::string count = std::to_string(lines);
            if (count.size() < 9) count.insert(0, 9 - count.size(), ' ');
            // Lines of the files as wholes (a closing line, lines past the last block) are in
            // no block: a kind with only such lines names no blocks.
            std::string text = "  " + name + severity + count + (lines == 1 ? " line " : " lines");
            if (in_blocks > 0) text += " in " + std::to_string(in_blocks) + (in_blocks == 1 ? " block" : " blocks");
            while (text.back() == ' ') text.pop_back();
            s.out.line(text);
        };
        for (int k = 0; k < KindCount; ++k) {
            const KindTotal& t = s.totals[static_cast<std::size_t>(k)];
            const std::string name(name_of(static_cast<Kind>(k)));
            if (t.error_lines > 0) row(name, "error  ", t.error_lines, t.error_blocks);
            if (t.lines > t.error_lines) row(name, "warning", t.lines - t.error_lines, t.warning_blocks);
        }
    }
    s.out.text("\n");
    std::string total;
    if (errors == 0 && warnings == 0) {
        total = "nothing found";
    } else {
        total = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
                (warnings == 1 ? " warning" : " warnings");
    }
    s.out.line(s.control.name.empty() ? shown(s.report.name) + ": " + total
                                      : shown(s.control.name) + " over " + shown(s.report.name) + ": " + total);
    s.out.flush();
    return status_of(s.totals);
}

namespace {

int check_files(Session& s) {
    const CheckOptions& o = s.options;
    s.preview = o.mode == Mode::preview;
    s.out.color = o.color == ColorChoice::always || (o.color == ColorChoice::automatic && auto_color());
    if (s.out.color) reset_color_at_signals();

    const std::string& control_typed = o.names[0];
    if (!open_source(s, s.control, control_typed, to_upper(control_typed))) return 2;
    look_at_start(s, s.control);
    bool lf_told = false;
    std::string pending;
    auto read_control = [&](std::string& into) {
        const bool too_long = next_line(s, s.control, into);
        look_at_control_line(s, into, too_long, lf_told);
    };
    if (at_end(s.files, ControlFile)) {
        file_finding(s, Kind::closing_line, Severity::error, s.control.name, 0, 0,
                     "the control file is empty: the run ends with " +
                         std::string(error_message(Error::input_past_end)) + " (error 62)");
        s.file_findings.write(s.out, 0);
        s.out.flush();
        return 2;
    }
    read_control(pending);

    // The report: named on the command line, else by the header lines. Header lines are passed
    // over either way, as the run passes them (one that is the file's only line stays its
    // closing line); the OUTPUT FILE line must follow the INPUT FILE line.
    std::string report_typed, report_also, hint, output_name, header_input;
    std::int64_t output_line = 0;
    const bool named = o.names.size() == 2;
    const bool headers = is_header(pending, "INPUT FILE") && (!named || !at_end(s.files, ControlFile));
    if (named) {
        report_typed = o.names[1];
        report_also = to_upper(report_typed);
    } else if (headers) {
        report_typed = report_also = header_name(pending);
        if (report_typed.empty()) {
            say(quoted(control_typed, 200) + ": its INPUT FILE line names no report (slatefix stops with " +
                std::string(error_message(Error::bad_file_name_or_number)) + "): name it after the INPUT FILE words, from column 21, "
                "or after the control file (slatefix-check CONTROLFILE INFILE)");
            return 2;
        }
        // Names in header lines are opened from the current folder, not the control file's.
        const auto slash = s.control.name.rfind('/');
        if (slash != std::string::npos && !exists(report_typed) &&
            exists(s.control.name.substr(0, slash + 1) + report_typed))
            hint = "it stands beside the control file, but slatefix opens the names of header lines from the "
                   "current folder";
    } else if (const std::string near = near_header(s, pending); !near.empty()) {
        say(quoted(control_typed, 200) + " " + near + "; so it names no report: make it a header line, or name "
                                                       "the report after the control file (slatefix-check "
                                                       "CONTROLFILE INFILE)");
        return 2;
    } else {
        say(quoted(control_typed, 200) + " has no INPUT FILE line to name the report: name it after the control "
                                         "file (slatefix-check CONTROLFILE INFILE)");
        return 2;
    }
    if (const std::string near = near_header(s, pending); !near.empty())
        file_finding(s, Kind::header, Severity::warning, s.control.name, 1,
                     static_cast<int>(to_upper(pending).find("INPUT FILE")) + 1, near);
    if (headers) {
        auto header_error = [&](std::string m) {
            file_finding(s, Kind::header, Severity::error, s.control.name, s.control.lines, 0, std::move(m));
            s.file_findings.write(s.out, 0);
            s.out.flush();
            return 2;
        };
        const std::string past_end =
            "the run ends with " + std::string(error_message(Error::input_past_end)) + " (error 62)";
        if (at_end(s.files, ControlFile))
            return header_error("the control file ends after its INPUT FILE line: " + past_end);
        header_input = header_name(pending);
        read_control(pending);
        if (!is_header(pending, "OUTPUT FILE"))
            return header_error("line 2 is no OUTPUT FILE line: slatefix shows \"OUTPUT FILE missing\" and stops");
        output_name = header_name(pending);
        output_line = s.control.lines;
        if (at_end(s.files, ControlFile))
            return header_error("the control file ends after its header lines: " + past_end);
        read_control(pending);
    }
    if (!open_source(s, s.report, report_typed, report_also, hint)) {
        s.file_findings.write(s.out, 0);
        s.out.flush();
        return 2;
    }
    if (s.preview) s.out.line(shown(s.control.name) + " over " + shown(s.report.name) + dialect_note(s.dialect));
    look_at_start(s, s.report);
    // The output file slatefix would write, given only these names.
    if (headers) {
        if (const std::string trouble = output_name_trouble(s.files, output_name); !trouble.empty())
            file_finding(s, Kind::header, Severity::error, s.control.name, output_line, 0,
                         trouble + ", unless slatefix's command line gives the output file");
        else if (const std::string_view stream = standard_stream_named(output_name); !stream.empty())
            file_finding(s, Kind::header, Severity::warning, s.control.name, output_line, 0,
                         "the OUTPUT FILE line names " + std::string(stream) +
                             ": slatefix ends with File already open (error 55) where it goes to a file, and writes "
                             "the rows among its other lines where it is a pipe; name a file of its own");
        else if (named && output_is_file_of(output_name, header_input))
            file_finding(s, Kind::header, Severity::warning, s.control.name, output_line, 0,
                         "the OUTPUT FILE line names the file the INPUT FILE line names, which slatefix does not read "
                         "when the command line names the report (as here): slatefix overwrites it with this "
                         "report's rows, unless its command line gives the output file");
    }

    std::int64_t pending_no = s.control.lines;
    int blocks = 0;
    Shortage shortage;
    bool ended_by_template = false;
    // A count line whose reading ends the run: no block after it gets a report line. Its
    // templates are still looked at.
    bool count_ended_run = false;
    std::string tmpl_text;
    while (!at_end(s.files, ControlFile)) {
        if (is_comment_line(pending)) {
            read_control(pending);
            pending_no = s.control.lines;
            continue;
        }
        LineCount count;
        try {
            count = line_count_of(pending);
        } catch (const ProgramEnd& end) {
            if (end.kind != EndKind::error) throw;
            file_finding(s, Kind::template_line, Severity::error, s.control.name, pending_no, 0,
                         "reading the line " + quoted(pending) + " as a count ends the run with " +
                             std::string(error_message(end.error_number)) + " (error " +
                             std::to_string(end.error_number) + ")");
            if (!count_ended_run && !shortage.ran_out && s.preview) {
                const std::int64_t next = s.report.lines + 1;
                s.out.line("\n(the run ends at " + shown(s.control.name) + " line " + std::to_string(pending_no) +
                           ", reading its count: " +
                           (at_end(s.files, ReportFile) ? std::string("no more report line")
                                                        : "nothing from report line " + std::to_string(next) + " on") +
                           " is converted)");
            }
            count_ended_run = true;
            read_control(pending);
            pending_no = s.control.lines;
            continue;
        }
        Block b;
        b.number = ++blocks;
        b.control_file = s.control.name;
        b.count = count.count;
        if (count.is_count) {
            b.count_line = pending_no;
            read_control(tmpl_text);
            b.template_line = s.control.lines;
            b.template_text = tmpl_text;
        } else {
            b.template_line = pending_no;
            b.template_text = pending;
        }
        const auto refusal = parse_template(b.template_text, b.tmpl);
        b.refused = refusal.has_value();
        check_template(s, b, refusal);
        if (count.is_count) look_at_count(s, b, pending, count);

        const std::int64_t wanted = lines_wanted(b.count);
        const auto unused = [&] {
            if (shortage.first_unused == 0) {
                shortage.first_unused = b.number;
                shortage.first_unused_line = b.count_line > 0 ? b.count_line : b.template_line;
            }
            shortage.last_unused = b.number;
            shortage.last_unused_line = b.template_line;
        };
        if (count_ended_run && !shortage.ran_out) {
            // The run ended before the block: what the block is, without the report.
            s.block_findings.write(s.out, b.number);
        } else if (shortage.ran_out) {
            // The run has ended already: the block is never used.
            if (wanted != 0) unused();
            if (s.preview) {
                run_block(s, b); // shows the block; the report is at its end
            } else {
                s.block_findings.write(s.out, b.number);
            }
        } else {
            const std::int64_t before = s.report.lines;
            const std::string count_text = count.is_count ? pending : std::string(); // run_block reads on
            if (run_block(s, b)) {
                if (count.is_count) look_at_count_held(s, b, count_text, count);
            } else {
                shortage.ran_out = true;
                shortage.block = b.number;
                shortage.template_line = b.template_line;
                shortage.wanted = wanted;
                shortage.got = s.report.lines - before;
                if (shortage.got == 0) unused();
            }
        }
        if (at_end(s.files, ControlFile)) {
            // The run reads one more control line after a block, without looking first.
            if (!shortage.ran_out) {
                file_finding(s, Kind::closing_line, Severity::error, s.control.name, b.template_line, 0,
                             "the control file ends with this block's template: after the block the run ends with " +
                                 std::string(error_message(Error::input_past_end)) +
                                 " (error 62); end the file with one more line, such as a comment");
            }
            ended_by_template = true;
            break;
        }
        read_control(pending);
        pending_no = s.control.lines;
    }
    if (!ended_by_template && last_line_loses_a_block(pending)) {
        const bool is_count = [&] {
            try {
                return line_count_of(pending).is_count;
            } catch (const ProgramEnd&) {
                return false;
            }
        }();
        file_finding(s, Kind::closing_line, Severity::warning, s.control.name, pending_no, 0,
                     std::string("the control file's last line is never read, and this ") +
                         (is_count ? "count line" : "template line") +
                         " with it; end the file with one more line, such as a comment");
    }

    if (shortage.ran_out && shortage.first_unused > 0) {
        // A last block that gets fewer lines than its count loses nothing: a large count is
        // the usual way to say "to the end". Blocks left without a line are the trouble.
        // A report without a line converts nothing, as slatefix says then.
        std::string m = s.report.lines == 0
                            ? "the report holds no line: nothing is converted"
                            : "the report has " + std::to_string(s.report.lines) +
                                  (s.report.lines == 1 ? " line" : " lines") + " and runs out " +
                                  (shortage.got > 0 ? "in" : "before") + " block " + std::to_string(shortage.block);
        if (shortage.got > 0)
            m += ", which takes " + (shortage.wanted < 0 ? std::string("them all") : std::to_string(shortage.wanted)) +
                 " and gets " + std::to_string(shortage.got);
        m += s.report.lines == 0 ? ", and " : ": the run ends there, and ";
        m += shortage.first_unused == shortage.last_unused
                 ? "block " + std::to_string(shortage.first_unused) + " (control line " +
                       std::to_string(shortage.first_unused_line) + ") is never used"
                 : "blocks " + std::to_string(shortage.first_unused) + "-" + std::to_string(shortage.last_unused) +
                       " (control lines " + std::to_string(shortage.first_unused_line) + "-" +
                       std::to_string(shortage.last_unused_line) + ") are never used";
        file_finding(s, Kind::report_length, Severity::warning, s.control.name, shortage.first_unused_line, 0, m);
    } else if (!count_ended_run && !at_end(s.files, ReportFile)) {
        const std::int64_t first = s.report.lines + 1;
        // Blank lines and form feeds alone after the last block (a last page eject) lose
        // nothing, as slatefix says nothing of them.
        bool text = false;
        while (!at_end(s.files, ReportFile)) {
            next_line(s, s.report, s.line);
            text = text || !holds_no_text(s.line);
        }
        const std::int64_t left = s.report.lines - first + 1;
        if (text)
            file_finding(s, Kind::report_length, Severity::warning, s.report.name, first, 0,
                         (left == 1 ? "line " + std::to_string(first) + " comes"
                                    : "lines " + std::to_string(first) + "-" + std::to_string(s.report.lines) + " (" +
                                          std::to_string(left) + " lines) come") +
                             " after the control file's last block and " + (left == 1 ? "is" : "are") +
                             " never converted");
    }
    look_at_cr_alone(s, s.control);
    look_at_cr_alone(s, s.report);
    look_at_lf_cr(s, s.control);
    look_at_lf_cr(s, s.report);
    look_at_data_mark(s, s.control);
    look_at_data_mark(s, s.report);
    look_at_nul_only(s);
    look_at_characters(s);
    return finish_check(s, blocks);
}

} // namespace

bool told_read_failure(Session& s, const ProgramEnd& end) {
    if (end.kind != EndKind::error || end.stream != Stream::file) return false;
    const LineSource* source = end.file_number == ReportFile    ? &s.report
                               : end.file_number == ControlFile ? &s.control
                                                                : nullptr;
    if (source == nullptr) return false;
    // What was found in the lines read is true all the same.
    if (s.block > 0) s.block_findings.write(s.out, s.block);
    s.file_findings.write(s.out, 0);
    s.out.flush();
    say(shown(source->name) + " line " + std::to_string(source->lines + 1) + ": " +
        std::string(error_message(end.error_number)));
    return true;
}

int run_check(const CheckOptions& o) {
    auto session = std::make_unique<Session>(o);
    try {
        return check_files(*session);
    } catch (const ProgramEnd& end) {
        if (!told_read_failure(*session, end)) throw;
        return 2;
    }
}

} // namespace slatefix::check
