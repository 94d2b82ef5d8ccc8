// Whether the terminal's character set is UTF-8, read from the locale's variables.
#include <gtest/gtest.h>

#include <vector>

#include "console/terminal.h"

namespace {

// Each row hands the three values straight to locale_is_utf8, so the result doesn't depend on the
// environment the tests run in.
TEST(CharacterSet, ReadFromTheLocaleVariablesInTheirOrder) {
    struct Case {
        // Null stands for a variable that is not set, as getenv reports it.
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        bool utf8;
    };
    // The first variable that is set and not empty decides alone: with "", "C", "C.UTF-8" the C in
    // LC_CTYPE gives false, and LANG is not consulted. The character set must follow a dot, so a
    // bare "UTF-8" is false.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "en_US.utf8", true},
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "en_US", false},
        {nullptr, nullptr, "de_DE.ISO-8859-1", false},
        {nullptr, nullptr, "en_US.UTF-16", false},
        {nullptr, nullptr, "UTF-8", false},
        {nullptr, "C", "en_US.UTF-8", false},
        {nullptr, "en_US.UTF-8", "C", true},
        {"C", "en_US.UTF-8", "en_US.UTF-8", false},
        {"C.UTF-8", "C", "C", true},
        // An empty variable counts as unset.
        {"", "", "C.UTF-8", true},
        {"", "C", "C.UTF-8", false},
    };
    for (const auto& c : cases) {
        // A std::string cannot be built from null, so an unset variable is traced as "-".
        SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_ctype ? c.lc_ctype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(slatefix::locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8);
    }
}

} // namespace
