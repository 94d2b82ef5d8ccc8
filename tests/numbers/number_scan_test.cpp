// Where parse_number stops: the length number_length gives, and that cutting a text there
// never changes what parse_number reads from it.
#include "numbers/number_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/ending.h"
#include "numbers/numbers.h"

using namespace slatefix;

namespace {

// The value read, or the error number the reading ends the run with (as a negative number).
double read_or_error(std::string_view text) {
    try {
        return parse_number(text);
    } catch (const ProgramEnd& e) {
        return -1000.0 - e.error_number;
    }
}

} // namespace

TEST(NumberLength, WhereTheReadingStops) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 0},          {"   ", 3},       {"abc", 0},       {"  12", 4},     {"12abc", 2},
        {"150.00-", 6},   {"5CR", 1},       {"12 345", 6},    {"12 ", 3},      {"1.2.3", 3},
        {"1e3", 3},       {"1E", 2},        {"1Ex", 2},       {"5DR", 2},      {"2.5E+2x", 6},
        {"1 E 5", 5},     {"12%", 3},       {"12 %", 4},      {"1.5!", 4},     {"3#z", 2},
        {"-", 1},         {"--5", 1},       {".", 1},         {"+.5", 3},      {"-12.5 ", 6},
        {"&H1F%", 5},     {"&H 1F", 2},     {"&O17x", 4},     {"&17", 3},      {"&", 1},
        {"\t 7", 3},      {"$5", 0},        {"1,234", 1},     {"(12)", 0},     {"1.23456", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(number_length(c.text), c.length) << "'" << c.text << "'";
}

TEST(NumberLength, OnlyTheFirst255CharactersTakePart) {
    const std::string digits(300, '1');
    EXPECT_EQ(number_length(digits), 255u);
    EXPECT_EQ(number_length("  " + digits), 257u);
}

// Cutting a text after its number never changes the reading: what number_length leaves out
// is never part of the number.
TEST(NumberLength, TheRestNeverChangesTheReading) {
    static constexpr std::string_view Alphabet = " \t-+.0123456789eEdD%&#!$,xHhO";
    std::mt19937 rng(1992);
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::uniform_int_distribution<int> size(0, 12);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        for (int i = size(rng); i > 0; --i) text += Alphabet[pick(rng)];
        const std::size_t length = number_length(text);
        ASSERT_LE(length, text.size());
        const double whole = read_or_error(text);
        const double cut = read_or_error(std::string_view(text).substr(0, length));
        ASSERT_EQ(whole, cut) << "'" << text << "' cut after " << length;
    }
}
