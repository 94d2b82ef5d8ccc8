// The preview's bytes: block heads, legends, templates, report lines with their fields marked
// (or coloured), the rows; colour on a terminal unless NO_COLOR says no.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "check/check_run.h"
#include "support/pty.h"

using namespace check_test;

namespace {

const std::string Control = dos({"* the title", "aaaaaaaaaaaa", "4", "aaaaaaaaaa nnnnnnnnn MMMDDDYY", "* end"});
// A tab, text no field takes, a blank line, a byte above 126 and a number that ends the run.
const std::string Report =
    dos({"Sales\tJune   p.1", "Smith, J.  $2,508.75 06/15/92", "", "M\xfcller         12.5% 12/31/99"});

const std::string Plain =
    "V.CTL over V.PRN\n"
    "\n"
    "block 1: V.CTL line 2, no count line: report line 1\n"
    "  field 1  text    columns 1-12\n"
    "tmpl | aaaaaaaaaaaa\n"
    "   1 | Sales\\tJune   p.1\n"
    "     | [1..........]\n"
    " row | \"Sales\\tJune\"\\r\\n\n"
    "V.PRN:1:14: warning: columns 14-16 are not blank in most lines of the block (1 of 1), and no field takes them [uncovered]\n"
    "\n"
    "block 2: V.CTL lines 3-4, count 4: report lines 2-5\n"
    "  field 1  text    columns 1-10\n"
    "  field 2  number  columns 12-20\n"
    "  field 3  date    columns 22-29: month 22-24, day 25-27, year 28-29\n"
    "tmpl | aaaaaaaaaa nnnnnnnnn MMMDDDYY\n"
    "   2 | Smith, J.  $2,508.75 06/15/92\n"
    "     | [1.......] [2......] [3.....]\n"
    " row | \"Smith, J.\", 2508.75 , 33770 \\r\\n\n"
    "   3 | \n"
    " row | \\r\\n\n"
    "   4 | M\\xfcller         12.5% 12/31/99\n"
    "     | [1..........] [2......] [3.....]\n"
    " row | (the run ends here, in field 2: Type mismatch)\n"
    "V.PRN:4:16: error: number field 2 (columns 12-20) '12.5%' ends the run with Type mismatch (error 13): a '%' after a number takes only a whole number from -32768 to 32767 [run-ends]\n"
    "\n"
    "V.CTL over V.PRN: 1 error, 1 warning\n";

const std::string Coloured =
    "V.CTL over V.PRN\n"
    "\n"
    "\x1b[1mblock 1: V.CTL line 2, no count line: report line 1\x1b[0m\n"
    "  field 1  text    columns 1-12\n"
    "tmpl | \x1b[30;46maaaaaaaaaaaa\x1b[0m\n"
    "   1 | \x1b[30;46mSales\\tJune  \x1b[0m \x1b[2mp.1\x1b[0m\n"
    " row | \x1b[36m\"Sales\\tJune\"\x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
    "\x1b[1mV.PRN:1:14:\x1b[0m \x1b[1;35mwarning:\x1b[0m columns 14-16 are not blank in most lines of the block (1 of 1), and no field takes them [uncovered]\n"
    "\n"
    "\x1b[1mblock 2: V.CTL lines 3-4, count 4: report lines 2-5\x1b[0m\n"
    "  field 1  text    columns 1-10\n"
    "  field 2  number  columns 12-20\n"
    "  field 3  date    columns 22-29: month 22-24, day 25-27, year 28-29\n"
    "tmpl | \x1b[30;46maaaaaaaaaa\x1b[0m \x1b[30;102mnnnnnnnnn\x1b[0m \x1b[30;43mMMMDDDYY\x1b[0m\n"
    "   2 | \x1b[30;46mSmith, J. \x1b[0m \x1b[30;102m$2,508.75\x1b[0m \x1b[30;43m06/15/92\x1b[0m\n"
    " row | \x1b[36m\"Smith, J.\"\x1b[0m,\x1b[32m 2508.75 \x1b[0m,\x1b[33m 33770 \x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
    "   3 | \n"
    " row | \x1b[2m\\r\\n\x1b[0m\n"
    "   4 | \x1b[30;46mM\\xfcller    \x1b[0m \x1b[30;102m    12.5%\x1b[0m \x1b[30;43m12/31/99\x1b[0m\n"
    " row | \x1b[1;31m(the run ends here, in field 2: Type mismatch)\x1b[0m\n"
    "\x1b[1mV.PRN:4:16:\x1b[0m \x1b[1;31merror:\x1b[0m number field 2 (columns 12-20) '12.5%' ends the run with Type mismatch (error 13): a '%' after a number takes only a whole number from -32768 to 32767 [run-ends]\n"
    "\n"
    "V.CTL over V.PRN: 1 error, 1 warning\n";

struct Fixture {
    testing_support::TempDir dir;
    Fixture() {
        dir.write("V.CTL", Control);
        dir.write("V.PRN", Report);
    }
};

const std::vector<std::string> Args = {"--lines=4", "--ignore=two-digit-year", "V.CTL", "V.PRN"};

std::vector<std::string> with(std::vector<std::string> front, const std::vector<std::string>& rest) {
    front.insert(front.end(), rest.begin(), rest.end());
    return front;
}

// The output of a run on a terminal of the test's own, with NO_COLOR as given (null: unset).
std::string on_terminal(const Fixture& f, const char* no_color, std::vector<std::string> args) {
    const char* before = std::getenv("NO_COLOR");
    const std::string saved = before != nullptr ? before : "";
    if (no_color != nullptr) ::setenv("NO_COLOR", no_color, 1);
    else ::unsetenv("NO_COLOR");
    testing_support::PtySession s;
    testing_support::PtyOptions o;
    o.args = std::move(args);
    o.cwd = f.dir.path;
    o.columns = 200;
    testing_support::start_in_pty(s, check_path(), o);
    EXPECT_TRUE(testing_support::wait_for_exit(s));
    if (before != nullptr) ::setenv("NO_COLOR", saved.c_str(), 1);
    else ::unsetenv("NO_COLOR");
    EXPECT_EQ(s.status, 2);
    return s.output;
}

} // namespace

