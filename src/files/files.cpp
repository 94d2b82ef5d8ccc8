// The open files at work: lines read, items and rows written, a file's column and zones, closing.
#include "files/files.h"
#include "files/flushing.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/bytes.h"
#include "base/ending.h"
#include "base/signals.h"
#include "base/strings.h"
#include "base/write_wait.h"

namespace slatefix {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char CtrlZ = 26;

FileChannel& checked(FileTable& files, int number) {
    FileChannel* ch = channel_of(files, number);
    if (ch == nullptr) raise_error(Error::bad_file_name_or_number);
    return *ch;
}

ErrorDetail of_file(const FileChannel& ch) { return {.stream = Stream::file, .file_number = ch.number}; }

// The failed write's file holds complete rows only, and the error names it.
[[noreturn]] void close_failed_and_raise(FileChannel& ch, Error error,
                                        std::source_location loc = std::source_location::current()) {
    close_failed(ch);
    raise_error(error, of_file(ch), loc);
}

Error write_error(const FileChannel& ch, int err) {
    if (err == EFBIG) return ch.is_regular ? Error::disk_full : Error::device_io_error;
    if (err == ENOSPC || err == EDQUOT || err == EIO || !ch.is_regular) return failed_write_error(err);
    if (err == EROFS) return Error::permission_denied;
    return Error::path_file_access_error;
}

// Cuts the previous content off if that is still due, then writes what waits in the buffer.
// Returns nullopt or the error; what the system has not taken stays in the buffer. A signal
// while a write waits (a FIFO or pipe that is not read) is the break end.
std::optional<Error> flush_bytes(FileChannel& ch) {
    if (ch.pending_empty) {
        // A file-size limit that the first row would pass: a full disk before the first row,
        // found before the old content is cut off, so that it stays as it was.
        if (rlimit limit{}; ch.old_size > 0 && ch.row_end_count > 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                            limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < ch.row_ends[0])
            return Error::disk_full;
        ch.pending_empty = false;
        while (::ftruncate(ch.handle, 0) != 0) {
            if (errno != EINTR)
                return errno == EIO     ? Error::device_io_error
                       : errno == EROFS ? Error::permission_denied
                                        : Error::path_file_access_error;
            check_break();
        }
    }
    while (ch.fill > 0) {
        const ssize_t n = write_waiting(ch.handle, ch.buffer.data(), static_cast<std::size_t>(ch.fill));
        if (n < 0) {
            if (errno != EINTR) return write_error(ch, errno);
            check_break();
            continue;
        }
        if (n == 0) return write_error(ch, ENOSPC);
        taken(ch, static_cast<int>(n));
    }
    return std::nullopt;
}

void flush(FileChannel& ch) {
    if (const auto error = flush_bytes(ch)) close_failed_and_raise(ch, *error);
}

// Whether byte i of the buffer is a CR made of a lone LF (lone_lf_to_cr).
bool made_at(const FileChannel& ch, std::ptrdiff_t i) {
    const auto u = static_cast<std::size_t>(i);
    return (ch.made_cr[u / 64] >> (u % 64) & 1) != 0;
}

// For a channel whose LF alone ends a line too: each LF that does not follow a CR becomes a
// CR, which read_line takes as the line end it is; an LF after a CR stays and goes with it.
// Done once a buffer, so that read_line is the same for both kinds of channel.
void lone_lf_to_cr(FileChannel& ch) {
    char* const buf = ch.buffer.data();
    char* const end = buf + ch.count;
    const char* made = nullptr; // the last LF made a CR: no CR in the file
    ch.tail_lf = ch.ends_lf;
    ch.tail_cr_alone = ch.ends_cr_alone;
    ch.tail_cr_after_lf = ch.ends_cr_after_lf;
    ch.made_cr = {};
    for (char* p = buf; (p = static_cast<char*>(std::memchr(p, LF, static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
        const bool after_cr = p == buf ? ch.ended_with_cr : p[-1] == CR && p - 1 != made;
        if (!after_cr) {
            *p = CR;
            made = p;
            const auto i = static_cast<std::size_t>(p - buf);
            ch.made_cr[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    ch.ended_with_cr = end[-1] == CR && end - 1 != made;
    // For the next buffer: its first CR may follow this one's last lone LF, or be none of the
    // file. (An LF left as it is follows a CR: the CR after a CR LF is a CR alone.)
    const auto lf_at = [&](std::ptrdiff_t i) { return i < 0 ? ch.tail_lf : made_at(ch, i); };
    const std::ptrdiff_t last = end - buf - 1;
    ch.ends_lf = lf_at(last);
    ch.ends_cr_alone = ch.ended_with_cr && !lf_at(last - 1);
    ch.ends_cr_after_lf = ch.ended_with_cr && lf_at(last - 1);
}

// What follows a Ctrl-Z that ends the data, for the warning: the rest of the buffer and of the
// file beyond it, the file's size told by the system, none of it read. Ctrl-Z padding and line
// ends alone in the buffer lose nothing: 0 then.
// What the file holds after the buffer, looked at without reading it as data (the position
// stays), 4 KiB at a time and 64 KiB at most: whether some of it is what seen(bytes) tells, or
// until it says Seen::stop. More than 64 KiB of none, or a look that fails: seen, as far as
// this can tell. size: the file's size; here: the position.
enum class Seen { no, yes, stop };
template <class Look> bool file_after_buffer_holds(const FileChannel& ch, off_t here, off_t size, Look seen) {
    std::array<char, 4096> more{};
    for (off_t from = here; from < size; ) {
        if (from >= here + 16 * 4096) return true;
        const ssize_t m = ::pread(ch.handle, more.data(), more.size(), from);
        if (m <= 0) return true;
        switch (seen(std::string_view(more.data(), static_cast<std::size_t>(m)))) {
        case Seen::yes: return true;
        case Seen::stop: return false;
        case Seen::no: break;
        }
        from += m;
    }
    return false;
}

} // namespace

bool file_holds_data_after_mark(const FileChannel& ch, off_t from, off_t size) {
    return file_after_buffer_holds(ch, from, size, [](std::string_view bytes) {
        return holds_data_after_mark(bytes.data(), bytes.size()) ? Seen::yes : Seen::no;
    });
}

namespace {

[[gnu::cold, gnu::noinline]] std::int64_t bytes_after_mark(const FileChannel& ch, ssize_t at, ssize_t n) {
    std::int64_t after = n - at - 1;
    bool data = holds_data_after_mark(ch.buffer.data() + at + 1, static_cast<std::size_t>(n - at - 1));
    struct stat st {};
    if (const off_t here = ::lseek(ch.handle, 0, SEEK_CUR);
        here >= 0 && ::fstat(ch.handle, &st) == 0 && st.st_size > here) {
        after += st.st_size - here;
        // Beyond the buffer too, so that padding running past the buffer says nothing.
        data = data || file_holds_data_after_mark(ch, here, st.st_size);
    }
    return data ? after : 0;
}

// An LF the classic reading keeps in its line, and NULs it drops, change the line only where
// more of the line follows them: a stray LF at the end of the data, NULs before a line end or
// the data's end, lose nothing. The next byte that is no NUL tells; where the buffer ends
// first, the next buffer does (peek holds what waits).
constexpr std::uint8_t LfWaits = 1, NulWaits = 2, CrGoesOn = 4; // CrGoesOn: right after the LF

[[gnu::cold, gnu::noinline]] void note_changed_line(FileChannel& ch) {
    const std::int64_t here = ch.lines_read + 1;
    if ((ch.peek & LfWaits) != 0 && ch.first_lf_inside == 0) ch.first_lf_inside = here;
    if ((ch.peek & NulWaits) != 0 && ch.last_nul_line != here) {
        ch.last_nul_line = here;
        if (ch.nul_lines++ == 0) ch.first_nul_line = here;
    }
}

// A CR that ends a line with no LF after it, and more data after that: in a file of CR LF
// lines, a line printed over the one before (what follows the CR is a line of its own).
// cr_at: the CR's place in the buffer, or in the one before when the buffer was filled
// since. Where an LF alone ends a line too (--csv), the CRs made of lone LFs are none, and a
// CR right after an LF is counted apart (LF CR line ends: an empty line each, not an overprint).
[[gnu::cold, gnu::noinline]] void note_cr_alone(FileChannel& ch, int cr_at) {
    if (ch.lf_ends_line) {
        bool after_lf = false;
        if (ch.pos != cr_at + 1) { // the CR ended the buffer before
            after_lf = ch.tail_cr_after_lf;
            if (!ch.tail_cr_alone && !after_lf) return;
        } else if (made_at(ch, cr_at)) {
            return;
        } else {
            after_lf = cr_at == 0 ? ch.tail_lf : made_at(ch, cr_at - 1);
        }
        if (after_lf) {
            if (ch.lf_cr_lines++ == 0) ch.first_lf_cr = ch.lines_read + 1;
            return;
        }
    }
    if (ch.cr_alone_lines++ == 0) ch.first_cr_alone = ch.lines_read + 1;
}

// Looks on from p for the byte that tells; returns where the NULs from p end.
[[gnu::cold, gnu::noinline]] const char* tell_change(FileChannel& ch, const char* p, const char* end) {
    const char* q = p;
    while (q < end && *q == '\0') ++q;
    // Blanks after NULs move no text: what follows them tells (after an LF they are text of the
    // line the LF stays in).
    const char* r = q;
    if ((ch.peek & LfWaits) == 0)
        while (r < end && *r == ' ') ++r;
    if (r == end) {
        if (q != p) ch.peek &= static_cast<std::uint8_t>(~CrGoesOn);
        return q;
    }
    // A CR ends the line, but not right after an LF.
    if (*r != CR || ((ch.peek & CrGoesOn) != 0 && r == p)) note_changed_line(ch);
    // NULs between an LF and a CR: the CR ends the line, and the LF stays at its end, in the
    // row's last field or outside the fields.
    else if ((ch.peek & LfWaits) != 0 && ch.first_lf_inside == 0) ch.first_lf_inside = ch.lines_read + 1;
    ch.peek = 0;
    return q;
}

} // namespace

void nul_line_unchanged(FileChannel& ch, std::int64_t line) {
    if (ch.last_nul_line != line || ch.nul_lines == 0) return;
    ch.last_nul_line = 0;
    if (--ch.nul_lines == 0) ch.first_nul_line = 0;
}

namespace {

// Refills the buffer when it is used up. False at the end of the data.
// The first read of a pipe may bring less than what the start of the file tells: a byte order
// mark in pieces, or LFs before a CR that is still to come (the line they are in waits for it
// anyway). It reads on while what it has is the start of a mark, or (the classic reading) holds
// no CR, until the buffer is full or the data ends.
[[gnu::cold, gnu::noinline]] ssize_t complete_first_read(FileChannel& ch, ssize_t n) {
    static constexpr std::string_view Mark = "\xEF\xBB\xBF";
    const auto wants_more = [&] {
        const std::string_view got(ch.buffer.data(), static_cast<std::size_t>(n));
        if (got.find(CtrlZ) != got.npos) return false; // the data ends there
        if (n < 3 && got == Mark.substr(0, static_cast<std::size_t>(n))) return true;
        return !ch.lf_ends_line && got.find(CR) == got.npos;
    };
    while (n < ch.buffer_size && wants_more()) {
        const ssize_t m = ::read(ch.handle, ch.buffer.data() + n, static_cast<std::size_t>(ch.buffer_size - n));
        if (m < 0) {
            if (errno != EINTR)
                raise_error(ch.is_regular && errno != EIO ? Error::path_file_access_error : Error::device_io_error,
                            of_file(ch));
            check_break();
            continue;
        }
        if (m == 0) break;
        n += m;
    }
    return n;
}

bool fill_buffer(FileChannel& ch) {
    if (!ch.more_data) return false;
    if (ch.data_mark) {
        ch.more_data = false;
        return false;
    }
    // Between reads too: a line that never ends (endless NULs) must not keep a signal waiting.
    check_break();
    if (ch.before_wait != nullptr) ch.before_wait(ch.wait_context);
    ssize_t n;
    for (;;) {
        n = ::read(ch.handle, ch.buffer.data(), static_cast<std::size_t>(ch.buffer_size));
        if (n >= 0) break;
        if (errno != EINTR)
            raise_error(ch.is_regular && errno != EIO ? Error::path_file_access_error : Error::device_io_error,
                        of_file(ch));
        check_break();
    }
    // What the start of the file tells (a byte order mark, LF line ends) a pipe may bring in
    // more than one read.
    if (!ch.first_filled && n > 0 && n < ch.buffer_size && ch.is_pipe) [[unlikely]]
        n = complete_first_read(ch, n);
    ch.pos = 0;
    ch.count = static_cast<int>(n);
    if (ch.is_regular || ch.is_pipe) {
        // Nothing after the first Ctrl-Z is data, from a disk file or a pipe alike: the buffer
        // ends before it. A character device (a terminal, a serial line) sends it as a byte.
        if (const void* z = std::memchr(ch.buffer.data(), CtrlZ, static_cast<std::size_t>(n))) {
            ch.count = static_cast<int>(static_cast<const char*>(z) - ch.buffer.data());
            ch.data_mark = true;
            ch.mark_bytes_after = bytes_after_mark(ch, ch.count, n);
        }
    }
    if (!ch.first_filled) {
        // Line ends of LF alone are told by the first buffer, for a warning.
        ch.first_filled = true;
        const auto size = static_cast<std::size_t>(ch.count);
        ch.lf_only = std::memchr(ch.buffer.data(), LF, size) && !std::memchr(ch.buffer.data(), CR, size);
        // Read as UTF-8 (--csv), a file may start with the byte order mark U+FEFF, which
        // is no text: without it the first line's columns are where the others' are.
        if (ch.lf_ends_line && size >= 3 && std::memcmp(ch.buffer.data(), "\xEF\xBB\xBF", 3) == 0) ch.pos = 3;
    }
    if (ch.count == 0) {
        ch.more_data = false;
        return false;
    }
    if (ch.pos == ch.count) [[unlikely]]
        return fill_buffer(ch); // nothing but the byte order mark passed over
    if (ch.lf_ends_line) lone_lf_to_cr(ch);
    if (ch.peek != 0) [[unlikely]]
        tell_change(ch, ch.buffer.data(), ch.buffer.data() + ch.count);
    return true;
}

inline bool has_byte(FileChannel& ch) { return ch.pos < ch.count || fill_buffer(ch); }

// Error 5, saying why; a line with LFs and no CR comes from a file whose line ends are LF only.
[[noreturn, gnu::cold, gnu::noinline]] void line_too_long(std::string_view line, std::string_view more) {
    const auto holds = [&](char c) { return line.find(c) != line.npos || more.find(c) != more.npos; };
    raise_error(Error::illegal_function_call,
                {.reason = holds(LF) && !holds(CR) ? "longer than 32767 bytes (its line ends are LF only)"
                                                   : "longer than 32767 bytes"});
}

// The two kinds of line read_line fills: the same steps on each.
struct StringLine {
    std::string& s;
    std::string_view view() const { return s; }
    void clear() { s.clear(); }
    void add(const char* p, std::size_t n) { s.append(p, n); }
};
struct BufferLine {
    LineBuffer& b;
    std::string_view view() const { return b.view(); }
    void clear() { b.size = 0; }
    void add(const char* p, std::size_t n) {
        std::memcpy(b.bytes.data() + b.size, p, n);
        b.size += n;
    }
};

template <class Line> void append(Line& line, const char* p, std::size_t n) {
    if (line.view().size() + n > static_cast<std::size_t>(MaxStringLength)) [[unlikely]]
        line_too_long(line.view(), {p, n});
    line.add(p, n);
}

// Whether a word may hold a byte below 32 or DEL: CR, LF and NUL among them.
constexpr bool may_hold_control(std::uint64_t w) {
    return (bytes::any_below(w, 32) | bytes::any_below(w ^ (127 * bytes::Ones), 1)) != 0;
}

// The first CR, LF or NUL of [p, to), or nullptr; control set where a kept control byte
// (is_kept_control) stands before it. For the few words a scan finds such bytes in.
const char* stop_in_bytes(const char* p, const char* to, bool& control) {
    for (; p < to; ++p) {
        if (*p == CR || *p == LF || *p == '\0') return p;
        if (is_kept_control(static_cast<unsigned char>(*p))) control = true;
    }
    return nullptr;
}

// The first CR, LF or NUL in [p, end), or end, in one pass; control set when a byte below 32
// other than those and a tab, or DEL, stands before it: a form feed, a backspace, an escape,
// which the line keeps and the run tells of. Each step looks for every byte below 32 and DEL,
// and the first it finds is the line's end on almost every line. Where the processor has SSE2
// (every x86-64), sixteen bytes a step: 37 instructions a line fewer on layout 1, 43 on layout
// 2, than two words a step (this test of every byte below 32 and DEL, with the run's look at
// the mark, is 2.7 a line fewer on layout 1 than the three compares of CR, LF and NUL alone).
// Without it, words, two at a step: a report line rarely holds another byte below 32. The last few bytes, a word and then bytes. Against a loop per
// byte: 85 instructions a line fewer on layout 1 (11 % less user time), 283 on layout 2.
const char* first_line_stop(const char* p, const char* end, bool& control) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(31), del = _mm_set1_epi8(127);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Below 32: the byte is its minimum with 31.
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, low), v), _mm_cmpeq_epi8(v, del));
        for (auto m = static_cast<unsigned>(_mm_movemask_epi8(hit)); m != 0; m &= m - 1) {
            const char* const q = p + std::countr_zero(m);
            if (*q == CR || *q == LF || *q == '\0') [[likely]]
                return q;
            if (*q != '\t') control = true;
        }
    }
#else
    for (; end - p >= 16; p += 16) {
        const std::uint64_t w0 = bytes::load8(p), w1 = bytes::load8(p + 8);
        if (!may_hold_control(w0) && !may_hold_control(w1)) continue;
        if (const char* q = stop_in_bytes(p, p + 16, control)) return q;
    }
#endif
    for (; end - p >= 8; p += 8) {
        if (!may_hold_control(bytes::load8(p))) continue;
        if (const char* q = stop_in_bytes(p, p + 8, control)) return q;
    }
    if (const char* q = stop_in_bytes(p, end, control)) return q;
    return end;
}

// Keeps the column meaningful (only its place in the zones counts) on endless lines.
void add_columns(FileChannel& ch, int visible) {
    ch.column += visible;
    constexpr int Big = 1 << 30;
    if (ch.column >= Big) ch.column = Big - Big % 14 + ch.column % 14;
}

void count_columns(FileChannel& ch, std::string_view text) {
    std::size_t from = 0;
    if (const auto cr = text.rfind(CR); cr != std::string_view::npos) {
        ch.column = 0;
        from = cr + 1;
    }
    int visible = 0;
    for (std::size_t i = from; i < text.size(); ++i)
        visible += static_cast<unsigned char>(text[i]) >= 32 ? 1 : 0;
    add_columns(ch, visible);
}

void put_bytes(FileChannel& ch, std::string_view text) {
    if (ch.is_device) {
        // A terminal gets each byte as it comes; a Ctrl-Z is not sent to it.
        for (char c : text) {
            if (c == CtrlZ) continue;
            ch.buffer[0] = c;
            ch.fill = 1;
            flush(ch);
        }
        return;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    if (left <= static_cast<std::size_t>(FileBufferSize - ch.fill)) {
        // The common case: a row with room for it.
        std::memcpy(ch.buffer.data() + ch.fill, p, left);
        ch.fill += static_cast<int>(left);
        return;
    }
    while (left > 0) {
        if (ch.fill == FileBufferSize) {
            // The bytes still to come begin a row, if none is begun in the buffer: a write
            // that fails loses it too.
            ch.bytes_waiting = true;
            flush(ch);
            ch.bytes_waiting = false;
        }
        const std::size_t room = static_cast<std::size_t>(FileBufferSize - ch.fill);
        const std::size_t n = left < room ? left : room;
        std::memcpy(ch.buffer.data() + ch.fill, p, n);
        ch.fill += static_cast<int>(n);
        p += n;
        left -= n;
    }
}

template <class Line> void read_line_into(FileChannel& ch, Line line) {
    if (ch.mode != FileMode::input) raise_error(Error::input_past_end);
    line.clear();
    if (!has_byte(ch)) raise_error(Error::input_past_end);
    // A CR right after an LF (or a run of them) belongs to the line; any other CR ends it.
    bool after_lf = false;
    for (;;) {
        if (ch.pos == ch.count && !fill_buffer(ch)) {
            ch.ended_in_line = true;
            // LFs at the end of the data stay in the last line (its row holds them).
            if ((ch.peek & LfWaits) != 0 && ch.first_lf_inside == 0) [[unlikely]]
                ch.lf_ends_data = ch.lines_read + 1;
            break;
        }
        const char* buf = ch.buffer.data();
        const char* p = buf + ch.pos;
        const char* end = buf + ch.count;
        const char* stop = first_line_stop(p, end, ch.control_in_line);
        if (stop > p) {
            append(line, p, static_cast<std::size_t>(stop - p));
            after_lf = false;
        }
        ch.pos = static_cast<int>(stop - buf);
        if (stop == end) continue;
        ++ch.pos;
        if (*stop == '\0') {
            // Dropped, the run of them at once.
            after_lf = false;
            ch.peek |= NulWaits;
            ch.pos = static_cast<int>(tell_change(ch, stop + 1, end) - buf);
        } else if (*stop == LF) {
            append(line, stop, 1);
            after_lf = true;
            if (!ch.lf_ends_line && ch.first_lf_inside == 0) {
                ch.peek |= LfWaits | CrGoesOn;
                tell_change(ch, stop + 1, end);
            }
        } else if (after_lf) {
            append(line, stop, 1);
            after_lf = false;
        } else {
            // The line's end: an LF right after the CR goes with it.
            const int cr_at = ch.pos - 1;
            if (has_byte(ch)) {
                if (ch.buffer[static_cast<std::size_t>(ch.pos)] == LF)
                    ++ch.pos;
                else
                    note_cr_alone(ch, cr_at);
            } else {
                ch.cr_ended_data = true;
                // The CR of an LF CR as the data's last byte ends an empty line all the same,
                // which the block counts count: the last buffer's end tells.
                if (ch.lf_ends_line && ch.ends_cr_after_lf) [[unlikely]]
                    if (ch.lf_cr_lines++ == 0) ch.first_lf_cr = ch.lines_read + 1;
            }
            break;
        }
    }
    ++ch.lines_read;
}

} // namespace

void read_line(FileTable& files, int number, std::string& line) {
    read_line_into(checked(files, number), StringLine{line});
}
void read_line(FileChannel& ch, LineBuffer& line) { read_line_into(ch, BufferLine{line}); }

bool at_end(FileChannel& ch) {
    if (ch.mode != FileMode::input) raise_error(Error::bad_file_mode);
    return !has_byte(ch);
}
bool at_end(FileTable& files, int number) { return at_end(checked(files, number)); }

PipeRest pipe_rest(FileChannel& ch) {
    if (ch.pos < ch.count) return PipeRest::some;
    if (!ch.more_data || ch.handle < 0) return PipeRest::none;
    // A break ends the look as it ends the run elsewhere: a writer that sends blank lines
    // without end keeps the look going (report_rest) until it does.
    check_break();
    // A writer that has sent its last line ends a moment later: a quarter of a second, once.
    pollfd p{ch.handle, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, 250)) < 0 && errno == EINTR) check_break();
    if (ready <= 0) return PipeRest::unknown;
    // Readable, or its writer gone: a read tells which without waiting.
    ssize_t n;
    while ((n = ::read(ch.handle, ch.buffer.data(), ch.buffer.size())) < 0 && errno == EINTR) check_break();
    ch.pos = ch.count = 0;
    if (n < 0) return PipeRest::unknown;
    // A Ctrl-Z ends a pipe's data as a file's: what comes with it is no line. What came before
    // it stays in the buffer, to be looked at (report_rest).
    const void* z = std::memchr(ch.buffer.data(), CtrlZ, static_cast<std::size_t>(n));
    ch.count = z != nullptr ? static_cast<int>(static_cast<const char*>(z) - ch.buffer.data()) : static_cast<int>(n);
    if (n == 0 || z != nullptr) ch.more_data = false;
    return ch.count > 0 ? PipeRest::some : PipeRest::none;
}

