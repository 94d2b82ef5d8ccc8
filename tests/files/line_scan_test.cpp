// Reading on past a line longer than the longest string, and what a Ctrl-Z leaves unread.
#include "files/line_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ending.h"
#include "base/strings.h"
#include "support/run_program.h"

using namespace slatefix;
using testing_support::TempDir;

namespace {

// Closes the table's files on leaving scope, after an exception too. A ProgramEnd thrown by
// close_all is dropped here, since one escaping a destructor would terminate the test program.
struct Table {
    FileTable files;
    ~Table() {
        try {
            close_all(files);
        } catch (const ProgramEnd&) {
        }
    }
};

struct Line {
    std::string text;
    bool too_long;
};

// Reads through file number 1 until at_end, with one entry per call, so the size of the result
// tells how many lines the reader made of the file. Table closes the file on return, before a test
// writes the same path again.
std::vector<Line> read_all(const std::string& path) {
    Table t;
    open_input(t.files, path, 1);
    std::vector<Line> out;
    std::string line;
    while (!at_end(t.files, 1)) {
        const bool too_long = read_whole_line(t.files, 1, line);
        out.push_back(Line{line, too_long});
    }
    return out;
}

} // namespace

TEST(ReadWholeLine, GoesOnPastALineLongerThanAString) {
    TempDir tmp;
    for (const std::size_t length : {32768u, 40000u, 70000u}) {
        tmp.write("r.prn", "first\r\n" + std::string(length, 'x') + "\r\nnext\r\nlast");
        const auto lines = read_all(tmp.file("r.prn"));
        // Four entries mean the rest of the long line was passed over: had it come back as a line
        // of its own, there would be five. ASSERT, because the indexing below needs all four.
        ASSERT_EQ(lines.size(), 4u) << length;
        EXPECT_EQ(lines[0].text, "first");
        EXPECT_FALSE(lines[0].too_long);
        EXPECT_TRUE(lines[1].too_long);
        EXPECT_LE(lines[1].text.size(), static_cast<std::size_t>(MaxStringLength));
        EXPECT_EQ(lines[1].text.substr(0, 10), "xxxxxxxxxx");
        EXPECT_EQ(lines[2].text, "next");
        EXPECT_FALSE(lines[2].too_long);
        EXPECT_EQ(lines[3].text, "last");
    }
}

// The limit itself: exactly MaxStringLength characters still fit. The line end behind them must be
// consumed with them, or an empty line would show up before "z".
TEST(ReadWholeLine, ALineOfTheLongestStringIsNoLongLine) {
    TempDir tmp;
    tmp.write("r.prn", std::string(MaxStringLength, 'y') + "\r\nz\r\n");
    const auto lines = read_all(tmp.file("r.prn"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].too_long);
    EXPECT_EQ(lines[0].text.size(), static_cast<std::size_t>(MaxStringLength));
    EXPECT_EQ(lines[1].text, "z");
}

// Here the end of the file ends the long line instead of a CR LF, and it must still be reported as
// too long.
TEST(ReadWholeLine, ALongLastLineWithoutItsLineEnd) {
    TempDir tmp;
    tmp.write("r.prn", "a\r\n" + std::string(33000, 'q'));
    const auto lines = read_all(tmp.file("r.prn"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].too_long);
}

TEST(DataMark, WhatACtrlZLeavesUnread) {
    struct Case {
        std::string bytes;
        bool found;
        // Offset counts from 0 to the first Ctrl-Z, and after counts the bytes behind it. In the
        // first row "one", CR LF and "two" take 8 bytes, so the mark is at 8, with the 6 bytes of
        // "junk" and CR LF after it.
        std::int64_t offset, after;
        bool data_after;
    };
    // Line ends and further Ctrl-Zs are no data: the third row has 3 bytes after its mark, yet
    // data_after is false. The "b" is a literal of its own because "\x1ab" would be read as one
    // hex escape.
    const Case cases[] = {
        {"one\r\ntwo\x1ajunk\r\n", true, 8, 6, true},
        {"one\r\ntwo\r\n\x1a", true, 10, 0, false},
        {"one\r\n\x1a\r\n\x1a", true, 5, 3, false},
        {"one\r\ntwo\r\n", false, 0, 0, false},
        // Beyond the first buffer, and with text long after the Ctrl-Z: looked for as far as
        // slatefix looks (64 KiB), past that as data all the same.
        {std::string(700, 'a') + "\x1a" + std::string(5000, '\n') + "b", true, 700, 5001, true},
        {std::string(700, 'a') + "\x1a" + std::string(5000, '\n'), true, 700, 5000, false},
        {"a\x1a" + std::string(70000, '\0') + "b", true, 1, 70001, true},
        {std::string(1000, 'a') + "\x1a" + "b", true, 1000, 1, true},
    };
    TempDir tmp;
    for (const Case& c : cases) {
        tmp.write("r.prn", c.bytes);
        Table t;
        open_input(t.files, tmp.file("r.prn"), 1);
        std::string line;
        while (!at_end(t.files, 1)) read_whole_line(t.files, 1, line);
        // Asked only once the reading loop has reached at_end.
        const DataMark m = data_mark_of(t.files, 1);
        // The byte count names the failing row, as it differs from row to row and the text may be
        // 70,003 bytes long.
        EXPECT_EQ(m.found, c.found) << c.bytes.size();
        // Without a mark the other fields are not compared, so their values in that row say
        // nothing.
        if (!c.found) continue;
        EXPECT_EQ(m.offset, c.offset) << c.bytes.size();
        EXPECT_EQ(m.bytes_after, c.after) << c.bytes.size();
        EXPECT_EQ(m.data_after, c.data_after) << c.bytes.size();
    }
}
