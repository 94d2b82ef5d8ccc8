// The file table on real files in a temp folder: how bytes become lines, what an output file
// holds after its close, the zones, the already-open test and the error numbers of a refusal.
#include "support/errors.h"
#include "files/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include <vector>

#include "support/pty.h"
#include "support/run_program.h"
#include "base/ending.h"

using namespace slatefix;
using testing_support::TempDir;

namespace {

using testing_support::error_of;

struct Table {
    FileTable files;
    ~Table() {
        try {
            close_all(files);
        } catch (const ProgramEnd&) {
        }
    }
};

// Every line of a file, with at_end checked before each read; the error that ended it, if any.
struct Lines {
    std::vector<std::string> lines;
    int error = 0;
};

Lines read_all(const std::string& path) {
    Table t;
    Lines r;
    r.error = error_of([&] {
        open_input(t.files, path, 1);
        std::string line;
        while (!at_end(t.files, 1)) {
            read_line(t.files, 1, line);
            r.lines.push_back(line);
        }
    });
    return r;
}

std::string bytes(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s += p;
    return s;
}

} // namespace

TEST(ReadLine, ByteCases) {
    using V = std::vector<std::string>;
    const std::string nul(1, '\0');
    struct Case { const char* what; std::string data; V want; int error; };
    const Case cases[] = {
        {"CR CR LF", "A\r\r\nB", {"A", "", "B"}, 0},
        {"CR LF lines", "one\r\ntwo\r\n", {"one", "two"}, 0},
        {"CR alone", "one\rtwo\r", {"one", "two"}, 0},
        {"LF runs stay in the line", "A\nB\n\nC\n", {"A\nB\n\nC\n"}, 0},
        {"CR after LF is part of the line", "A\n\rB\r\n", {"A\n\rB"}, 0},
        {"CR LF LF: the second LF begins the next line", "A\r\n\nB\r\n", {"A", "\nB"}, 0},
        {"NUL dropped", bytes({"A", nul, "B", nul, "\r\n", nul, "\r\n"}), {"AB", ""}, 0},
        {"Ctrl-Z in the middle", "A\r\nB\x1a" "C\r\nD\r\n", {"A", "B"}, 0},
        {"Ctrl-Z after a line end", "A\r\n\x1a", {"A"}, 0},
        {"Ctrl-Z first", "\x1a" "A\r\n", {}, 0},
        {"no final line end", "A\r\nlast", {"A", "last"}, 0},
        {"leading blanks kept", "  x \r\n", {"  x "}, 0},
        {"empty file", "", {}, 0},
        {"CR LF across a buffer edge", std::string(511, 'x') + "\r\ny", {std::string(511, 'x'), "y"}, 0},
        {"Ctrl-Z in a later buffer", std::string(700, 'x') + "\x1a" "yy", {std::string(700, 'x')}, 0},
        {"a 1000-byte line", std::string(1000, 'q') + "\r\n", {std::string(1000, 'q')}, 0},
        {"the longest string", std::string(32767, 'q'), {std::string(32767, 'q')}, 0},
        {"a 40000-byte line", "ok\r\n" + std::string(40000, 'q') + "\r\n", {"ok"}, 5},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("in.txt", c.data);
        const Lines got = read_all(dir.file("in.txt"));
        EXPECT_EQ(got.lines, c.want) << c.what;
        EXPECT_EQ(got.error, c.error) << c.what;
    }
}

// A CR, LF or NUL, and bytes below 14 that stop nothing (a tab, a form feed), at every place in
// a line and at every alignment, the lines running on across the 512-byte buffers: the line
// end is found wherever it stands, whatever the step the search takes.
TEST(ReadLine, StopBytesAtEveryOffset) {
    const std::string nul(1, '\0');
    for (const std::string& b : {std::string("\r"), std::string("\n"), nul, std::string("\t"), std::string("\f")}) {
        for (int pad = 0; pad < 16; ++pad) {
            std::string data = std::string(static_cast<std::size_t>(pad), 'p') + "\r\n";
            std::vector<std::string> want = {std::string(static_cast<std::size_t>(pad), 'p')};
            for (int k = 0; k < 48; ++k) {
                const std::string head(static_cast<std::size_t>(k), 'x');
                data += head + b + "yyyyy\r\n";
                if (b == "\r") {
                    want.push_back(head);
                    want.push_back("yyyyy");
                } else if (b == nul) {
                    want.push_back(head + "yyyyy");
                } else {
                    want.push_back(head + b + "yyyyy");
                }
            }
            TempDir dir;
            dir.write("in.txt", data);
            const Lines got = read_all(dir.file("in.txt"));
            EXPECT_EQ(got.lines, want) << "byte " << static_cast<int>(b[0]) << ", pad " << pad;
            EXPECT_EQ(got.error, 0);
        }
    }
}

