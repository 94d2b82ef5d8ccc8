// The manual page beside the program: the version it names and the options it describes
// follow the program's own.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "driver/command_line.h"
#include "support/run_program.h"

namespace {

const std::string Page = testing_support::read_file(std::string(SOURCE_DIR) + "/man/slatefix.1");

TEST(ManualPage, NamesTheVersionAndHasItsSections) {
    const std::string title = Page.substr(0, Page.find('\n'));
    EXPECT_EQ(title.rfind(".TH SLATEFIX 1 ", 0), 0u) << title;
    EXPECT_NE(title.find("\"slatefix " SLATEFIX_VERSION_TEXT "\""), std::string::npos) << title;
    for (const char* section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH \"THE CONTROL FILE\"\n",
                                ".SH OPTIONS\n", ".SH \"EXIT STATUS\"\n", ".SH FILES\n", ".SH EXAMPLES\n",
                                ".SH \"SEE ALSO\"\n"})
        EXPECT_NE(Page.find(section), std::string::npos) << section;
}

// Every long option of --help, as the page writes it ("\-\-csv").
TEST(ManualPage, DescribesEveryOptionOfTheHelpText) {
    const std::string help = slatefix::HelpText;
    std::set<std::string> options;
    const std::regex option("(^|[ ,])--([a-z]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    EXPECT_GE(options.size(), 4u);
    for (const auto& o : options) EXPECT_NE(Page.find("\\-\\-" + o), std::string::npos) << "--" << o;
}

} // namespace
