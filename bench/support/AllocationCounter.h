// Counts every heap allocation the program makes, so a benchmark can report allocations per frame
// (steady play should make none). It replaces the global operator new and delete: include it from
// exactly one .cpp of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long> g_allocationCount{0};

// Allocations made so far by the whole program.
inline long AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }

// The counted malloc behind operator new; a library's own allocator hook can go through it too.
inline void* CountedAlloc(std::size_t n) {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
inline void CountedFree(void* p) { std::free(p); }

}  // namespace bench

void* operator new(std::size_t n) {
    if (void* p = bench::CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { bench::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench::CountedFree(p); }
