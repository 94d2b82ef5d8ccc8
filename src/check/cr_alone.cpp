/*
 * Words the finding for lines ended by a lone CR, in singular or plural.
 */
#include "check/cr_alone.h"

namespace slatefix::check {

std::string cr_alone_message(std::int64_t n) {
    // The first sed expression keeps the last CR of a line that ends in one; the second cuts other
    // lines at their first CR.
    return (n == 1 ? std::string("the line ends") : std::to_string(n) + " lines end") +
           " in a CR without an LF" + (n == 1 ? "" : ", the first here") + ": a printer's overprint (what follows the CR is printed over "
           "the line), which is read as a line of its own, so every line after it counts one more against the "
           "blocks' counts; to keep what is printed first, sed 's/\\r.*\\r$/\\r/; s/\\r.*[^\\r]$//' old > new";
}

} // namespace slatefix::check
