/*
 * Turns argv into a CheckOptions in two stages. A getopt_long loop stores each option as it is
 * met, then the checks that need the whole command line run, and the names left over are weighed
 * last. The helpers above the loop read single values and word the refusals. Code after a call to
 * refuse_usage or end_program relies on that call not returning.
 */
#include "check/options.h"

#include <cstdlib>
#include <getopt.h>
#include <string>
#include <string_view>
#include <vector>

#include "base/ending.h"
#include "base/standard_streams.h"
#include "base/strings.h"
#include "check/messages.h"
#include "driver/command_line.h"

#ifndef SLATEFIX_VERSION
#define SLATEFIX_VERSION "0.0.0"
#endif

namespace slatefix::check {

// The default of 3 for --lines is written out here and set in CheckOptions::lines; a change to one
// needs the other.
const char* const CheckHelpText =
    "Usage: slatefix-check [OPTION]... CONTROLFILE [INFILE]\n"
    "       slatefix-check --suggest [OPTION]... INFILE [FROM-TO]\n"
    "Show what a control file's templates take from a report, and warn about what a\n"
    "conversion would lose, before converting. Nothing is written to any file.\n"
    "\n"
    "  slatefix-check CONTROLFILE [INFILE]\n"
    "        preview of each block and warnings over every line (INFILE from the\n"
    "        INPUT FILE line when omitted)\n"
    "  slatefix-check --all CONTROLFILE [INFILE]\n"
    "        warnings only, with a summary per kind\n"
    "  slatefix-check --suggest INFILE [FROM-TO]\n"
    "        propose a template for report lines FROM to TO\n"
    "\n"
    "Options:\n"
    "      --all             no preview: the warnings and a summary per kind\n"
    "      --suggest         propose a template (a count line and a template line\n"
    "                        to paste)\n"
    "      --lines=N         report lines shown per block (default 3)\n"
    "      --ignore=KIND,... leave these kinds of warning out (see man\n"
    "                        slatefix-check)\n"
    "      --color[=WHEN]    (or --colour) colour: auto (a terminal, NO_COLOR unset\n"
    "                        or empty, TERM not dumb), always, never\n"
    "      --csv             check for slatefix --csv: its rows, its columns (UTF-8\n"
    "                        characters), its line ends (LF alone too) and its traps\n"
    "      --dates=FORM      with --csv: iso (dates as ISO 8601 text, the default)\n"
    "                        or serial (serial day numbers), as slatefix --csv\n"
    "                        --dates\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status: 0 nothing found, 1 warnings only, 2 errors (the run would stop or\n"
    "end in an error), a file that cannot be read, or a command line not\n"
    "understood.\n"
    "Full documentation: man slatefix-check\n";

namespace {

// Zero is accepted. The limit of six characters keeps the number well inside an int, so atoi
// cannot overflow; it counts digits, not size, so "000012" gives 12 while "0000001" is refused.
// Signs and blanks are refused too, since only digits pass.
int lines_value(std::string_view value) {
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string_view::npos)
        refuse_usage("--lines takes a whole number from 0 to 999999, not '" + std::string(value) + "'");
    return std::atoi(std::string(value).c_str());
}

// Flags are only ever set here, so a repeated --ignore adds to the earlier ones and a kind named
// twice does no harm. Empty pieces are passed over: "a,,b," reads as a and b.
void ignore_kinds(CheckOptions& o, std::string_view list) {
    while (true) {
        const auto comma = list.find(',');
        // Without a comma left, comma is npos and substr takes the whole rest; the test at the end
        // of the loop then stops it before remove_prefix could use that npos.
        const std::string_view name = list.substr(0, comma);
        if (!name.empty()) {
            const auto kind = kind_named(name);
            if (!kind) refuse_usage("--ignore: no kind of warning is named '" + std::string(name) + "'");
            o.ignored[static_cast<std::size_t>(index_of(*kind))] = true;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// The help or the version on standard output; a write that fails names standard output.
void write_text(std::string_view text) {
    // The exception is caught by reference, so the stream set here is still in it when the bare
    // throw passes it on. Ends of another kind than error go through unchanged.
    try {
        write_stdout(text);
    } catch (ProgramEnd& end) {
        if (end.kind == EndKind::error) end.stream = Stream::standard_output;
        throw;
    }
}

// A long option typed short of several names ("--c": --color, --colour, --csv): getopt_long
// refuses it as it refuses an unknown one, so the names it could be are found here. "" when
// the argument starts no option's name.
std::string ambiguity(std::string_view argument, const option* long_options) {
    if (!argument.starts_with("--")) return {};
    // With no '=', find gives npos, and npos - 2 is still far past the end, so substr stops at the
    // end of the argument. For "--c=x" the '=' is at 3, the count is 1 and the name is "c".
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    if (name.empty()) return {};
    std::vector<std::string_view> could_be;
    for (const option* o = long_options; o->name != nullptr; ++o)
        if (std::string_view(o->name).starts_with(name)) could_be.emplace_back(o->name);
    // With fewer than two candidates there is nothing ambiguous to tell, and the caller words the
    // refusal through option_refusal.
    if (could_be.size() < 2) return {};
    std::string list;
    for (std::size_t i = 0; i < could_be.size(); ++i) {
        // For "--c" the list becomes "--color, --colour or --csv": a comma between names, and " or
        // " before the last.
        if (i > 0) list += i + 1 == could_be.size() ? " or " : ", ";
        list += "--" + std::string(could_be[i]);
    }
    return "option '" + std::string(argument.substr(0, argument.find('='))) + "' is ambiguous: it could be " + list;
}

} // namespace

CheckOptions read_check_options(int argc, char* const* argv) {
    // Values from 256 up lie above every character code, so none can clash with 'h', ':' or '?',
    // which getopt_long returns from the same call.
    enum { All = 256, Suggest, Lines, Ignore, Color, Csv, Dates, Version };
    // Both spellings of colour share one value, and --help shares 'h' with -h, so each pair needs
    // one case only. The entry of nulls ends the table for getopt_long and for the loop in
    // ambiguity.
    static const option long_options[] = {
        {"all", no_argument, nullptr, All},
        {"suggest", no_argument, nullptr, Suggest},
        {"lines", required_argument, nullptr, Lines},
        {"ignore", required_argument, nullptr, Ignore},
        {"color", optional_argument, nullptr, Color},
        {"colour", optional_argument, nullptr, Color},
        {"csv", no_argument, nullptr, Csv},
        {"dates", required_argument, nullptr, Dates},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, Version},
        {nullptr, 0, nullptr, 0},
    };
    CheckOptions o;
    bool all = false, suggest = false, dates_given = false;
    // getopt_long prints no message of its own; the wording comes from the cases below.
    opterr = 0;
    // Zero makes glibc start its scan afresh, whatever an earlier scan left behind.
    optind = 0;
    // The ':' that opens the short options makes a missing value come back as ':' rather than '?',
    // which keeps the two refusals apart.
    for (int c; (c = getopt_long(argc, argv, ":h", long_options, nullptr)) != -1;) {
        switch (c) {
        case All: all = true; break;
        case Suggest: suggest = true; break;
        case Lines: o.lines = lines_value(optarg); break;
        case Ignore: ignore_kinds(o, optarg); break;
        case Color: {
            // An optional value counts only when joined with '=': in "--color never" the word
            // never is left as a name. A bare --color means always, while no option at all leaves
            // automatic.
            const std::string_view value = optarg != nullptr ? optarg : "always";
            if (value == "auto") o.color = ColorChoice::automatic;
            else if (value == "always") o.color = ColorChoice::always;
            else if (value == "never") o.color = ColorChoice::never;
            else refuse_usage("--color takes auto, always or never, not '" + std::string(value) + "'");
            break;
        }
        case Csv: o.csv = true; break;
        case Dates:
            if (!read_date_form(optarg, o.dates))
                refuse_usage("--dates takes serial or iso, not '" + std::string(optarg) + "'");
            // Noted apart from the value, because --dates=iso equals the default and could not be
            // told from no option when --csv is checked for.
            dates_given = true;
            break;
        // Acted on as soon as it is met: arguments after it are not looked at, but a bad option
        // before it has already been refused.
        case 'h': write_text(CheckHelpText); end_program();
        case Version: write_text("slatefix-check " SLATEFIX_VERSION "\n"); end_program();
        // Only long options take a required value here, so the argument just passed, argv[optind -
        // 1], is the option itself.
        case ':': refuse_usage(std::string("option '") + argv[optind - 1] + "' needs a value");
        default: {
            // optopt is 0 for a long name that is unknown or ambiguous; a bad short option leaves
            // its letter there, and a value given to an option that takes none leaves that
            // option's code.
            if (optopt == 0) {
                const std::string ambiguous = ambiguity(argv[optind - 1], long_options);
                if (!ambiguous.empty()) refuse_usage(ambiguous);
            }
            refuse_usage(option_refusal(argv, optind, optopt, long_options));
        }
        }
    }
    // Checked after the loop, so that the order of the options does not matter: --dates may come
    // before --csv.
    if (all && suggest) refuse_usage("--all and --suggest do not go together");
    if (dates_given && !o.csv) refuse_usage("--dates goes with --csv");
    o.mode = suggest ? Mode::suggest : all ? Mode::all : Mode::preview;
    // getopt_long has moved the names behind the options by now, so optind is the place of the
    // first one.
    for (int i = optind; i < argc; ++i) o.names.emplace_back(argv[i]);
    // As for slatefix, blank arguments after the last name are no names at all: the report
    // then comes from the INPUT FILE header line. A blank control file name has no prompt here.
    if (!suggest) {
        while (!o.names.empty() && is_blank(o.names.back())) o.names.pop_back();
        // A blank first name still here has a real name after it. When all names were blank the
        // list is empty by now, and the check for no names answers instead.
        if (!o.names.empty() && is_blank(o.names.front()))
            refuse_usage("argument " + std::to_string(optind) + " is blank: name the control file to check");
    } else if (!o.names.empty() && is_blank(o.names.front())) {
        // With --suggest, only the first name is tested for blanks; a blank second one stays in
        // names.
        refuse_usage("argument " + std::to_string(optind) + " is blank: name the report to look at");
    }
    if (o.names.empty())
        refuse_usage(suggest ? "--suggest needs the report to look at" : "name the control file to check");
    // Counted after the trailing blanks are gone: a control file, a report and an empty third
    // argument pass as two names.
    if (o.names.size() > 2)
        refuse_usage("too many names: '" + o.names[2] + "' (at most " +
                     (suggest ? "the report and a range of lines)" : "the control file and the report)"));
    return o;
}

} // namespace slatefix::check
