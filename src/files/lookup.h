// Finding the file a name means. Names from the command line arrive in upper case and old
// control files name their files in any case, while Linux tells cases apart.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

// The name to open an existing file by: name itself if such a file exists, else typed (the
// command-line word as it was typed; empty for other names) if that exists, else the one
// file in name's folder whose name matches ignoring case. With none or several matches: name.
std::string find_existing(std::string_view name, std::string_view typed);

// The same for the output file, except that a file found nowhere is created under the name
// as typed (typed when given, else name).
std::string find_output(std::string_view name, std::string_view typed);

} // namespace slatefix
