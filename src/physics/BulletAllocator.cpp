#include "physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace isle {

namespace {

// Blocks up to 256 KiB, in classes a quarter apart; larger ones go straight to the heap. The solver's
// list of joint rows passes 64 KiB when several ragdolls fall at once (about 650 rows, 100 KiB). Every block
// carries a header with its class, so a free knows where it goes.
constexpr std::size_t kHeader = 16;  // keeps the block 16-byte aligned, as malloc's are
constexpr int kClasses = 64;
constexpr int kDirect = -1;

struct Header {
    int sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<std::size_t, kClasses> sizes{};
    std::array<FreeBlock*, kClasses> free{};
    int classes = 0;
    long requests = 0;
    long fromHeap = 0;
    void (*watch)() = nullptr;

    Pool() {
        std::size_t s = 16;
        while (classes < kClasses && s <= 256 * 1024) {
            sizes[classes++] = s;
            s = s < 64 ? s + 16 : s + s / 4;
            s = (s + 15) & ~std::size_t(15);
        }
        Reserve();
    }

    // Blocks put aside before the first world, so the first knock-downs and pile-ups of play find
    // them ready rather than growing the pool mid-level. The counts are what the heaviest level of
    // each mode has live at once (the race's longest level leads), half as much again: about 4.4 MB.
    void Reserve() {
        static constexpr struct {
            std::size_t size;
            int blocks;
        } kReady[] = {
            {32, 700},   {48, 24},    {64, 224},   {80, 1140}, {112, 2210}, {144, 56},  {192, 1180}, {240, 6},
            {304, 12},   {384, 6},    {480, 148},  {608, 106}, {768, 910},  {960, 2},   {1200, 7},   {1504, 3},
            {1888, 237}, {2368, 7},   {2960, 3},   {3712, 2},  {4640, 4},   {5808, 3},  {7264, 3},   {9088, 3},
            {11360, 4},  {14208, 2},  {17760, 2},  {22208, 4}, {27760, 2},  {34704, 3}, {43392, 2},  {54240, 2},
            {67808, 1},  {84768, 1},  {105968, 2},
        };
        for (const auto& r : kReady) {
            const int c = ClassOf(r.size);
            if (c == kDirect) continue;
            for (int i = 0; i < r.blocks * 3 / 2; ++i) {
                void* raw = std::malloc(kHeader + sizes[c]);
                if (!raw) return;
                auto* b = static_cast<FreeBlock*>(raw);
                b->next = free[c];
                free[c] = b;
            }
        }
    }

    int ClassOf(std::size_t n) const {
        int lo = 0, hi = classes;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (sizes[mid] < n) lo = mid + 1;
            else hi = mid;
        }
        return lo < classes ? lo : kDirect;
    }

    void* Alloc(std::size_t n) {
        std::lock_guard lock(mutex);
        ++requests;
        int c = ClassOf(n);
        void* raw;
        if (c != kDirect && free[c]) {
            FreeBlock* b = free[c];
            free[c] = b->next;
            raw = b;
        } else {
            ++fromHeap;
            if (watch) watch();
            raw = std::malloc(kHeader + (c == kDirect ? n : sizes[c]));
            if (!raw) return nullptr;
        }
        static_cast<Header*>(raw)->sizeClass = c;
        return static_cast<char*>(raw) + kHeader;
    }

    void Free(void* p) {
        if (!p) return;
        void* raw = static_cast<char*>(p) - kHeader;
        int c = static_cast<Header*>(raw)->sizeClass;
        if (c == kDirect) {
            std::free(raw);
            return;
        }
        std::lock_guard lock(mutex);
        auto* b = static_cast<FreeBlock*>(raw);
        b->next = free[c];
        free[c] = b;
    }
};

// Never destroyed: Bullet objects freed during exit still find it.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

void* PoolAlloc(std::size_t n) { return ThePool().Alloc(n); }
void PoolFree(void* p) { ThePool().Free(p); }

// In place as the program starts, before anything of Bullet's is made.
[[maybe_unused]] const bool installed = (UseBulletPool(), true);

}  // namespace

void UseBulletPool() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(PoolAlloc, PoolFree); });
}

void WatchBulletHeap(void (*watch)()) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    pool.watch = watch;
}

BulletAllocations BulletAllocationCount() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return {pool.requests, pool.fromHeap};
}

}  // namespace isle
