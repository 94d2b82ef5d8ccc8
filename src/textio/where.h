// What the run was working on, so that an error can name the place in the user's files:
// the driver and the converter keep it up to date with a few plain stores per line and field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slatefix {

struct Where {
    int file_number = 0;      // the file whose line is read or worked on; 0 for none
    std::int64_t line = 0;    // that line's number in its file, from 1
    int field = 0;            // 1-based field of an input line being converted; 0 for none
    int first_column = 0;
    int last_column = 0;
    std::string_view field_text; // points into Lines::input
    bool opening = false;     // a file is being opened: opening_name is the place
    std::string opening_name; // that file's name as the user gave it
};

} // namespace slatefix
