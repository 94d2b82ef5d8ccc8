/*
 * Reads a regular file from offset 0 in pieces of 65536 bytes and gives up at the first byte that
 * is not NUL.
 */
#include "files/nul_only.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace slatefix {

std::int64_t nul_only_size(const FileChannel& ch) {
    struct stat st {};
    if (!ch.is_regular || ch.handle < 0 || ::fstat(ch.handle, &st) != 0 || st.st_size <= 0) return 0;
    std::array<char, 65536> piece;
    off_t at = 0;
    while (at < st.st_size) {
        const ssize_t n = ::pread(ch.handle, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        // A file that shrank after fstat gives n = 0 here and is not reported as NUL-only.
        if (n <= 0) return 0;
        for (ssize_t i = 0; i < n; ++i)
            if (piece[static_cast<std::size_t>(i)] != '\0') return 0;
        at += n;
    }
    return static_cast<std::int64_t>(at);
}

} // namespace slatefix
