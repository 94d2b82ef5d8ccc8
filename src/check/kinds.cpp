/*
 * Maps exact short names back to kinds.
 */
#include "check/kinds.h"

namespace slatefix::check {

std::optional<Kind> kind_named(std::string_view name) {
    // KindNames must follow Kind's order: index 1 gives count_line.
    for (int i = 0; i < KindCount; ++i)
        if (KindNames[static_cast<std::size_t>(i)] == name) return static_cast<Kind>(i);
    return std::nullopt;
}

} // namespace slatefix::check