TEST(CheckPreview, PlainBytes) {
    Fixture f;
    const auto r = run_check(f.dir, Args);
    EXPECT_EQ(r.out, Plain);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(run_check(f.dir, with({"--color=never"}, Args)).out, Plain);
    EXPECT_EQ(run_check(f.dir, with({"--color=auto"}, Args)).out, Plain) << "not a terminal";
}

TEST(CheckPreview, ColouredBytes) {
    Fixture f;
    EXPECT_EQ(run_check(f.dir, with({"--color=always"}, Args)).out, Coloured);
    EXPECT_EQ(run_check(f.dir, with({"--color"}, Args)).out, Coloured);
}

TEST(CheckPreview, ColourOnATerminalUnlessNoColor) {
    Fixture f;
    EXPECT_EQ(on_terminal(f, nullptr, Args), Coloured);
    EXPECT_EQ(on_terminal(f, "", Args), Coloured) << "an empty NO_COLOR asks for nothing";
    EXPECT_EQ(on_terminal(f, "1", Args), Plain);
    EXPECT_EQ(on_terminal(f, "1", with({"--color=always"}, Args)), Coloured);
    EXPECT_EQ(on_terminal(f, nullptr, with({"--color=never"}, Args)), Plain);
}

TEST(CheckPreview, LinesShownPerBlock) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"5", "aaaaa", "* end"}));
    dir.write("P.PRN", dos({"one", "two", "three", "four", "five"}));
    auto r = run_check(dir, {"--lines=1", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.out,
              "C.CTL over P.PRN\n"
              "\n"
              "block 1: C.CTL lines 1-2, count 5: report lines 1-5\n"
              "  field 1  text    columns 1-5\n"
              "tmpl | aaaaa\n"
              "   1 | one\n"
              "     | [1..]\n"
              " row | \"one\"\\r\\n\n"
              "     | ... 4 more lines, to line 5\n"
              "\n"
              "C.CTL over P.PRN: nothing found\n");
    EXPECT_EQ(r.status, 0);
    // Without the preview: only what is found, and the summary.
    r = run_check(dir, {"--all", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.out, "\nsummary: 5 report lines in 1 block\n\nC.CTL over P.PRN: nothing found\n");
    EXPECT_EQ(r.status, 0);
}
