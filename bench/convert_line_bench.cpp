// convert_line on the two report layouts: a row per line into a temporary output file, the
// screen (every tenth line's echo) on /dev/null. Counts the heap allocations made by the timed
// loop once warm; the expectation is none per line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "alloc_counter.h"
#include "bench_files.h"
#include "control/template.h"
#include "convert/line.h"
#include "textio/files.h"
#include "textio/runtime.h"
#include "textio/screen.h"

namespace {

using namespace slatefix;

// Rows between two restarts of the output file, so that the temporary file stays small.
constexpr std::int64_t RowsPerFile = 1 << 20;

void convert_report(benchmark::State& state, int layout, const char* template_line) {
    bench_support::TempFolder folder;
    const std::string out_path = (folder.path / "OUT.CSV").string();
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    static Runtime rt; // large: the file table and the screen buffer
    init_screen(rt.screen, null_fd);
    open_output(rt.files, out_path, 3);
    LineTemplate tmpl;
    parse_template(rt, template_line, tmpl);
    LineBuffers buffers;

    const std::vector<std::string> lines = bench_support::report_lines(layout, 8192);
    std::int64_t line_number = 1;
    std::size_t next = 0;
    for (const std::string& line : lines) convert_line(rt, line, tmpl, line_number++, buffers);

    std::int64_t bytes = 0;
    std::int64_t since_restart = 0;
    std::uint64_t allocations = 0;
    std::uint64_t before = bench_support::allocation_count();
    for (auto _ : state) {
        const std::string& line = lines[next];
        convert_line(rt, line, tmpl, line_number++, buffers);
        bytes += static_cast<std::int64_t>(line.size()) + 2;
        if (++next == lines.size()) next = 0;
        if (++since_restart == RowsPerFile) {
            allocations += bench_support::allocation_count() - before;
            state.PauseTiming();
            close_all(rt.files);
            open_output(rt.files, out_path, 3);
            since_restart = 0;
            state.ResumeTiming();
            before = bench_support::allocation_count();
        }
    }
    allocations += bench_support::allocation_count() - before;
    close_all(rt.files);
    screen_flush(rt.screen);
    ::close(null_fd);

    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_line"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations));
}

void BM_ConvertLineLayout1(benchmark::State& state) {
    convert_report(state, 1, bench_support::Layout1Template);
}
void BM_ConvertLineLayout2(benchmark::State& state) {
    convert_report(state, 2, bench_support::Layout2Template);
}

} // namespace

BENCHMARK(BM_ConvertLineLayout1);
BENCHMARK(BM_ConvertLineLayout2);
