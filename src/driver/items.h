// write_item and end_row: one item to a file open for output or to the screen.
#pragma once

#include <string_view>

#include "base/separator.h"

namespace slatefix {

struct Runtime;

// The screen's channel number; files are 1 to 255.
inline constexpr int ScreenChannel = 0;

void write_item(Runtime& rt, int channel, std::string_view text, Separator sep);
void end_row(Runtime& rt, int channel);

} // namespace slatefix
