#include "files/lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include "base/strings.h"

namespace slatefix {

namespace {

bool exists(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}


// The folder's one entry named like the last part of name ignoring case; "" for none or more.
std::string single_match(std::string_view name) {
    const auto slash = name.rfind('/');
    const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::string folder_part =
        slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
    if (leaf.empty() || leaf == "." || leaf == "..") return {};
    DIR* dir = ::opendir(folder_part.empty() ? "." : folder_part.c_str());
    if (!dir) return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        if (equal_ignoring_case(entry_name, leaf)) {
            ++matches;
            found = folder_part + std::string(entry_name);
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

} // namespace

std::string find_existing(std::string_view name, std::string_view also) {
    if (name.empty()) return {};
    std::string candidate(name);
    if (exists(candidate)) return candidate;
    if (!also.empty()) {
        candidate.assign(also);
        if (exists(candidate)) return candidate;
    }
    std::string found = single_match(name);
    return found.empty() ? std::string(name) : found;
}

} // namespace slatefix
