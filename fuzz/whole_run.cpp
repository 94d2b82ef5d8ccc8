// A whole run over an arbitrary control file and report. The input is split at the first
// "#####": the bytes before it are the control file, those after it the report. The three
// names are given as the command line, so nothing is asked; the screen and standard input are
// /dev/null. In either dialect, whatever the end, nothing crashes, every file is closed, and the
// output file is a sequence of whole rows: empty, or ending in CR LF.
#include <memory>
#include <string>

#include "driver/run.h"
#include "fuzz_support.h"
#include "base/ending.h"
#include "driver/command_line.h"
#include "driver/finish.h"
#include "driver/runtime.h"
#include "files/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Nothing may wait for a key: standard input is /dev/null for the whole process.
    ::dup2(fuzz::null_fd(), 0);
    fuzz::temp_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return -1;
    fuzz::write_control_and_report(fuzz::as_text(data, size));
    const fuzz::TempFolder& folder = fuzz::temp_folder();
    const std::string ctl = folder.file("ctl"), in = folder.file("in"), out = folder.file("out");

    // The classic rows, then the same files with --csv.
    for (const bool csv : {false, true}) {
        ::unlink(out.c_str());
        auto rt = std::make_unique<slatefix::Runtime>();
        slatefix::init_screen(rt->screen, fuzz::null_fd());
        slatefix::init_console(rt->console, fuzz::null_fd(), fuzz::null_fd());
        std::string words[] = {"slatefix", "--csv", ctl, in, out};
        char* with_csv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data(), nullptr};
        char* classic[] = {words[0].data(), words[2].data(), words[3].data(), words[4].data(), nullptr};
        rt->command = csv ? slatefix::read_command_line(5, with_csv) : slatefix::read_command_line(4, classic);

        int status = -1;
        try {
            slatefix::run_program(*rt);
        } catch (const slatefix::ProgramEnd& end) {
            FUZZ_CHECK(end.kind != slatefix::EndKind::brk);
            status = slatefix::finish(*rt, end);
        }
        FUZZ_CHECK(status >= 0 && status < 128);
        for (int n = 1; n <= 255; ++n) FUZZ_CHECK(slatefix::channel_of(rt->files, n) == nullptr);

        const std::string written = fuzz::read_file(out);
        FUZZ_CHECK(written.empty() || (written.size() >= 2 && written.substr(written.size() - 2) == "\r\n"));
    }
    return 0;
}
