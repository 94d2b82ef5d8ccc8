/*
 * Searches, trims and compares byte strings by plain byte values, with no locale involved. The
 * trimmed views share the argument's storage, so they must not outlive it.
 */
#include "base/strings.h"

#include "base/ending.h"

namespace slatefix {

int find(std::string_view haystack, std::string_view needle, int start) {
    if (start < 1) raise_error(Error::illegal_function_call);
    // Tested before the needle, so an empty haystack gives 0 even for an empty needle.
    if (haystack.empty()) return 0;
    const auto from = static_cast<std::size_t>(start - 1);
    if (needle.empty()) return from < haystack.size() ? start : 0;
    if (from >= haystack.size()) return 0;
    // Offsets here count from 0: looking for "bc" in "abcabc" with start 3 searches from 2, finds
    // 4 and returns 5.
    const auto at = haystack.find(needle, from);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string_view trim_left(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::string_view trim_right(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

std::string to_upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = upper_ascii(c);
    return r;
}

bool str_equal(std::string_view a, std::string_view b) { return a == b; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Equal sizes let the loop index b by a's length.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

} // namespace slatefix
