// The screen channel on a terminal (a pseudo-terminal made here) and on a redirected output
// (a pipe): the bytes written and the column kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/pty.h"

namespace {

using slatefix::Screen;
using slatefix::Separator;

// A screen on the write end of a pipe or on a pseudo-terminal, and what reached the other end.
struct ScreenEnd {
    Screen screen;
    std::optional<testing_support::RawPty> pty;
    int reader = -1;
    int writer = -1;
    explicit ScreenEnd(bool terminal, int columns = 80) {
        if (terminal) {
            pty.emplace(columns);
            reader = pty->reader;
            writer = pty->writer;
        } else {
            int p[2];
            EXPECT_EQ(pipe(p), 0);
            reader = p[0];
            writer = p[1];
            fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) | O_NONBLOCK);
        }
        slatefix::init_screen(screen, writer);
    }
    ~ScreenEnd() {
        if (pty) return;
        close(reader);
        close(writer);
    }
    std::string bytes() {
        slatefix::screen_flush(screen);
        return testing_support::read_available(reader);
    }
};

struct Item {
    std::string text;
    Separator sep;
};

TEST(Screen, FitCheckAndZones) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::string bytes;
        int column;
    };
    const std::string a26(26, 'a'), a30(30, 'b'), a100(100, 'c'), a56(56, 'd');
    const std::vector<Case> cases = {
        {"26 then a zone", {{a26, Separator::next_zone}}, a26 + "  ", 28},
        {"zone at 56 starts a new line", {{a56, Separator::next_zone}}, a56 + "\r\n", 0},
        {"zone at 0 writes 14 blanks", {{"", Separator::next_zone}}, std::string(14, ' '), 14},
        {"30 at column 60 moves down",
         {{std::string(60, 'x'), Separator::none}, {a30, Separator::none}},
         std::string(60, 'x') + "\r\n" + a30, 30},
        {"30 at column 50 fits",
         {{std::string(50, 'x'), Separator::none}, {a30, Separator::none}},
         std::string(50, 'x') + a30, 80},
        {"100 at column 0 is written whole", {{a100, Separator::line_end}}, a100 + "\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenEnd end(false);
        for (const auto& item : c.items) slatefix::screen_write_item(end.screen, item.text, item.sep);
        EXPECT_EQ(end.bytes(), c.bytes);
        EXPECT_EQ(end.screen.column, c.column);
    }
}

