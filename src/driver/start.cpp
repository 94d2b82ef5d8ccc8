#include "driver/start.h"

#include <sys/stat.h>
#include <vector>

#include "base/ending.h"
#include "base/errors.h"
#include "base/strings.h"
#include "console/keyboard.h"
#include "control/control_line.h"
#include "driver/items.h"
#include "driver/notices.h"
#include "driver/runtime.h"
#include "files/lookup.h"

namespace slatefix {

namespace {

void show_line(Runtime& rt, std::string_view text) {
    write_item(rt, ScreenChannel, text, Separator::line_end);
}

// A report that is not found from the current folder but stands beside the control file (the
// usual slip: `slatefix examples/SALES.CTL`, whose header line names SALES.PRN): rt.where.hint
// says where it is and why it was not taken.
bool beside_control_file(Runtime& rt, const std::string& typed, const std::string& name) {
    const FileChannel* ctl = channel_of(rt.files, ControlFile);
    if (ctl == nullptr || typed.empty() || typed.front() == '/') return false;
    const auto slash = ctl->path.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string folder = ctl->path.substr(0, slash == 0 ? 1 : slash);
    struct stat st {}, here {};
    // The control file's folder as the current one (reached another way): the name was
    // looked for there already.
    if (::stat(folder.c_str(), &st) == 0 && ::stat(".", &here) == 0 && st.st_dev == here.st_dev &&
        st.st_ino == here.st_ino)
        return false;
    const std::string there = find_existing(folder + "/" + typed, folder + "/" + name);
    if (::stat(there.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    rt.where.hint = "it is in " + folder + ", the control file's folder, but names are taken from the current folder";
    return true;
}

// Opens a file: an existing one as typed, else under the name as obtained, else as the one
// file of its folder named so in other letter case; the output file always as typed. Messages
// on standard error name it as typed: on this system the letter case is part of the name.
void open_named(Runtime& rt, const std::string& name, const std::string& typed, int number) {
    rt.where.opening = true;
    rt.where.opening_number = number;
    rt.where.opening_name = typed;
    if (number == OutputFile) {
        open_output(rt.files, typed, number);
    } else {
        try {
            open_input(rt.files, find_existing(typed, name), number);
        } catch (ProgramEnd& end) {
            if (number == InputFile && end.kind == EndKind::error && end.reason.empty() &&
                (end.error_number == number_of(Error::file_not_found) ||
                 end.error_number == number_of(Error::path_not_found)) &&
                beside_control_file(rt, typed, name))
                end.reason = rt.where.hint;
            if (end.kind == EndKind::error && end.reason.empty() &&
                end.error_number == number_of(Error::file_not_found))
                if (const std::string several = several_case_matches(typed); !several.empty()) {
                    // The reason is a view: its text lives in the run's place.
                    rt.where.hint = "files in other letter case match it (" + several + "): name one as it is written";
                    end.reason = rt.where.hint;
                }
            throw;
        }
    }
    if (FileChannel* ch = channel_of(rt.files, number)) {
        ch->display_name = typed;
        ch->lf_ends_line = rt.command.csv; // CR LF, CR and LF alike end a line
        // A terminal screen shows what it holds before a read that may wait, as before a key.
        if (ch->mode == FileMode::input && !ch->is_regular && rt.screen.is_terminal) {
            ch->before_wait = [](void* screen) { screen_flush(*static_cast<Screen*>(screen)); };
            ch->wait_context = &rt.screen;
        }
    }
    rt.where.opening = false;
    if (number == OutputFile) note_output_shared(rt);
}

std::string prompt(Runtime& rt, std::string_view text) { return prompt_line(rt.screen, rt.console, text); }

// Names on the command line pass over the header lines: an output file that is the file the
// INPUT FILE line names (both lines naming R.PRN, run as slatefix C.CTL X.PRN) is overwritten
// with another report's rows, though the control file calls it its report. Said, and kept.
// header_input: what stat told of the INPUT FILE line's file before the output file was opened
// (and so perhaps created); st_nlink 0 for none.
void note_output_is_header_input(Runtime& rt, const struct stat& header_input) {
    const FileChannel* out = channel_of(rt.files, OutputFile);
    const FileChannel* in = channel_of(rt.files, InputFile);
    if (header_input.st_nlink == 0 || out == nullptr || in == nullptr || !out->is_regular ||
        header_input.st_dev != out->device || header_input.st_ino != out->inode)
        return;
    notice(rt, out->display_name + ", the output file, is the file the control file's INPUT FILE line names, which "
                                   "this run does not read (its report is " + in->display_name +
                   "): it is overwritten with this report's rows");
}

} // namespace

namespace {

void read_line_noted(Runtime& rt, int number, std::string& line) {
    Where& w = rt.where;
    w.file_number = number;
    const FileChannel* ch = channel_of(rt.files, number);
    w.line = (ch != nullptr ? ch->lines_read : 0) + 1;
    w.place.field = 0;
    if (w.line == 1) note_line_ends(rt, number);
    read_line(rt.files, number, line);
}

} // namespace

void read_line_at(Runtime& rt, int number, std::string& line) { read_line_noted(rt, number, line); }

void read_line_at(Runtime& rt, int number, FileChannel& ch, LineBuffer& line) {
    Where& w = rt.where;
    w.file_number = number;
    w.line = ch.lines_read + 1;
    w.place.field = 0;
    if (w.line == 1) note_line_ends(rt, number);
    read_line(ch, line);
}

bool is_header(std::string_view line, std::string_view key) {
    const std::string_view head = line.substr(0, line.size() < 20 ? line.size() : 20);
    return str_equal(to_upper(trim(head)), key);
}

bool is_near_header(std::string_view first_line) {
    return !is_header(first_line, "INPUT FILE") && !is_comment_line(first_line) &&
           to_upper(first_line).find("INPUT FILE") != std::string::npos;
}

std::string header_name(std::string_view line) {
    if (line.size() < 21) return {};
    return std::string(trim(line.substr(20)));
}

namespace {

// The second header line, after an INPUT FILE line in pending_line: its name, and the first
// control line after it left in pending_line. Without it the control file is not what the
// user meant, however the names came: the run stops.
std::string read_output_header(Runtime& rt, std::string& pending_line) {
    read_line_at(rt, ControlFile, pending_line);
    if (!is_header(pending_line, "OUTPUT FILE")) {
        show_line(rt, "OUTPUT FILE missing");
        stop_program("OUTPUT FILE missing");
    }
    std::string name = header_name(pending_line);
    read_line_at(rt, ControlFile, pending_line);
    return name;
}

} // namespace

namespace {

// Before the first name is read from a standard input that is no terminal: why, and which
// names. A script may pipe the answers in on purpose, but a loop reading its own list from
// standard input would hand the next lines of the list out as names. Said once a run.
struct StdinNames {
    bool said = false;
    void note(Runtime& rt, const std::string& why, std::string_view which) {
        if (said || rt.console.stdin_is_terminal) return;
        said = true;
        notice(rt, why + " and standard input is not a terminal: " + std::string(which) + " read from it");
    }
};

} // namespace

// A first line that names INPUT FILE but is no header line (the name too far left, a colon, a
// tab): it is read as a control line, and the names come from elsewhere.
void note_near_header(Runtime& rt, std::string_view first_line) {
    if (is_near_header(first_line))
        notice(rt, channel_of(rt.files, ControlFile)->display_name + " line 1 " + std::string(NearHeaderText));
}

void select_files(Runtime& rt, FileNames& names, std::string& pending_line) {
    show_line(rt, Banner);
    const std::vector<std::string>& words = rt.command.names;
    StdinNames stdin_names;
    if (words.empty()) {
        show_line(rt, UsageLine);
        note_names_from_standard_input(rt);
        stdin_names.said = true;
    }
    // A name from the command line is shown on the screen in upper case, as the tool always
    // has, and looked up as typed first. Names from elsewhere are looked up as written, then
    // as the one file of their folder so named in other letter case.
    std::string typed[3];
    std::string header_input; // the INPUT FILE line's name, where the command line names the report
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) typed[i] = words[i];
    names.control = to_upper(typed[0]);
    names.input = to_upper(typed[1]);
    names.output = to_upper(typed[2]);

    const bool control_asked = names.control.empty();
    if (control_asked) {
        stdin_names.note(rt, "no control file named", "the names still missing are");
        names.control = prompt(rt, "Enter control file name: ");
        typed[0] = names.control;
    }
    open_named(rt, names.control, typed[0], ControlFile);

    read_line_at(rt, ControlFile, pending_line);
    note_near_header(rt, pending_line);
    if (names.input.empty()) {
        // An output file named on the command line (after a blank argument) is kept; the
        // header line or the prompt gives only what it leaves out.
        const bool output_given = !names.output.empty();
        if (is_header(pending_line, "INPUT FILE")) {
            names.input = header_name(pending_line);
            std::string header_output = read_output_header(rt, pending_line);
            if (!output_given) names.output = std::move(header_output);
            if (control_asked) note_names_from_header(rt, !output_given);
        } else {
            // No header: the first line stays as the first control line.
            stdin_names.note(rt, "'" + channel_of(rt.files, ControlFile)->display_name +
                                     "' names no input file (no INPUT FILE line)",
                             output_given ? "the input file name is" : "the input and output file names are");
            names.input = prompt(rt, "Enter input file name: ");
            if (!output_given) names.output = prompt(rt, "Enter output file name: ");
        }
        typed[1] = names.input;
        if (!output_given) typed[2] = names.output;
    } else if (is_header(pending_line, "INPUT FILE") && !at_end(rt.files, ControlFile)) {
        // Header lines with the names on the command line: no header line is a template, so
        // they are passed over, and a name the command line leaves out comes from them. A
        // header line that is the control file's only line stays its closing line.
        header_input = header_name(pending_line);
        std::string header_output = read_output_header(rt, pending_line);
        if (names.output.empty()) {
            names.output = std::move(header_output);
            typed[2] = names.output;
        }
    }

    open_named(rt, names.input, typed[1], InputFile);
    struct stat header_file {};
    if (!header_input.empty() && ::stat(find_existing(header_input, header_input).c_str(), &header_file) != 0)
        header_file.st_nlink = 0;
    open_named(rt, names.output, typed[2], OutputFile);
    note_output_is_header_input(rt, header_file);
}

} // namespace slatefix
