// Prompts on a terminal: the line editor's keys, text values, Ctrl-C, the key pause and the
// terminal's mode afterwards. The pseudo-terminal is made by the test.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/start.h"
#include "support/pty.h"
#include "support/run_program.h"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::slatefix_path;
using testing_support::TempDir;

const std::string AskInput = "Enter input file name: ";
const std::string AskOutput = "Enter output file name: ";
const std::string EmptyReport = "slatefix: in.prn holds no line: nothing was converted\r\n";

// No header lines, so both names are asked for; a block of one line over an empty input file
// ends the run with no closing message (standard error, on the same terminal, says the report
// held no line).
struct Folder {
    TempDir dir;
    Folder() {
        dir.write("c.ctl", "1\r\naaa\r\n* end\r\n");
        dir.write("in.prn", "");
    }
};

void start(PtySession& s, const Folder& f, std::vector<std::string> args = {"c.ctl"}) {
    PtyOptions o;
    o.args = std::move(args);
    o.cwd = f.dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
}

bool same_mode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

struct EditCase {
    const char* name;
    std::string keys;     // typed at the output prompt
    std::string expected; // the output file created
    bool bell = false;
    std::string input_keys = "in.prn\r";
    std::string after_pause = ""; // typed a moment after keys, as a person types the next key
};

