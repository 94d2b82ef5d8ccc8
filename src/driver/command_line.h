// The command line: options first (getopt_long), then up to three file names, control file,
// input file and output file, each argument one name as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/dialect.h"

namespace slatefix {

struct CommandLine {
    bool csv = false;              // --csv: standard CSV instead of the classic rows
    DateForm dates = DateForm::iso; // --dates=serial|iso, with --csv
    std::vector<std::string> names; // the names after the options; arguments of blanks only are none
};

// Reads argv. --help and --version print their text and end the run normally; an option that
// is not known, or a missing or wrong value, is said on standard error and ends the run with
// status 2 before anything is opened. Names after the third are warned about and ignored.
CommandLine read_command_line(int argc, char* const* argv);

// The value of --dates: "serial" or "iso"; false for anything else.
bool read_date_form(std::string_view value, DateForm& form);

// The text of --help.
extern const char* const HelpText;

} // namespace slatefix
