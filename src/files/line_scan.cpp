#include "files/line_scan.h"

#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ending.h"

namespace slatefix {

bool read_whole_line(FileTable& files, int number, std::string& line, std::int64_t* length) {
    try {
        read_line(files, number, line);
        return false;
    } catch (const ProgramEnd& end) {
        if (end.kind != EndKind::error || end.error_number != number_of(Error::illegal_function_call)) throw;
    }
    // read_line stops before the piece that would not fit and leaves it unread: reading on
    // gives the rest of the line, a string's length at a time, until its line end.
    std::string rest;
    if (length != nullptr) *length = static_cast<std::int64_t>(line.size());
    for (;;) {
        if (at_end(files, number)) return true;
        try {
            read_line(files, number, rest);
            if (length != nullptr) *length += static_cast<std::int64_t>(rest.size());
            return true;
        } catch (const ProgramEnd& end) {
            if (end.kind != EndKind::error || end.error_number != number_of(Error::illegal_function_call))
                throw;
        }
        if (length != nullptr) *length += static_cast<std::int64_t>(rest.size());
    }
}

DataMark data_mark_of(FileTable& files, int number) {
    DataMark mark;
    const FileChannel* ch = channel_of(files, number);
    if (ch == nullptr || !ch->data_mark || ch->handle < 0) return mark;
    // The Ctrl-Z stands in the last piece read, which is at most a buffer long and ends where
    // the file's position is; nothing before it in the file is a Ctrl-Z.
    const off_t here = ::lseek(ch->handle, 0, SEEK_CUR);
    struct stat st {};
    if (here < 0 || ::fstat(ch->handle, &st) != 0) return mark;
    const off_t from = here > FileBufferSize ? here - FileBufferSize : 0;
    std::array<char, FileBufferSize> piece{};
    const ssize_t n = ::pread(ch->handle, piece.data(), static_cast<std::size_t>(here - from), from);
    if (n <= 0) return mark;
    const void* z = std::memchr(piece.data(), 26, static_cast<std::size_t>(n));
    if (z == nullptr) return mark;
    mark.found = true;
    mark.offset = from + (static_cast<const char*>(z) - piece.data());
    mark.bytes_after = static_cast<std::int64_t>(st.st_size) - mark.offset - 1;
    // The byte before it: a line end, or none at the file's start, and no line is cut.
    const auto at = static_cast<const char*>(z) - piece.data();
    char before = '\n';
    if (at > 0) before = piece[static_cast<std::size_t>(at - 1)];
    else if (from > 0 && ::pread(ch->handle, &before, 1, from - 1) != 1) before = '\n';
    mark.in_line = before != '\r' && before != '\n';
    // Line ends, NULs and more Ctrl-Z after it lose nothing; looked at as far as slatefix looks.
    mark.data_after = file_holds_data_after_mark(*ch, static_cast<off_t>(mark.offset + 1), st.st_size);
    return mark;
}

} // namespace slatefix
