// User data in messages: the bytes a terminal takes as commands escaped, the rest (and whole
// UTF-8 characters) as it is;
// a message line built in place, cut where it must be.
#include "base/escape.h"
#include "base/stderr.h"

#include <gtest/gtest.h>

#include <string>

using namespace slatefix;

TEST(Escape, ControlBytesAreShownAsHex) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain text, 100% \"as is\" \\ too", "plain text, 100% \"as is\" \\ too"},
        {std::string("\x1b]0;title\x07", 10), "\\x1b]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x1f", "\\x09\\x0d\\x0a\\x1f"},
        {"\x7f\x80\x9b\x9f", "\\x7f\\x80\\x9b\\x9f"},
        // 160 and up, and 32 to 126, are no commands.
        {"\xa0\xe9\xff ~", "\xa0\xe9\xff ~"},
        // A whole UTF-8 character stays as it is, also where its later bytes are those of C1
        // controls (the euro sign, E2 82 AC); the same bytes outside one are escaped. A C1
        // control as a UTF-8 character (U+009B, which terminals obey as CSI) is escaped whole.
        {"n\xe2\x82\xacw \xc2\xa0\xc3\xa9", "n\xe2\x82\xacw \xc2\xa0\xc3\xa9"},
        {"\xc2\x9b" "2J \xc2\x80\xc2\x9f\xc2", "\\xc2\\x9b" "2J \\xc2\\x80\\xc2\\x9f\xc2"},
        {"\xe2\x82 \x82\xac \xed\xa0\x80", "\xe2\\x82 \\x82\xac \xed\xa0\\x80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.text), c.shown) << c.shown;
        MessageLine line;
        line.data(c.text);
        EXPECT_EQ(line.view(), c.shown);
    }
}

TEST(MessageLine, QuotesDataInPartAndNumbersExactly) {
    MessageLine line;
    line.text("field '").data(std::string(100, 'x'), 60).text("' line ").number(1234567890123LL);
    EXPECT_EQ(line.view(), "field '" + std::string(60, 'x') + "...' line 1234567890123");
    line.clear();
    line.number(0).text(" ").number(-42).text(" ").number(INT64_MIN);
    EXPECT_EQ(line.view(), "0 -42 -9223372036854775808");
    // Exactly the limit: nothing cut.
    line.clear();
    line.data("abc", 3);
    EXPECT_EQ(line.view(), "abc");
}

TEST(MessageLine, WhatDoesNotFitIsCutOff) {
    MessageLine line;
    line.data(std::string(5000, '\x1b'));
    EXPECT_EQ(line.size, MessageLine::Capacity);
    EXPECT_EQ(line.view().substr(0, 8), "\\x1b\\x1b");
    line.text("more");
    EXPECT_EQ(line.size, MessageLine::Capacity);
}
