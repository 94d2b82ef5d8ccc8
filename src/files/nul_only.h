// A report that holds nothing but NUL bytes (a file made to its size and never written): it
// reads as one empty line, which converts without a word. Asked once, at the end.
#pragma once

#include <cstdint>

#include "files/files.h"

namespace slatefix {

// The size of the disk file ch reads when it holds NUL bytes and nothing else; 0 for any other
// file, an empty one, a pipe or a terminal, or one that cannot be read again. Reads the file
// through once more (pread: where the channel stands is kept), so ask it only of a file that
// gave at most one line.
std::int64_t nul_only_size(const FileChannel& ch);

} // namespace slatefix