// The line end's search marks a line that keeps a control byte (below 32 but a tab, CR, LF and
// NUL, or DEL), wherever the byte stands in the line and in the buffer, and no other line.
TEST(ReadLine, LinesWithControlBytesAreMarked) {
    struct Case { char byte; bool marked; };
    const Case cases[] = {{'\f', true}, {'\b', true}, {'\x1b', true}, {'\x7f', true}, {'\x01', true},
                          {'\x1f', true}, {'\t', false}, {' ', false}, {'\x80', false}, {'\xff', false}};
    for (const Case& c : cases) {
        for (int pad = 0; pad < 16; ++pad) {
            // Each control line between two plain ones, its byte k bytes in.
            std::string data = std::string(static_cast<std::size_t>(pad), 'p') + "\r\n";
            for (int k = 0; k < 40; ++k)
                data += std::string(static_cast<std::size_t>(k), 'x') + c.byte + "yy\r\nplain line\r\n";
            TempDir dir;
            dir.write("in.txt", data);
            Table t;
            open_input(t.files, dir.file("in.txt"), 1);
            FileChannel& ch = *channel_of(t.files, 1);
            std::string line;
            for (int n = 0; !at_end(t.files, 1); ++n) {
                read_line(t.files, 1, line);
                const bool want = c.marked && n % 2 == 1;
                EXPECT_EQ(ch.control_in_line, want) << "byte " << static_cast<int>(c.byte) << ", pad " << pad << ", line " << n;
                ch.control_in_line = false;
            }
        }
    }
}

TEST(ReadLine, EmptyFileIsAtEndAndReadingIsError62) {
    TempDir dir;
    dir.write("empty.txt", "");
    Table t;
    open_input(t.files, dir.file("empty.txt"), 1);
    EXPECT_TRUE(at_end(t.files, 1));
    std::string line = "stale";
    EXPECT_EQ(error_of([&] { read_line(t.files, 1, line); }), 62);
}

TEST(ReadLine, AtEndStaysTrueAndLinesAreCounted) {
    TempDir dir;
    dir.write("in.txt", "a\r\nb\r\n\x1a" "c\r\n");
    Table t;
    open_input(t.files, dir.file("in.txt"), 1);
    std::string line;
    read_line(t.files, 1, line);
    read_line(t.files, 1, line);
    EXPECT_EQ(channel_of(t.files, 1)->lines_read, 2);
    EXPECT_TRUE(at_end(t.files, 1));
    EXPECT_TRUE(at_end(t.files, 1));
    EXPECT_EQ(error_of([&] { read_line(t.files, 1, line); }), 62);
    EXPECT_EQ(channel_of(t.files, 1)->display_name, dir.file("in.txt"));
}

TEST(ReadLine, SameFileTwiceReadsIndependently) {
    TempDir dir;
    dir.write("both.txt", "1\r\n2\r\n3\r\n");
    Table t;
    open_input(t.files, dir.file("both.txt"), 2);
    open_input(t.files, dir.file("both.txt"), 1);
    std::string a, b;
    read_line(t.files, 2, a);
    read_line(t.files, 2, a);
    read_line(t.files, 1, b);
    EXPECT_EQ(a, "2");
    EXPECT_EQ(b, "1");
    read_line(t.files, 2, a);
    EXPECT_EQ(a, "3");
    EXPECT_TRUE(at_end(t.files, 2));
    EXPECT_FALSE(at_end(t.files, 1));
}

namespace {

// A FIFO in dir holding first, opened as file 1 of t; returns its write end (opened read and
// write, so that neither open waits), or -1.
int fifo_with(const TempDir& dir, const std::string& first, Table& t) {
    const std::string fifo = dir.file("fifo");
    if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
    const int w = open(fifo.c_str(), O_RDWR);
    if (w < 0 || write(w, first.data(), first.size()) != static_cast<ssize_t>(first.size())) return -1;
    open_input(t.files, fifo, 1);
    return w;
}

} // namespace

