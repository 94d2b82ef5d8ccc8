// slatefix-check over an arbitrary control file and report, split at the first "#####" as for
// whole_run: the preview, --all and --suggest, in the classic rows and with --csv. Whatever the
// files hold, the check ends with status 0, 1 or 2 and nothing else: no crash, no other
// exception, every file it opened closed again, and standard output (/dev/null here) takes all
// it writes.
#include <dirent.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/ending.h"
#include "check/options.h"
#include "check/session.h"
#include "fuzz_support.h"

namespace {

int open_descriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d) != nullptr) ++n;
        ::closedir(d);
    }
    return n;
}

int check_with(std::vector<std::string> words) {
    using namespace slatefix;
    words.insert(words.begin(), "slatefix-check");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    try {
        const check::CheckOptions o = check::read_check_options(static_cast<int>(words.size()), argv.data());
        return o.mode == check::Mode::suggest ? check::run_suggest(o) : check::run_check(o);
    } catch (const ProgramEnd& end) {
        FUZZ_CHECK(end.kind == EndKind::normal || end.kind == EndKind::error || end.kind == EndKind::usage);
        return end.kind == EndKind::normal ? 0 : 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::dup2(fuzz::null_fd(), 0);
    ::dup2(fuzz::null_fd(), 1);
    fuzz::temp_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return -1;
    fuzz::write_control_and_report(fuzz::as_text(data, size));
    const fuzz::TempFolder& folder = fuzz::temp_folder();
    const std::string ctl = folder.file("ctl"), in = folder.file("in");

    for (const bool csv : {false, true}) {
        auto with = [&](std::initializer_list<std::string> rest) {
            std::vector<std::string> w;
            if (csv) w.emplace_back("--csv");
            w.insert(w.end(), rest);
            return w;
        };
        for (const auto& words : {with({"--lines=5", ctl, in}), with({"--all", ctl, in}), with({"--suggest", in}),
                                  with({"--suggest", in, "2-"})}) {
            const int before = open_descriptors();
            const int status = check_with(words);
            FUZZ_CHECK(status >= 0 && status <= 2);
            FUZZ_CHECK(open_descriptors() == before); // every file closed, whatever the end
        }
    }
    return 0;
}
