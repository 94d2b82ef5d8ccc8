// slatefix: a fixed-column report to a comma-delimited file. Every way the run ends is one
// thrown ProgramEnd, caught here once and handed to the ending steps.
#include <csignal>
#include <new>
#include <source_location>

#include "base/signals.h"
#include "driver/finish.h"
#include "driver/run.h"
#include "driver/runtime.h"

int main(int argc, char** argv) {
    using namespace slatefix;
    static Runtime rt;
    // From the start, before --help or --version writes: a reader of standard output that
    // is gone makes the write fail (57, said on standard error), no silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        init_runtime(rt, argc, argv);
        install_signal_handlers();
        run_program(rt);
    } catch (const ProgramEnd& end) {
        return finish(rt, end);
    } catch (const std::bad_alloc&) {
        // The address names this statement: where the allocation failed is not known.
        const int code = number_of(Error::out_of_memory);
        return finish(rt, ProgramEnd{EndKind::error, code, site_of(std::source_location::current(), code), 0, {}});
    }
}
