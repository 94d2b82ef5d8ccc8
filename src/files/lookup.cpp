#include "files/lookup.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "base/strings.h"

namespace slatefix {

namespace {

bool exists(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}


// The folder's entries named like the last part of name ignoring case, the folder put in front:
// at most limit of them, and how many there are.
int case_matches(std::string_view name, std::vector<std::string>& found, std::size_t limit) {
    const auto slash = name.rfind('/');
    const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::string folder_part =
        slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
    if (leaf.empty() || leaf == "." || leaf == "..") return 0;
    DIR* dir = ::opendir(folder_part.empty() ? "." : folder_part.c_str());
    if (!dir) return 0;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        if (equal_ignoring_case(entry_name, leaf)) {
            ++matches;
            if (found.size() < limit) found.push_back(folder_part + std::string(entry_name));
        }
    }
    ::closedir(dir);
    return matches;
}

// The folder's one entry named like the last part of name ignoring case; "" for none or more.
std::string single_match(std::string_view name) {
    std::vector<std::string> found;
    return case_matches(name, found, 1) == 1 ? found.front() : std::string();
}

} // namespace

std::string several_case_matches(std::string_view name) {
    std::vector<std::string> found;
    const int n = case_matches(name, found, 3);
    if (n < 2) return {};
    std::sort(found.begin(), found.end()); // the folder's own order is no order
    std::string s;
    const bool all = static_cast<std::size_t>(n) == found.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i > 0) s += i + 1 == found.size() && all ? " and " : ", ";
        s += found[i];
    }
    if (!all) s += " and " + std::to_string(n - static_cast<int>(found.size())) + " more";
    return s;
}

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