TEST(LineEditor, KeysGiveTheTypedName) {
    const std::vector<EditCase> cases = {
        {"plain", "abc\r", "abc"},
        {"backspace", "abx\x7f" "c\r", "abc"},
        {"ctrl-h", "abx\bc\r", "abc"},
        {"esc erases the line", "wrong\x1b", "right", false, "in.prn\r", "right\r"},
        {"esc esc", "wrong\x1b\x1b", "right", false, "in.prn\r", "right\r"},
        // A key pressed with Alt comes as ESC and the key in one write: Alt-b and Alt-f move
        // by words, any other is no key of the line (it is not Esc and a key).
        {"alt-b and alt-f", "one two\x1b" "b\x1b" "bX\x1b" "f\x1b" "fY\r", "Xne twoY"},
        {"alt with another key", "one\x1bx\x1b\x7f\r", "one", true},
        {"home, then overwrite", "xbc\x1b[Ha\r", "abc"},
        {"overwrite is the mode at the start", "ac\x1b[Db\r", "ab"},
        {"insert", "ac\x1b[D\x1b[2~b\r", "abc"},
        {"insert ends with its line", "ac\x1b[Db\r", "ab", false, "in.prn\x1b[2~\r"},
        {"right and left", "abd\x1b[D\x1b[D\x1b[C\x1b[Cc\x1b[D\x1b[D\x7f\r", "adc"},
        {"tab to a multiple of 8", "a\tb\r", "a       b"},
        {"delete", "xabc\x1bOH\x1b[3~\r", "abc"},
        {"end", "abc\x1b[1~\x1b[4~d\r", "abcd"},
        {"ctrl-k", "abcdef\x1b[D\x1b[D\x1b[D\x0b\r", "abc"},
        {"ctrl-end", "abcdef\x1b[D\x1b[D\x1b[D\x1b[1;5F\r", "abc"},
        {"ctrl-left", "one two\x1b[1;5D\x1b[3~\r", "one wo"},
        {"ctrl-right", "one two\x1b[H\x1b[1;5CX\r", "one Xwo"},
        {"255 characters at most", std::string(300, 'a') + "\r", std::string(255, 'a'), true},
        {"meaningless control key", "a\x02" "b\r", "ab", true},
        {"up arrow", "ab\x1b[Ac\r", "abc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        PtySession s;
        start(s, f);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        send_keys(s, c.input_keys);
        ASSERT_TRUE(wait_for_output(s, AskOutput));
        const std::size_t prompt_end = s.seen;
        send_keys(s, c.keys);
        if (!c.after_pause.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            send_keys(s, c.after_pause);
        }
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(f.dir.exists(c.expected)) << s.output;
        EXPECT_EQ(s.output.find('\a', prompt_end) != std::string::npos, c.bell);
        EXPECT_TRUE(same_mode(current_mode(s), s.initial));
    }
}

// On a UTF-8 terminal a UTF-8 character typed whole is one character of the line, one column
// on the screen; any other byte, and every byte on another terminal, is one character.
// Starts the program on a terminal of columns in the given locale ("LC_ALL=C.UTF-8"), answers the
// input prompt, types keys at the output prompt and waits for the end, which must be status 0;
// prompt_end is where the terminal's bytes after the output prompt begin.
void answer_output_prompt(PtySession& s, const Folder& f, const std::string& locale, int columns,
                          const std::string& keys, std::size_t& prompt_end) {
    PtyOptions o;
    o.args = {"c.ctl"};
    o.cwd = f.dir.path;
    o.env = {locale};
    o.columns = columns;
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    send_keys(s, "in.prn\r");
    ASSERT_TRUE(wait_for_output(s, AskOutput));
    prompt_end = s.seen;
    send_keys(s, keys);
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
}

TEST(LineEditor, Utf8CharactersAreWholeOnAUtf8Terminal) {
    const std::string Utf8 = "LC_ALL=C.UTF-8";
    const std::string e = "\xc3\xa9";          // é, two bytes
    const std::string euro = "\xe2\x82\xac";   // €, three bytes
    const std::string clef = "\xf0\x9d\x84\x9e"; // a four-byte character
    struct Case {
        const char* name;
        std::string locale;
        std::string keys;     // typed at the output prompt
        std::string expected; // the output file created
        std::string echo;     // what the terminal gets after the prompt, up to the line end
        bool bell = false;
    };
    const std::vector<Case> cases = {
        {"backspace erases the whole character", Utf8, e + "\x7fZ\r", "Z",
         e + "\x1b[1D \x1b[1DZ\r\n"},
        {"left over a three- and a two-byte character, then insert", Utf8,
         "a" + e + euro + "\x1b[D\x1b[D\x1b[2~X\r", "aX" + e + euro,
         "a" + e + euro + "\x1b[1D\x1b[1DX" + e + euro + "\x1b[2D\x1b[2C\r\n"},
        {"overwrite a character with a shorter one", Utf8, "a" + e + euro + "\x1b[D\x1b[DX\r",
         "aX" + euro, "a" + e + euro + "\x1b[1D\x1b[1DX" + euro + "\x1b[1D\x1b[1C\r\n"},
        {"overwrite a character with a longer one", Utf8, "abc\x1b[H" + clef + "\r", clef + "bc",
         "abc\x1b[3D" + clef + "bc\x1b[2D\x1b[2C\r\n"},
        {"delete", Utf8, e + euro + "a\x1b[H\x1b[3~\r", euro + "a",
         e + euro + "a\x1b[3D" + euro + "a \x1b[3D\x1b[2C\r\n"},
        {"right, end and ctrl-k", Utf8, euro + e + "a\x1bOH\x1b[C\x0b" "b\x1b[D\x1b[D\x1b[F" + e + "\r",
         euro + "b" + e,
         euro + e + "a\x1b[3D\x1b[1C  \x1b[2D" "b\x1b[1D\x1b[1D\x1b[2C" + e + "\r\n"},
        {"words", Utf8, e + e + " " + euro + "\x1b[1;5D\x1b[1;5D\x1b[1;5C\x1b[3~\r", e + e,
         e + e + " " + euro + "\x1b[1D\x1b[3D\x1b[3C \x1b[1D\r\n"},
        {"tab counts characters", Utf8, e + euro + "\tb\r", e + euro + "      b",
         e + euro + "      b\r\n"},
        {"255 characters at most", Utf8, std::string(254, 'a') + e + "\x1b[H\x1b[3~\r",
         std::string(253, 'a') + e, ""},
        // Bytes that make no UTF-8 character: a character each, as on any other terminal.
        {"a lead byte cut short", Utf8, "\xc3Z\x7f\r", "\xc3", "\xc3Z\x1b[1D \x1b[1D\r\n"},
        {"a three-byte lead cut short by Backspace", Utf8, "\xe2\x82\x7f\r", "\xe2",
         "\xe2\x82\x1b[1D \x1b[1D\r\n"},
        {"an overlong form", Utf8, "\xc0\xaf\x7f\r", "\xc0", "\xc0\xaf\x1b[1D \x1b[1D\r\n"},
        {"a surrogate", Utf8, "\xed\xa0\x80\x7f\r", "\xed\xa0", "\xed\xa0\x80\x1b[1D \x1b[1D\r\n"},
        // Any other terminal: a byte is a character.
        {"C locale: backspace erases one byte", "LC_ALL=C", e + "\x7fZ\r", "\xc3Z",
         e + "\x1b[1D \x1b[1DZ\r\n"},
        {"C locale: left moves one byte", "LC_ALL=C", "a" + e + "\x1b[D\x1b[2~X\r",
         "a\xc3X\xa9", "a" + e + "\x1b[1DX\xa9\x1b[1D\x1b[1C\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        PtySession s;
        std::size_t prompt_end = 0;
        answer_output_prompt(s, f, c.locale, 80, c.keys, prompt_end);
        EXPECT_TRUE(f.dir.exists(c.expected)) << s.output;
        if (!c.echo.empty()) {
            EXPECT_EQ(s.output.substr(prompt_end, c.echo.size()), c.echo);
        }
        EXPECT_EQ(s.output.find('\a', prompt_end) != std::string::npos, c.bell);
    }
}

// On a UTF-8 terminal a wide character (CJK, Hangul, most emoji) takes two columns and a
// combining mark none: the cursor moves by columns, a mark goes with the letter before it, and
// the name used is what the screen shows.
struct ColumnCase {
    const char* name;
    std::string locale;
    std::string keys;     // typed at the output prompt
    std::string expected; // the output file created
    std::string echo;     // what the terminal gets after the prompt, up to the line end
    int columns = 80;
};

void expect_columns(const std::vector<ColumnCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        PtySession s;
        std::size_t prompt_end = 0;
        answer_output_prompt(s, f, c.locale, c.columns, c.keys, prompt_end);
        EXPECT_TRUE(f.dir.exists(c.expected)) << s.output;
        EXPECT_EQ(s.output.substr(prompt_end, c.echo.size()), c.echo);
        EXPECT_EQ(s.output.find('\a', prompt_end), std::string::npos);
    }
}

const std::string Ri = "\xe6\x97\xa5";     // 日, two columns
const std::string Hon = "\xe6\x9c\xac";    // 本
const std::string Go = "\xe8\xaa\x9e";     // 語
const std::string Han = "\xed\x95\x9c";    // 한, a Hangul syllable: two columns
const std::string Smile = "\xf0\x9f\x98\x80"; // an emoji: two columns
const std::string Acute = "\xcc\x81";      // a combining accent: no column
const std::string Left = "\x1b[D", Right = "\x1b[C", Home = "\x1b[H", End = "\x1b[F";
const std::string Insert = "\x1b[2~", Delete = "\x1b[3~";

TEST(LineEditor, WideAndCombiningCharactersMoveTheCursorByTheirColumns) {
    const std::string Utf8 = "LC_ALL=C.UTF-8";
    const std::vector<ColumnCase> cases = {
        {"left twice, then overwrite", "LANG=ja_JP.UTF-8", Ri + Hon + Go + Left + Left + "X\r",
         Ri + "X" + Go, Ri + Hon + Go + "\x1b[2D\x1b[2DX" + Go + " \x1b[3D\x1b[2C\r\n"},
        {"left, then insert", Utf8, Ri + Hon + Left + Insert + "X\r", Ri + "X" + Hon,
         Ri + Hon + "\x1b[2DX" + Hon + "\x1b[2D\x1b[2C\r\n"},
        {"backspace erases both columns", Utf8, Ri + Hon + "\x7fZ\r", Ri + "Z",
         Ri + Hon + "\x1b[2D  \x1b[2DZ\r\n"},
        {"home, then delete", Utf8, Ri + Hon + Go + Home + Delete + "\r", Hon + Go,
         Ri + Hon + Go + "\x1b[6D" + Hon + Go + "  \x1b[6D\x1b[4C\r\n"},
        {"home, right, end", Utf8, Ri + Hon + Go + Home + Right + End + "a\r", Ri + Hon + Go + "a",
         Ri + Hon + Go + "\x1b[6D\x1b[2C\x1b[4Ca\r\n"},
        {"a wide character over a narrow one", Utf8, "abc" + Home + Han + "\r", Han + "bc",
         "abc\x1b[3D" + Han + "bc\x1b[2D\x1b[2C\r\n"},
        {"a narrow character over an emoji", Utf8, Smile + "a" + Left + Left + "X\r", "Xa",
         Smile + "a\x1b[1D\x1b[2DXa \x1b[2D\x1b[1C\r\n"},
        // The letter is drawn again with its accent, so that the terminal puts them together.
        {"an accent goes with its letter", Utf8, "e" + Acute + "b" + Left + Left + Delete + "\r",
         "b", "e\x1b[1De" + Acute + "b\x1b[1D\x1b[1Db \x1b[2D\x1b[1C\r\n"},
        {"an accent typed when overwriting covers nothing", Utf8, "ab" + Left + Acute + "X\r",
         "a" + Acute + "X", "ab\x1b[1D\x1b[1Da" + Acute + "b\x1b[1DX\r\n"},
        {"backspace erases a letter with its accent", Utf8, "e" + Acute + "\x7fZ\r", "Z",
         "e\x1b[1De" + Acute + "\x1b[1D \x1b[1DZ\r\n"},
        // Any other terminal: a byte is a character, one column, as before.
        {"C locale: left moves one byte", "LANG=C", Ri + Left + "X\r", "\xe6\x97X",
         Ri + "\x1b[1DX\r\n"},
    };
    expect_columns(cases);
}

// A wide character that would start in the terminal's last column starts the next row; the
// editor blanks that column itself. The prompt ends in column 24 of a 30-column terminal.
TEST(LineEditor, AWideCharacterAtTheRightEdgeStartsTheNextRow) {
    const std::string Utf8 = "LC_ALL=C.UTF-8";
    const std::vector<ColumnCase> cases = {
        {"moves and an insert across the edge", Utf8,
         "abcde" + Ri + Left + Left + Insert + "Z\r", "abcdZe" + Ri,
         "abcde " + Ri + "\x1b[2D\x1b[1A\x1b[28CZe" + Ri + "\x1b[1A\x1b[27C\x1b[1B\x1b[27D\r\n", 30},
        {"a deletion brings it back to the first row", Utf8,
         "abcd" + Ri + "x" + Home + Insert + "Q\x7f\r", "abcd" + Ri + "x",
         "abcd" + Ri + " \rx\x1b[1A\x1b[23CQabcd " + Ri + "x\x1b[1A\x1b[22C" +
             "\x1b[1D" "abcd" + Ri + "x  \x1b[1A\x1b[21C\x1b[1B\x1b[23D\r\n",
         30},
    };
    expect_columns(cases);
}

TEST(LineEditor, TypedTextIsEchoedAndEnterEndsTheLine) {
    Folder f;
    PtySession s;
    start(s, f);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    send_keys(s, "in.prn\r");
    ASSERT_TRUE(wait_for_output(s, "in.prn\r\n" + AskOutput));
    send_keys(s, "out.csv\r");
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.output, std::string(slatefix::Banner) + "\r\n" + AskInput + "in.prn\r\n" +
                            AskOutput + "out.csv\r\n" + EmptyReport);
    EXPECT_EQ(s.status, 0);
}

