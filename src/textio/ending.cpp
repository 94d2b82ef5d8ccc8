/*
 * Ends a run by throwing a ProgramEnd, so control never returns to the caller and the stack
 * unwinds to whoever catches it. The object carries the kind of ending and, for a stop or an
 * error, a compact code of the source position. From the caught object exit_status gives the
 * process result, and error_message gives the wording for an error number.
 */
#include "textio/ending.h"

#include <array>
#include <utility>

namespace slatefix {

namespace {

// The array size is written out, so a new row needs the 24 raised with it.
constexpr std::array<std::pair<int, std::string_view>, 24> ErrorMessages{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

} // namespace

Site site_of(const std::source_location& loc) {
    // FNV-1a over the file's own name (not its folder), folded to 16 bits, so the code
    // does not depend on where the tree was built.
    std::string_view file = loc.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    std::uint32_t h = 2166136261u;
    for (char c : file) {
        // Through unsigned char, so that a byte above 127 is not sign-extended into the upper bits
        // of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Folding XORs the two halves: 0x12345678 becomes 0x444C. Different names can share a code,
    // and line numbers wrap at 65536.
    return Site{static_cast<std::uint16_t>((h >> 16) ^ (h & 0xFFFFu)),
                static_cast<std::uint16_t>(loc.line())};
}

void end_program() { throw ProgramEnd{EndKind::normal, 0, {}, MainModule, 0, {}}; }

void stop_program(std::string_view reason, std::source_location loc) {
    throw ProgramEnd{EndKind::stop, 0, site_of(loc), MainModule, 0, reason};
}

// The number is not checked against ErrorMessages; an unlisted one is thrown all the same and gets
// the fallback text.
void raise_error(int number, std::source_location loc) {
    throw ProgramEnd{EndKind::error, number, site_of(loc), MainModule, 0, {}};
}

void break_end(int signal_number) {
    throw ProgramEnd{EndKind::brk, 0, {}, MainModule, signal_number, {}};
}

std::string_view error_message(int number) {
    for (const auto& [n, text] : ErrorMessages)
        if (n == number) return text;
    return "Unprintable error";
}

int exit_status(const ProgramEnd& end) {
    switch (end.kind) {
    case EndKind::normal: return 0;
    case EndKind::stop: return 1;
    case EndKind::error: return end.error_number;
    // The shell convention for a death by signal: SIGINT, 2, gives 130.
    case EndKind::brk: return 128 + end.signal_number;
    }
    // Reached only by a kind outside the four cases.
    return 0;
}

} // namespace slatefix
