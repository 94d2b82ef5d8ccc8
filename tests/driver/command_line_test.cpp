// The command line of the built program: options before the names, --help and --version, a
// refused option, names after the third, and the names themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "driver/command_line.h"
#include "support/run_program.h"

namespace {

using namespace testing_support;

// The run's own screen lines end in CR LF, while the help, the version and the messages on
// standard error end in LF alone. The comparisons below are byte for byte, so the two must not be
// made alike.
const std::string Banner = "SLATEFIX - report to comma-delimited file converter\r\n";
// The closing message shows the output name in upper case, though the file itself keeps the case
// it was given: out.csv is created and OUT.CSV is announced.
const std::string Done = "Done creating OUT.CSV\r\n";
// Second line of what a refused option gives. Warnings about names come without it, as those runs
// go on and end with 0.
const std::string TryHelp = "slatefix: try 'slatefix --help' for more information\n";

// One run of the program with all that can be seen of it from outside.
struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Both are compared whole, so an empty err also asserts that the run gave no warning.
    std::string out, err;
    // Must be listed in sorted order, as the names found are sorted before the comparison. An
    // empty list asserts that the run created nothing.
    std::vector<std::string> created; // files besides c.ctl and in.prn afterwards
};

TEST(CommandLine, OptionsAndNames) {
    // Three groups: help and version give their text without the banner and 0; a refused option
    // gives 2, nothing on standard output and no file; runs that convert start with the banner and
    // end with 0, warnings or not.
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0, slatefix::HelpText, "", {}},
        {"short help, names after it untouched", {"-h", "c.ctl", "in.prn", "out.csv"}, 0,
         slatefix::HelpText, "", {}},
        {"version", {"--version"}, 0, "slatefix " SLATEFIX_VERSION_TEXT "\n", "", {}},
        {"unknown long option", {"--frobnicate", "c.ctl", "in.prn", "out.csv"}, 2, "",
         "slatefix: unknown option '--frobnicate'\n" + TryHelp, {}},
        {"unknown short option", {"-x", "c.ctl"}, 2, "", "slatefix: unknown option '-x'\n" + TryHelp, {}},
        {"a value for an option that takes none", {"--help=3", "c.ctl"}, 2, "",
         "slatefix: option '--help' takes no value\n" + TryHelp, {}},
        {"a value for a long-only option, abbreviated", {"--cs=1", "c.ctl"}, 2, "",
         "slatefix: option '--cs' takes no value\n" + TryHelp, {}},
        {"control bytes in an unknown option are shown escaped", {"--x\x1b[31m", "c.ctl"}, 2, "",
         "slatefix: unknown option '--x\\x1b[31m'\n" + TryHelp, {}},
        {"option without its value", {"--dates"}, 2, "",
         "slatefix: option '--dates' needs a value\n" + TryHelp, {}},
        {"a wrong value", {"--csv", "--dates=julian", "c.ctl"}, 2, "",
         "slatefix: --dates takes serial or iso, not 'julian'\n" + TryHelp, {}},
        {"dates without csv", {"--dates=serial", "c.ctl", "in.prn", "out.csv"}, 2, "",
         "slatefix: --dates goes with --csv\n" + TryHelp, {}},
        {"three names", {"c.ctl", "in.prn", "out.csv"}, 0, Banner + Done, "", {"out.csv"}},
        {"-- ends the options", {"--", "c.ctl", "in.prn", "out.csv"}, 0, Banner + Done, "", {"out.csv"}},
        {"a name after -- may look like an option", {"--", "c.ctl", "in.prn", "-out.csv"}, 0,
         Banner + "Done creating -OUT.CSV\r\n", "", {"-out.csv"}},
        {"an option after the first name is a name, and said to be none", {"c.ctl", "in.prn", "--csv"}, 0,
         Banner + "Done creating --CSV\r\n",
         "slatefix: '--csv' came after the names, so it is no option: options go before them "
         "(slatefix --csv CONTROL INPUT OUTPUT)\n",
         {"--csv"}},
        {"after -- a name like an option is not warned about", {"--", "c.ctl", "in.prn", "--csv"}, 0,
         Banner + "Done creating --CSV\r\n", "", {"--csv"}},
        {"a name that only starts like an option is not warned about", {"c.ctl", "in.prn", "--out.csv"}, 0,
         Banner + "Done creating --OUT.CSV\r\n", "", {"--out.csv"}},
        {"a fourth name is warned about", {"c.ctl", "in.prn", "out.csv", "more", "still"}, 0,
         Banner + Done, "slatefix: more than three names: 'more' and any after it are ignored\n",
         {"out.csv"}},
        {"blank arguments after the names are no names", {"c.ctl", "in.prn", "out.csv", "", "  "}, 0,
         Banner + Done, "", {"out.csv"}},
        {"a blank argument after the third name is passed over", {"c.ctl", "in.prn", "out.csv", " ", "more"}, 0,
         Banner + Done, "slatefix: more than three names: 'more' and any after it are ignored\n", {"out.csv"}},
        {"an option after the names is said to be none", {"c.ctl", "in.prn", "out.csv", "--csv"}, 0,
         Banner + Done,
         "slatefix: more than three names: '--csv' and any after it are ignored\n"
         "slatefix: '--csv' came after the names, so it is no option: options go before them "
         "(slatefix --csv CONTROL INPUT OUTPUT)\n",
         {"out.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row: in a shared one, the out.csv of one row would be counted among
        // the files created by the next.
        TempDir dir;
        // The count of 1 matches the single line of in.prn. With a larger count the report would
        // run out early, and the notice about that on standard error would break the rows that
        // expect none.
        dir.write("c.ctl", "1\r\naaa\r\n* end\r\n");
        dir.write("in.prn", "x\r\n");
        RunOptions o;
        o.args = c.args;
        o.cwd = dir.path;
        const RunResult r = run_program(slatefix_path(), o);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            if (e.path().filename() != "c.ctl" && e.path().filename() != "in.prn")
                files.push_back(e.path().filename().string());
        // The order in which a directory_iterator gives its entries is unspecified.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.created);
    }
}

