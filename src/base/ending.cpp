#include "base/ending.h"

namespace slatefix {

namespace {

// FNV-1a, folded to 16 bits.
std::uint16_t hash16(std::string_view text, std::uint32_t h = 2166136261u) {
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::uint16_t>((h >> 16) ^ (h & 0xFFFFu));
}

} // namespace

Site site_of(const std::source_location& loc, int code) {
    // The file's own name (not its folder), so that the code does not depend on where the
    // tree was built; then the function, the statement's column and the error, not its line:
    // the place stays the same when lines above it change, from one version to the next.
    std::string_view file = loc.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const std::uint32_t seed = 2166136261u ^ (loc.column() * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(code) << 24);
    return Site{hash16(file), hash16(loc.function_name(), seed)};
}

void end_program() { throw ProgramEnd{EndKind::normal, 0, {}, 0, {}}; }

void stop_program(std::string_view reason, std::source_location loc) {
    throw ProgramEnd{EndKind::stop, 0, site_of(loc, 0), 0, reason};
}

void raise_error(Error error, std::source_location loc) {
    throw ProgramEnd{EndKind::error, number_of(error), site_of(loc, number_of(error)), 0, {}};
}

void raise_error(Error error, const ErrorDetail& detail, std::source_location loc) {
    throw ProgramEnd{EndKind::error, number_of(error), site_of(loc, number_of(error)), 0, detail.reason, detail.stream,
                     detail.file_number};
}

void break_end(int signal_number) { throw ProgramEnd{EndKind::brk, 0, {}, signal_number, {}}; }

void break_end(int signal_number, Stream stream, int file_number) {
    throw ProgramEnd{EndKind::brk, 0, {}, signal_number, {}, stream, file_number};
}

void usage_end() { throw ProgramEnd{EndKind::usage, 0, {}, 0, {}}; }

int exit_status(const ProgramEnd& end) {
    switch (end.kind) {
    case EndKind::normal: return 0;
    case EndKind::stop: return 1;
    case EndKind::error: return end.error_number;
    case EndKind::brk: return 128 + end.signal_number;
    case EndKind::usage: return 2;
    }
    return 0;
}

} // namespace slatefix
