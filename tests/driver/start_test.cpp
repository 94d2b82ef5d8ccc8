// Start-up end to end: the built program in a temporary folder with real files; the screen
// bytes, the files opened or created, and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/start.h"
#include "support/run_program.h"

namespace {

using testing_support::mask_addresses;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::slatefix_path;
using testing_support::TempDir;

// The banner and the usage line are taken from the program's own constants, so a new wording there
// needs no change here. The prompts below are spelled out and would have to follow.
const std::string B = std::string(slatefix::Banner) + "\r\n";
const std::string U = std::string(slatefix::UsageLine) + "\r\n";
// A prompt carries no line end and the piped answers are not echoed, so in the expected screens
// one prompt follows directly on another: B + U + AskControl + AskInput.
const std::string AskControl = "Enter control file name: ";
const std::string AskInput = "Enter input file name: ";
const std::string AskOutput = "Enter output file name: ";

// The location is written in its masked form, so the text matches only output that went through
// mask_addresses, as run_in's does. The report brings its own CR LF in front, which ends the
// prompt line it may follow.
std::string report(const std::string& message) {
    return "\r\n" + message + " in module SLATEFIX at address XXXX:XXXX\r\n";
}

// A block of one line over an empty input file: the run ends at once and silently, so the
// screen shows only what start-up wrote.
const std::string Body = "1\r\naaa\r\n* end\r\n";

// Blanks fill the key up to 20 columns and the name starts in column 21. "INPUT FILE" has 10 bytes
// and gets 10 blanks; with "in.prn" and the CR LF the line is 28 bytes long. A key of more than 20
// bytes would be cut by the resize.
std::string header(const std::string& key, const std::string& name) {
    std::string line = key;
    line.resize(20, ' ');
    return line + name + "\r\n";
}

// The names agree with the in.prn the tests write and the out.csv they look for, so Headers + Body
// is a control file that needs no further names.
const std::string Headers = header("INPUT FILE", "in.prn") + header("OUTPUT FILE", "out.csv");

// The program runs with the temp folder as its working directory, so the bare names in arguments,
// answers and header lines all resolve there. Only r.out is masked; r.err and r.status are handed
// back as the run left them.
RunResult run_in(const TempDir& dir, std::vector<std::string> args, std::string stdin_data = {}) {
    RunOptions o;
    o.args = std::move(args);
    o.cwd = dir.path;
    o.stdin_data = std::move(stdin_data);
    RunResult r = testing_support::run_program(slatefix_path(), o);
    r.out = mask_addresses(r.out);
    return r;
}

// One run without arguments: what c.ctl holds, the raw bytes waiting on standard input with their
// line ends, and the whole standard output expected, banner included.
struct PromptCase {
    const char* name;
    std::string control;
    std::string answers;
    std::string screen;
    int status;
    const char* created; // nullptr: no output file
};

// The number of answers depends on the control file: with header lines its own name is enough,
// without them the input and output names are asked for as well. The exit status of a failed run
// is the number of its error, such as 62 for input past the end.
TEST(StartUp, NoArgumentsTakesTheAnswersFromStandardInput) {
    // LF, CR LF and CR each end an answer, and blanks or quotes around a name are taken off. A
    // comma outside quotes, or text after a closing quote, repeats the output prompt alone; the
    // names already given stand. In "input used up" the last answer, "out", has no line end, so it
    // is not accepted as a name: the run ends with 62 and creates nothing.
    const std::vector<PromptCase> cases = {
        {"headers", Headers + Body, "c.ctl\n", B + U + AskControl, 0, "out.csv"},
        {"prompts LF", Body, "c.ctl\nin.prn\nout.csv\n",
         B + U + AskControl + AskInput + AskOutput, 0, "out.csv"},
        {"prompts CR LF", Body, "c.ctl\r\nin.prn\r\nout.csv\r\n",
         B + U + AskControl + AskInput + AskOutput, 0, "out.csv"},
        {"prompts CR", Body, "c.ctl\rin.prn\rout.csv\r",
         B + U + AskControl + AskInput + AskOutput, 0, "out.csv"},
        {"blanks and quotes", Body, "   c.ctl  \n\"in.prn\"\n\t\"my out.csv\"  \n",
         B + U + AskControl + AskInput + AskOutput, 0, "my out.csv"},
        {"redo from start", Body, "c.ctl\nin.prn\na,b\n\"x\" y\nout.csv\n",
         B + U + AskControl + AskInput + AskOutput + "\r\nRedo from start\r\n" + AskOutput +
             "\r\nRedo from start\r\n" + AskOutput,
         0, "out.csv"},
        {"input used up", Body, "c.ctl\nin.prn\nout",
         B + U + AskControl + AskInput + AskOutput + report("Input past end of file"), 62,
         nullptr},
        {"empty answer", Body, "\n", B + U + AskControl + report("Bad file name or number"), 52,
         nullptr},
        {"empty control file", "", "c.ctl\n", B + U + AskControl + report("Input past end of file"),
         62, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so an out.csv left by one case cannot satisfy or
        // spoil the checks of the next.
        TempDir dir;
        dir.write("c.ctl", c.control);
        dir.write("in.prn", "");
        const RunResult r = run_in(dir, {}, c.answers);
        EXPECT_EQ(r.out, c.screen);
        EXPECT_EQ(r.status, c.status);
        if (c.created) {
            EXPECT_TRUE(dir.exists(c.created));
        }
        // Checked for every case: with "my out.csv" the plain name must not appear beside it. The
        // test for null comes first because a std::string must not be built from a null pointer.
        EXPECT_EQ(dir.exists("out.csv"), c.created && std::string(c.created) == "out.csv");
    }
}

// Arguments made of blanks alone count as no arguments: the usage line and the control file prompt
// appear, just as in a run without any.
TEST(StartUp, ABlankTailShowsTheUsageLine) {
    TempDir dir;
    dir.write("c.ctl", Headers + Body);
    dir.write("in.prn", "");
    const RunResult r = run_in(dir, {"  ", " "}, "c.ctl\n");
    EXPECT_EQ(r.out, B + U + AskControl);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(dir.exists("out.csv"));
}

// With one name given the usage line and the prompts are left out; the header lines supply the
// other two names, so the banner is the entire screen.
TEST(StartUp, OneWordTakesTheNamesFromTheHeaderLines) {
    TempDir dir;
    dir.write("c.ctl", Headers + Body);
    dir.write("in.prn", "");
    const RunResult r = run_in(dir, {"c.ctl"});
    EXPECT_EQ(r.out, B);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(dir.exists("out.csv"));
}

TEST(StartUp, AFirstHeaderWithoutTheSecondStops) {
    // The second value looks like a header, but its key ends in a colon and so is not "OUTPUT
    // FILE". Both lines must stop the run with status 1 before an output file exists.
    for (const std::string& second : {std::string("1\r\n"), header("OUTPUT FILE:", "out.csv")}) {
        TempDir dir;
        dir.write("c.ctl", header("INPUT FILE", "in.prn") + second + Body);
        // The input holds data here, so that the last check can tell an untouched file from an
        // emptied one.
        dir.write("in.prn", "data\r\n");
        const RunResult r = run_in(dir, {"c.ctl"});
        EXPECT_EQ(r.out, B + "OUTPUT FILE missing\r\n\r\n" + report("STOP"));
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(dir.exists("out.csv"));
        EXPECT_EQ(dir.read("in.prn"), "data\r\n");
    }
}

// The first 20 columns, without their outer blanks and whatever their letter case, must be exactly
// the key. A colon or a second inner blank breaks the match, and so does a name that begins too
// early: in "INPUT FILE in.prn" the name falls inside the key columns.
TEST(StartUp, TheHeaderKeyStandsInColumnsOneToTwenty) {
    struct Case {
        std::string first_line;
        bool is_header;
    };
    const std::vector<Case> cases = {
        {header("input file", "in.prn"), true},
        {header("   Input File", "in.prn"), true},
        {header("INPUT FILE", "  in.prn  "), true},
        {header("INPUT FILE:", "in.prn"), false},
        {header("INPUT  FILE", "in.prn"), false},
        {"INPUT FILE in.prn\r\n", false},
        {"INPUT FILE          \r\n", true}, // a header without a name: error 52 below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        TempDir dir;
        dir.write("c.ctl", c.first_line + header("output file", "out.csv") + Body);
        dir.write("in.prn", "");
        // The answers lie ready in every case but are needed only when the first line is no
        // header. asked.csv differs from the out.csv of the header line, so the file created shows
        // which way the name came.
        const RunResult r = run_in(dir, {"c.ctl"}, "in.prn\nasked.csv\n");
        if (!c.is_header) {
            // The line stays as the first control line; what the run makes of it is not
            // start-up's business.
            EXPECT_EQ(r.out.substr(0, (B + AskInput + AskOutput).size()), B + AskInput + AskOutput);
            EXPECT_TRUE(dir.exists("asked.csv"));
        } else if (c.first_line.size() > 22) {
            EXPECT_EQ(r.out, B);
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(dir.exists("out.csv"));
        } else {
            EXPECT_EQ(r.out, B + report("Bad file name or number"));
            EXPECT_EQ(r.status, 52);
            EXPECT_FALSE(dir.exists("out.csv"));
        }
    }
}

// The two names are treated differently: the input name is looked up and finds "my in.prn" in
// another letter case, while the output file is created just as the header line spells it.
TEST(StartUp, HeaderNamesKeepInnerBlanksAndFindFilesInOtherCase) {
    TempDir dir;
    dir.write("c.ctl", header("INPUT FILE", "MY IN.PRN") + header("OUTPUT FILE", "New Out.csv") + Body);
    dir.write("my in.prn", "");
    const RunResult r = run_in(dir, {"c.ctl"});
    EXPECT_EQ(r.out, B);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(dir.exists("New Out.csv"));
}

// Names of files to read may match in another letter case; the output name is used as typed. Body
// has no header lines, so a name missing from the arguments cannot be found elsewhere and gives
// error 52, as in "two words".
TEST(StartUp, CommandLineWords) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> existing; // besides c.ctl and in.prn
        std::string screen;
        int status;
        // The absent names are mostly other spellings of the output name, which shows that the
        // program neither changed the case of a name nor split it at its blanks.
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {"two words", {"c.ctl", "in.prn"}, {}, B + report("Bad file name or number"), 52, {},
         {"out.csv", "OUT.CSV"}},
        {"three in lower case", {"c.ctl", "in.prn", "out.csv"}, {}, B, 0, {"out.csv"}, {"OUT.CSV"}},
        {"three in mixed case", {"C.ctl", "IN.prn", "Out.Csv"}, {}, B, 0, {"Out.Csv"},
         {"OUT.CSV", "out.csv"}},
        // The output file is written under the name as typed, whatever else is there.
        {"upper case name exists", {"c.ctl", "in.prn", "out.csv"}, {"OUT.CSV"}, B, 0,
         {"out.csv", "OUT.CSV"}, {}},
        {"one match in other case", {"c.ctl", "in.prn", "out.csv"}, {"Out.csv"}, B, 0,
         {"out.csv", "Out.csv"}, {}},
        {"two matches in other case", {"c.ctl", "in.prn", "out.csv"}, {"Out.csv", "oUT.csv"}, B, 0,
         {"out.csv"}, {}},
        // Each argument is one name. A blank argument before a name is a name left out in its
        // place; blank arguments after the names are none.
        {"blank arguments after the names and a fourth name", {"c.ctl", "in.prn", "out.csv", "", "  ", "more"}, {},
         B, 0, {"out.csv"}, {"more", "MORE"}},
        {"a blank argument keeps its place", {"c.ctl", "in.prn", "  ", "out.csv"}, {},
         B + report("Bad file name or number"), 52, {}, {"out.csv", "OUT.CSV"}},
        {"a name with blanks", {"c.ctl", "in.prn", "my out.csv"}, {}, B, 0, {"my out.csv"},
         {"my", "MY"}},
        {"words in one argument are one name", {"c.ctl in.prn out.csv"}, {},
         B + report("File not found"), 53, {}, {"out.csv", "OUT.CSV"}},
        {"control file missing", {"none.ctl", "in.prn", "out.csv"}, {},
         B + report("File not found"), 53, {}, {"out.csv", "OUT.CSV"}},
        {"input file missing", {"c.ctl", "none.prn", "out.csv"}, {},
         B + report("File not found"), 53, {}, {"out.csv", "OUT.CSV"}},
        {"output names the input", {"c.ctl", "in.prn", "In.Prn"}, {},
         B + report("File already open"), 55, {}, {"In.Prn", "IN.PRN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("c.ctl", Body);
        dir.write("in.prn", "");
        // These files stand there before the run, so that the output name has neighbours differing
        // only in letter case. The test asks whether they still exist, not what they hold.
        for (const auto& f : c.existing) dir.write(f, "old\r\n");
        const RunResult r = run_in(dir, c.args);
        EXPECT_EQ(r.out, c.screen);
        EXPECT_EQ(r.status, c.status);
        for (const auto& f : c.present) EXPECT_TRUE(dir.exists(f)) << f;
        for (const auto& f : c.absent) EXPECT_FALSE(dir.exists(f)) << f;
        EXPECT_EQ(dir.read("in.prn"), "");
    }
}

// Names on the command line and header lines at the top of the control file: the header lines
// are passed over, never read as templates, and a name the command line leaves out comes from
// them. A first header line without the second stops the run whatever gave the names.
TEST(StartUp, HeaderLinesWithNamesOnTheCommandLine) {
    struct Case {
        const char* name;
        std::string control; // c.ctl
        std::vector<std::string> args;
        std::string screen;
        int status;
        std::string output;  // the file that must hold "\"x\"\r\n"; empty: none written
        std::vector<std::string> absent;
    };
    // The same control lines as Body, but the input here has one line, "x". The run therefore
    // writes one row, "x" in quotes, and reports its end, where an empty input would leave the
    // screen silent.
    const std::string Block = "1\r\naaa\r\n* end\r\n";
    const std::string Done = "Done creating ";
    // The closing message shows a command line name in upper case, though the file is created as
    // typed: mine.csv gives "Done creating MINE.CSV". A name from the header line is shown as
    // written, Out.csv. In the template case the O of OUTPUT is refused as a field letter; that
    // header line is 29 bytes long, so substr(0, 27) leaves out its CR LF.
    const std::vector<Case> cases = {
        {"three names: the headers are passed over", Headers + Block, {"c.ctl", "in.prn", "mine.csv"},
         B + Done + "MINE.CSV\r\n", 0, "mine.csv", {"out.csv"}},
        {"three names win over the header names",
         header("INPUT FILE", "other.prn") + header("OUTPUT FILE", "out.csv") + Block,
         {"c.ctl", "in.prn", "mine.csv"}, B + Done + "MINE.CSV\r\n", 0, "mine.csv", {"out.csv"}},
        {"two names: the output from the OUTPUT FILE line, as written",
         header("INPUT FILE", "other.prn") + header("OUTPUT FILE", "Out.csv") + Block,
         {"c.ctl", "in.prn"}, B + Done + "Out.csv\r\n", 0, "Out.csv", {"OUT.CSV", "out.csv"}},
        {"two names, an OUTPUT FILE line without a name",
         header("INPUT FILE", "in.prn") + "OUTPUT FILE\r\n" + Block, {"c.ctl", "in.prn"},
         B + report("Bad file name or number"), 52, "", {}},
        {"headers in other case and with blanks", header(" input file", "x") + header("Output File", "y") + Block,
         {"c.ctl", "in.prn", "mine.csv"}, B + Done + "MINE.CSV\r\n", 0, "mine.csv", {"x", "y"}},
        {"three names, the second header missing", header("INPUT FILE", "in.prn") + Block,
         {"c.ctl", "in.prn", "mine.csv"}, B + "OUTPUT FILE missing\r\n\r\n" + report("STOP"), 1, "",
         {"mine.csv", "MINE.CSV"}},
        {"two names, the second header missing", header("INPUT FILE", "in.prn") + "* x\r\n" + Block,
         {"c.ctl", "in.prn"}, B + "OUTPUT FILE missing\r\n\r\n" + report("STOP"), 1, "", {"out.csv"}},
        {"nothing after the header lines", Headers, {"c.ctl", "in.prn", "mine.csv"},
         B + report("Input past end of file"), 62, "", {"mine.csv", "MINE.CSV"}},
        // Unchanged: a lone header line is the control file's closing line; an OUTPUT FILE
        // line first is no header and is read as a template, as with one name.
        {"a header line as the only line", header("INPUT FILE", "in.prn"), {"c.ctl", "in.prn", "mine.csv"},
         B + Done + "MINE.CSV\r\n", 0, "", {}},
        {"OUTPUT FILE first is a template", header("OUTPUT FILE", "out.csv") + Block,
         {"c.ctl", "in.prn", "mine.csv"},
         B + "Invalid field specifier:    O\r\nLine: " + header("OUTPUT FILE", "out.csv").substr(0, 27) +
             "\r\n\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n",
         1, "", {"out.csv"}},
        {"no header lines", Block, {"c.ctl", "in.prn", "mine.csv"}, B + Done + "MINE.CSV\r\n", 0, "mine.csv", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("c.ctl", c.control);
        dir.write("in.prn", "x\r\n");
        const RunResult r = run_in(dir, c.args);
        EXPECT_EQ(r.out, c.screen);
        EXPECT_EQ(r.status, c.status);
        // An empty output name only skips this comparison; files that must not exist are listed in
        // absent.
        if (!c.output.empty()) {
            EXPECT_EQ(dir.read(c.output), "\"x\"\r\n");
        }
        for (const auto& f : c.absent) EXPECT_FALSE(dir.exists(f)) << f;
        EXPECT_EQ(dir.read("in.prn"), "x\r\n");
    }
}

// The bundled example named in full on the command line converts as with its header lines.
TEST(StartUp, TheBundledExampleWithThreeNames) {
    TempDir dir;
    // The example is copied, so both runs write their results into the temp folder and not into
    // the source tree.
    for (const char* f : {"SALES.CTL", "SALES.PRN"})
        dir.write(f, testing_support::read_file(std::string(SOURCE_DIR) + "/examples/" + f));
    const RunResult one = run_in(dir, {"SALES.CTL"});
    // The first run is the yardstick for everything below, so the test stops here if it failed.
    ASSERT_EQ(one.status, 0) << one.err;
    // A different output name keeps SALES.CSV from the first run in place, and the two results can
    // be compared byte for byte.
    const RunResult three = run_in(dir, {"SALES.CTL", "SALES.PRN", "MY.CSV"});
    EXPECT_EQ(three.status, 0) << three.err;
    // Standard error says as much as the run with the header lines: the one amount that is no
    // number.
    EXPECT_EQ(three.err, one.err);
    EXPECT_EQ(dir.read("MY.CSV"), dir.read("SALES.CSV"));
    // The screens may differ only in the file name after "Done creating ", so both are cut there
    // before they are compared.
    EXPECT_EQ(three.out.substr(0, three.out.rfind("Done creating ")),
              one.out.substr(0, one.out.rfind("Done creating ")));
}

TEST(StartUp, ANameAsTypedComesBeforeItsUpperCase) {
    // Each pair differs in letter case alone, so the test needs a file system that tells the cases
    // apart. The control files differ in their template, aaa against nnn, and the inputs in their
    // text, so the output shows which files were read.
    TempDir dir;
    dir.write("bank.ctl", "1\r\naaa\r\n* end\r\n");
    dir.write("BANK.CTL", "1\r\nnnn\r\n* end\r\n");
    dir.write("in.prn", "x\r\n");
    dir.write("IN.PRN", "y\r\n");
    const RunResult r = run_in(dir, {"bank.ctl", "in.prn", "out.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, B + "Done creating OUT.CSV\r\n");
    EXPECT_EQ(dir.read("out.csv"), "\"x\"\r\n") << "bank.ctl and in.prn, as typed";
    EXPECT_FALSE(dir.exists("OUT.CSV"));
    // With no file as typed, the name in upper case is found.
    const RunResult upper = run_in(dir, {"Bank.ctl", "In.prn", "out.csv"});
    EXPECT_EQ(upper.status, 0);
    EXPECT_EQ(dir.read("out.csv"), "\"\"\r\n") << "BANK.CTL over IN.PRN";
}

// Several files in other letter case and none as typed: none is taken, and standard error
// names them.
TEST(StartUp, SeveralFilesInOtherCaseAreNamed) {
    // Neither x.prn as typed nor X.PRN exists, so the two earlier choices fail and two candidates
    // remain. The run ends with error 53 rather than pick one, and no output file is made.
    TempDir dir;
    dir.write("c.ctl", "1\r\naaa\r\n* end\r\n");
    dir.write("x.Prn", "a\r\n");
    dir.write("x.pRN", "b\r\n");
    const RunResult r = run_in(dir, {"c.ctl", "x.prn", "out.csv"});
    EXPECT_EQ(r.status, 53);
    EXPECT_EQ(r.err, "slatefix: x.prn, files in other letter case match it (x.Prn and x.pRN): name one as it is "
                     "written: File not found\n");
    EXPECT_FALSE(dir.exists("out.csv"));
}

// IN.PRN does not exist under that spelling, yet it counts as the open in.prn. The refusal has to
// come before the output is opened for writing, or the data would be lost.
TEST(StartUp, AnOutputNamedLikeTheInputLeavesTheInputUntouched) {
    TempDir dir;
    dir.write("c.ctl", header("INPUT FILE", "in.prn") + header("OUTPUT FILE", "IN.PRN") + Body);
    dir.write("in.prn", "data\r\n");
    const RunResult r = run_in(dir, {"c.ctl"});
    EXPECT_EQ(r.out, B + report("File already open"));
    EXPECT_EQ(r.status, 55);
    EXPECT_EQ(dir.read("in.prn"), "data\r\n");
}

// The input is empty, so the run writes no row at all; the old content must be gone even then.
TEST(StartUp, AnOutputFileThatExistsIsEmptied) {
    TempDir dir;
    dir.write("c.ctl", Body);
    dir.write("in.prn", "");
    dir.write("out.csv", "old rows\r\n");
    const RunResult r = run_in(dir, {"c.ctl", "in.prn", "out.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.csv"), "");
}

} // namespace
