/*
 * Sends each item to the screen or a file by channel number alone.
 */
#include "driver/items.h"

#include "driver/runtime.h"

namespace slatefix {

void write_item(Runtime& rt, int channel, std::string_view text, Separator sep) {
    if (channel == ScreenChannel)
        screen_write_item(rt.screen, text, sep);
    else
        file_write_item(rt.files, channel, text, sep);
}

// A row ends as an empty item with line_end.
void end_row(Runtime& rt, int channel) { write_item(rt, channel, {}, Separator::line_end); }

} // namespace slatefix
