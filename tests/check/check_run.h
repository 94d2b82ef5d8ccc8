// Running the built slatefix-check (and slatefix) on small fixtures in a temp folder.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace check_test {

// Lines joined with CR LF after each, as DOS text.
inline std::string dos(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

inline std::string check_path() { return SLATEFIX_CHECK_BIN; }

inline testing_support::RunResult run_check(const testing_support::TempDir& dir, std::vector<std::string> args) {
    testing_support::RunOptions o;
    o.args = std::move(args);
    o.cwd = dir.path;
    return testing_support::run_program(check_path(), o);
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type at = 0;
    while (at < text.size()) {
        auto nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

inline bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

} // namespace check_test
