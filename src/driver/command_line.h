// The command line: options first (getopt_long), then up to three file names, control file,
// input file and output file, each argument one name as typed.
#pragma once

#include <getopt.h>
#include <string>
#include <string_view>
#include <vector>

#include "convert/dialect.h"

namespace slatefix {

struct CommandLine {
    bool csv = false;              // --csv: standard CSV instead of the classic rows
    DateForm dates = DateForm::iso; // --dates=serial|iso, with --csv
    // The names after the options, at most three. A blank argument with a name after it is an
    // empty name in its place; blank arguments after the last name are none.
    std::vector<std::string> names;
};

// Reads argv. --help and --version print their text and end the run normally; an option that
// is not known, or a missing or wrong value, is said on standard error and ends the run with
// status 2 before anything is opened. Names after the third are warned about and ignored.
CommandLine read_command_line(int argc, char* const* argv);

// What to say of an argument getopt_long refused ('?'): next and option_value are its optind
// and optopt, long_options the table it was given. An unknown long option as typed, a long
// option given a value it does not take, or an unknown short letter.
std::string option_refusal(char* const* argv, int next, int option_value, const option* long_options);

// The value of --dates: "serial" or "iso"; false for anything else.
bool read_date_form(std::string_view value, DateForm& form);

// The text of --help.
extern const char* const HelpText;

} // namespace slatefix
