// Line ends when a channel takes an LF alone as a line end too (the csv dialect).
#include "files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ending.h"
#include "support/run_program.h"

using namespace slatefix;
using testing_support::TempDir;

// Reads each sample twice, with lf_ends_line on and off, and compares the lines read with the list
// for that mode. With the flag on, an LF, a CR or a CR LF pair ends a line. With it off, a lone LF
// stays in the text, so "a\r\nb\nc\rd" gives four lines or three.
TEST(ReadLine, LfEndsALineWhenTheChannelSaysSo) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string data;
        V lf_ends, classic;
    };
    // The 511 x's put the next byte at 512, so "\r\n" there has its LF at 513 and must still count
    // as one line end. A NUL between CR and LF parts the pair: the CR ends "a", then the LF ends
    // an empty line or starts "\nb". The literal is split after \x1a because the hex escape would
    // otherwise take in the c.
    const Case cases[] = {
        {"LF alone", "one\ntwo\n", {"one", "two"}, {"one\ntwo\n"}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, {"one", "two"}},
        {"CR alone", "one\rtwo\r", {"one", "two"}, {"one", "two"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"a", "b\nc", "d"}},
        {"blank lines", "a\n\n\nb\n", {"a", "", "", "b"}, {"a\n\n\nb\n"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, {"a\n\rb"}},
        {"CR LF across a buffer edge", std::string(511, 'x') + "\r\ny\n", {std::string(511, 'x'), "y"},
         {std::string(511, 'x'), "y\n"}},
        {"LF at a buffer edge", std::string(511, 'x') + "\ny", {std::string(511, 'x'), "y"},
         {std::string(511, 'x') + "\ny"}},
        {"LF runs", "a\n\n\n", {"a", "", ""}, {"a\n\n\n"}},
        {"CR at a buffer edge, LF after it", std::string(511, 'x') + "\r\ny", {std::string(511, 'x'), "y"},
         {std::string(511, 'x'), "y"}},
        {"LF LF at a buffer edge", std::string(511, 'x') + "\n\ny", {std::string(511, 'x'), "", "y"},
         {std::string(511, 'x') + "\n\ny"}},
        {"LF CR LF", "a\n\r\nb", {"a", "", "b"}, {"a\n\r\nb"}},
        {"NUL between CR and LF", std::string("a\r\0\nb", 6), {"a", "", "b"}, {"a", "\nb"}},
        {"Ctrl-Z still ends the data", "a\nb\x1a" "c\n", {"a", "b"}, {"a\nb"}},
    };
    for (const auto& c : cases) {
        for (const bool lf_ends : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (lf_ends ? " (LF ends)" : " (classic)"));
            TempDir dir;
            dir.write("in.txt", c.data);
            FileTable files;
            open_input(files, dir.file("in.txt"), 1);
            // Set before the first at_end or read_line, so the whole file is read under one rule.
            channel_of(files, 1)->lf_ends_line = lf_ends;
            V got;
            std::string line;
            while (!at_end(files, 1)) {
                read_line(files, 1, line);
                got.push_back(line);
            }
            EXPECT_EQ(got, lf_ends ? c.lf_ends : c.classic);
            close_all(files);
        }
    }
}
