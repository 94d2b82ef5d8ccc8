// convert_line on the two report layouts, each row then written to a temporary output file and
// every tenth line's echo to the screen on /dev/null, as a run does. Counts the heap allocations made by the timed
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
#include "console/screen.h"
#include "files/files.h"

namespace {

using namespace slatefix;

// Rows between two restarts of the output file, so that the temporary file stays small.
constexpr std::int64_t RowsPerFile = 1 << 20;

void convert_report(benchmark::State& state, int layout, const char* template_line) {
    bench_support::TempFolder folder;
    const std::string out_path = (folder.path / "OUT.CSV").string();
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    // Large: the file table, the screen buffer, the row and its echo.
    static FileTable files;
    static Screen screen;
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    init_screen(screen, null_fd);
    open_output(files, out_path, 3);
    LineTemplate tmpl;
    parse_template(template_line, tmpl);
    auto convert = [&](const std::string& line, std::int64_t line_number) {
        convert_line(line, tmpl, line_number % 10 == 0, row, echo, place);
        write_row(files, 3, row.view());
        if (echo.shown) {
            for (int i = 0; i < echo.count; ++i) screen_write_item(screen, echo.item(i), Separator::none);
            screen_write_item(screen, {}, Separator::line_end);
        }
    };

    const std::vector<std::string> lines = bench_support::report_lines(layout, 8192);
    std::int64_t line_number = 1;
    std::size_t next = 0;
    for (const std::string& line : lines) convert(line, line_number++);

    std::int64_t bytes = 0;
    std::int64_t since_restart = 0;
    std::uint64_t allocations = 0;
    std::uint64_t before = bench_support::allocation_count();
    for (auto _ : state) {
        const std::string& line = lines[next];
        convert(line, line_number++);
        bytes += static_cast<std::int64_t>(line.size()) + 2;
        if (++next == lines.size()) next = 0;
        if (++since_restart == RowsPerFile) {
            allocations += bench_support::allocation_count() - before;
            state.PauseTiming();
            close_all(files);
            open_output(files, out_path, 3);
            since_restart = 0;
            state.ResumeTiming();
            before = bench_support::allocation_count();
        }
    }
    allocations += bench_support::allocation_count() - before;
    close_all(files);
    screen_flush(screen);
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
