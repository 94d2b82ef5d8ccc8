// The table of open files and the text-file operations: 512-byte buffers, lines cut at CR or
// CR LF, Ctrl-Z ending the data of a disk file, the output file cut to length 0 only at its
// first flush or its close. Failures end the run through raise_error with the file error numbers
// and the failing file's number; the output file then ends at the last row that reached it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "base/errors.h"
#include "base/separator.h"
#include "base/strings.h"

namespace slatefix {

// Disk files are read and written 512 bytes at a time, as the tool always has: its reads and
// writes are those of a copy in 512-byte blocks.
inline constexpr int FileBufferSize = 512;

enum class FileMode { input, output };

struct FileChannel {
    int number = 0;
    FileMode mode = FileMode::input;
    int handle = -1;
    bool is_device = false;   // a terminal: unbuffered, Ctrl-Z not special, never cut
    bool is_regular = false;  // a disk file; pipes and other non-regular files are neither
    bool is_pipe = false;     // a pipe, FIFO or socket: read as the file it carries
    std::array<char, FileBufferSize> buffer{};
    int buffer_size = FileBufferSize; // 1 for a terminal
    int count = 0;            // input: valid bytes in buffer
    int pos = 0;              // input: next byte to hand out
    int fill = 0;             // output: bytes waiting in buffer
    bool more_data = true;    // input: cleared for good at the end of the data
    bool data_mark = false;   // input file or pipe: a Ctrl-Z ends the data at count
    bool first_filled = false; // input: the buffer has been filled once
    bool lf_only = false;     // input: that first buffer held an LF and no CR
    bool lf_ends_line = false; // input: an LF alone ends a line too (--csv), not only CR,
                               // and a UTF-8 byte order mark at the start is passed over
    bool ended_with_cr = false; // input with lf_ends_line: the last byte read was a CR
    bool pending_empty = false; // output disk file: previous content not yet cut off
    std::int64_t old_size = 0;  // output disk file: the bytes it held when it was opened
    // Output: an end before the first whole row came after that content was cut off (a first
    // row longer than the buffer, then a full disk): nothing of either is left.
    bool old_content_lost = false;
    // Output: an error or break before the first whole row left the content it held as it was.
    bool old_content_kept = false;
    int column = 0;           // output: characters since the last CR
    int width = 255;
    std::string path;         // normalised full path
    std::string display_name; // the name as passed to open_input / open_output
    dev_t device = 0;         // identity of the open file, for the already-open test
    ino_t inode = 0;
    std::int64_t lines_read = 0; // input: lines handed out by read_line so far
    // Input: what the old reading rules changed, kept on their rare paths only, for the
    // driver's warnings. An LF that does not end a line (classic reading) with more of the
    // line after it, and NUL bytes dropped from a line with more of the line after them.
    std::int64_t first_lf_inside = 0; // the first line holding such an LF; 0: none
    std::int64_t lf_ends_data = 0;    // else the last line, when it ends in LFs the line keeps
    std::int64_t nul_lines = 0;       // lines that lost NUL bytes so
    std::int64_t first_nul_line = 0;
    std::int64_t last_nul_line = 0;   // (nul_line_unchanged takes a line back)
    std::int64_t cr_alone_lines = 0;  // lines ended by a CR of the file with no LF after it
    std::int64_t first_cr_alone = 0;  // and more data after it (an overprinted line)
    std::int64_t lf_cr_lines = 0;     // with lf_ends_line: empty lines a CR right after an LF
    std::int64_t first_lf_cr = 0;     // ended (LF CR line ends), and the first of them
    // With lf_ends_line: bit i set where byte i of the buffer is a CR made of a lone LF; of
    // the buffer before: whether its last byte was such a CR, and whether
    // it was a CR of the file that may end a line alone (not one right after such an LF), or
    // one right after such an LF; the ends_ ones are this buffer's, for the next.
    std::array<std::uint64_t, FileBufferSize / 64> made_cr{};
    bool tail_lf = false, ends_lf = false;
    bool tail_cr_alone = false, ends_cr_alone = false;
    bool tail_cr_after_lf = false, ends_cr_after_lf = false;
    std::uint8_t peek = 0;            // what waits for the next buffer to tell (files.cpp)
    bool ended_in_line = false;       // the last line read ended at the end of the data
    bool cr_ended_data = false;       // or with a CR that is the data's last byte
    // Input: set when a line read holds a byte below 32 other than CR, LF, NUL and a tab, or
    // DEL (a form feed, a backspace, an escape), which the line keeps; the reader clears it.
    // Found by the line end's search, which looks at every byte anyway.
    bool control_in_line = false;
    std::int64_t mark_bytes_after = 0; // the bytes after a data-ending Ctrl-Z that may be data
    std::int64_t flushed = 0;    // output: bytes the system has taken
    std::int64_t row_end = 0;    // output: flushed + fill just after the last line end
    std::int64_t kept_end = 0;   // output: the end of the last whole row the file holds
    // Output: where each row in the buffer ends (the offset just after its CR LF), so that a
    // write the system takes only part of still tells where the last whole row it took ends.
    // Offsets only grow within a buffer, so it holds at most FileBufferSize of them.
    std::array<std::uint16_t, FileBufferSize> row_ends{};
    int row_end_count = 0;
    // Output: the whole rows the system has taken, and those a failed write left in the
    // buffer (whole or begun), lost with it.
    std::int64_t rows_kept = 0;
    int rows_lost = 0;
    bool bytes_waiting = false; // output: a flush is for room for more of a row
    // Input: called before each read that refills the buffer. The run sets it for a terminal
    // or a pipe, whose read may wait, so that what it has to show is shown first; slatefix-check
    // for every file, to look at the bytes of the buffer before they go.
    void (*before_wait)(void* context) = nullptr;
    void* wait_context = nullptr;
};

// A line read into a buffer of its own, for the report lines of a run: room for the longest
// line, and a word more.
struct LineBuffer {
    std::array<char, MaxStringLength + 8> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

struct FileTable {
    std::array<std::unique_ptr<FileChannel>, 256> open{};
};

// The full path of a name, with "." and ".." resolved; errors 52, 64, 68 as for an open.
std::string normalise_name(std::string_view name);

void open_input(FileTable& files, std::string_view name, int number);
// The line just read lost NUL bytes but nothing of what it is used for (a comment, a line that
// no field takes): it is not counted among the lines that did.
void nul_line_unchanged(FileChannel& ch, std::int64_t line);

// Whether the lines a CR alone ended (cr_alone_lines) are an overprint worth telling: some line
// read so far ended otherwise (a CR LF), not counting the last when it ended with the data. A
// file whose lines all end in a CR alone is a file of that kind of line end.
inline bool cr_alone_worth_telling(const FileChannel& ch) {
    const std::int64_t last_at_data_end = ch.ended_in_line || ch.cr_ended_data ? 1 : 0;
    return ch.cr_alone_lines > 0 && ch.lines_read - ch.cr_alone_lines - last_at_data_end >= 1;
}

// Whether bytes after a data-ending Ctrl-Z hold data: Ctrl-Z padding, line ends and NULs alone
// lose nothing.
inline bool holds_data_after_mark(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 26 && p[i] != '\r' && p[i] != '\n' && p[i] != '\0') return true;
    return false;
}
// Whether a disk file holds data from offset from on (its size: size), looked at as above
// and without moving its position, 64 KiB at most: more than that of padding counts as data.
// One reach for both programs: slatefix's warning and slatefix-check's finding.
bool file_holds_data_after_mark(const FileChannel& ch, off_t from, off_t size);
void open_output(FileTable& files, std::string_view name, int number);
// The error open_output ends with where the system refuses to open or create the file with
// errno err (ENAMETOOLONG: Bad file name; ENOENT, ENOTDIR: Path not found; ...).
Error open_output_error(int err);
// The next line without its line end, into a buffer the caller reuses. A line ends at CR or
// CR LF; with the channel's lf_ends_line at an LF alone too.
void read_line(FileTable& files, int number, std::string& line);
bool at_end(FileTable& files, int number);
void file_write_item(FileTable& files, int number, std::string_view text, Separator sep);
// A complete row, its line end included: the bytes go to the file as they are, and the row
// counts as whole for drop_partial_rows. The file's column is 0 after it.
void write_row(FileTable& files, int number, std::string_view row);
// The same three for an open channel of the right mode that the caller holds: the run looks
// its report and output file up once, not for every line.
bool at_end(FileChannel& ch);
// For a pipe read to the end of its buffer: whether more data waits, waiting a quarter of a
// second at most (a writer that has not ended and sends nothing by then: unknown). What it
// reads is not kept.
enum class PipeRest { none, some, unknown };
PipeRest pipe_rest(FileChannel& ch);
// What the rest of an input file holds after the lines read: text (some), or blank lines,
// form feeds and the like alone to its end (none), or, from a pipe whose writer has not ended
// within a quarter of a second, no text so far (unknown). Read on for that, not kept.
PipeRest report_rest(FileChannel& ch);
void read_line(FileChannel& ch, LineBuffer& line);
void write_row(FileChannel& ch, std::string_view row);
// Flushes and closes every open file. A channel whose read or write has failed is closed at
// once and stays in the table, closed, until the next call, so that the error can still name
// the file; a failure while closing one still lets a second call close the rest. A signal
// while a closing flush waits (a FIFO nobody reads) gives the wait up: the break end, for
// that file.
void close_all(FileTable& files);

// For a run that did not end normally: takes back the bytes written after the last line end
// of every output file, so that a run ended in the middle of a row leaves only complete rows,
// and leaves an output file that has not had a whole row yet as it was before the run (its
// old content not cut off). Failures are ignored: the run is ending anyway.
void drop_partial_rows(FileTable& files);

// The open channel of a number, or nullptr.
FileChannel* channel_of(FileTable& files, int number);

} // namespace slatefix
