// The command line of slatefix-check: options (getopt_long, anywhere before "--"), then the
// control file and the report, or with --suggest the report and a range of its lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "check/kinds.h"
#include "driver/command_line.h"

namespace slatefix::check {

enum class Mode { preview, all, suggest };
enum class ColorChoice { automatic, always, never };

struct CheckOptions {
    Mode mode = Mode::preview;
    int lines = 3; // --lines: report lines shown per block
    ColorChoice color = ColorChoice::automatic;
    std::array<bool, KindCount> ignored{}; // --ignore
    bool csv = false; // --csv: check for the CSV dialect
    DateForm dates = DateForm::iso; // --dates, with --csv
    std::vector<std::string> names; // CONTROL [INPUT], or INPUT [FROM-TO] for --suggest
};

// Reads argv. --help and --version print their text and end the run normally; anything not
// understood is said on standard error and ends the run with status 2.
CheckOptions read_check_options(int argc, char* const* argv);

extern const char* const CheckHelpText;

} // namespace slatefix::check
