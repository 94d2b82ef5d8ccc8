// The manual page of slatefix-check: its sections, the version it names, every option of the
// help text and every kind of warning.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "check/kinds.h"
#include "check/options.h"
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
