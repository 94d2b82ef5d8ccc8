// One line to its row and its echo, without a run around it: the bytes the file and the
// screen get, and the field an error names.
#include "convert/line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/field_text.h"
#include "support/errors.h"
#include "support/random.h"

using namespace slatefix;

namespace {

struct Converted {
    std::string row;
    std::vector<std::string> echo; // the items, when shown
    bool shown = false;
};

Converted convert(std::string_view tmpl_line, std::string_view line, bool echoed) {
    LineTemplate tmpl;
    EXPECT_FALSE(parse_template(tmpl_line, tmpl)) << tmpl_line;
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    convert_line(line, tmpl, echoed, row, echo, place);
    EXPECT_EQ(place.field, 0) << "no field is being converted after the line";
    Converted c{std::string(row.view()), {}, echo.shown};
    for (int i = 0; i < echo.count; ++i) c.echo.emplace_back(echo.item(i));
    return c;
}

const std::string Sales = "aaaaaaaaaa nnnnnnnnn MMMDDDYY";

} // namespace

TEST(ConvertLine, RowsAndEchoItems) {
    struct Case {
        std::string tmpl, line;
        std::string row;
        std::vector<std::string> echo; // the echo items of the line when it is echoed
    };
    const Case cases[] = {
        {Sales, "Smith, J.  $2,508.75 06/15/92", "\"Smith, J.\", 2508.75 , 33770 \r\n",
         {"\"Smith, J.\"", ",", "2508.75", ",", " 33770 "}},
        // Early end: nothing follows from field 3's column.
        {Sales, "Jones            n/a", "\"Jones\",\"\"\r\n", {"\"Jones\"", ",", "\"\""}},
        {Sales, "Green       1 250    12/31/99", "\"Green\", 1 , 36525 \r\n",
         {"\"Green\"", ",", "1 ", ",", " 36525 "}},
        {Sales, "White        $ 40", "\"White\",\"\"\r\n", {"\"White\"", ",", "\"\""}},
        {Sales, "Black       ,,,      02/29/92", "\"Black\", 0 , 33663 \r\n",
         {"\"Black\"", ",", "", ",", " 33663 "}},
        // The first field is always written, a blank field before a later text too.
        {"   aaa nnn", "x", "\"\"\r\n", {"\"\""}},
        {"aaa nnn aaa", "        z", "\"\",\"\",\"z\"\r\n", {"\"\"", ",", "\"\"", ",", "\"z\""}},
        // Quotes and commas inside a text field stay as they are.
        {"aaaaaaaaaa", "\"Eagle\", x", "\"\"Eagle\", x\"\r\n", {"\"\"Eagle\", x\""}},
        // A field of 300 columns, wider than any buffer on the way; a number is read from
        // its first 255 characters.
        {std::string(300, 'n'), std::string(299, '9') + "1", " 1D+255 \r\n",
         {std::string(299, '9') + "1"}},
        // No fields at all: an empty row for every non-blank line.
        {"", "anything", "\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const Converted quiet = convert(c.tmpl, c.line, false);
        EXPECT_EQ(quiet.row, c.row);
        EXPECT_FALSE(quiet.shown);
        const Converted echoed = convert(c.tmpl, c.line, true);
        EXPECT_EQ(echoed.row, c.row) << "the echo changes nothing in the row";
        EXPECT_TRUE(echoed.shown);
        EXPECT_EQ(echoed.echo, c.echo);
    }
}

TEST(ConvertLine, BlankLineGivesAnEmptyRowAndAnEmptyScreenLine) {
    for (std::string_view line : {"", "    "}) {
        for (bool echoed : {false, true}) {
            const Converted c = convert(Sales, line, echoed);
            EXPECT_EQ(c.row, "\r\n");
            EXPECT_TRUE(c.shown) << "a blank line always gives a screen line";
            EXPECT_TRUE(c.echo.empty());
        }
    }
}

TEST(ConvertLine, AnErrorNamesItsFieldAndKeepsTheEchoBeforeIt) {
    LineTemplate tmpl;
    ASSERT_FALSE(parse_template(Sales, tmpl));
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    const std::string line = "Jones        12.5%  06/15/92";
    EXPECT_EQ(testing_support::error_of([&] { convert_line(line, tmpl, true, row, echo, place); }),
              number_of(Error::type_mismatch));
    EXPECT_EQ(place.field, 2);
    EXPECT_EQ(place.first_column, 12);
    EXPECT_EQ(place.last_column, 20);
    EXPECT_EQ(place.text, "12.5%");
    ASSERT_EQ(echo.count, 2);
    EXPECT_EQ(echo.item(0), "\"Jones\"");
    EXPECT_EQ(echo.item(1), ",");

    EXPECT_EQ(testing_support::error_of([&] { convert_line("x          1         14/01/92", tmpl, false, row, echo, place); }),
              number_of(Error::subscript_out_of_range));
    EXPECT_EQ(place.field, 3);
}

using testing_support::next_random;

// A number field's quick path against the general steps, its row item and its echo, over
// fields of every shape around what the quick path takes (signs, "$", commas, points, blanks,
// leading and trailing zeros, up to 17 digits, amounts at the top of their decade, many
// decimals, bytes that end the quick path). The echo is the text cleaned: commas and the
// first "$" left out, cut after the first space; "" where the row has "".
TEST(ConvertLine, QuickNumbersAgreeWithTheGeneralPath) {
    constexpr int Count = testing_support::value_count(1'000'000, 100'000);
    LineTemplate tmpl;
    ASSERT_FALSE(parse_template("nnnnnnnnnnnnnnnnnnnnnnnn", tmpl));
    std::uint64_t state = 20261221;
    auto uniform = [&](std::uint64_t n) { return next_random(state) % n; };
    static constexpr char Others[] = {'%', '&', '#', '!', 'E', 'e', 'D', 'x', '-', '+', '.', '$', ',', ' ', '\t', '0'};
    int failures = 0, quick = 0;
    for (int i = 0; i < Count && failures < 10; ++i) {
        std::string text;
        if (uniform(4) == 0) text += '$';
        if (uniform(3) == 0) text += uniform(2) == 0 ? '-' : '+';
        if (uniform(6) == 0) text += '$';
        // The digits: mostly amounts with two decimals, any count of them otherwise.
        std::string digits;
        int decimals = 2;
        switch (uniform(4)) {
        case 0: { // the top of a decade, where the value read may print with other digits
            const int whole = 1 + static_cast<int>(uniform(7));
            digits = "9";
            for (int d = 1; d < whole; ++d) digits += static_cast<char>('0' + (uniform(3) == 0 ? uniform(10) : 9 - uniform(2)));
            decimals = static_cast<int>(uniform(5));
            break;
        }
        case 1:
            decimals = static_cast<int>(uniform(16));
            [[fallthrough]];
        default: {
            const auto count = static_cast<int>(uniform(18));
            for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + uniform(10));
            break;
        }
        }
        for (int d = 0; d < decimals; ++d) digits += static_cast<char>('0' + (uniform(3) == 0 ? 0 : uniform(10)));
        if (uniform(8) == 0) digits.insert(0, static_cast<std::size_t>(uniform(4)), '0');
        const std::size_t point = digits.size() >= static_cast<std::size_t>(decimals) ? digits.size() - static_cast<std::size_t>(decimals) : 0;
        // Thousands separators in the whole part, now and then.
        std::string whole = digits.substr(0, point);
        if (uniform(3) == 0)
            for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
        if (uniform(12) == 0) whole.insert(static_cast<std::size_t>(uniform(whole.size() + 1)), ","); // anywhere
        text += whole;
        if (decimals > 0 || uniform(8) == 0) text += '.';
        text += digits.substr(point);
        if (uniform(10) == 0) { // a byte anywhere that the quick path may not take
            const auto at = static_cast<std::size_t>(uniform(text.size() + 1));
            text.insert(at, 1, Others[uniform(sizeof Others)]);
        }
        if (uniform(10) == 0) text += uniform(2) == 0 ? " 12" : "-";
        if (text.size() > 24) text.resize(24);
        // Right-aligned, left-aligned or anywhere in the field.
        const auto pad = static_cast<std::size_t>(uniform(24 - text.size() + 1));
        std::string line = std::string(pad, ' ') + text;
        if (uniform(2) == 0) line.resize(24, ' ');
        if (line.find_first_not_of(' ') == std::string::npos) continue; // a blank line has no fields
        // The general steps, and the echo the rules give.
        const std::string_view trimmed = field_text(line, tmpl.fields[0]);
        char general[128];
        unsigned general_lost = 0;
        const int general_error = testing_support::error_of([&] {
            const std::size_t size = detail::number_item_general(trimmed, general, &general_lost);
            std::memcpy(general + size, "\r\n", 2);
            general[size + 2] = '\0';
        });
        const std::string want = general_error != 0 ? "error " + std::to_string(general_error) : std::string(general);
        std::string cleaned;
        bool dollar = false;
        for (const char c : trimmed) {
            if (c == ',' || (c == '$' && !dollar)) {
                dollar = dollar || c == '$';
                continue;
            }
            cleaned += c;
            if (c == ' ') break;
        }
        const bool number = cleaned.empty() || std::string_view("0123456789+-.").find(cleaned[0]) != std::string_view::npos;
        const std::string want_echo = trimmed.empty() || !number ? "\"\"" : cleaned;
        for (const bool echoed : {false, true}) {
            static RowBuffer row;
            static EchoRow echo;
            FieldPlace place;
            LineLosses losses;
            const int error =
                testing_support::error_of([&] { convert_line(line, tmpl, echoed, row, echo, place, {}, &losses); });
            const std::string got = error != 0 ? "error " + std::to_string(error) : std::string(row.view());
            if (got != want && ++failures <= 10)
                ADD_FAILURE() << "'" << line << "': '" << got << "' against '" << want << "'";
            // And what the row loses of the field, which the end of the run tells.
            if (error == 0 && losses.kinds != general_lost && ++failures <= 10)
                ADD_FAILURE() << "'" << line << "': losses " << losses.kinds << " against " << general_lost;
            if (echoed && error == 0 && (echo.count != 1 || echo.item(0) != want_echo) && ++failures <= 10)
                ADD_FAILURE() << "'" << line << "': echo '" << (echo.count > 0 ? echo.item(0) : "") << "' against '" << want_echo << "'";
        }
        quick += want.find('"') == std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(quick, Count / 2) << "most fields hold a number";
}
