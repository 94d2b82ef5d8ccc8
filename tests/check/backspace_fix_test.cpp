// The fix the control-byte warning gives for a printer's overstrike, run as it stands (the sed
// command and the locale it names) over bold and underline of single letters and of words, in
// ASCII, Latin-1 and UTF-8: the character printed last in each column is what is left.
#include <gtest/gtest.h>

#include <string>

#include "check/check_run.h"

using namespace check_test;

namespace {

// The sed script of the warning's command, between the quotes after "sed ".
std::string script_of(const std::string& warning) {
    const auto at = warning.find("sed '");
    if (at == std::string::npos) return {};
    const auto from = at + 5;
    return warning.substr(from, warning.find('\'', from) - from);
}

// The warning of a backspace that slatefix-check gives, whole.
std::string backspace_warning() {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"1", "aaaaaaaaaa nn", "* end"}));
    dir.write("P.PRN", dos({"T\bTotal    12"}));
    return run_check(dir, {"--all", "C.CTL", "P.PRN"}).out;
}

struct Overstrike {
    const char* name;
    const char* locale; // the one the warning names for the text's code
    std::string line;   // as printed, with its backspaces
    std::string shown;  // what the page shows: the character printed last in each column
};

void PrintTo(const Overstrike& c, std::ostream* os) { *os << c.name; }

class BackspaceFix : public testing::TestWithParam<Overstrike> {};

TEST_P(BackspaceFix, KeepsTheCharacterPrintedLast) {
    const std::string warning = backspace_warning();
    ASSERT_NE(warning.find("LC_ALL=C sed '"), std::string::npos) << warning;
    ASSERT_NE(warning.find("UTF-8 locale (LC_ALL=C.UTF-8)"), std::string::npos) << warning;
    const std::string script = script_of(warning);
    ASSERT_FALSE(script.empty()) << warning;
    const Overstrike& c = GetParam();
    testing_support::TempDir dir;
    dir.write("old", c.line + "\r\n");
    testing_support::RunOptions o;
    o.args = {std::string("LC_ALL=") + c.locale, "sed", script, dir.file("old")};
    const auto r = testing_support::run_program("/usr/bin/env", o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.shown + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Overstrikes, BackspaceFix,
    testing::Values(Overstrike{"bold_letter", "C", "T\bTotal", "Total"},
                    Overstrike{"underlined_letters", "C", "_\bN_\bo", "No"},
                    // A word overstruck as a whole: its letters, then as many backspaces, then again.
                    Overstrike{"bold_word", "C", "ABC\b\b\bABC", "ABC"},
                    Overstrike{"word_underlined_before", "C", "____\b\b\b\bName", "Name"},
                    // An underline printed after the text: the underscores are printed last.
                    Overstrike{"word_underlined_after", "C", "Name\b\b\b\b____", "____"},
                    // Latin-1 e acute in bold, byte by byte.
                    Overstrike{"latin1_bold", "C", "Jos\xe9\b\xe9", "Jos\xe9"},
                    Overstrike{"latin1_underlined_word", "C", "\xe9t\xe9\b\b\b___", "___"},
                    // UTF-8 e acute (two bytes, one character) in a UTF-8 locale.
                    Overstrike{"utf8_bold", "C.UTF-8", "Jos\xc3\xa9\b\xc3\xa9", "Jos\xc3\xa9"},
                    Overstrike{"utf8_bold_word", "C.UTF-8", "\xc3\xa9t\xc3\xa9\b\b\b\xc3\xa9t\xc3\xa9",
                               "\xc3\xa9t\xc3\xa9"},
                    Overstrike{"utf8_underlined", "C.UTF-8", "_\b\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}),
    [](const testing::TestParamInfo<Overstrike>& i) { return std::string(i.param.name); });

} // namespace