PipeRest report_rest(FileChannel& ch) {
    for (;;) {
        if (!holds_no_text(std::string_view(ch.buffer.data() + ch.pos, static_cast<std::size_t>(ch.count - ch.pos))))
            return PipeRest::some;
        ch.pos = ch.count;
        if (!ch.more_data || ch.handle < 0) return PipeRest::none;
        if (ch.is_pipe) {
            const PipeRest next = pipe_rest(ch);
            if (next != PipeRest::some) return next;
            continue;
        }
        if (!ch.is_regular) return PipeRest::unknown;
        // A disk file: what follows the buffer, up to its first Ctrl-Z.
        struct stat st {};
        const off_t here = ::lseek(ch.handle, 0, SEEK_CUR);
        if (here < 0 || ::fstat(ch.handle, &st) != 0) return PipeRest::some;
        const bool text = file_after_buffer_holds(ch, here, st.st_size, [](std::string_view bytes) {
            const auto z = bytes.find(CtrlZ);
            if (!holds_no_text(bytes.substr(0, z))) return Seen::yes;
            return z != bytes.npos ? Seen::stop : Seen::no;
        });
        if (text) return PipeRest::some;
        return PipeRest::none;
    }
}

void file_write_item(FileTable& files, int number, std::string_view text, Separator sep) {
    FileChannel& ch = checked(files, number);
    if (ch.mode != FileMode::output) raise_error(Error::bad_file_mode);
    if (!text.empty()) {
        put_bytes(ch, text);
        count_columns(ch, text);
    }
    switch (sep) {
    case Separator::none: break;
    case Separator::line_end:
        put_bytes(ch, "\r\n");
        ch.column = 0;
        note_row_end(ch);
        break;
    case Separator::next_zone: {
        static constexpr std::string_view blanks = "              ";
        const int p = 14 - ch.column % 14;
        put_bytes(ch, blanks.substr(0, static_cast<std::size_t>(p)));
        ch.column += p;
        break;
    }
    }
}

