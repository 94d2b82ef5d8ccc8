// Per-call cost of number text on typical report values: amounts, date serials, cleaned fields.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "numbers/numbers.h"

namespace {

// Times format_number and parse_number, one call per iteration, through two shared loops that the
// benchmarks feed with four values each. DoNotOptimize keeps each result alive, so the compiler
// cannot drop the call being timed.
void format_values(benchmark::State& state, std::array<double, 4> values) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto t = slatefix::format_number(values[i++ & 3]);
        benchmark::DoNotOptimize(t);
    }
}

void parse_texts(benchmark::State& state, std::array<std::string_view, 4> texts) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask works because the array length is a power of two: at i = 4, 4 & 3 is 0, the
        // first text again.
        double v = slatefix::parse_number(texts[i++ & 3]);
        benchmark::DoNotOptimize(v);
    }
}

// Four equal values keep the loop identical to the mixed run, so a difference in time comes from
// the values.
void BM_FormatAmount(benchmark::State& s) { format_values(s, {2508.75, 2508.75, 2508.75, 2508.75}); }
void BM_FormatSerial(benchmark::State& s) { format_values(s, {33770.75, 33770.75, 33770.75, 33770.75}); }
void BM_FormatMixed(benchmark::State& s) { format_values(s, {2508.75, -1234567.89, 652.82, 33680.000694444445}); }
void BM_ParseAmount(benchmark::State& s) { parse_texts(s, {"2508.75", "2508.75", "2508.75", "2508.75"}); }
// Fields after the currency sign and thousands separators are cleaned out.
void BM_ParseCleaned(benchmark::State& s) { parse_texts(s, {"1234567.89", "-652.82", "     12.00", "0.5"}); }
void BM_ParseCount(benchmark::State& s) { parse_texts(s, {"12", "250", "1", "9999"}); }

} // namespace

BENCHMARK(BM_FormatAmount);
BENCHMARK(BM_FormatSerial);
BENCHMARK(BM_FormatMixed);
BENCHMARK(BM_ParseAmount);
BENCHMARK(BM_ParseCleaned);
BENCHMARK(BM_ParseCount);
