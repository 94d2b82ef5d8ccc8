// Placeholder until the file table lands.
#include "textio/files.h"

#include "textio/ending.h"

namespace slatefix {

std::string normalise_name(std::string_view name) { return std::string(name); }
void open_input(FileTable&, std::string_view, int) { raise_error(53); }
void open_output(FileTable&, std::string_view, int) { raise_error(67); }
void read_line(FileTable&, int, std::string&) { raise_error(62); }
bool at_end(FileTable&, int) { return true; }
void file_write_item(FileTable&, int, std::string_view, Separator) { raise_error(52); }
// Resets each slot in place rather than removing it, so a second call finds nothing left to close.
void close_all(FileTable& files) {
    for (auto& ch : files.open) ch.reset();
}
FileChannel* channel_of(FileTable& files, int number) {
    // The range test comes first, so a negative number is never converted into a huge index; valid
    // numbers run from 0 to 255.
    return number >= 0 && number < 256 ? files.open[static_cast<std::size_t>(number)].get() : nullptr;
}

} // namespace slatefix
