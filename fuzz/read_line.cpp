// read_line and at_end over arbitrary file contents. Reading every line until at_end, each
// line followed by the line end it consumed (CR, CR LF, or nothing at the end of the data)
// gives back the file's bytes up to its first Ctrl-Z, NULs left out. A CR stays in a line only
// right after an LF; at_end is true exactly when nothing but a Ctrl-Z (or nothing) is left.
// A line beyond the longest string is error 5.
#include <string>

#include "fuzz_support.h"
#include "base/ending.h"
#include "files/files.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::as_text(data, size);
    const std::string path = fuzz::temp_folder().file("in");
    fuzz::write_file(path, bytes);

    // The data ends at the first Ctrl-Z.
    const std::string_view raw = bytes.substr(0, bytes.find('\x1a'));
    std::size_t p = 0; // next byte of raw not yet accounted for

    slatefix::FileTable files;
    std::string line;
    try {
        slatefix::open_input(files, path, 1);
        while (!slatefix::at_end(files, 1)) {
            FUZZ_CHECK(p < raw.size());
            slatefix::read_line(files, 1, line);
            FUZZ_CHECK(line.size() <= 32767);
            for (std::size_t i = 0; i < line.size(); ++i) {
                while (p < raw.size() && raw[p] == '\0') ++p;
                FUZZ_CHECK(p < raw.size() && raw[p] == line[i]);
                if (line[i] == CR) FUZZ_CHECK(i > 0 && line[i - 1] == LF && raw[p - 1] == LF);
                ++p;
            }
            while (p < raw.size() && raw[p] == '\0') ++p;
            if (p < raw.size()) {
                // The line ended at a CR that does not follow an LF of the line.
                FUZZ_CHECK(raw[p] == CR);
                FUZZ_CHECK(line.empty() || line.back() != LF || raw[p - 1] != LF);
                ++p;
                if (p < raw.size() && raw[p] == LF) ++p;
            }
        }
        FUZZ_CHECK(p == raw.size());
        // At the end the answer stays the same, and a further read is "Input past end of file".
        FUZZ_CHECK(slatefix::at_end(files, 1));
        try {
            slatefix::read_line(files, 1, line);
            FUZZ_CHECK(!"read_line past the end returned");
        } catch (const slatefix::ProgramEnd& end) {
            FUZZ_CHECK(end.kind == slatefix::EndKind::error && end.error_number == 62);
        }
    } catch (const slatefix::ProgramEnd& end) {
        // Only a line too long for a string may end the reading early.
        FUZZ_CHECK(end.kind == slatefix::EndKind::error && end.error_number == 5);
        FUZZ_CHECK(raw.size() - p > 32767);
    }
    slatefix::close_all(files);
    return 0;
}
