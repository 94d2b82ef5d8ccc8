// One block over its report lines: preview, findings of every line, findings of the block.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/ending.h"
#include "base/errors.h"
#include "base/strings.h"
#include "check/line_checks.h"
#include "check/preview.h"
#include "check/session.h"
#include "check/visible.h"
#include "convert/csv_date.h"
#include "driver/start.h"
#include "files/line_scan.h"

namespace slatefix::check {

Session::Session(const CheckOptions& o)
    : options(o), dialect{o.csv, o.dates}, block_findings(o.ignored, totals), file_findings(o.ignored, totals, false) {}

// The check only reads: closing its files cannot fail in a way worth telling.
Session::~Session() {
    try {
        close_all(files);
    } catch (const ProgramEnd&) {
    }
}

std::int64_t lines_wanted(float count) {
    if (!(count >= 1)) return 0;
    if (count > 1e15f) return -1;
    return static_cast<std::int64_t>(std::floor(count));
}

namespace {

// The NULs of a piece of the line being read: where the first stood, and how many.
void count_nuls(LineSource& source, const char* p, std::size_t n) {
    if (source.nul_at < 0) {
        const auto* z = static_cast<const char*>(std::memchr(p, '\0', n));
        if (z == nullptr) {
            source.seen += static_cast<std::int64_t>(n);
            return;
        }
        source.nul_at = source.seen + (z - p);
        n -= static_cast<std::size_t>(z - p);
        p = z;
    }
    source.nuls += std::count(p, p + n, '\0');
}

// Called before the channel's buffer is refilled: the part of it the line used up is about to
// go, and with it the NULs the line lost there.
void buffer_used_up(void* context) {
    LineSource& source = *static_cast<LineSource*>(context);
    if (!source.reading || source.channel == nullptr) return;
    const FileChannel& ch = *source.channel;
    if (ch.count > source.start)
        count_nuls(source, ch.buffer.data() + source.start, static_cast<std::size_t>(ch.count - source.start));
    source.start = 0;
}

} // namespace

void open_for_check(Session& s, const std::string& name, int number) {
    open_input(s.files, name, number);
    LineSource& source = number == ReportFile ? s.report : s.control;
    source.channel = channel_of(s.files, number);
    if (FileChannel* ch = source.channel) {
        // As the run's own opening sets it: CR LF, CR and LF alike end a line.
        ch->lf_ends_line = s.dialect.csv;
        ch->before_wait = buffer_used_up;
        ch->wait_context = &source;
    }
}

bool next_line(Session& s, LineSource& source, std::string& line) {
    FileChannel* ch = channel_of(s.files, source.number);
    source.nul_at = -1;
    source.nuls = 0;
    if (ch == nullptr) return read_whole_line(s.files, source.number, line); // raises the error
    // The buffer filled first, so that the line begins where pos is (past a byte order mark).
    at_end(*ch);
    const std::int64_t lines_before = ch->lines_read;
    source.start = ch->pos;
    source.seen = 0;
    source.reading = true;
    bool too_long = false;
    try {
        too_long = read_whole_line(s.files, source.number, line, &source.length);
    } catch (...) {
        source.reading = false;
        throw;
    }
    source.reading = false;
    ++source.lines;
    source.ended_at_data_end = ch->ended_in_line;
    // The reading marks a line that lost NULs with text after them. Where they stood is in
    // the buffers it used: those before the last were looked at as they went.
    if (ch->last_nul_line > lines_before) {
        if (ch->pos > source.start)
            count_nuls(source, ch->buffer.data() + source.start, static_cast<std::size_t>(ch->pos - source.start));
    } else {
        source.nul_at = -1;
        source.nuls = 0;
    }
    return too_long;
}

namespace {

std::string refusal_message(const Block& b, const TemplateRefusal& r) {
    const std::string col = std::to_string(r.column);
    if (r.problem == TemplateRefusal::Problem::too_many_fields)
        return "more than 50 fields (the 51st at column " + col +
               "): slatefix stops with \"Too many fields (at most 50)\"";
    const std::string stops = "slatefix stops with \"Invalid field specifier\"";
    if (r.letter == '\t')
        return "a tab at column " + col + ": " + stops + "; a template counts columns one by one, so use blanks";
    std::string m = quoted(std::string_view(&r.letter, 1)) + " at column " + col + " is no field letter: " + stops;
    const std::string_view t = b.template_text;
    const bool after_date =
        r.column >= 2 &&
        std::string_view("YMDHUSymdhus").find(t[static_cast<std::size_t>(r.column - 2)]) != std::string_view::npos;
    if (after_date && std::string_view("/-.:").find(r.letter) != std::string_view::npos)
        m += "; a separator belongs to a neighbouring part, as in MMMDDDYY for 12/31/92";
    if (b.template_line == 1 && r.column == 1 && t.starts_with("\xEF\xBB\xBF"))
        m += "; it is the first byte of the UTF-8 byte order mark the file begins with";
    else if (is_header(t, "INPUT FILE"))
        m += "; header lines are read only as the control file's first two lines";
    else if (is_header(t, "OUTPUT FILE"))
        m += "; an OUTPUT FILE line is a header line only right after the INPUT FILE line";
    return m;
}

} // namespace

void check_template(Session& s, const Block& b, const std::optional<TemplateRefusal>& refusal) {
    Findings& f = s.block_findings;
    if (refusal) {
        f.report(Finding{Kind::template_line, Severity::error, b.control_file, b.template_line, refusal->column,
                         refusal_message(b, *refusal)});
        return;
    }
    const LineTemplate& t = b.tmpl;
    for (int i = 0; i + 1 < t.field_count; ++i) {
        const FieldSpec& a = t.fields[static_cast<std::size_t>(i)];
        const FieldSpec& c = t.fields[static_cast<std::size_t>(i + 1)];
        if (a.start_column + a.width != c.start_column) continue;
        const std::string_view run =
            std::string_view(b.template_text)
                .substr(static_cast<std::size_t>(a.start_column - 1), static_cast<std::size_t>(a.width + c.width));
        f.report(Finding{Kind::adjacent_fields, Severity::warning, b.control_file, b.template_line, c.start_column,
                         "fields " + std::to_string(i + 1) + " and " + std::to_string(i + 2) +
                             " touch: " + quoted(run) + " is two fields (columns " + std::to_string(a.start_column) +
                             "-" + std::to_string(c.start_column - 1) + " and " + std::to_string(c.start_column) + "-" +
                             std::to_string(c.start_column + c.width - 1) +
                             "); put a blank between them, or write the run in one letter and case"});
    }
    // A date part's letter in a second run of a field, as slatefix says where it reads the
    // template.
    for (int i = 0; i < t.field_count; ++i)
        if (const int column = first_unread_column(b.template_text, t.fields[static_cast<std::size_t>(i)]); column != 0)
            f.report(Finding{Kind::template_line, Severity::warning, b.control_file, b.template_line, column,
                             unread_runs_message(b.template_text, t, i)});
}

namespace {

// With --csv, what the conversion found of a line's characters (as slatefix tallies them): its
// code page's byte pairs warned of here, the rest kept for the end.
void look_at_line_characters(Session& s, const LineContext& c) {
    const unsigned kinds = s.losses.kinds;
    check_code_page_pairs(c, s.losses);
    if ((kinds & LineLosses::no_utf8_line) != 0 && s.no_utf8_lines++ == 0) s.no_utf8_first = c.line_no;
    if ((kinds & LineLosses::utf8_multibyte) != 0 && s.utf8_lines++ == 0) {
        s.utf8_first = c.line_no;
        s.utf8_column = s.losses.multibyte_column;
        s.utf8_word = word_at_column(c, s.utf8_column);
    }
    if ((kinds & LineLosses::zero_width) != 0 && s.zero_width_line == 0) {
        s.zero_width_line = c.line_no;
        s.zero_width_column = s.losses.zero_width_column;
        s.zero_width_message = zero_width_message(c, s.zero_width_column);
    }
}

// One report line of the block: its findings, and its preview when shown.
void check_report_line(Session& s, const Block& b, std::int64_t line_no, bool too_long, bool show, int gutter) {
    const std::string_view line = s.line;
    const bool csv = s.dialect.csv;
    s.cols.set(line, csv);
    const LineTemplate* tmpl = b.refused ? nullptr : &b.tmpl;
    // After the line that ends the run, the preview shows the lines without the rows slatefix
    // never writes (the findings go on: they are the report's).
    const std::int64_t ended_at = s.run_ended_at;
    const std::string after_end =
        ended_at != 0 ? "not converted: the run ends at line " + std::to_string(ended_at) : std::string();
    LineContext c{s.block_findings, s.report.name, line_no, line, b.tmpl, s.cols, s.dialect,
                  s.report.ended_at_data_end};
    if (too_long) {
        if (s.block_findings.note(Kind::line_too_long, Severity::error, s.report.name, line_no))
            s.block_findings.add(Finding{Kind::line_too_long, Severity::error, s.report.name, line_no, 0,
                                         "the line is longer than 32767 bytes: the run ends with " +
                                             std::string(error_message(Error::illegal_function_call)) + " (error 5)"});
        if (show) {
            write_report_line(s.out, gutter, line_no, s.cols, tmpl, s.report.length);
            write_no_row(s.out, gutter, ended_at != 0 ? after_end : "the run ends here: the line is longer than 32767 bytes");
        }
        if (ended_at == 0) s.run_ended_at = line_no;
        return;
    }
    if (b.refused) {
        if (show) {
            write_report_line(s.out, gutter, line_no, s.cols, nullptr);
            write_no_row(s.out, gutter, "not converted: the run stops at the template");
        }
        return;
    }
    // A template without fields passes over its lines: what the NULs moved is not used.
    if (b.tmpl.field_count > 0 && !s.report.utf16) check_nul_bytes(c, s.report.nul_at, s.report.nuls);
    if (is_blank(line)) {
        convert_for_check(line, b.tmpl, s.dialect, s.row, s.echo, s.place);
        if (show) {
            write_report_line(s.out, gutter, line_no, s.cols, tmpl);
            if (ended_at != 0) write_no_row(s.out, gutter, after_end);
            else if (csv) write_skipped_row(s.out, gutter, "no row: the line is blank");
            else write_row(s.out, gutter, s.row.view(), b.tmpl, row_items(b.tmpl, s.row, s.echo, s.dialect));
        }
        return;
    }
    check_line_bytes(c);
    if (csv && s.wide_line == 0)
        if (const int column = wide_character_at(c, s.wide_message); column != 0) {
            s.wide_line = line_no;
            s.wide_column = column;
        }
    // A template without fields is the way to pass over lines (headers, a page's title): their
    // text is left out on purpose, as slatefix's own end-of-run summary has it too.
    if (b.tmpl.field_count > 0) s.coverage.add_line(s.cols.image, line_no);
    try {
        convert_for_check(line, b.tmpl, s.dialect, s.row, s.echo, s.place, &s.losses);
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error) throw;
        check_run_end(c, end, s.place);
        if (show) {
            write_report_line(s.out, gutter, line_no, s.cols, tmpl);
            std::string why = "the run ends here, in field " + std::to_string(s.place.field);
            if (!end.reason.empty()) why += ", " + std::string(end.reason);
            write_no_row(s.out, gutter,
                         ended_at != 0 ? after_end : why + ": " + std::string(error_message(end.error_number)));
        }
        if (ended_at == 0) s.run_ended_at = line_no;
        s.place = FieldPlace{};
        return;
    }
    check_outside_fields(c, s.losses);
    if (csv) look_at_line_characters(s, c);
    if (show) write_report_line(s.out, gutter, line_no, s.cols, tmpl);
    if (csv && s.row.size == 0) {
        if (show) write_skipped_row(s.out, gutter, ended_at != 0 ? after_end : "no row: the template has no fields");
        return;
    }
    s.block_rows = true;
    const RowItems items = row_items(b.tmpl, s.row, s.echo, s.dialect);
    check_fields(c, s.row, s.echo, items);
    if (show) {
        if (ended_at != 0) write_no_row(s.out, gutter, after_end);
        else write_row(s.out, gutter, s.row.view(), b.tmpl, items);
    }
}

// With --csv each block's rows have its template's fields: a block whose rows have another
// number than the first rows made makes a file that readers of one number of fields stop at
// or pad. Said at the line the block begins on, as slatefix names it.
void check_row_fields(Session& s, const Block& b) {
    if (!s.dialect.csv || !s.block_rows) return;
    const std::int64_t line = b.count_line != 0 ? b.count_line : b.template_line;
    const int fields = b.tmpl.field_count;
    if (s.first_rows_block == 0) {
        s.first_rows_block = b.number;
        s.first_rows_line = line;
        s.first_rows_fields = fields;
        return;
    }
    if (fields == s.first_rows_fields || !s.block_findings.note(Kind::ragged_rows, Severity::warning, b.control_file, line))
        return;
    const int first = s.first_rows_fields;
    s.block_findings.add(Finding{
        Kind::ragged_rows, Severity::warning, b.control_file, line, 0,
        "the rows of block " + std::to_string(b.number) + " have " + std::to_string(fields) +
            (fields == 1 ? " field" : " fields") + ", the first rows (block " + std::to_string(s.first_rows_block) +
            ", control line " + std::to_string(s.first_rows_line) + ") " + std::to_string(first) +
            ": readers that take one number of fields for the whole file stop at them or pad them; lines that "
            "should give no row, such as headers, take an empty template line, which writes none"});
}

// With --csv: what a date field's letters make of a date, once a block, at its template line,
// as the writing makes it of a sample date (15 June 1992, 07:30:45) of the field's parts.
// With ISO dates, a form that readers take for text: a year without its day ("1992-06"), an
// hour without its minutes ("1992-06-15 07"); a field without a year is told line by line.
// In either form, a part missing between two the field has, which every date is written with
// as 01 or 00 ("1992-01-15" of YYYYYDD), a value the report does not give.
void check_date_forms(Session& s, const Block& b) {
    if (!s.dialect.csv || b.refused) return;
    static constexpr std::string_view Names[] = {"year", "month", "day", "hour", "minute", "second"};
    for (int i = 0; i < b.tmpl.field_count; ++i) {
        const FieldSpec& f = b.tmpl.fields[static_cast<std::size_t>(i)];
        if (f.kind != FieldKind::date) continue;
        const unsigned p = f.parts_present;
        const int first = std::countr_zero(p), last = 31 - std::countl_zero(p);
        const auto sample = [p](DateForm form) {
            CompactParts parts;
            constexpr std::uint32_t Sample[] = {1992, 6, 15, 7, 30, 45};
            for (std::size_t k = 0; k < 6; ++k) {
                if ((p & 1u << k) == 0) continue;
                parts.value[k] = Sample[k];
                parts.digits[k] = k == 0 ? 4 : 2;
            }
            char out[MaxCsvDate];
            std::size_t size = 0;
            write_csv_date_of(parts, p, form, out, size);
            return std::string(out, size);
        };
        // The form readers take for text: the smallest part a year or month after a year, or
        // an hour.
        const bool no_day = (p & 1u) != 0 && last <= 1;
        const bool no_minute = last == 3;
        if (s.dialect.dates == DateForm::iso && (no_day || no_minute) &&
            s.block_findings.note(Kind::date_form, Severity::warning, b.control_file, b.template_line))
            s.block_findings.add(Finding{
                Kind::date_form, Severity::warning, b.control_file, b.template_line, f.start_column,
                field_name(b.tmpl, i) + " writes dates of the form '" + sample(DateForm::iso) + "' (" +
                    (no_day ? std::string("a year without its day") : std::string("an hour without its minutes")) +
                    "), which readers take for text, not a date or time; give the template the missing letters' "
                    "columns, or use --dates=serial"});
        // "a, b or c"; "the a and b".
        const auto listed = [](const std::vector<std::string>& names, std::string_view last_word) {
            std::string l;
            for (std::size_t k = 0; k < names.size(); ++k)
                l += (k == 0 ? "" : k + 1 == names.size() ? std::string(last_word) : std::string(", ")) + names[k];
            return l;
        };
        std::vector<std::string> missing, ones, zeros;
        for (int k = first + 1; k < last; ++k) {
            if ((p & 1u << k) != 0) continue;
            missing.emplace_back(Names[k]);
            (k <= 2 ? ones : zeros).emplace_back(Names[k]);
        }
        if (missing.empty() ||
            !s.block_findings.note(Kind::date_form, Severity::warning, b.control_file, b.template_line))
            continue;
        std::string values = ones.empty() ? "" : "the " + listed(ones, " and ") + " as 01";
        if (!zeros.empty()) values += (values.empty() ? "the " : " and the ") + listed(zeros, " and ") + " as 00";
        s.block_findings.add(Finding{
            Kind::date_form, Severity::warning, b.control_file, b.template_line, f.start_column,
            field_name(b.tmpl, i) + " has no " + listed(missing, " or ") + " letters between its " +
                std::string(Names[first]) + " and " + std::string(Names[last]) + ": every date is taken with " +
                values + " (as '" + sample(DateForm::iso) + "'), which the report does not give; give the " +
                "template the missing letters' columns"});
    }
}

} // namespace