TEST(TextValue, TypedLineReadAsOneValue) {
    struct Case {
        std::string keys;
        std::string expected; // the output file created; empty for none
        int redos;
        int status = 0;
    };
    const std::vector<Case> cases = {
        {"   spaced  \r", "spaced", 0},
        {"\"open\r", "open", 0},
        {"\" q \"  \r", " q ", 0},
        {"a,b\rok\r", "ok", 1},
        {"\"q\" z\rok\r", "ok", 1},
        // A comma inside quotes is part of the name, which the file rules then refuse.
        {"\"x,y\"\r", "", 0, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Folder f;
        PtySession s;
        start(s, f);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        send_keys(s, "in.prn\r");
        ASSERT_TRUE(wait_for_output(s, AskOutput));
        const std::size_t first = s.seen;
        const auto line_end = c.keys.find('\r');
        send_keys(s, c.keys.substr(0, line_end + 1));
        if (c.redos > 0) {
            ASSERT_TRUE(wait_for_output(s, "\r\n\r\nRedo from start\r\n" + AskOutput));
            EXPECT_EQ(s.output.substr(first, s.seen - first),
                      c.keys.substr(0, line_end) + "\r\n\r\nRedo from start\r\n" + AskOutput);
            send_keys(s, c.keys.substr(line_end + 1));
        }
        ASSERT_TRUE(wait_for_exit(s, c.status == 0 ? "" : "x"));
        EXPECT_EQ(s.status, c.status);
        if (!c.expected.empty()) {
            EXPECT_TRUE(f.dir.exists(c.expected)) << s.output;
        }
        EXPECT_EQ(s.output.find("Redo", s.seen), std::string::npos);
    }
}

TEST(Break, AtTheSecondPromptEndsTheRun) {
    struct Case {
        const char* key;
        int status;
    };
    for (const Case c : {Case{"\x03", 130}, Case{"\x1c", 131}}) {
        SCOPED_TRACE(c.status);
        Folder f;
        PtySession s;
        start(s, f);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        send_keys(s, "in.prn\r");
        ASSERT_TRUE(wait_for_output(s, AskOutput));
        // The cursor goes back to the end of the typed text before "*Break*".
        send_keys(s, std::string("abcd\x1b[D\x1b[D") + c.key);
        ASSERT_TRUE(wait_for_output(s, "*Break*\r\nHit any key to return to system"));
        ASSERT_TRUE(wait_for_exit(s, "x"));
        EXPECT_NE(s.output.find(AskOutput + "abcd\x1b[1D\x1b[1D\x1b[2C*Break*"), std::string::npos)
            << s.output;
        EXPECT_EQ(s.status, c.status);
        EXPECT_TRUE(same_mode(current_mode(s), s.initial));
        EXPECT_FALSE(f.dir.exists("abcd"));
    }
}

TEST(Break, ASignalWhileAPromptWaitsEndsTheRunWithoutThePause) {
    Folder f;
    PtySession s;
    start(s, f);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    send_keys(s, "in");
    ASSERT_TRUE(wait_for_output(s, "in"));
    kill(s.pid, SIGTERM);
    ASSERT_TRUE(wait_for_exit(s));
    // No key pause follows: the line ends, so that the shell's prompt starts a line of its own.
    EXPECT_EQ(s.output.substr(s.seen), "*Break*\r\n");
    EXPECT_EQ(s.status, 128 + SIGTERM);
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

TEST(KeyPause, AfterAnErrorWhenBothEndsAreTheTerminal) {
    Folder f;
    PtySession s;
    start(s, f, {"none.ctl"});
    ASSERT_TRUE(wait_for_output(s, "\r\nFile not found in module SLATEFIX at address "));
    // Standard error, the same terminal here, names the file between the report and the pause.
    ASSERT_TRUE(wait_for_output(s, "\r\nslatefix: none.ctl: File not found\r\n\r\nHit any key to return to system")) << s.output;
    const std::size_t after = s.seen;
    ASSERT_TRUE(wait_for_exit(s, "x"));
    // The key is not echoed: the line end follows the text directly.
    EXPECT_EQ(s.output.substr(after, 2), "\r\n");
    EXPECT_EQ(s.status, 53);
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// A job in the background that ends in an error does not wait for a key: the pause would
// have the system stop it, to wait in turn until it is brought to the foreground.
TEST(KeyPause, NotForAJobInTheBackground) {
    Folder f;
    PtySession s;
    PtyOptions o;
    o.args = {"none.ctl", "in.prn", "out.csv"};
    o.cwd = f.dir.path;
    o.job_control = true;
    o.background = true;
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(wait_for_exit(s, {}, 5000)) << s.output;
    EXPECT_EQ(s.status, 53);
    EXPECT_NE(s.output.find("slatefix: none.ctl: File not found\r\n"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("Hit any key"), std::string::npos) << s.output;
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// The names asked for at the terminal with standard output in screen.txt. The prompt is not on
// the terminal: this waits for the editor to take the keys.
void start_redirected(PtySession& s, const Folder& f) {
    PtyOptions o;
    o.args = {"c.ctl"};
    o.cwd = f.dir.path;
    o.stdout_file = f.dir.file("screen.txt");
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(wait_for_raw_mode(s));
}

TEST(Echo, NeverGoesIntoARedirectedStandardOutput) {
    Folder f;
    PtySession s;
    start_redirected(s, f);
    send_keys(s, "in.prn\rout.csv\r");
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, "in.prn\r\nout.csv\r\n" + EmptyReport);
    EXPECT_EQ(f.dir.read("screen.txt"),
              std::string(slatefix::Banner) + "\r\n" + AskInput + AskOutput);
    EXPECT_TRUE(f.dir.exists("out.csv"));
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// Ctrl-C at a prompt whose echo goes to the terminal while the screen is redirected: the
// typed line ends there, so that the shell's prompt starts a line of its own.
TEST(Echo, ABreakEndsTheTypedLineOnTheTerminal) {
    Folder f;
    PtySession s;
    start_redirected(s, f);
    send_keys(s, "abc\x1b[D\x03");
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 128 + SIGINT);
    EXPECT_EQ(s.output, "abc\x1b[1D\x1b[1C\r\n");
    EXPECT_EQ(f.dir.read("screen.txt"), std::string(slatefix::Banner) + "\r\n" + AskInput + "*Break*");
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

} // namespace
