// slatefix's run with a memory that runs out: from the Nth allocation on, every one fails.
//   low_memory_probe N CONTROLFILE INFILE OUTFILE
// With N = 0 none fails, and the number of allocations the run made is written to standard
// error as "allocations: K" after the run's own messages.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "base/signals.h"
#include "driver/finish.h"
#include "driver/run.h"
#include "driver/runtime.h"

namespace {

long allocations = 0;
long fail_from = 0; // 0: none fails

} // namespace

void* operator new(std::size_t n) {
    ++allocations;
    if (fail_from > 0 && allocations >= fail_from) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    using namespace slatefix;
    if (argc < 2) return 100;
    static Runtime rt;
    // The run's own command line: the program's name and what follows N.
    char* args[8] = {argv[0]};
    int n = 1;
    for (int i = 2; i < argc && n < 7; ++i) args[n++] = argv[i];
    const long limit = std::atol(argv[1]);
    const long before = allocations;
    fail_from = limit > 0 ? allocations + limit : 0;
    int status;
    try {
        init_runtime(rt, n, args);
        install_signal_handlers();
        run_program(rt);
    } catch (const ProgramEnd& end) {
        status = finish(rt, end);
    } catch (const std::bad_alloc&) {
        status = finish(rt, ProgramEnd{EndKind::error, number_of(Error::out_of_memory), {}, 0, {}});
    }
    if (limit == 0) std::fprintf(stderr, "allocations: %ld\n", allocations - before);
    return status;
}