bool run_block(Session& s, const Block& b) {
    s.block = b.number;
    const std::int64_t wanted = lines_wanted(b.count);
    const std::int64_t first = s.report.lines + 1;
    const std::int64_t shown_lines =
        s.preview ? (wanted < 0 ? s.options.lines : std::min<std::int64_t>(wanted, s.options.lines)) : 0;
    const int gutter = gutter_for(first + std::max<std::int64_t>(shown_lines, 1) - 1);
    BlockHead head{b.number, b.control_file, b.count_line, b.template_line, b.count, first, wanted,
                   s.preview && at_end(s.files, ReportFile)};
    if (s.preview) {
        // The head goes before the preview once the block's lines are read.
        s.out.hold(block_head(head, s.out.color));
        if (!b.refused) write_legend(s.out, b.tmpl, s.dialect);
        write_template(s.out, gutter, b.template_text, b.refused ? nullptr : &b.tmpl);
    }
    s.coverage.start(b.tmpl);
    s.block_rows = false;
    bool ran_out = false;
    std::int64_t n = 1;
    // A whole-number counter, as the run's: 1, 2, ... while not above the count.
    for (; static_cast<double>(n) <= static_cast<double>(b.count); ++n) {
        if (at_end(s.files, ReportFile)) {
            ran_out = true;
            break;
        }
        const bool too_long = next_line(s, s.report, s.line);
        check_report_line(s, b, s.report.lines, too_long, n <= shown_lines, gutter);
    }
    const std::int64_t taken = n - 1;
    if (s.preview && taken > shown_lines) write_more_lines(s.out, gutter, taken - shown_lines, s.report.lines);
    if (s.preview) {
        const bool held = s.out.holding();
        head.got = taken;
        s.out.release(block_head(head, s.out.color));
        // A preview too long to hold (many --lines) went out with the head made before its
        // lines were read: where the report ended inside the block, say so after it.
        if (!held && ran_out && taken < wanted)
            s.out.text("     (block " + std::to_string(b.number) + ": the report ends after " +
                       (taken == 1 ? "1 of its lines" : std::to_string(taken) + " of its lines") + ")\n");
    }
    if (!b.refused) s.coverage.report(s.block_findings, s.report.name);
    check_row_fields(s, b);
    // A block that gets no lines writes no dates (as --all, which stops at the report's end).
    if (taken > 0) check_date_forms(s, b);
    s.block_findings.write(s.out, b.number);
    return !ran_out;
}

} // namespace slatefix::check
