// What the run was working on, so that an error can name the place in the user's files:
// the driver and the converter keep it up to date with a few plain stores per field.
#pragma once

#include <string_view>

namespace slatefix {

struct Where {
    int file_number = 0;      // 2 while a control line is interpreted, 1 while an input line is converted
    int field = 0;            // 1-based field of the input line; 0 for none
    int first_column = 0;
    int last_column = 0;
    std::string_view field_text; // valid while the line is converted
};

} // namespace slatefix
