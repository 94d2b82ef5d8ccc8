#include "driver/start.h"

#include "base/ending.h"
#include "base/strings.h"
#include "console/keyboard.h"
#include "driver/items.h"
#include "driver/runtime.h"
#include "files/lookup.h"

namespace slatefix {

namespace {

void show_line(Runtime& rt, std::string_view text) {
    write_item(rt, ScreenChannel, text, Separator::line_end);
}

// Opens a file under the name lookup finds (an output file not found is created under the
// name as typed); messages keep the name as obtained.
void open_named(Runtime& rt, const std::string& name, std::string_view typed, int number) {
    rt.where.opening = true;
    rt.where.opening_name = name;
    if (number == OutputFile) open_output(rt.files, find_output(name, typed), number);
    else open_input(rt.files, find_existing(name, typed), number);
    if (FileChannel* ch = channel_of(rt.files, number)) ch->display_name = name;
    rt.where.opening = false;
}

std::string prompt(Runtime& rt, std::string_view text) { return prompt_line(rt.screen, rt.console, text); }

} // namespace

void read_line_at(Runtime& rt, int number, std::string& line) {
    Where& w = rt.where;
    w.file_number = number;
    const FileChannel* ch = channel_of(rt.files, number);
    w.line = (ch != nullptr ? ch->lines_read : 0) + 1;
    w.place.field = 0;
    read_line(rt.files, number, line);
}

std::string get_arg(int n, const std::string& tail) {
    std::string_view t = tail;
    int p = find(t, " ", 1);
    std::string_view word;
    for (int i = 0; i < n; ++i) {
        if (p == 0) {
            word = t;
            t = {};
        } else {
            word = t.substr(0, static_cast<std::size_t>(p - 1));
            t = trim_left(t.substr(static_cast<std::size_t>(p - 1)));
            p = find(t, " ", 1);
        }
    }
    return std::string(word);
}

bool is_header(std::string_view line, std::string_view key) {
    const std::string_view head = line.substr(0, line.size() < 20 ? line.size() : 20);
    return str_equal(to_upper(trim(head)), key);
}

std::string header_name(std::string_view line) {
    if (line.size() < 21) return {};
    return std::string(trim(line.substr(20)));
}

void select_files(Runtime& rt, FileNames& names, std::string& pending_line) {
    show_line(rt, Banner);
    const std::string& tail = rt.command.tail;
    const std::string& typed_tail = rt.command.tail_as_typed;
    if (tail.empty()) show_line(rt, UsageLine);

    names.control = get_arg(1, tail);
    names.input = get_arg(2, tail);
    names.output = get_arg(3, tail);
    // The words as typed, for names that came from the command line; empty for the others.
    std::string typed_control = get_arg(1, typed_tail);
    std::string typed_input = get_arg(2, typed_tail);
    std::string typed_output = get_arg(3, typed_tail);

    if (names.control.empty()) {
        names.control = prompt(rt, "Enter control file name: ");
        typed_control.clear();
    }
    open_named(rt, names.control, typed_control, ControlFile);

    if (names.input.empty()) {
        read_line_at(rt, ControlFile, pending_line);
        if (is_header(pending_line, "INPUT FILE")) {
            names.input = header_name(pending_line);
            read_line_at(rt, ControlFile, pending_line);
            if (is_header(pending_line, "OUTPUT FILE")) {
                names.output = header_name(pending_line);
            } else {
                show_line(rt, "OUTPUT FILE missing");
                stop_program("OUTPUT FILE missing");
            }
            read_line_at(rt, ControlFile, pending_line);
        } else {
            names.input = prompt(rt, "Enter input file name: ");
            names.output = prompt(rt, "Enter output file name: ");
        }
        typed_input.clear();
        typed_output.clear();
    } else {
        read_line_at(rt, ControlFile, pending_line);
    }

    open_named(rt, names.input, typed_input, InputFile);
    open_named(rt, names.output, typed_output, OutputFile);
}

} // namespace slatefix
