// The output file an OUTPUT FILE header line names, weighed as slatefix's opening of it would
// weigh it, without creating or touching anything.
#pragma once

#include <string>
#include <string_view>

#include "files/files.h"

namespace slatefix::check {

// Why slatefix would refuse the output file name (the error it ends with, and why), or "" when
// nothing tells it would: the name is empty or not allowed, it is the report's or the control
// file's (files holds both, open), a folder, in a folder that does not exist, or not writable.
std::string output_name_trouble(FileTable& files, std::string_view name);

// "standard output" or "standard error" where the name is one of the system's names for it
// (/dev/stdout, /dev/fd/2, ...), else "": slatefix refuses it where the stream is a file, and
// writes the rows among the screen's lines or the warnings where it is a pipe.
std::string_view standard_stream_named(std::string_view name);

} // namespace slatefix::check
