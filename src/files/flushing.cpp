/*
 * Turns row ends from buffer offsets into file positions as bytes leave, so that after a failed
 * write the file can be cut at kept_end and the rows still buffered counted as lost.
 */
#include "files/flushing.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace slatefix {

void taken(FileChannel& ch, int n) {
    const std::int64_t start = ch.flushed;
    ch.flushed += n;
    if (n == ch.fill) {
        if (ch.row_end_count > 0) ch.kept_end = start + ch.row_ends[static_cast<std::size_t>(ch.row_end_count - 1)];
        ch.rows_kept += ch.row_end_count;
        ch.fill = 0;
        ch.row_end_count = 0;
        return;
    }
    // With row ends 10, 25 and 40, fill 50 and n = 30, i stops at 2: kept_end becomes start + 25,
    // 20 bytes move to the front and the end at 40 becomes 10.
    int i = 0;
    while (i < ch.row_end_count && ch.row_ends[static_cast<std::size_t>(i)] <= n) ++i;
    if (i > 0) ch.kept_end = start + ch.row_ends[static_cast<std::size_t>(i - 1)];
    ch.rows_kept += i;
    std::memmove(ch.buffer.data(), ch.buffer.data() + n, static_cast<std::size_t>(ch.fill - n));
    ch.fill -= n;
    for (int j = i; j < ch.row_end_count; ++j)
        ch.row_ends[static_cast<std::size_t>(j - i)] =
            static_cast<std::uint16_t>(ch.row_ends[static_cast<std::size_t>(j)] - n);
    ch.row_end_count -= i;
}

void close_failed(FileChannel& ch) {
    if (ch.handle < 0) return;
    if (!ch.pending_empty && ch.kept_end == 0 && ch.old_size > 0) ch.old_content_lost = true;
    // Bytes between kept_end and flushed belong to a row only partly taken.
    if (ch.is_regular && !ch.pending_empty && ch.kept_end < ch.flushed) {
        while (::ftruncate(ch.handle, ch.kept_end) != 0 && errno == EINTR) {}
    }
    ::close(ch.handle);
    ch.handle = -1;
    // The whole rows in the buffer, and the row begun after them.
    const int last_end = ch.row_end_count > 0 ? ch.row_ends[static_cast<std::size_t>(ch.row_end_count - 1)] : 0;
    // Counted before fill and row_end_count are cleared below.
    ch.rows_lost += ch.row_end_count + (ch.fill > last_end || ch.bytes_waiting ? 1 : 0);
    ch.fill = 0;
    ch.row_end_count = 0;
}

} // namespace slatefix
