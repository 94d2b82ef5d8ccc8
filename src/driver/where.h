// What the run was working on, so that an error can name the place in the user's files:
// the driver and the converter keep it up to date with a few plain stores per line and field.
#pragma once

#include <cstdint>
#include <string>

#include "convert/line.h"

namespace slatefix {

struct Where {
    int file_number = 0;      // the file whose line is read or worked on; 0 for none
    std::int64_t line = 0;    // that line's number in its file, from 1
    FieldPlace place;         // the field of an input line being converted
    bool opening = false;     // a file is being opened: opening_name is the place
    int opening_number = 0;   // the number it is opened under
    std::string opening_name; // that file's name as the user gave it
    std::string hint;         // more about a failed open, for standard error (the error's reason)
};

} // namespace slatefix
