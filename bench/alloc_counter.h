// A count of heap allocations made through the global operator new, for benchmarks that show
// a loop allocates nothing once warm. Linked into every benchmark executable.
#pragma once

#include <cstdint>

namespace bench_support {

// Allocations (every form of operator new, malloc-based) since the program started.
std::uint64_t allocation_count();

} // namespace bench_support