TEST(Screen, ControlBytes) {
    struct Case {
        std::string text;
        std::string terminal, redirected;
        int terminal_column, redirected_column;
    };
    const std::vector<Case> cases = {
        {"ab\tc", "ab      c", "ab\tc", 9, 9},
        {"ab\ncd", "ab\r\ncd", "ab\r\ncd", 2, 2},
        {"ab\rcd", "ab\r\ncd", "ab\rcd", 2, 2},
        {"a\x07" "b", "a\x07" "b", "a\x07" "b", 2, 3},
        {"ab\x0b" "c", "ab\x1b[Hc", "ab\x0b" "c", 1, 4},
        {"ab\x0c" "c", "ab\x1b[H\x1b[2Jc", "ab\x0c" "c", 1, 4},
        {"ab\x1c\x1d\x1d\x1e\x1f" "c", "ab\x1b[C\x1b[D\x1b[D\x1b[A\x1b[B" "c", "ab\x1c\x1d\x1d\x1e\x1f" "c",
         2, 8},
        {"a\x1b[31mb", "a?[31mb", "a\x1b[31mb", 7, 7},
        // C1 controls (CSI is 155) as the byte or as the UTF-8 character C2 9B; other UTF-8
        // characters whole, their bytes of 128 to 159 too (the euro sign, E2 82 AC).
        {"a\x9b" "2Jb", "a?2Jb", "a\x9b" "2Jb", 5, 5},
        {"a\xc2\x9b" "2Jb", "a??2Jb", "a\xc2\x9b" "2Jb", 6, 6},
        {"\xe2\x82\xac \xc3\xa9 \xc2\xa0", "\xe2\x82\xac \xc3\xa9 \xc2\xa0", "\xe2\x82\xac \xc3\xa9 \xc2\xa0", 9, 9},
        {"\xe2\x82\x82\x9d", "\xe2\x82\x82?", "\xe2\x82\x82\x9d", 4, 4},
        // A byte a character may not have there starts no character of it: E0 9B, ED A0 9B.
        {"\xe0\x9b" "1", "\xe0?1", "\xe0\x9b" "1", 3, 3},
        {"\xed\xa0\x9b", "\xed\xa0?", "\xed\xa0\x9b", 3, 3},
        {"\xf4\x9b", "\xf4?", "\xf4\x9b", 2, 2},
        {"\xc2\x85\n\x85", "??\r\n?", "\xc2\x85\r\n\x85", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScreenEnd tty(true), pipe_end(false);
        slatefix::screen_write_text(tty.screen, c.text);
        slatefix::screen_write_text(pipe_end.screen, c.text);
        EXPECT_EQ(tty.bytes(), c.terminal);
        EXPECT_EQ(tty.screen.column, c.terminal_column);
        EXPECT_EQ(pipe_end.bytes(), c.redirected);
        EXPECT_EQ(pipe_end.screen.column, c.redirected_column);
    }
}

TEST(Screen, TheTerminalGivesTheWidth) {
    ScreenEnd tty(true, 40), pipe_end(false);
    EXPECT_TRUE(tty.screen.is_terminal);
    EXPECT_EQ(tty.screen.width, 40);
    EXPECT_FALSE(pipe_end.screen.is_terminal);
    EXPECT_EQ(pipe_end.screen.width, 80);
    // The terminal wraps at its edge: the column starts again.
    slatefix::screen_write_text(tty.screen, std::string(45, 'x'));
    EXPECT_EQ(tty.screen.column, 5);
}

TEST(TextValue, OneValuePerLine) {
    struct Case {
        std::string line;
        bool one_value;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"", true, ""},
        {"   name  ", true, "name"},
        {" \t\nname", true, "name"},
        {"name\t", true, "name\t"},
        {"two words ", true, "two words"},
        {"a,b", false, "a"},
        {"a,", false, "a"},
        {"\"a,b\"", true, "a,b"},
        {"  \"a b  ", true, "a b  "},
        {"\"a\"  ", true, "a"},
        {"\"a\"b", false, "a"},
        {"\"a\",", false, "a"},
        {"x\"y\"", true, "x\"y\""},
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(slatefix::read_text_value(c.line, value), c.one_value) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

} // namespace

// screen_write_items against screen_write_item for each item: the same bytes and column, on a
// terminal and redirected, for items of all lengths (over the 255 of the fit check too), from
// any column, with control bytes now and then and the terminal of any width.
TEST(Screen, ItemsAtOnceAsOneByOne) {
    std::uint64_t state = 20261224;
    auto uniform = [&](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    int failures = 0;
    for (int round = 0; round < 4000 && failures < 5; ++round) {
        const bool terminal = round % 2 == 0;
        const int columns = uniform(4) == 0 ? static_cast<int>(1 + uniform(30)) : 80;
        std::string bytes;
        std::vector<std::uint32_t> ends;
        const int count = static_cast<int>(uniform(12));
        for (int i = 0; i < count; ++i) {
            const std::size_t len = uniform(20) == 0 ? uniform(300) : uniform(16);
            for (std::size_t k = 0; k < len; ++k)
                bytes += uniform(40) == 0   ? static_cast<char>(uniform(32))
                         : uniform(30) == 0 ? static_cast<char>(0x80 + uniform(128))
                                            : static_cast<char>('!' + uniform(90));
            ends.push_back(static_cast<std::uint32_t>(bytes.size()));
        }
        const std::string lead(uniform(100), 'x');
        ScreenEnd whole(terminal, columns), each(terminal, columns);
        slatefix::screen_write_text(whole.screen, lead);
        slatefix::screen_write_text(each.screen, lead);
        slatefix::screen_write_items(whole.screen, bytes, ends.data(), count);
        std::uint32_t from = 0;
        for (int i = 0; i < count; ++i) {
            slatefix::screen_write_item(each.screen, std::string_view(bytes).substr(from, ends[static_cast<std::size_t>(i)] - from), Separator::none);
            from = ends[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(whole.screen.column, each.screen.column);
        if (whole.bytes() != each.bytes() && ++failures <= 5) ADD_FAILURE() << "round " << round;
    }
    EXPECT_EQ(failures, 0);
}
