// Where read_csv_number stops: the length csv_number_length gives, and that cutting a text
// there never changes what read_csv_number reads from it.
#include "numbers/csv_number_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/ending.h"
#include "numbers/csv_number.h"

using namespace slatefix;

namespace {

// The value read; -1000 for none, or -1000 less the error number the reading ends the run with.
double read_or_error(std::string_view text) {
    try {
        double v = 0;
        return read_csv_number(text, v) ? v : -1000.0;
    } catch (const ProgramEnd& e) {
        return -1000.0 - e.error_number;
    }
}

} // namespace

TEST(CsvNumberLength, WhereTheReadingStops) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 0},          {"n/a", 0},         {"12", 2},          {"$2,508.75", 9},   {"150.00-", 7},
        {"5CR", 3},       {"5cr", 3},         {"1,234.56 CR", 11}, {"5DB", 3},        {"99.50 DR", 8},
        {"5DX", 1},       {"5CRx", 1},        {"5C", 1},          {"(37.90)", 7},     {"($1,204.55)", 11},
        {"( 5 ) -", 7},   {"(5", 0},          {"(5 x)", 0},       {"12.5%", 5},       {"40000%", 6},
        {"12 %", 4},      {"12 345", 3},      {"1D3", 1},         {"1E16", 4},        {"1E", 1},
        {"1e+x", 1},      {"2.5E-3x", 6},     {"&H10", 0},        {"1.5&", 3},        {"- 5", 0},
        {"-12-", 4},      {"12.5.3", 4},      {"5CR,", 4},        {"12 ,,", 5},       {"$ 40", 4},
        {"5$$", 2},       {".5", 2},          {".", 0},           {"+.5e2", 5},       {"5 - x", 3},
        // Only the amount's first 255 characters are read; the rest is left out, as dropped.
        {std::string(300, '7'), 255},         {"-" + std::string(300, '7') + "-", 255},
        {"1E" + std::string(300, '0') + "5", 255}, {"1" + std::string(254, '0') + ",0", 256},
        {"(" + std::string(254, '7') + ")", 256},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_number_length(c.text), c.length) << "'" << c.text << "'";
}

// Cutting a text after its number never changes the reading: what csv_number_length leaves
// out is never part of the number, and a text it finds no number in holds none.
TEST(CsvNumberLength, TheRestNeverChangesTheReading) {
    static constexpr std::string_view Alphabet = " -+.0123456789eEdD%&$,()CRBx";
    std::mt19937 rng(2005);
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::uniform_int_distribution<int> size(0, 12);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        for (int i = size(rng); i > 0; --i) text += Alphabet[pick(rng)];
        const std::size_t length = csv_number_length(text);
        ASSERT_LE(length, text.size());
        const double whole = read_or_error(text);
        if (length == 0) {
            ASSERT_EQ(whole, -1000.0) << "'" << text << "'";
            continue;
        }
        const double cut = read_or_error(std::string_view(text).substr(0, length));
        ASSERT_EQ(whole, cut) << "'" << text << "' cut after " << length;
    }
}
