// Counts every heap allocation the program makes, so a benchmark can report allocations per frame
// (steady play should make none). It replaces the global operator new and delete: include it from
// exactly one .cpp of a benchmark program.
//
// To find an allocator, a benchmark can trace: while tracing is on, every counted allocation writes
// its call stack to stderr (one "module(+offset)" line a frame, then "--"); scripts/alloc-stacks
// groups the stacks and names their functions.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long> g_allocationCount{0};
inline std::atomic<bool> g_tracing{false};
inline thread_local bool t_inTrace = false;

// Allocations made so far by the whole program.
inline long AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }

// Writes the caller's stack to stderr; safe inside an allocation (it allocates nothing itself).
inline void WriteStack() {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[32];
    int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    [[maybe_unused]] ssize_t w = write(STDERR_FILENO, "--\n", 3);
    t_inTrace = false;
}

inline void TraceAllocations(bool on) {
    if (on) {
        // backtrace() loads its unwinder on first use, which allocates: do that before tracing.
        void* warm[2];
        t_inTrace = true;
        backtrace(warm, 2);
        t_inTrace = false;
    }
    g_tracing.store(on, std::memory_order_relaxed);
}
inline bool Tracing() { return g_tracing.load(std::memory_order_relaxed); }

// The counted malloc behind operator new; a library's own allocator hook can go through it too.
inline void* CountedAlloc(std::size_t n) {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (Tracing()) WriteStack();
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
