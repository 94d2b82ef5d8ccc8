// Number fields of the csv dialect: the reading rules by a table, the shortest text against
// the library's, and the quick paths against the general ones.
#include "support/errors.h"
#include "numbers/csv_number.h"
#include "numbers/number_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "numbers/csv_number_detail.h"
#include "numbers/numbers.h"
#include "support/random.h"

using namespace slatefix;
using testing_support::next_random;

namespace {

using testing_support::error_of;

std::optional<double> read(std::string_view text) {
    double v = 12345; // never what a reading gives, so a value left unset shows
    if (!read_csv_number(text, v)) return std::nullopt;
    return v;
}

std::string shortest(double v) {
    char out[MaxShortestNumber];
    return std::string(out, write_shortest_number(out, v));
}

// The library's shortest text, in its fixed form from 1e-5 up to below 1e16; beyond, where
// it is plain, its shortest digits (from printf's %.17g read back) and zeros.
std::string library(double v) {
    char out[64];
    const double a = std::fabs(v);
    if (a >= 1e-5 && a < 1e16) return std::string(out, std::to_chars(out, out + sizeof out, v, std::chars_format::fixed).ptr);
    std::string plain(out, std::to_chars(out, out + sizeof out, v).ptr);
    if (plain.find('e') != std::string::npos) return plain;
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(out, sizeof out, "%.*e", precision - 1, a);
        if (std::strtod(out, nullptr) != a) continue;
        std::string digits;
        for (const char* p = out; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const std::size_t sign = v < 0 ? 1 : 0;
        return plain.substr(0, sign) + digits + std::string(plain.size() - sign - digits.size(), '0');
    }
    return plain;
}


} // namespace

TEST(CsvNumber, ReadingTable) {
    const std::optional<double> None;
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        // Plain amounts, and the classic cleaning: every "," and the first "$" passed over.
        {"2508.75", 2508.75}, {"$2,508.75", 2508.75}, {"1,234,567", 1234567}, {"5$", 5},
        {"-12.5", -12.5}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"0.07", 0.07}, {"-0", 0},
        {"$ 40", 40}, {"$$5", None}, {"-$5", -5}, {"$-5", -5},
        // No number in the text: an empty field.
        {"", None}, {",,,", None}, {"$", None}, {".", None}, {"-", None}, {"n/a", None},
        {"abc", None}, {"USD 5", None},
        // A sign behind the number, and the credit and debit marks.
        {"150.00-", -150}, {"150.00 -", -150}, {"5CR", -5}, {"5 CR", -5}, {"5cr", -5},
        {"1,234.56 CR", -1234.56}, {"5DB", 5}, {"5 DR", 5}, {"5 db", 5}, {"-5-", -5}, {"-5 CR", -5},
        // A mark counts only before a blank or the end; otherwise it is the ignored rest.
        {"1-2", 1}, {"5CRATES", 5}, {"5 D", 5}, {"5DX", 5}, {"12-31", 12},
        // Parentheses.
        {"(37.90)", -37.9}, {"( 37.90 )", -37.9}, {"($1,204.55)", -1204.55}, {"(-5)", -5},
        {"(5) CR", -5}, {"(37.90", None}, {"(5 x)", None}, {"()", None},
        // "%" ends the number and the run goes on.
        {"12.5%", 12.5}, {"40000%", 40000}, {"12.5 %", 12.5}, {"-%", None},
        // "D" exponents and "&" prefixes are no number syntax; "E" exponents are, when whole.
        {"7.000000000000001D-02", 7.000000000000001}, {"1D3", 1}, {"1.5E3", 1500}, {"1e-2", 0.01},
        {"2E+3", 2000}, {"5E", 5}, {"5E+", 5}, {"5Ex", 5}, {"&H10", None}, {"&O17", None}, {"1.5&", 1.5},
        {"12&", 12},
        // The rest after the number is ignored, as in the classic rows.
        {"1 250", 1}, {"12.5.3", 12.5}, {"12abc", 12}, {"- 5", None}, {"--5", None}, {"+-5", None},
        // Values that need the general reading.
        {"123456789012345678", 123456789012345678.0}, {"0.0000000000000001", 1e-16},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = read(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.value);
            EXPECT_FALSE(std::signbit(*got) && *got == 0) << "never -0";
        }
    }
}