// A script's empty variable in the middle (slatefix "$CTL" "$IN" "$OUT"): the output named after
// it is written, not read as the report, and the header line's output file is left alone.
TEST(CommandLine, BlankArgumentKeepsTheNamesAfterItInTheirPlaces) {
    TempDir dir;
    // The header lines name both files, so each name left out on the command line has something to
    // fall back on. The eight-letter template takes all six letters of "report".
    dir.write("b.ctl", "INPUT FILE          b.prn\r\nOUTPUT FILE         header_out.csv\r\n1\r\naaaaaaaa\r\n* end\r\n");
    dir.write("b.prn", "report\r\n");
    dir.write("header_out.csv", "precious\r\n");
    // Different from the text in b.prn, so the row found here afterwards shows which file was read
    // as the report.
    dir.write("mine.csv", "\"old row\"\r\n");
    RunOptions o;
    // The blank second argument leaves the input to the header line, b.prn, while mine.csv stays
    // third and overrides header_out.csv. Were the blank dropped, mine.csv would move up to second
    // place and become the input.
    o.args = {"b.ctl", "", "mine.csv"};
    o.cwd = dir.path;
    const RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Banner + "Done creating MINE.CSV\r\n");
    EXPECT_EQ(r.err, "slatefix: argument 2 is blank: it counts as no input file name, and the names after it keep "
                     "their places\n");
    // The old row is gone: the output is replaced, not appended to.
    EXPECT_EQ(dir.read("mine.csv"), "\"report\"\r\n");
    EXPECT_EQ(dir.read("header_out.csv"), "precious\r\n");
}

// The help and the version into a full device: standard error names standard output, as for
// the run's own writes to it.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenNameStandardOutput) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        RunOptions o;
        o.args = {option};
        // On Linux each write to this device fails with ENOSPC. Buffered text may meet that only
        // when it is flushed, so the status depends on the flush being checked before the exit.
        o.stdout_file = "/dev/full";
        const RunResult r = run_program(slatefix_path(), o);
        // The same status as for an output file that meets a full disk; a pipe without a reader
        // gives 57 instead.
        EXPECT_EQ(r.status, 61);
        EXPECT_EQ(r.err, "slatefix: standard output: Disk full\n");
    }
}

} // namespace
