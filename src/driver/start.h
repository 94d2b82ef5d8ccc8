// Start-up: the banner, the three file names from the command line, the control file's header
// lines or the prompts, and the three files opened; the first control line left pending.
#pragma once

#include <string>

namespace slatefix {

struct Runtime;

inline constexpr int InputFile = 1;
inline constexpr int ControlFile = 2;
inline constexpr int OutputFile = 3;

struct FileNames {
    std::string control;
    std::string input;
    std::string output; // as obtained: a command-line word in upper case
};

// The n-th blank-separated word of tail, or "" (n counts from 1).
std::string get_arg(float n, const std::string& tail);

void select_files(Runtime& rt, FileNames& names, std::string& pending_line);

} // namespace slatefix
