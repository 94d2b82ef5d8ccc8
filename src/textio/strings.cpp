/*
 * Implements the 1-based string operations on top of 0-based std::string_view calls. Arguments out
 * of range go to raise_error(5) before anything is read or changed, while a start beyond the text
 * is an ordinary empty or zero result in substr and find. Cutting operations return views into
 * their argument; the building ones return new strings.
 */
#include "textio/strings.h"

#include "textio/ending.h"

namespace slatefix {

int str_length(std::string_view s) { return static_cast<int>(s.size()); }

std::string_view substr(std::string_view s, int start, int length) {
    if (length < 0 || start < 1) raise_error(5);
    const auto from = static_cast<std::size_t>(start - 1);
    // A start past the end is tested here because string_view's own substr would throw. With
    // "abc", start 2 and length 5, the view's substr clips the length and gives "bc".
    if (from >= s.size() || length == 0) return {};
    return s.substr(from, static_cast<std::size_t>(length));
}

int find(std::string_view haystack, std::string_view needle, int start) {
    if (start < 1) raise_error(5);
    if (haystack.empty()) return 0;
    const auto from = static_cast<std::size_t>(start - 1);
    // An empty needle matches only at a position that holds a character: in "abc", start 3 gives 3
    // and start 4 gives 0.
    if (needle.empty()) return from < haystack.size() ? start : 0;
    if (from >= haystack.size()) return 0;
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

void to_upper_in_place(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string to_upper(std::string_view s) {
    std::string r(s);
    to_upper_in_place(r);
    return r;
}

std::string repeat_char(int n, std::string_view s) {
    if (s.empty() || n < 0) raise_error(5);
    return std::string(static_cast<std::size_t>(n), s.front());
}

std::string char_from_code(int code) {
    if (code < 0 || code > 255) raise_error(5);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void replace_at(std::string& target, int start, int length, std::string_view source) {
    if (start < 1 || length < 0 || static_cast<std::size_t>(start) > target.size()) raise_error(5);
    std::size_t k = static_cast<std::size_t>(length);
    // The count is the least of length, the room left in target and the source's size, so target
    // never changes size. For "abcde", start 4, length 5 and source "xyz", the room is 5 - 4 + 1 =
    // 2, and the result is "abcxy".
    k = std::min(k, target.size() - static_cast<std::size_t>(start) + 1);
    k = std::min(k, source.size());
    target.replace(static_cast<std::size_t>(start - 1), k, source.substr(0, k));
}

bool str_equal(std::string_view a, std::string_view b) { return a == b; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

std::string concat(std::string_view a, std::string_view b) {
    // The sum is checked before any memory is reserved; exactly MaxStringLength bytes still pass.
    if (a.size() + b.size() > static_cast<std::size_t>(MaxStringLength)) raise_error(5);
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a);
    r.append(b);
    return r;
}

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

} // namespace slatefix
