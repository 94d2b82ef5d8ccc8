/*
 * Maps error numbers to the text shown for them, and the errno of a refused write to one of the
 * program's errors. The table is keyed by plain int, so numbers with no Error enumerator, such as
 * 14 or 71, can be looked up too, while the others take their key from number_of and so follow the
 * enum.
 */
#include "base/errors.h"

#include <array>
#include <cerrno>
#include <utility>

namespace slatefix {

namespace {

// Besides the errors the program raises, the messages of the device errors its reports have
// always been able to show.
constexpr std::array<std::pair<int, std::string_view>, 24> ErrorMessages{{
    {number_of(Error::illegal_function_call), "Illegal function call"},
    {number_of(Error::overflow), "Overflow"},
    {number_of(Error::out_of_memory), "Out of memory"},
    {number_of(Error::subscript_out_of_range), "Subscript out of range"},
    {number_of(Error::type_mismatch), "Type mismatch"},
    {14, "Out of string space"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {number_of(Error::bad_file_name_or_number), "Bad file name or number"},
    {number_of(Error::file_not_found), "File not found"},
    {number_of(Error::bad_file_mode), "Bad file mode"},
    {number_of(Error::file_already_open), "File already open"},
    {number_of(Error::device_io_error), "Device I/O error"},
    {number_of(Error::disk_full), "Disk full"},
    {number_of(Error::input_past_end), "Input past end of file"},
    {number_of(Error::bad_file_name), "Bad file name"},
    {number_of(Error::too_many_files), "Too many files"},
    {number_of(Error::device_unavailable), "Device unavailable"},
    {number_of(Error::permission_denied), "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {number_of(Error::path_file_access_error), "Path/File access error"},
    {number_of(Error::path_not_found), "Path not found"},
}};

} // namespace

std::string_view error_message(int number) {
    // A linear search over 24 entries. The views point to string literals, so a result stays valid
    // for the whole run.
    for (const auto& [n, text] : ErrorMessages)
        if (n == number) return text;
    return "Unprintable error";
}

// err is passed in, not read from errno here, so a caller can give a code of its own, as
// write_stdout does for a write of 0 bytes.
Error failed_write_error(int err) {
    return err == ENOSPC || err == EDQUOT ? Error::disk_full : Error::device_io_error;
}

} // namespace slatefix
