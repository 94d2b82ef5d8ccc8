// The manual page of slatefix-check: its sections, the version it names, every option of the
// help text and every kind of warning; and both programs' help texts fit an 80-column terminal.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "check/kinds.h"
#include "check/options.h"
#include "driver/command_line.h"
#include "support/run_program.h"

namespace {

const std::string Page = testing_support::read_file(std::string(SOURCE_DIR) + "/man/slatefix-check.1");

// The page writes a hyphen as "\-".
std::string in_page(std::string_view text) {
    std::string s;
    for (const char c : text) {
        if (c == '-') s += '\\';
        s += c;
    }
    return s;
}

} // namespace

TEST(CheckManualPage, NamesTheVersionAndHasItsSections) {
    const std::string title = Page.substr(0, Page.find('\n'));
    EXPECT_EQ(title.rfind(".TH SLATEFIX\\-CHECK 1 ", 0), 0u) << title;
    EXPECT_NE(title.find("\"slatefix " SLATEFIX_VERSION_TEXT "\""), std::string::npos) << title;
    for (const char* section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n", ".SH WARNINGS\n",
                                ".SH \"EXIT STATUS\"\n", ".SH EXAMPLES\n", ".SH \"SEE ALSO\"\n"})
        EXPECT_NE(Page.find(section), std::string::npos) << section;
}

TEST(CheckManualPage, DescribesEveryOptionAndKind) {
    const std::string help = slatefix::check::CheckHelpText;
    std::set<std::string> options;
    const std::regex option("(^|[ ,])--([a-z]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    EXPECT_GE(options.size(), 9u);
    for (const auto& o : options) EXPECT_NE(Page.find("\\-\\-" + o), std::string::npos) << "--" << o;
    for (const auto name : slatefix::check::KindNames)
        EXPECT_NE(Page.find(".TP\n.B " + in_page(name) + "\n"), std::string::npos) << name;
}

// A help text line of 80 columns would wrap on an 80-column terminal; the texts are ASCII.
TEST(HelpTexts, FitSeventyNineColumns) {
    const struct {
        const char* program;
        std::string_view text;
    } cases[] = {{"slatefix", slatefix::HelpText}, {"slatefix-check", slatefix::check::CheckHelpText}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.program;
        EXPECT_EQ(c.text.back(), '\n') << c.program;
        std::size_t start = 0;
        for (int line = 1; start < c.text.size(); ++line) {
            const std::size_t end = c.text.find('\n', start);
            const std::string_view text = c.text.substr(start, end - start);
            EXPECT_LE(text.size(), 79u) << c.program << " --help line " << line << ": " << text;
            for (const char ch : text) EXPECT_TRUE(ch >= ' ' && ch <= '~') << c.program << " line " << line;
            start = end + 1;
        }
    }
}
