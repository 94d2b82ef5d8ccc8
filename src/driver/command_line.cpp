#include "driver/command_line.h"

#include <getopt.h>
#include <string>
#include <string_view>

#include "base/ending.h"
#include "base/standard_streams.h"
#include "base/stderr.h"
#include "base/strings.h"

#ifndef SLATEFIX_VERSION
#define SLATEFIX_VERSION "0.0.0"
#endif

namespace slatefix {

const char* const HelpText =
    "Usage: slatefix [OPTION]... [CONTROLFILE [INFILE [OUTFILE]]]\n"
    "Convert a fixed-column text report into a comma-delimited file, as a control\n"
    "file says.\n"
    "\n"
    "  slatefix CONTROLFILE INFILE OUTFILE\n"
    "  slatefix CONTROLFILE INFILE   the control file's OUTPUT FILE line names the\n"
    "                                output file\n"
    "  slatefix CONTROLFILE          its INPUT FILE and OUTPUT FILE lines name the\n"
    "                                other two\n"
    "  slatefix                      asks for the control file's name, then as above\n"
    "\n"
    "Options (before the names; -- ends them):\n"
    "      --csv             standard CSV (RFC 4180) for today's readers: quotes\n"
    "                        doubled, plain numbers, ISO 8601 dates, LF line ends\n"
    "                        read too\n"
    "      --dates=FORM      with --csv: iso (dates as ISO 8601 text, the default)\n"
    "                        or serial (the serial day numbers of spreadsheets)\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0        the conversion ran to its end (or the report ran out of lines first)\n"
    "  1        stopped on an error in the control file\n"
    "  2        the command line was not understood\n"
    "  5 to 76  a run-time error: the status is its error number (53 File not\n"
    "           found, ...)\n"
    "  128+N    broken off by signal N (130 for Ctrl-C)\n"
    "\n"
    "Check a control file against its report first with slatefix-check.\n"
    "Full documentation: man slatefix\n";

namespace {

[[noreturn]] void refuse(std::string_view message) {
    warn(message);
    warn("try 'slatefix --help' for more information");
    usage_end();
}

} // namespace

std::string option_refusal(char* const* argv, int next, int option_value, const option* long_options) {
    // An unknown or ambiguous long option: optopt is 0 and the argument is behind optind.
    if (option_value == 0) return "unknown option '" + std::string(argv[next - 1]) + "'";
    // A long option given a value it does not take: optopt is that option's value (its short
    // letter or a number past them), no name to show, so take the name as typed.
    for (const option* o = long_options; o->name != nullptr; ++o) {
        if (o->val != option_value) continue;
        const std::string_view argument = argv[next - 1];
        return "option '" + std::string(argument.substr(0, argument.find('='))) + "' takes no value";
    }
    return std::string("unknown option '-") + static_cast<char>(option_value) + "'";
}

namespace {

// Whether arg is an option as getopt_long would take it before the names: "-h", or "--" and
// the start of a long option's name (up to an "=").
bool names_an_option(std::string_view arg, const option* long_options) {
    if (arg == "-h") return true;
    if (!arg.starts_with("--") || arg.size() == 2) return false;
    const std::string_view name = arg.substr(2, arg.find('=') - 2);
    if (name.empty()) return false;
    for (const option* o = long_options; o->name != nullptr; ++o)
        if (std::string_view(o->name).starts_with(name)) return true;
    return false;
}

} // namespace

bool read_date_form(std::string_view value, DateForm& form) {
    if (value == "serial") form = DateForm::serial;
    else if (value == "iso") form = DateForm::iso;
    else return false;
    return true;
}

CommandLine read_command_line(int argc, char* const* argv) {
    enum { Csv = 256, Dates, Version };
    static const option long_options[] = {
        {"csv", no_argument, nullptr, Csv},
        {"dates", required_argument, nullptr, Dates},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, Version},
        {nullptr, 0, nullptr, 0},
    };
    CommandLine cl;
    bool dates_given = false;
    opterr = 0;
    optind = 0; // a fresh start, also when called again
    // "+": options come before the names; the first name ends them.
    for (int c; (c = getopt_long(argc, argv, "+:h", long_options, nullptr)) != -1;) {
        switch (c) {
        case Csv: cl.csv = true; break;
        case Dates:
            if (!read_date_form(optarg, cl.dates))
                refuse("--dates takes serial or iso, not '" + std::string(optarg) + "'");
            dates_given = true;
            break;
        case 'h': write_stdout(HelpText); end_program();
        case Version: write_stdout("slatefix " SLATEFIX_VERSION "\n"); end_program();
        case ':': refuse(std::string("option '") + argv[optind - 1] + "' needs a value");
        default: refuse(option_refusal(argv, optind, optopt, long_options));
        }
    }
    if (dates_given && !cl.csv) refuse("--dates goes with --csv");
    // After "--" a name may look like an option on purpose.
    const bool ended = optind > 0 && std::string_view(argv[optind - 1]) == "--";
    auto after_names = [](const char* arg) {
        warn(std::string("'") + arg +
             "' came after the names, so it is no option: options go before them (slatefix --csv CONTROL INPUT OUTPUT)");
    };
    // A blank argument before a name (a script's empty variable: slatefix "$CTL" "$IN" "$OUT")
    // holds its place as a name left out, so that the names after it keep theirs; blank
    // arguments at the end are no names at all.
    auto name_follows = [&](int i) {
        for (int j = i + 1; j < argc; ++j)
            if (!is_blank(argv[j])) return true;
        return false;
    };
    static constexpr const char* roles[] = {"control file", "input file", "output file"};
    for (int i = optind; i < argc; ++i) {
        if (is_blank(argv[i])) {
            if (cl.names.size() < 3 && name_follows(i)) {
                warn("argument " + std::to_string(i) + " is blank: it counts as no " + roles[cl.names.size()] +
                     " name, and the names after it keep their places");
                cl.names.emplace_back();
            }
            continue;
        }
        // Taken as a file name, an option the user meant would go unnoticed (a classic
        // file named "--csv"): said, and used as the name it is.
        if (!ended && cl.names.size() < 3 && names_an_option(argv[i], long_options)) after_names(argv[i]);
        if (cl.names.size() == 3) {
            warn(std::string("more than three names: '") + argv[i] + "' and any after it are ignored");
            // An option written after the names did not take effect: say so, it changes the output.
            for (int j = i; j < argc; ++j)
                if (argv[j][0] == '-' && argv[j][1] != '\0') after_names(argv[j]);
            break;
        }
        cl.names.emplace_back(argv[i]);
    }
    return cl;
}

} // namespace slatefix
