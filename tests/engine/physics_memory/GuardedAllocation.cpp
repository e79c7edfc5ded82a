#include "GuardedAllocation.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

thread_local bool guarding = false;
std::atomic<long> guarded{0};

// Guarded blocks are recognised on delete by the mapping they live in.
constexpr int MaxBlocks = 4096;
struct Mapping {
    void* block;
    void* base;
    std::size_t length;
};
Mapping mappings[MaxBlocks];
int mappingCount = 0;
std::atomic<int> liveMappings{0};  // read without the lock on every delete
std::mutex mappingMutex;

void* guardedBlock(std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // 16-byte granules keep the block aligned; a size that is a multiple of 16 ends at the guard.
    const std::size_t rounded = (size + 15) / 16 * 16;
    const std::size_t dataPages = (rounded + page - 1) / page;
    const std::size_t length = (dataPages + 1) * page;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    auto* guard = static_cast<unsigned char*>(base) + dataPages * page;
    ::mprotect(guard, page, PROT_NONE);
    void* block = guard - rounded;
    std::lock_guard lock(mappingMutex);
    if (mappingCount == MaxBlocks) {
        ::munmap(base, length);
        return nullptr;
    }
    mappings[mappingCount++] = {block, base, length};
    liveMappings.store(mappingCount);
    guarded.fetch_add(1, std::memory_order_relaxed);
    return block;
}

bool releaseGuarded(void* p) {
    std::lock_guard lock(mappingMutex);
    for (int i = 0; i < mappingCount; ++i) {
        if (mappings[i].block == p) {
            ::munmap(mappings[i].base, mappings[i].length);
            mappings[i] = mappings[--mappingCount];
            liveMappings.store(mappingCount);
            return true;
        }
    }
    return false;
}

void* allocate(std::size_t size) noexcept {
    if (guarding) {
        if (void* p = guardedBlock(size ? size : 1)) return p;
    }
    return std::malloc(size ? size : 1);
}

// Not inlined: GCC would otherwise see free() of what it takes for the library's new.
__attribute__((noinline)) void release(void* p) noexcept {
    if (!p) return;
    if (liveMappings.load() > 0 && releaseGuarded(p)) return;
    std::free(p);
}

}  // namespace

// Every replaceable form but the aligned ones (those stay the library's, new and delete alike).
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace memorytest {

GuardedAllocation::GuardedAllocation() {
    guarded = 0;
    guarding = true;
}

GuardedAllocation::~GuardedAllocation() { guarding = false; }

long GuardedAllocation::guardedBlocks() { return guarded.load(); }

}  // namespace memorytest