// A pipe is read as the file it carries (`cat report | slatefix ...` gives the file's rows): a
// Ctrl-Z ends its data too.
TEST(ReadLine, PipeEndsItsDataAtACtrlZ) {
    TempDir dir;
    Table t;
    const int w = fifo_with(dir, std::string("A\x1a" "B\r\nC", 6), t);
    ASSERT_GE(w, 0);
    close(w);
    std::string line;
    read_line(t.files, 1, line);
    EXPECT_EQ(line, "A");
    EXPECT_TRUE(at_end(t.files, 1));

    // Its writer still there: the Ctrl-Z ends the data, nothing waits for more (the first
    // read reads on for a CR only where no Ctrl-Z came).
    TempDir dir2;
    Table t2;
    const int open_writer = fifo_with(dir2, "abc 12\x1a", t2);
    ASSERT_GE(open_writer, 0);
    read_line(t2.files, 1, line);
    EXPECT_EQ(line, "abc 12");
    EXPECT_TRUE(at_end(t2.files, 1));
    close(open_writer);
}

// What the start of a file tells comes whole, also when a pipe brings it in pieces: a byte
// order mark (--csv passes over it, the classic reading has it in its first buffer, where the
// warning looks), and whether the lines end in LF alone (an LF whose line's CR comes later).
TEST(ReadLine, StartOfAPipeInPieces) {
    struct Case {
        const char* what;
        bool csv;
        std::vector<std::string> pieces;
        std::string line;
        bool mark_in_buffer, lf_only;
    };
    const Case cases[] = {
        {"mark, csv", true, {"\xEF", "\xBB", "\xBF" "ab\r\n"}, "ab", true, false},
        {"mark, classic", false, {"\xEF", "\xBB", "\xBF" "ab\r\n"}, "\xEF\xBB\xBF" "ab", true, false},
        {"an lf before the first cr", false, {"ab\ncd", "\r\nef\r\n"}, "ab\ncd", false, false},
        {"lf line ends", false, {"ab\ncd\n"}, "ab\ncd\n", false, true},
        {"lf line ends, the first read before the first lf", false, {"ab", "c\nd\n"}, "abc\nd\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Table t;
        const int w = fifo_with(dir, c.pieces[0], t);
        ASSERT_GE(w, 0);
        channel_of(t.files, 1)->lf_ends_line = c.csv;
        std::thread rest([w, &c] {
            for (std::size_t i = 1; i < c.pieces.size(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                (void)!write(w, c.pieces[i].data(), c.pieces[i].size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            close(w);
        });
        std::string line;
        read_line(t.files, 1, line);
        rest.join();
        EXPECT_EQ(line, c.line);
        const FileChannel& ch = *channel_of(t.files, 1);
        EXPECT_EQ(std::string_view(ch.buffer.data(), 3) == "\xEF\xBB\xBF", c.mark_in_buffer);
        EXPECT_EQ(ch.lf_only, c.lf_only);
    }
}

namespace {

// Writes items to a file that held old content and returns what the file holds after the close.
std::string written(const std::vector<std::pair<std::string, Separator>>& items,
                    const std::string& old = std::string(100, '#')) {
    TempDir dir;
    dir.write("out.csv", old);
    {
        Table t;
        open_output(t.files, dir.file("out.csv"), 3);
        for (const auto& [text, sep] : items) file_write_item(t.files, 3, text, sep);
        close_all(t.files);
    }
    return dir.read("out.csv");
}

} // namespace

TEST(WriteItem, OutputFileHoldsExactlyTheItems) {
    using S = Separator;
    EXPECT_EQ(written({{"0123456789", S::line_end}}), "0123456789\r\n");
    EXPECT_EQ(written({}), "");
    EXPECT_EQ(written({{"", S::line_end}}, ""), "\r\n");
    EXPECT_EQ(written({{"a", S::none}, {"b", S::none}}), "ab");
    // Content and no end mark; a Ctrl-Z in an item reaches a disk file as it is.
    EXPECT_EQ(written({{"x\x1a", S::line_end}, {"y", S::line_end}}), "x\x1a\r\ny\r\n");
    const std::string big(1500, 'b');
    EXPECT_EQ(written({{big, S::line_end}}, std::string(5000, '#')), big + "\r\n");
}

TEST(WriteItem, NextZoneInAFile) {
    using S = Separator;
    const std::string s26(26, 's');
    struct Case { std::vector<std::pair<std::string, Separator>> items; std::string want; };
    const Case cases[] = {
        {{{s26, S::next_zone}, {"|", S::none}}, s26 + "  |"},
        {{{"", S::next_zone}, {"|", S::none}}, std::string(14, ' ') + "|"},
        {{{std::string(14, 'f'), S::next_zone}, {"|", S::none}}, std::string(14, 'f') + std::string(14, ' ') + "|"},
        // LF and other control bytes take no column; a CR starts the count again.
        {{{"ab\ncd", S::next_zone}, {"|", S::none}}, "ab\ncd" + std::string(10, ' ') + "|"},
        {{{"abcdef\rxy", S::next_zone}, {"|", S::none}}, "abcdef\rxy" + std::string(12, ' ') + "|"},
        {{{"abc", S::line_end}, {"x", S::next_zone}, {"|", S::none}}, "abc\r\nx" + std::string(13, ' ') + "|"},
        {{{"abc", S::next_zone}, {"d", S::next_zone}, {"|", S::none}}, "abc" + std::string(11, ' ') + "d" + std::string(13, ' ') + "|"},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.items), c.want);
}

TEST(WriteItem, OldContentIsCutOnlyAtTheFirstFlush) {
    TempDir dir;
    const std::string old(2000, '#');
    dir.write("out.csv", old);
    Table t;
    open_output(t.files, dir.file("out.csv"), 3);
    file_write_item(t.files, 3, "row", Separator::line_end);
    EXPECT_EQ(dir.read("out.csv"), old);
    file_write_item(t.files, 3, std::string(600, 'z'), Separator::none);
    EXPECT_EQ(dir.read("out.csv"), "row\r\n" + std::string(507, 'z'));
    close_all(t.files);
    EXPECT_EQ(dir.read("out.csv"), "row\r\n" + std::string(600, 'z'));
}

// At an end other than the normal one: the row cut short is taken back, and a file that has
// not had a whole row keeps what it held before.
TEST(DropPartialRows, KeepTheWholeRowsAndLeaveAFileWithoutOneAsItWas) {
    struct Case {
        const char* name;
        std::vector<std::string> rows; // whole rows, then what was written of the next
        std::string partial;
        std::string kept;
    };
    const std::string old = "old content\r\n";
    const std::vector<Case> cases = {
        {"nothing written", {}, "", old},
        {"a part of the first row", {}, "\"half", old},
        {"a long part of the first row", {}, std::string(700, 'p'), ""},
        {"a row and a part", {"\"one\""}, "\"tw", "\"one\"\r\n"},
        {"rows beyond a buffer and a long part",
         {std::string(300, 'a'), std::string(300, 'b')}, std::string(900, 'c'),
         std::string(300, 'a') + "\r\n" + std::string(300, 'b') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("out.csv", old);
        Table t;
        open_output(t.files, dir.file("out.csv"), 3);
        for (const auto& row : c.rows) file_write_item(t.files, 3, row, Separator::line_end);
        if (!c.partial.empty()) file_write_item(t.files, 3, c.partial, Separator::none);
        drop_partial_rows(t.files);
        close_all(t.files);
        EXPECT_EQ(dir.read("out.csv"), c.kept);
    }
}

TEST(WriteItem, CloseAllTwiceIsHarmless) {
    TempDir dir;
    Table t;
    open_output(t.files, dir.file("out.csv"), 3);
    file_write_item(t.files, 3, "a", Separator::line_end);
    close_all(t.files);
    close_all(t.files);
    EXPECT_EQ(dir.read("out.csv"), "a\r\n");
    EXPECT_EQ(channel_of(t.files, 3), nullptr);
}

TEST(OpenOutput, AlreadyOpenFileIsRefusedUntouched) {
    TempDir dir;
    dir.write("data.txt", "keep me\r\n");
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink(dir.file("data.txt").c_str(), dir.file("soft").c_str()), 0);
    ASSERT_EQ(link(dir.file("data.txt").c_str(), dir.file("hard").c_str()), 0);
    const std::string names[] = {
        dir.file("data.txt"), dir.file("DATA.TXT"), dir.file("Data.Txt"),
        dir.file("sub/../data.txt"), dir.file("./data.txt"), dir.file("soft"), dir.file("hard"),
    };
    for (int input_number : {1, 2}) {
        for (const auto& name : names) {
            Table t;
            open_input(t.files, dir.file("data.txt"), input_number);
            EXPECT_EQ(error_of([&] { open_output(t.files, name, 3); }), 55) << name;
            EXPECT_EQ(channel_of(t.files, 3), nullptr);
        }
    }
    EXPECT_EQ(dir.read("data.txt"), "keep me\r\n");
    EXPECT_FALSE(dir.exists("DATA.TXT"));
    EXPECT_FALSE(dir.exists("Data.Txt"));
}

TEST(OpenOutput, NumberInUseIsError55) {
    TempDir dir;
    dir.write("in.txt", "x");
    Table t;
    open_input(t.files, dir.file("in.txt"), 3);
    EXPECT_EQ(error_of([&] { open_output(t.files, dir.file("new.csv"), 3); }), 55);
    EXPECT_EQ(error_of([&] { open_input(t.files, dir.file("in.txt"), 3); }), 55);
    EXPECT_FALSE(dir.exists("new.csv"));
}

TEST(Files, ErrorNumbers) {
    TempDir dir;
    dir.write("in.txt", "x\r\n");
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    const std::string long_name = dir.file(std::string(300, 'n'));
    struct Case { std::string name; bool output; int want; };
    const Case cases[] = {
        {dir.file("missing.txt"), false, 53},
        {dir.file("nodir/in.txt"), false, 76},
        {dir.file("nodir/out.csv"), true, 76},
        {dir.file("in.txt/x"), false, 76},
        {dir.file("folder"), false, 75},
        {dir.file("folder"), true, 75},
        {"", false, 52},
        {"", true, 52},
        {"a+b.txt", false, 64},
        {"a:b.txt", true, 64},
        {"C:\\IN.TXT", false, 64},
        {"*.txt", false, 64},
        {"what?.txt", true, 64},
        {"a\"b", false, 64},
        {"tab\there", false, 64},
        {"/../in.txt", false, 64},
        {long_name, false, 64},
        {long_name, true, 64},
        {"KYBD:", false, 68},
        {"scrn:", true, 68},
        {"com1:9600", true, 68},
        {"lpt3:", true, 68},
    };
    for (const auto& c : cases) {
        Table t;
        const int got = error_of([&] {
            if (c.output) open_output(t.files, c.name, 3);
            else open_input(t.files, c.name, 1);
        });
        EXPECT_EQ(got, c.want) << c.name << (c.output ? " (output)" : " (input)");
    }
    EXPECT_FALSE(dir.exists("nodir"));
}

TEST(Files, WrongDirectionAndUnopenedNumbers) {
    TempDir dir;
    dir.write("in.txt", "x\r\n");
    Table t;
    open_input(t.files, dir.file("in.txt"), 1);
    open_output(t.files, dir.file("out.csv"), 3);
    std::string line;
    EXPECT_EQ(error_of([&] { read_line(t.files, 3, line); }), 62);
    EXPECT_EQ(error_of([&] { at_end(t.files, 3); }), 54);
    EXPECT_EQ(error_of([&] { file_write_item(t.files, 1, "x", Separator::none); }), 54);
    EXPECT_EQ(error_of([&] { read_line(t.files, 2, line); }), 52);
    EXPECT_EQ(error_of([&] { at_end(t.files, 4); }), 52);
    EXPECT_EQ(error_of([&] { file_write_item(t.files, 5, "x", Separator::none); }), 52);
    EXPECT_EQ(error_of([&] { open_input(t.files, dir.file("in.txt"), 0); }), 52);
    EXPECT_EQ(error_of([&] { open_input(t.files, dir.file("in.txt"), 256); }), 52);
}

TEST(Files, NormalisedNames) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case { std::string name, want; };
    const Case cases[] = {
        {"/a/b/../c/./d", "/a/c/d"},
        {"/a//b/", "/a/b"},
        {"/..x/.y/z..", "/..x/.y/z.."},
        {"/a/..", "/"},
        {"rel.txt", cwd == "/" ? "/rel.txt" : cwd + "/rel.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_name(c.name), c.want) << c.name;
}

// Access denied needs an unprivileged process: a child drops to nobody when it runs as root.
TEST(Files, AccessDeniedIsError75) {
    TempDir dir;
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    dir.write("secret.txt", "x\r\n");
    dir.write("readonly.csv", "old\r\n");
    ASSERT_EQ(chmod(dir.file("secret.txt").c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.file("readonly.csv").c_str(), 0444), 0);
    for (bool output : {false, true}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
            FileTable files;
            const int e = error_of([&] {
                if (output) open_output(files, dir.file("readonly.csv"), 3);
                else open_input(files, dir.file("secret.txt"), 1);
            });
            _exit(e);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 75) << (output ? "output" : "input");
    }
    EXPECT_EQ(dir.read("readonly.csv"), "old\r\n");
}

// A terminal is a device: Ctrl-Z is data when read and is not sent when written.
TEST(Files, TerminalIsADevice) {
    testing_support::RawPty pty;
    ASSERT_EQ(write(pty.reader, "a\x1a" "b\r\n", 5), 5);
    {
        Table t;
        open_input(t.files, pty.name, 1);
        open_output(t.files, pty.name, 3);
        EXPECT_TRUE(channel_of(t.files, 1)->is_device);
        std::string line;
        read_line(t.files, 1, line);
        EXPECT_EQ(line, "a\x1a" "b");
        file_write_item(t.files, 3, "x\x1ay", Separator::line_end);
        close_all(t.files);
    }
    EXPECT_EQ(testing_support::read_available(pty.reader), "xy\r\n");
}
