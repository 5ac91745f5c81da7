#pragma once
// Bullet's allocations go through a pool of our own: freed blocks are kept by size and handed out
// again, so steady play asks the heap for nothing once the pool has grown to what play needs.

namespace isle {

struct BulletAllocations {
    long requests = 0;  // blocks Bullet asked for
    long fromHeap = 0;  // of those, the ones the pool had to take from the heap
};

// So far in this program. The pool is in place before any physics world exists.
BulletAllocations BulletAllocationCount();

// Calls `watch` (or nothing, with null) whenever the pool takes a block from the heap; for finding
// what still grows in a benchmark. The call happens inside the allocation: it must not allocate.
void WatchBulletHeap(void (*watch)());

// Puts the pool behind Bullet's allocator; done once, before the first world is made.
void UseBulletPool();

}  // namespace isle
