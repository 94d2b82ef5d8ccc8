// read_line over a generated report on disk (in the page cache after the first pass): the
// cost per line of the 512-byte buffered reading, and the allocations it makes once warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "alloc_counter.h"
#include "bench_files.h"
#include "files/files.h"

namespace {

using namespace slatefix;

void read_report(benchmark::State& state, int layout) {
    bench_support::TempFolder folder;
    const std::string path = (folder.path / "REPORT.PRN").string();
    std::size_t bytes = 0;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (const std::string& line : bench_support::report_lines(layout, 200000)) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fwrite("\r\n", 1, 2, f);
            bytes += line.size() + 2;
        }
        std::fclose(f);
    }

    FileTable files;
    std::string line;
    std::int64_t lines = 0;
    std::uint64_t allocations = 0;
    auto one_pass = [&](bool counted) {
        open_input(files, path, 1);
        const std::uint64_t before = bench_support::allocation_count();
        while (!at_end(files, 1)) {
            read_line(files, 1, line);
            benchmark::DoNotOptimize(line.data());
            if (counted) ++lines;
        }
        if (counted) allocations += bench_support::allocation_count() - before;
        close_all(files);
    };
    one_pass(false); // warm: the page cache and the line buffer's capacity
    for (auto _ : state) one_pass(true);

    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.SetItemsProcessed(lines);
    state.counters["allocs_per_line"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(lines));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations));
}

void BM_ReadLineLayout1(benchmark::State& state) { read_report(state, 1); }
void BM_ReadLineLayout2(benchmark::State& state) { read_report(state, 2); }

} // namespace

BENCHMARK(BM_ReadLineLayout1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineLayout2)->Unit(benchmark::kMillisecond);
