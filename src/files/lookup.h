// Finding the file a name means. Names from the command line are shown in upper case and old
// control files name their files in any case, while Linux tells cases apart.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

// The name to open an existing file by: name itself if such a file exists, else also (another
// spelling to try, such as the name in upper case; may be empty) if that exists, else the one
// file in name's folder whose name matches name ignoring case. With none or several: name.
std::string find_existing(std::string_view name, std::string_view also);

// With no file named so, the files of name's folder named like it in other letter case when
// there are several (so that find_existing took none): "x.Prn and x.pRN", at most three named
// ("a, b, c and 2 more");
// "" for fewer than two.
std::string several_case_matches(std::string_view name);

} // namespace slatefix
