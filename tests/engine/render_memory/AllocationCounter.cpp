#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* counted(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Not inlined: GCC would otherwise see free() of what it takes for the library's new.
__attribute__((noinline)) void release(void* p) noexcept { std::free(p); }
}  // namespace

// Every replaceable form but the aligned ones (those stay the library's, new and delete alike).
void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace memorytest {

void startCounting() {
    allocations = 0;
    counting = true;
}

void stopCounting() { counting = false; }

long countedAllocations() { return allocations.load(); }

bool counterIsLive() {
    startCounting();
    void* volatile probe = ::operator new(16);  // a call, not a new-expression: not elided
    ::operator delete(probe);
    stopCounting();
    bool live = allocations.load() == 1;
    allocations = 0;
    return live;
}

}  // namespace memorytest
