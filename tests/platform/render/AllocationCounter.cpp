/*
 * Replaces the global operator new and delete with malloc and free, adding to one shared total
 * while at least one AllocationCounter is alive. The array forms of new forward to the
 * single-object forms, so each request counts once. The counters are atomic because threads may
 * allocate concurrently.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> counting{0};
std::atomic<size_t> allocations{0};
} // namespace

AllocationCounter::AllocationCounter() {
    // The total is shared, so starting a nested counter also zeroes what an outer one has counted.
    allocations = 0;
    ++counting;
}
AllocationCounter::~AllocationCounter() {
    --counting;
}
size_t AllocationCounter::Count() const {
    return allocations;
}

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) ++allocations;
    // malloc(0) may return null, which would be mistaken for running out of memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Libraries (Mesa's compiler among them) also use the non-throwing forms; they must pair
// with the same malloc/free as the rest.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
