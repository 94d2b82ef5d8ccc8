// Reading a text file the way read_line does, for a tool that must look at every line of it
// and keep going where a conversion would stop: past a line longer than the longest string,
// and on to what a Ctrl-Z leaves unread.
#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"

namespace slatefix {

// The next line, as read_line gives it, into line. A line over the longest string (where
// read_line ends the run with error 5) is read on to its end instead: line then holds its first
// MaxStringLength bytes at most, and the result is true; length, when given, gets the line's
// whole length then (its bytes as read_line gives them). Other errors end the run as in
// read_line.
bool read_whole_line(FileTable& files, int number, std::string& line, std::int64_t* length = nullptr);

// What a Ctrl-Z that ended the data of an input file left unread.
struct DataMark {
    bool found = false;          // a Ctrl-Z ended the data
    std::int64_t offset = 0;     // its place in the file, from 0
    std::int64_t bytes_after = 0;
    bool data_after = false;     // a byte other than CR, LF, NUL or Ctrl-Z follows it
    bool in_line = false;        // it stands in a line, which it cuts (no line end before it)
};

// Asked once the file is at its end. Looks at the file itself, beside the reading: its
// position and buffer are left as they are. Failures to look give "not found".
DataMark data_mark_of(FileTable& files, int number);

} // namespace slatefix