void write_row(FileChannel& ch, std::string_view row) {
    if (ch.mode != FileMode::output) raise_error(Error::bad_file_mode);
    put_bytes(ch, row);
    ch.column = 0;
    note_row_end(ch);
}
void write_row(FileTable& files, int number, std::string_view row) { write_row(checked(files, number), row); }

void close_all(FileTable& files) {
    for (auto& slot : files.open) {
        if (!slot) continue;
        FileChannel& ch = *slot;
        if (ch.handle >= 0 && ch.mode == FileMode::output) {
            std::optional<Error> error;
            try {
                error = flush_bytes(ch);
            } catch (const ProgramEnd& e) {
                // During the run the ending steps try again; in them, a new signal gives the
                // wait up, and the file keeps the whole rows it took.
                if (!in_ending_steps()) throw;
                close_failed(ch);
                break_end(e.signal_number, Stream::file, ch.number);
            }
            if (error) close_failed_and_raise(ch, *error);
        }
        if (ch.handle >= 0) {
            const int handle = ch.handle;
            ch.handle = -1;
            if (::close(handle) != 0 && ch.mode == FileMode::output && errno != EINTR)
                raise_error(write_error(ch, errno), of_file(ch));
        }
        slot.reset();
    }
}

void drop_partial_rows(FileTable& files) {
    for (auto& slot : files.open) {
        if (!slot || slot->mode != FileMode::output || slot->handle < 0) continue;
        FileChannel& ch = *slot;
        if (!ch.pending_empty && ch.row_end == 0 && ch.old_size > 0) ch.old_content_lost = true;
        if (ch.pending_empty && ch.row_end == 0) {
            // Not one whole row yet: nothing of this run reaches the file, and what it held
            // before stays as it was.
            ch.old_content_kept = ch.old_size > 0;
            ch.pending_empty = false;
            ch.fill = 0;
            ch.row_end_count = 0;
        } else if (ch.row_end >= ch.flushed) {
            ch.fill = static_cast<int>(ch.row_end - ch.flushed);
        } else {
            // Part of the row has reached the file already: cut it back where that can be done.
            ch.fill = 0;
            ch.row_end_count = 0;
            if (ch.is_regular && !ch.pending_empty) {
                while (::ftruncate(ch.handle, ch.row_end) != 0 && errno == EINTR) {}
            }
        }
    }
}

FileChannel* channel_of(FileTable& files, int number) {
    return number >= 0 && number < 256 ? files.open[static_cast<std::size_t>(number)].get() : nullptr;
}

} // namespace slatefix
