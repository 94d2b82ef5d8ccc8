// What follows an item written to a file or the screen: nothing, a move to the next 14-column
// print zone, or the end of the line.
#pragma once

namespace slatefix {

enum class Separator { none, next_zone, line_end };

} // namespace slatefix
