// Start-up: the banner, the three file names from the command line, the control file's header
// lines or the prompts, and the three files opened; the first control line left pending.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

struct Runtime;
struct LineBuffer;
struct FileChannel;

inline constexpr int InputFile = 1;
inline constexpr int ControlFile = 2;
inline constexpr int OutputFile = 3;

inline constexpr std::string_view Banner = "SLATEFIX - report to comma-delimited file converter";
inline constexpr std::string_view UsageLine = "Usage: slatefix controlfile infile outfile";

struct FileNames {
    std::string control;
    std::string input;
    std::string output; // as obtained: a name from the command line in upper case
};

// True when columns 1 to 20 of line, without their outer blanks and in upper case, are key.
bool is_header(std::string_view line, std::string_view key);
// A header line's file name: column 21 on, without its outer blanks.
std::string header_name(std::string_view line);

// A first control line that names INPUT FILE but is no header line (a colon, a tab, the name
// too far left), which is read as a control line; a comment that speaks of the header is no
// attempt at one. NearHeaderText says so, after "FILE line 1 ".
bool is_near_header(std::string_view first_line);
inline constexpr std::string_view NearHeaderText =
    "holds INPUT FILE but is no header line, and is read as a control line: a header line holds the key and "
    "blanks alone in columns 1 to 20 and the name from column 21 on";

// Reads the next line of a file, noting it as the place the run is at (for error reports).
void read_line_at(Runtime& rt, int number, std::string& line);
// The same for the report's lines, read into the run's buffer from its channel ch.
void read_line_at(Runtime& rt, int number, FileChannel& ch, LineBuffer& line);

void select_files(Runtime& rt, FileNames& names, std::string& pending_line);

} // namespace slatefix