TEST(CsvNumber, TooLargeEndsTheRunWithOverflow) {
    for (const char* text : {"2E308", "(1e999)", "1e400 CR"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(error_of([&] { read(text); }), number_of(Error::overflow));
    }
}

TEST(CsvNumber, PlainAmountsReadAsInTheClassicRows) {
    // The same value as parse_number gives the cleaned text, bit for bit.
    for (const char* text : {"2508.75", "-12.5", "0.07", "8.03", "1204.55", "999999999999999",
                             "123456789012345678901234567890", "0.1234567890123456789", "1.5E3", "-.5"}) {
        SCOPED_TRACE(text);
        const std::optional<double> got = read(text);
        ASSERT_TRUE(got);
        const double classic = parse_number(text);
        EXPECT_EQ(std::memcmp(&*got, &classic, sizeof classic), 0);
    }
}

TEST(CsvNumber, ShortestTextTable) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.07, "0.07"}, {-150, "-150"}, {1204.55, "1204.55"}, {1e16, "1e+16"}, {8.03, "8.03"},
        {0, "0"}, {-0.0, "0"}, {2508.75, "2508.75"}, {10000, "10000"}, {100000, "100000"},
        {1e6, "1000000"}, {150000, "150000"}, {0.001, "0.001"}, {0.0001, "0.0001"}, {0.000123, "0.000123"},
        {1e-5, "0.00001"}, {9.9999999999999991e-06, "9.999999999999999e-06"}, {1e15, "1000000000000000"},
        {9999999999999998.0, "9999999999999998"}, {-1.2345678901234567e-05, "-0.000012345678901234568"},
        {1.5e-7, "1.5e-07"}, {33770, "33770"}, {33770.75, "33770.75"}, {0.7713541666666667, "0.7713541666666667"},
        {123456789012345.0, "123456789012345"}, {12345678901234567.0, "12345678901234568"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        // From 1e16 on, the plain form's digits are the shortest ones and zeros, as a report has them.
        {97878252766120100.0, "97878252766120100"}, {-55555555555555500.0, "-55555555555555500"},
        {12345678901234567890.0, "12345678901234567000"}, {1e20, "1e+20"}, {1.5e17, "1.5e+17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortest(c.value), c.text) << std::hexfloat << c.value;
        EXPECT_LE(std::string(c.text).size(), MaxShortestNumber);
    }
}

// The quick text of short decimals against the library's, over amounts, whole numbers, small
// and large values and any bit pattern.
TEST(CsvNumber, QuickTextAgreesWithTheLibrary) {
    constexpr int Count = testing_support::value_count(3'000'000, 300'000);
    std::uint64_t state = 20261221;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    static constexpr double Scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    int failures = 0;
    auto check = [&](double x) {
        const std::string quick = shortest(x);
        const std::string general = library(x == 0 ? 0.0 : x);
        if (quick != general && ++failures <= 10) ADD_FAILURE() << std::hexfloat << x << ": '" << quick << "' against '" << general << "'";
    };
    for (int i = 0; i < Count && failures < 10; ++i) {
        double x = 0;
        switch (i % 4) {
        case 0: { // any bit pattern
            const std::uint64_t bits = next_random(state);
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x)) x = 1;
            break;
        }
        case 1: // whole numbers of up to 17 digits
            x = static_cast<double>(uniform(std::uint64_t{1} << (1 + uniform(57))));
            break;
        default: { // decimals of up to 16 digits with up to 8 places, or a step beside one
            const std::uint64_t top = std::uint64_t{1} << (1 + uniform(54));
            x = static_cast<double>(uniform(top)) / Scale[uniform(9)];
            if (uniform(4) == 0) x = std::nextafter(x, uniform(2) == 0 ? 0.0 : 1e300);
            break;
        }
        }
        check(x);
        check(-x);
    }
    for (double edge : {1e15, 1e-6, 1e-7, 1e14, 999999999999999.0, 0.000001, 9.999999, 1e5, 1e-4, 0.5}) {
        check(edge);
        check(std::nextafter(edge, 0.0));
        check(std::nextafter(edge, 1e300));
    }
    EXPECT_EQ(failures, 0);
}

