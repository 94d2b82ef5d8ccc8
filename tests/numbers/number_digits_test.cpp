/*
 * Checks, by tables of texts, the judgements made about a number's text: whether its value
 * survived being read and written again, and whether tabs, commas or a lack of digits make the
 * reading doubtful. The first two tests set the text read against the text written, while the
 * others look at the text read alone. The tests share no state, and a failing row prints its text
 * without stopping the rows after it.
 */
#include "numbers/number_digits.h"

#include <gtest/gtest.h>

namespace slatefix {
namespace {

TEST(NumberDigits, KeptTable) {
    struct Case {
        const char* read;
        const char* written;
        bool kept;
    };
    // Zeros at either end are not significant, so 1 followed by twenty zeros counts as one digit.
    // Beyond 15 digits the decimals are compared, not the spelling: 0.0012345678901234567 equals
    // 1.2345678901234567e-03, but 0.012345678901234567 has the same digits at another power of ten
    // and fails.
    const Case cases[] = {
        // Up to 15 significant digits an 8-byte number holds: kept, whatever the text.
        {"123456789012345", " 1.23456789012345D+14 ", true},
        {"0.07", " 7.000000000000001D-02 ", true},
        {"100000000000000000000", " 1D+20 ", true},
        // More: kept where the text written stands for the same decimal.
        {"1234567890123456", " 1234567890123456 ", true},
        {"$9,007,199,254,740,992.00", "9007199254740992", true},
        {"0.0012345678901234567", "1.2345678901234567e-03", true},
        {"12345678901234567890", " 1.234567890123457D+19 ", false},
        {"12345678901234567890", "12345678901234567168", false},
        {"-9,007,199,254,740,993", "-9007199254740992", false},
        {"0.0012345678901234567", "0.012345678901234567", false},
        {"(1234567890123456.7)", "-1234567890123456.8", false},
        {"12345678901234567D3", " 1.234567890123457D+19 ", false},
        {"1234567890123456D-3", " 1234567890123.456 ", true},
        // The "&" forms are no decimal.
        {"&H123456789012345678", " 0 ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(digits_kept(c.read, c.written), c.kept) << c.read << " as " << c.written;
}

TEST(NumberDigits, BelowNormalTable) {
    struct Case {
        const char* read;
        const char* written;
        double value;
        bool below;
    };
    // A loss needs a nonzero decimal read and a value below the smallest normal double, about
    // 2.225E-308. So 1E-400 read as 0 is one and 0E-400 is not. The last row is that smallest
    // normal itself, not below it, although its written text is a digit shorter.
    const Case cases[] = {
        {"1E-400", " 0 ", 0.0, true},
        {"-1D-400", " 0 ", -0.0, true},
        {"1E-320", " 9.99988867182683D-321 ", 1e-320, true},
        {"4.94E-324", "5e-324", 4.94e-324, true},
        // The shortest text of a subnormal may be the decimal read; zeros are no loss.
        {"1E-320", "1e-320", 1e-320, false},
        {"0E-400", " 0 ", 0.0, false},
        {"0.000", " 0 ", 0.0, false},
        {"&H0", " 0 ", 0.0, false},
        {"2.2250738585072014E-308", " 2.225073858507201D-308 ", 2.2250738585072014e-308, false},
    };
    for (const Case& c : cases) EXPECT_EQ(below_normal(c.read, c.written, c.value), c.below) << c.read << " as " << c.written;
}

TEST(NumberDigits, TabBetweenDigits) {
    // The tab must have a digit or point of the number before it and more of the number after it,
    // be it only an exponent. A sign alone before the tab is not enough.
    for (const char* joined : {"1\t250", "-1\t\t2", "1.\t5", "1\tE5"}) EXPECT_TRUE(tab_between_digits(joined)) << joined;
    for (const char* not_joined : {"\t12", "12\t", "-\t5", "", "125"}) EXPECT_FALSE(tab_between_digits(not_joined)) << not_joined;
}

TEST(NumberDigits, CommasMisreadTable) {
    struct Case {
        const char* text;
        bool misread;
    };
    // Commas are in order when one to three digits, not starting with 0, are followed by groups of
    // exactly three, with none after the point. Only commas within the number count: "1,234 5,6"
    // stops at the blank and "12x3,4" at the x. A "$" is passed over, so "76,996,49$8.23" groups
    // as 76,996,498.23.
    const Case cases[] = {
        {"1,234", false},      {"$12,345,678.90", false}, {"1234,567", true},  {",,,", false},
        {"-1,234.5", false},   {"1,234 5,6", false},      {",12", false},      {"76,996,49$8.23", false},
        {"12,34", true},       {"1.234,56", true},        {"1,2345", true},    {"1,234,56.7", true},
        {"+,9.60,", true},     {"1,", true},              {"1,23.4", true},    {"0,500", true},
        {"-0,5", true},        {"$0,001.00", true},       {"1,000", false},
        {"$ 12,34", true},     {" $ 1,234", false},        {"12x3,4", false},   {"12/3,45", false},
        {"(1,234.5)", false},  {"-12,34", true},
    };
    for (const Case& c : cases) EXPECT_EQ(commas_misread(c.text), c.misread) << c.text;
}

TEST(NumberDigits, OwnDigit) {
    // A digit of the exponent alone is none of the number's: it reads as 0.
    for (const char* none : {"-", ".", "-.E", "-E5", ".D2", "+e3", "- ", ""}) EXPECT_FALSE(has_own_digit(none)) << none;
    // An "&" is enough by itself, even with no digit behind it.
    for (const char* some : {"5", "-.5E3", "0", "1E", "&H1F", "&"}) EXPECT_TRUE(has_own_digit(some)) << some;
}

} // namespace
} // namespace slatefix
