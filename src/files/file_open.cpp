// Opening files: names checked and made full paths, the system's refusals turned into error
// numbers, and the already-open test of an output file.
#include "files/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ending.h"
#include "base/signals.h"
#include "base/strings.h"

namespace slatefix {

namespace {

bool is_forbidden(unsigned char c) {
    if (c < 32) return true;
    switch (c) {
    case '+': case ',': case ':': case ';': case '<': case '=': case '>':
    case '[': case ']': case '|': case '"': case '*': case '?':
        return true;
    default:
        return false;
    }
}

bool is_device_name(std::string_view name) {
    if (name.size() < 5 || name[4] != ':') return false;
    static constexpr std::string_view devices[] = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                   "LPT1", "LPT2", "LPT3", "PIPE"};
    for (std::string_view d : devices)
        if (equal_ignoring_case(name.substr(0, 4), d)) return true;
    return false;
}

// A missing file and a missing folder on its way both come back as ENOENT; look at the folder.
bool folder_exists(const std::string& name) {
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return true;
    const std::string folder = slash == 0 ? std::string("/") : name.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void check_number(FileTable& files, int number) {
    if (number < 1 || number > 255) raise_error(Error::bad_file_name_or_number);
    if (channel_of(files, number) != nullptr) raise_error(Error::file_already_open);
}

std::unique_ptr<FileChannel> new_channel(int fd, const struct stat& st, std::string_view name,
                                         std::string path, int number, FileMode mode) {
    auto ch = std::make_unique<FileChannel>();
    ch->number = number;
    ch->mode = mode;
    ch->handle = fd;
    ch->is_regular = S_ISREG(st.st_mode);
    ch->is_device = !ch->is_regular && ::isatty(fd) != 0;
    ch->is_pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    ch->buffer_size = ch->is_device ? 1 : FileBufferSize;
    ch->pending_empty = mode == FileMode::output && ch->is_regular;
    if (ch->pending_empty) ch->old_size = static_cast<std::int64_t>(st.st_size);
    ch->path = std::move(path);
    ch->display_name = std::string(name);
    ch->device = st.st_dev;
    ch->inode = st.st_ino;
    return ch;
}

// Standard output or error going to this very file: for the output file the screen and the
// messages would write over the rows; for the report or the control file they would be read
// back in as lines (`>> report.prn`). Refused with 55, fd closed first.
void refuse_standard_stream_file(const struct stat& file, int fd) {
    if (!S_ISREG(file.st_mode)) return;
    for (const int stream : {1, 2}) {
        struct stat s {};
        if (::fstat(stream, &s) == 0 && S_ISREG(s.st_mode) && s.st_dev == file.st_dev && s.st_ino == file.st_ino) {
            if (fd >= 0) ::close(fd);
            raise_error(Error::file_already_open,
                        {.reason = stream == 1 ? "the file standard output (the screen) goes to"
                                               : "the file standard error goes to"});
        }
    }
}

} // namespace

std::string normalise_name(std::string_view name) {
    if (name.empty()) raise_error(Error::bad_file_name_or_number);
    if (is_device_name(name)) raise_error(Error::device_unavailable);
    for (char c : name)
        if (is_forbidden(static_cast<unsigned char>(c))) raise_error(Error::bad_file_name);

    std::string full;
    if (name.front() != '/') {
        const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
        if (cwd == nullptr)
            raise_error(Error::device_unavailable,
                        {.reason = errno == ENOENT ? "the current folder, which the name is taken from, is gone"
                                                   : "the current folder, which the name is taken from, cannot be told"});
        // Freed however this ends: memory may run out while it is copied.
        full = cwd.get();
    }
    // Resolve "." and ".." component by component; a ".." above the root is refused.
    std::string out;
    out.reserve(full.size() + name.size() + 1);
    auto add = [&](std::string_view part) {
        std::size_t i = 0;
        while (i < part.size()) {
            std::size_t j = part.find('/', i);
            if (j == std::string_view::npos) j = part.size();
            const std::string_view comp = part.substr(i, j - i);
            if (comp.empty() || comp == ".") {
            } else if (comp == "..") {
                if (out.empty()) raise_error(Error::bad_file_name);
                out.resize(out.rfind('/'));
            } else {
                out += '/';
                out += comp;
            }
            i = j + 1;
        }
    };
    add(full);
    add(name);
    if (out.empty()) out = "/";
    return out;
}

void open_input(FileTable& files, std::string_view name, int number) {
    std::string path = normalise_name(name);
    check_number(files, number);
    const std::string given(name);
    int fd;
    while ((fd = ::open(given.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) check_break();
    if (fd < 0) {
        switch (errno) {
        case ENOENT: raise_error(folder_exists(given) ? Error::file_not_found : Error::path_not_found);
        case ENOTDIR: case ELOOP: raise_error(Error::path_not_found);
        case EACCES: case EPERM: raise_error(Error::path_file_access_error);
        case ENAMETOOLONG: raise_error(Error::bad_file_name);
        case EIO: raise_error(Error::device_io_error);
        case ENXIO: case ENODEV: raise_error(Error::device_unavailable); // a socket, a device not there
        default: raise_error(errno == EMFILE || errno == ENFILE ? Error::too_many_files : Error::file_not_found);
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        raise_error(Error::path_file_access_error);
    }
    refuse_standard_stream_file(st, fd);
    files.open[static_cast<std::size_t>(number)] =
        new_channel(fd, st, name, std::move(path), number, FileMode::input);
}

Error open_output_error(int err) {
    switch (err) {
    case ENOENT: case ENOTDIR: case ELOOP: return Error::path_not_found;
    case EACCES: case EPERM: case EISDIR: return Error::path_file_access_error;
    case EROFS: case ETXTBSY: return Error::permission_denied;
    case ENAMETOOLONG: return Error::bad_file_name;
    case EIO: return Error::device_io_error;
    case ENOSPC: case EDQUOT: return Error::disk_full; // no room for a new file
    case ENXIO: case ENODEV: return Error::device_unavailable; // a socket, a device not there
    default: return Error::too_many_files;
    }
}

void open_output(FileTable& files, std::string_view name, int number) {
    std::string path = normalise_name(name);
    check_number(files, number);
    const std::string given(name);
    // The already-open test comes first, so that nothing is created or cut when it refuses:
    // the same full path in other letters, or the same file reached another way.
    struct stat existing {};
    const bool exists = ::stat(given.c_str(), &existing) == 0;
    for (const auto& other : files.open) {
        if (!other || !other->is_regular) continue;
        if (equal_ignoring_case(other->path, path)) raise_error(Error::file_already_open);
        if (exists && other->device == existing.st_dev && other->inode == existing.st_ino)
            raise_error(Error::file_already_open);
    }
    // Standard output or error redirected into this very file (`> out.csv`, or /dev/stdout
    // named): the screen and the messages write there at their own place, over the rows.
    if (exists) refuse_standard_stream_file(existing, -1);
    if (exists && S_ISDIR(existing.st_mode)) raise_error(Error::path_file_access_error);
    int fd;
    while ((fd = ::open(given.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)) < 0 && errno == EINTR)
        check_break();
    if (fd < 0) raise_error(open_output_error(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        raise_error(Error::too_many_files);
    }
    // One writer at a time: a second run (or any program that locks it) writing the same
    // file would leave one job's rows mixed with the other's. Refused before anything is
    // written; a file system that cannot lock is no reason to refuse.
    // Both kinds of lock: flock, and a record lock of the whole file (fcntl, lockf), which
    // programs take as often. The record lock is one of the open file's own (F_OFD_SETLK), so
    // that closing another handle on the same file does not let it go.
    if (S_ISREG(st.st_mode)) {
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        bool refused = locked != 0 && errno == EWOULDBLOCK;
        if (!refused) {
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET; // from the start, to the end however far it grows
            while ((locked = ::fcntl(fd, F_OFD_SETLK, &whole)) != 0 && errno == EINTR) {}
            refused = locked != 0 && (errno == EAGAIN || errno == EACCES);
        }
        if (refused) {
            ::close(fd);
            raise_error(Error::permission_denied, {.reason = "locked by another program"});
        }
    }
    files.open[static_cast<std::size_t>(number)] =
        new_channel(fd, st, name, std::move(path), number, FileMode::output);
}

} // namespace slatefix