// The quick reading of plain amounts against the general one, bit for bit.
TEST(CsvNumber, QuickReadingAgreesWithTheGeneralOne) {
    constexpr int Count = testing_support::value_count(2'000'000, 300'000);
    std::uint64_t state = 20261222;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    static constexpr char Bytes[] = "0123456789012345678901234567890123456789.,,$$--+ CRDB%()eE&x";
    int failures = 0;
    for (int i = 0; i < Count && failures < 10; ++i) {
        std::string text;
        if (uniform(3) == 0) text += '-';
        const auto n = static_cast<std::size_t>(uniform(20));
        for (std::size_t k = 0; k < n; ++k) {
            const bool plain = uniform(6) != 0;
            text += plain ? static_cast<char>('0' + uniform(10)) : Bytes[uniform(sizeof Bytes - 1)];
        }
        double quick = 1, general = 2;
        bool quick_found = false, general_found = false;
        const int quick_error = error_of([&] { quick_found = read_csv_number(text, quick); });
        const int general_error = error_of([&] { general_found = detail::read_csv_number_general(text, general); });
        if ((quick_error != general_error || quick_found != general_found ||
             (quick_found && std::memcmp(&quick, &general, sizeof quick) != 0)) &&
            ++failures <= 10)
            ADD_FAILURE() << "'" << text << "': " << quick_found << " " << quick << " (error " << quick_error
                          << ") against " << general_found << " " << general << " (error " << general_error << ")";
    }
    EXPECT_EQ(failures, 0);
}

// More than one sign is told, as the reading takes them (negative where one says so); a single
// one in any of its places is not.
TEST(CsvNumber, MoreThanOneSignTable) {
    const struct {
        const char* text;
        const char* item;
        bool signs;
    } cases[] = {
        {"+5-", "-5", true},  {"(5)-", "-5", true}, {"(-5)", "-5", true},   {"-5-", "-5", true},
        {"-5CR", "-5", true}, {"(5)CR", "-5", true}, {"(+5)", "-5", true},  {"+5DB", "5", true},
        {"-5 DR", "-5", true}, {"-5", "-5", false},  {"5-", "-5", false},   {"(5)", "-5", false},
        {"5CR", "-5", false}, {"5 CR", "-5", false}, {"5DB", "5", false},   {"+5", "5", false},
        {"-5%", "-5", false}, {"$-1,250.00", "-1250", false},
    };
    for (const auto& c : cases) {
        char item[MaxShortestNumber];
        bool signs = false;
        const std::size_t size = write_csv_number(c.text, item, nullptr, nullptr, nullptr, nullptr, &signs);
        EXPECT_EQ(std::string_view(item, size), c.item) << c.text;
        EXPECT_EQ(signs, c.signs) << c.text;
    }
}

// The item in one step is the value read, in its shortest text; nothing for no number.
TEST(CsvNumber, ItemIsTheShortestTextOfTheValueRead) {
    constexpr int Count = testing_support::value_count(2'000'000, 300'000);
    std::uint64_t state = 20261223;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    static constexpr char Bytes[] = "0000000123456789.,$- CR%()eE";
    int failures = 0;
    auto check = [&](std::string_view text) {
        char item[MaxShortestNumber];
        std::size_t size = 0;
        std::string want;
        bool commas = false;
        const int item_error = error_of([&] { size = write_csv_number(text, item, nullptr, nullptr, &commas); });
        const int read_error = error_of([&] {
            if (const auto v = read(text)) want = shortest(*v);
        });
        if ((item_error != read_error || std::string_view(item, size) != want) && ++failures <= 10)
            ADD_FAILURE() << "'" << text << "': '" << std::string_view(item, size) << "' against '" << want << "'";
        // The commas told on the way, as commas_misread tells them.
        if (item_error == 0 && size != 0 && commas != commas_misread(text) && ++failures <= 10)
            ADD_FAILURE() << "'" << text << "': commas " << commas << " against " << !commas;
    };
    for (const char* text : {"0", "-0", "0.00", "-0.00", "150.00", "150.00-", "1.50", "$1,000,000", "0.07",
                             "100000", "0.0001", "000123.4500", "999999999999999", "9999999999999999", "", "x",
                             "0.00001", "0.000001", "-0.000012", ".000005", "00.0000100", "0.0000", "-.5", "$-1",
                             "1.", ".", "-", "1,2.3,4$", "1,234", "12,34", "0,500", "1234,567", "1,234.5,6"})
        check(text);
    for (int i = 0; i < Count && failures < 10; ++i) {
        std::string text;
        if (uniform(4) == 0) text += '-';
        const auto n = static_cast<std::size_t>(1 + uniform(18));
        for (std::size_t k = 0; k < n; ++k)
            text += uniform(8) != 0 ? static_cast<char>('0' + uniform(10)) : Bytes[uniform(sizeof Bytes - 1)];
        check(text);
    }
    EXPECT_EQ(failures, 0);
}
