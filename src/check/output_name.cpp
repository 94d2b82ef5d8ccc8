/*
 * Foretells whether opening the output file would fail, asking the system only through calls that
 * change nothing. The checks run from the name itself, through the files already open and an
 * existing target, to the folder a new file would go in. The first trouble found is returned as a
 * sentence, so their order decides which one the user sees; an empty string means none was found.
 */
#include "check/output_name.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ending.h"
#include "base/errors.h"
#include "base/strings.h"
#include "check/session.h"

namespace slatefix::check {

namespace {

// Puts the cause first, then the message and the number of the error, so that every refusal in
// output_name_trouble ends in the same words.
std::string ends_with(Error e, std::string_view why) {
    return std::string(why) + ": slatefix ends with " + std::string(error_message(e)) + " (error " +
           std::to_string(number_of(e)) + ") before it converts anything";
}

} // namespace

// Two forms of the name are in use: path, the normalised one, serves only the comparison with the
// open files, while every question to the system uses the name as given.
std::string output_name_trouble(FileTable& files, std::string_view name) {
    std::string path;
    try {
        // normalise_name refuses a name by throwing ProgramEnd; its error number is turned back
        // into an Error to choose the wording.
        path = normalise_name(name);
    } catch (const ProgramEnd& e) {
        if (name.empty()) return ends_with(Error::bad_file_name_or_number, "the OUTPUT FILE line names no file");
        // Worded as slatefix words it: the reason it gives (the current folder gone), else what
        // of the name it refuses.
        const Error error = static_cast<Error>(e.error_number);
        if (!e.reason.empty())
            return ends_with(error, "the OUTPUT FILE line names " + std::string(name) + ", and " + std::string(e.reason));
        if (error == Error::device_unavailable)
            return ends_with(error, "the OUTPUT FILE line's name begins with an old device name and a colon (such as LPT1:)");
        if (error == Error::bad_file_name)
            return ends_with(error, "the OUTPUT FILE line's name holds a character slatefix refuses in a name (+ , : ; < "
                                    "= > [ ] | \" * ? or a control character) or goes above / with ..");
        return ends_with(error, "the OUTPUT FILE line's name is not allowed");
    }
    std::string given(name);
    struct stat st {};
    const bool exists = ::stat(given.c_str(), &st) == 0;
    // Kept at once, since later calls may change errno. It means something only when exists is
    // false.
    const int stat_error = errno;
    for (const int number : {ControlFile, ReportFile}) {
        const FileChannel* ch = channel_of(files, number);
        // A channel that is not a regular file, such as a pipe, is not compared.
        if (ch == nullptr || !ch->is_regular) continue;
        // Paths that differ only in case count as the same file. Device and inode find the same
        // file under another name, such as a hard link or a symbolic link, but only when the
        // target exists.
        if (equal_ignoring_case(ch->path, path) || (exists && ch->device == st.st_dev && ch->inode == st.st_ino))
            return ends_with(Error::file_already_open, number == ControlFile
                                                           ? "the OUTPUT FILE line names the control file"
                                                           : "the OUTPUT FILE line names the report");
    }
    // Comes before the test for writing, which a folder could pass.
    if (exists && S_ISDIR(st.st_mode)) return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a folder");
    if (exists) {
        // For an existing file its own permission decides; the folder is not asked, because no new
        // entry is made there.
        if (::access(given.c_str(), W_OK) != 0) return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a file that cannot be written");
        return {};
    }
    // A link to no file: the opening follows it (link by link), and creates the file the last
    // one names where its folder is; a loop of links leads nowhere.
    if (stat_error == ELOOP) return ends_with(Error::path_not_found, "the OUTPUT FILE line names a loop of links");
    // The system's own refusals of the name, as slatefix's opening of it turns them into errors.
    if (!exists && stat_error == ENAMETOOLONG)
        return ends_with(open_output_error(stat_error),
                         "the OUTPUT FILE line's name is too long for the system (a part between slashes longer than "
                         "255 bytes, or the whole longer than 4095)");
    if (!exists && stat_error == ENOTDIR)
        return ends_with(open_output_error(stat_error), "the OUTPUT FILE line names a file below one that is no folder");
    if (!exists && stat_error == EACCES)
        return ends_with(open_output_error(stat_error), "the OUTPUT FILE line names a file in a folder that cannot be searched");
    struct stat link {};
    // The count of hops bounds the walk even if links change while it runs.
    for (int hops = 0; hops < 40 && ::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode); ++hops) {
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(given.c_str(), target.data(), target.size() - 1);
        // A link that cannot be read gives no trouble to report. Past this line the target is not
        // empty, so to.front() is valid.
        if (n <= 0) return {};
        const std::string to(target.data(), static_cast<std::size_t>(n));
        const auto at = given.rfind('/');
        // A relative target is taken from the folder of the link: "out/link" pointing to
        // "real.csv" becomes "out/real.csv". An absolute target replaces the whole name.
        given = to.front() == '/' || at == std::string::npos ? to : given.substr(0, at + 1) + to;
    }
    // A name ending in a slash: the folder it would be in is told first, as the system tells it.
    const bool trailing_slash = given.back() == '/';
    while (given.size() > 1 && given.back() == '/') given.pop_back();
    // "out.csv" gives ".", "/out.csv" gives "/" and "a/b.csv" gives "a". The slashes at the end
    // are gone by now, so "a/b/" also gives "a".
    const auto slash = given.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return ends_with(Error::path_not_found, "the OUTPUT FILE line names a file in a folder that does not exist");
    if (trailing_slash)
        return ends_with(Error::path_file_access_error,
                         "the OUTPUT FILE line's name ends with a slash, which makes it a folder's name: no file can be "
                         "made under it");
    // Making a file needs both rights on the folder: to write its entries and to search it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a file in a folder that cannot be written");
    return {};
}

// Compares the exact text and resolves nothing, so "/dev//stdout" gives an empty result. The views
// returned point to literals and stay valid.
std::string_view standard_stream_named(std::string_view name) {
    static constexpr std::string_view Out[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
    static constexpr std::string_view Err[] = {"/dev/stderr", "/dev/fd/2", "/proc/self/fd/2"};
    for (const std::string_view n : Out)
        if (n == name) return "standard output";
    for (const std::string_view n : Err)
        if (n == name) return "standard error";
    return {};
}

} // namespace slatefix::check
