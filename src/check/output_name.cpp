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

std::string ends_with(Error e, std::string_view why) {
    return std::string(why) + ": slatefix ends with " + std::string(error_message(e)) + " (error " +
           std::to_string(number_of(e)) + ") before it converts anything";
}

} // namespace

std::string output_name_trouble(FileTable& files, std::string_view name) {
    std::string path;
    try {
        path = normalise_name(name);
    } catch (const ProgramEnd& e) {
        if (name.empty()) return ends_with(Error::bad_file_name_or_number, "the OUTPUT FILE line names no file");
        return ends_with(static_cast<Error>(e.error_number), "the OUTPUT FILE line's name is not allowed");
    }
    std::string given(name);
    struct stat st {};
    const bool exists = ::stat(given.c_str(), &st) == 0;
    const int stat_error = errno;
    for (const int number : {ControlFile, ReportFile}) {
        const FileChannel* ch = channel_of(files, number);
        if (ch == nullptr || !ch->is_regular) continue;
        if (equal_ignoring_case(ch->path, path) || (exists && ch->device == st.st_dev && ch->inode == st.st_ino))
            return ends_with(Error::file_already_open, number == ControlFile
                                                           ? "the OUTPUT FILE line names the control file"
                                                           : "the OUTPUT FILE line names the report");
    }
    if (exists && S_ISDIR(st.st_mode)) return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a folder");
    if (exists) {
        if (::access(given.c_str(), W_OK) != 0) return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a file that cannot be written");
        return {};
    }
    // A link to no file: the opening follows it (link by link), and creates the file the last
    // one names where its folder is; a loop of links leads nowhere.
    if (stat_error == ELOOP) return ends_with(Error::path_not_found, "the OUTPUT FILE line names a loop of links");
    struct stat link {};
    for (int hops = 0; hops < 40 && ::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode); ++hops) {
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(given.c_str(), target.data(), target.size() - 1);
        if (n <= 0) return {};
        const std::string to(target.data(), static_cast<std::size_t>(n));
        const auto at = given.rfind('/');
        given = to.front() == '/' || at == std::string::npos ? to : given.substr(0, at + 1) + to;
    }
    if (given.back() == '/')
        return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a folder (a link to one)");
    const auto slash = given.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return ends_with(Error::path_not_found, "the OUTPUT FILE line names a file in a folder that does not exist");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return ends_with(Error::path_file_access_error, "the OUTPUT FILE line names a file in a folder that cannot be written");
    return {};
}

} // namespace slatefix::check
