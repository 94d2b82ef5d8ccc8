// slatefix-check: a control file previewed over its report, the traps of the data found
// before converting, templates suggested. Every way it ends is one thrown ProgramEnd or the
// status of the check, caught and returned here.
#include <csignal>
#include <new>

#include "base/ending.h"
#include "base/standard_streams.h"
#include "check/messages.h"
#include "check/options.h"
#include "check/session.h"

int main(int argc, char** argv) {
    using namespace slatefix;
    // A closed standard stream is /dev/null, as for slatefix: no file opened later takes its number.
    open_closed_standard_streams();
    // A reader of standard output that goes away (`| head`) makes the write fail with EPIPE,
    // an error said on standard error with status 2, as slatefix does, instead of a silent
    // death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const check::CheckOptions options = check::read_check_options(argc, argv);
        return options.mode == check::Mode::suggest ? check::run_suggest(options) : check::run_check(options);
    } catch (const ProgramEnd& end) {
        if (end.kind == EndKind::normal) return 0;
        if (end.kind == EndKind::error && end.stream == Stream::standard_output && !end.reason.empty())
            check::say("standard output: " + std::string(error_message(end.error_number)) + " (" +
                       std::string(end.reason) + ")");
        else if (end.kind == EndKind::error)
            check::say(std::string(end.stream == Stream::standard_output ? "standard output: " : "stopped: ") +
                       std::string(error_message(end.error_number)));
        return 2;
    } catch (const std::bad_alloc&) {
        check::say("out of memory");
        return 2;
    }
}
