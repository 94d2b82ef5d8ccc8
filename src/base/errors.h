// The run-time error numbers the program ends with, each named once here, and their messages.
// The number is also the exit status of a run that ends in that error.
#pragma once

#include <string_view>

namespace slatefix {

enum class Error : int {
    illegal_function_call = 5,  // a line or a typed answer longer than the longest string
    overflow = 6,               // a number too large for its kind
    out_of_memory = 7,
    subscript_out_of_range = 9, // a month beyond the month table
    type_mismatch = 13,         // a "%" or "&" suffix that the number does not fit
    bad_file_name_or_number = 52,
    file_not_found = 53,
    bad_file_mode = 54,         // a file used in the wrong direction
    file_already_open = 55,
    device_io_error = 57,
    disk_full = 61,
    input_past_end = 62,
    bad_file_name = 64,
    too_many_files = 67,
    device_unavailable = 68,
    permission_denied = 70,
    path_file_access_error = 75,
    path_not_found = 76,
};

constexpr int number_of(Error e) { return static_cast<int>(e); }

// The message of an error number; "Unprintable error" for a number without one.
std::string_view error_message(int number);
inline std::string_view error_message(Error e) { return error_message(number_of(e)); }

// The error of a write the system refused with err (an errno): a full disk or quota (a device
// such as /dev/full too) is Disk full, anything else the device error.
Error failed_write_error(int err);

} // namespace slatefix
