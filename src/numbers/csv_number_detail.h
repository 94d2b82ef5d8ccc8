// The general paths of the csv number text, without the quick paths the usual amounts take;
// tests hold the two together.
#pragma once

#include <cstddef>
#include <string_view>

#include "numbers/csv_number.h"

namespace slatefix::detail {

std::size_t write_shortest_general(char* out, double value);
// length, when given, is set to how much of text the reading takes (see scan_csv_number),
// without what a long amount has past the characters read (see csv_number_kept); signs, to
// whether the text gives more than one sign (see CsvAmount::signs).
bool read_csv_number_general(std::string_view text, double& value, std::size_t* length = nullptr,
                             bool* signs = nullptr);

} // namespace slatefix::detail
