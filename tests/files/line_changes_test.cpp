// What the old reading rules change in a file's lines, as the channel records it for the
// driver's warnings: an LF kept inside a line with more of the line after it, NULs dropped
// before more of the line, and what follows a Ctrl-Z that ends the data. Buffer edges included.
#include "files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

using namespace slatefix;
using testing_support::TempDir;

namespace {

template <std::size_t N> std::string bytes(const char (&s)[N]) { return std::string(s, N - 1); }

const std::string Edge(FileBufferSize - 1, 'x'); // the next byte is the buffer's last

// A file of data read to its end, line by line: the lines, and what the channel recorded.
struct ReadAll {
    std::vector<std::string> lines;
    std::int64_t first_lf_inside = 0, nul_lines = 0, first_nul_line = 0, mark_bytes_after = 0;
    std::int64_t cr_alone_lines = 0, first_cr_alone = 0, lf_cr_lines = 0, first_lf_cr = 0;
    bool ended_in_line = false;
};

ReadAll read_all(const std::string& data, bool lf_ends_line = false) {
    TempDir dir;
    dir.write("in.txt", data);
    FileTable files;
    open_input(files, dir.file("in.txt"), 1);
    channel_of(files, 1)->lf_ends_line = lf_ends_line;
    ReadAll r;
    std::string line;
    while (!at_end(files, 1)) {
        read_line(files, 1, line);
        r.lines.push_back(line);
    }
    const FileChannel& ch = *channel_of(files, 1);
    r.first_lf_inside = ch.first_lf_inside;
    r.nul_lines = ch.nul_lines;
    r.first_nul_line = ch.first_nul_line;
    r.mark_bytes_after = ch.mark_bytes_after;
    r.ended_in_line = ch.ended_in_line;
    r.cr_alone_lines = ch.cr_alone_lines;
    r.first_cr_alone = ch.first_cr_alone;
    r.lf_cr_lines = ch.lf_cr_lines;
    r.first_lf_cr = ch.first_lf_cr;
    close_all(files);
    return r;
}

struct ChangeCase {
    const char* what;
    std::string data;
    std::int64_t first_lf_inside;
    std::int64_t nul_lines, first_nul_line;
    std::int64_t mark_bytes_after;
    std::vector<std::string> lines; // as read, unchanged by the recording
};

TEST(LineChanges, RecordedOnlyWhereMoreOfTheLineFollows) {
    const std::vector<ChangeCase> cases = {
        {"cr lf", "one\r\ntwo\r\n", 0, 0, 0, 0, {"one", "two"}},
        {"lf inside", "one\r\ntwo\nsix\r\n", 2, 0, 0, 0, {"one", "two\nsix"}},
        {"the first lf only", "a\nb\r\nc\nd\r\n", 1, 0, 0, 0, {"a\nb", "c\nd"}},
        {"lf at the end of the data", "one\r\ntwo\n", 0, 0, 0, 0, {"one", "two\n"}},
        {"lf runs at the end", "one\r\ntwo\n\n\n", 2, 0, 0, 0, {"one", "two\n\n\n"}},
        {"a cr right after the lf goes on", "a\n\rb\r\n", 1, 0, 0, 0, {"a\n\rb"}},
        // The LF stays at the line's end, in its row: told as a line feed inside a line.
        {"nuls then a cr end the line", bytes("a\n\0\r\nb\r\n"), 1, 0, 0, 0, {"a\n", "b"}},
        {"lf then nuls at the end", bytes("a\r\nb\n\0\0"), 0, 0, 0, 0, {"a", "b\n"}},
        {"lf at the buffer's edge, text after", Edge + "\nb\r\n", 1, 0, 0, 0, {Edge + "\nb"}},
        {"lf at the buffer's edge, cr after", Edge + "\n\rb\r\n", 1, 0, 0, 0, {Edge + "\n\rb"}},
        {"lf at the buffer's edge, the end after", Edge + "\n", 0, 0, 0, 0, {Edge + "\n"}},
        {"nul inside", bytes("A\0B\r\n"), 0, 1, 1, 0, {"AB"}},
        {"a line counted once", bytes("ok\r\nA\0B\0C\0\0D\r\n"), 0, 1, 2, 0, {"ok", "ABCD"}},
        {"lines counted", bytes("\0a\r\nb\r\nc\0d\r\n"), 0, 2, 1, 0, {"a", "b", "cd"}},
        {"nuls before the line end", bytes("one\0\0\r\n"), 0, 0, 0, 0, {"one"}},
        {"nuls at the end of the data", bytes("one\r\n\0\0\0"), 0, 0, 0, 0, {"one", ""}},
        {"a nul run over the buffer's edge, text after", Edge + bytes("\0\0\0b\r\n"), 0, 1, 1, 0, {Edge + "b"}},
        {"a nul run over the buffer's edge, cr after", Edge + bytes("\0\0\0\r\nb\r\n"), 0, 0, 0, 0, {Edge, "b"}},
        {"endless nuls", "a\r\n" + std::string(3000, '\0'), 0, 0, 0, 0, {"a", ""}},
        {"an lf and a nul after it", bytes("a\n\0b\r\n"), 1, 1, 1, 0, {"a\nb"}},
        {"ctrl-z as the last byte", "one\r\n\x1a", 0, 0, 0, 0, {"one"}},
        {"ctrl-z padding and line ends", "one\r\n\x1a\x1a\r\n\x1a", 0, 0, 0, 0, {"one"}},
        {"ctrl-z and data", "one\r\n\x1atwo\r\n", 0, 0, 0, 5, {"one"}},
        {"ctrl-z and padding past the buffer", "one\r\n\x1a" + std::string(FileBufferSize, '\x1a'), 0, 0, 0, 0,
         {"one"}},
        {"ctrl-z, padding past the buffer, then data", "one\r\n\x1a" + std::string(FileBufferSize, '\x1a') + "x", 0, 0,
         0, FileBufferSize + 1, {"one"}},
        {"ctrl-z in the second buffer", Edge + "\r\n\x1a" "abc", 0, 0, 0, 3, {Edge}},
        {"what a ctrl-z cuts off is not looked at", "a\nb\x1a\nc", 1, 0, 0, 2, {"a\nb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadAll r = read_all(c.data);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.first_lf_inside, c.first_lf_inside);
        EXPECT_EQ(r.nul_lines, c.nul_lines);
        EXPECT_EQ(r.first_nul_line, c.first_nul_line);
        EXPECT_EQ(r.mark_bytes_after, c.mark_bytes_after);
    }
}

// The line a Ctrl-Z stands on: the one it cut short, else the next.
TEST(LineChanges, AnEndAtTheDataEndIsToldFromALineEnd) {
    struct Case {
        const char* what;
        std::string data;
        bool ended_in_line;
    };
    const Case cases[] = {
        {"a line end before it", "one\r\n\x1ax", false},
        {"inside a line", "one\r\ntwo\x1ax", true},
        {"no line end at the end", "one\r\ntwo", true},
        {"a cr at the end", "one\r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_all(c.data).ended_in_line, c.ended_in_line);
    }
}

// With LF line ends (--csv) no LF stays inside a line; NULs are dropped the same way.
TEST(LineChanges, LfEndsLineRecordsNulsOnly) {
    const ReadAll r = read_all(bytes("a\nb\0c\n\0\nd\r\n"), true);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"a", "bc", "", "d"}));
    EXPECT_EQ(r.first_lf_inside, 0);
    EXPECT_EQ(r.nul_lines, 1);
    EXPECT_EQ(r.first_nul_line, 2);
}

// Lines ended by a CR of the file with no LF after it and more data after that, in both
// readings; with LF line ends (--csv) the CRs made of lone LFs are none, and a CR right after
// an LF is counted apart (the empty line it ends). Each at the edges of a buffer too.
TEST(LineChanges, CrAloneLineEndsCounted) {
    struct Case {
        const char* what;
        std::string data;
        std::int64_t classic, classic_first, csv, csv_first, lf_cr, lf_cr_first;
    };
    const std::string Edge2(FileBufferSize - 2, 'x');
    const Case cases[] = {
        {"cr lf", "a\r\nb\r\n", 0, 0, 0, 0, 0, 0},
        {"an overprint", "a\r_\r\nb\r\n", 1, 1, 1, 1, 0, 0},
        {"a cr at the end of the data", "a\r\nb\r", 0, 0, 0, 0, 0, 0},
        {"lone lfs", "a\nb\nc\n", 0, 0, 0, 0, 0, 0},
        {"lf cr", "a\n\rb\n\rc\r\n", 0, 0, 0, 0, 2, 2},
        {"lf cr lf: an empty line of the file", "a\n\r\nb\n", 0, 0, 0, 0, 0, 0},
        {"cr lf, then a cr alone", "a\r\n\rb\r\n", 1, 2, 1, 2, 0, 0},
        {"cr lf over the buffer's edge, then a cr alone", Edge + "\r\n\rb\r\n", 1, 2, 1, 2, 0, 0},
        {"lf cr at the end of the data", "a\n\rb\n\r", 0, 0, 0, 0, 2, 2},
        {"lf cr at the end of the data and of a buffer", Edge2 + "\n\r", 0, 0, 0, 0, 1, 2},
        {"cr at the buffer's last byte", Edge + "\r_\r\nb\r\n", 1, 1, 1, 1, 0, 0},
        {"lone lf at the buffer's last byte", Edge + "\nb\n", 0, 0, 0, 0, 0, 0},
        {"lf cr over the buffer's edge", Edge + "\n\rb\r\n", 0, 0, 0, 0, 1, 2},
        {"lf cr at the buffer's end", Edge2 + "\n\rb\r\n", 0, 0, 0, 0, 1, 2},
        {"cr lf over the buffer's edge", Edge + "\r\nb\r\n", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadAll classic = read_all(c.data), csv = read_all(c.data, true);
        EXPECT_EQ(classic.cr_alone_lines, c.classic);
        EXPECT_EQ(classic.first_cr_alone, c.classic_first);
        EXPECT_EQ(csv.cr_alone_lines, c.csv);
        EXPECT_EQ(csv.first_cr_alone, c.csv_first);
        EXPECT_EQ(classic.lf_cr_lines, 0);
        EXPECT_EQ(csv.lf_cr_lines, c.lf_cr);
        EXPECT_EQ(csv.first_lf_cr, c.lf_cr_first);
    }
}

} // namespace
