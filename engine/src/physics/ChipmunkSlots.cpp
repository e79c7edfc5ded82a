#include "physics/ChipmunkSlots.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A free slot is poisoned but for the link to the next one, so that a use after free still shows.
#define GOBBLETON_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GOBBLETON_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GOBBLETON_POISON(p, n) ((void)(p), (void)(n))
#define GOBBLETON_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::physics {

namespace {

constexpr std::size_t SlotsPerSlab = 64;
constexpr std::size_t SlotAlignment = alignof(std::max_align_t);
constexpr std::size_t MaxSizes = 16;  // Chipmunk has four structures we take slots for

// The slots of one size: slabs carved into slots, and a list of the free ones threaded through
// them. Each slab starts with a link to the previous one. Everything lives in static storage and
// in malloc'd slabs reachable from it (not through operator new), so that the slabs, which are
// kept to the end of the program, stay reachable to a leak checker whatever allocator a program
// installs.
struct SlotSize {
    std::size_t size = 0;
    void* slabs = nullptr;
    void* free = nullptr;

    void* take() {
        if (!free && !addSlab()) return nullptr;
        void* slot = free;
        free = *static_cast<void**>(slot);
        GOBBLETON_UNPOISON(slot, size);
        std::memset(slot, 0, size);  // Chipmunk's initialisers expect zeroed memory, as from calloc
        return slot;
    }
    void give(void* slot) {
        *static_cast<void**>(slot) = free;
        free = slot;
        GOBBLETON_POISON(static_cast<unsigned char*>(slot) + sizeof(void*), size - sizeof(void*));
    }
    bool addSlab() {
        // malloc is aligned for any fundamental type; the header and every stride keep that.
        auto* slab = static_cast<unsigned char*>(std::malloc(SlotAlignment + size * SlotsPerSlab));
        if (!slab) return false;
        *reinterpret_cast<void**>(slab) = slabs;
        slabs = slab;
        unsigned char* first = slab + SlotAlignment;
        // Threaded so that slots are taken in address order.
        for (std::size_t i = SlotsPerSlab; i-- > 0;) give(first + i * size);
        return true;
    }
};

struct Slots {
    std::mutex mutex;
    SlotSize sizes[MaxSizes];
    std::size_t count = 0;

    SlotSize* of(std::size_t size) {
        std::size_t stride = (size + SlotAlignment - 1) / SlotAlignment * SlotAlignment;
        for (std::size_t i = 0; i < count; ++i) {
            if (sizes[i].size == stride) return &sizes[i];
        }
        if (count == MaxSizes) return nullptr;
        sizes[count].size = stride;
        return &sizes[count++];
    }
};

Slots& slots() {
    // Never destroyed: bodies may outlive static destruction.
    alignas(Slots) static unsigned char storage[sizeof(Slots)];
    static Slots* all = new (storage) Slots();
    return *all;
}

}  // namespace

void* takeSlot(std::size_t size) {
    Slots& all = slots();
    std::lock_guard<std::mutex> lock(all.mutex);
    SlotSize* slots = all.of(size);
    void* slot = slots ? slots->take() : nullptr;
    if (!slot) throw std::bad_alloc();
    return slot;
}

void giveSlot(void* slot, std::size_t size) {
    if (!slot) return;
    Slots& all = slots();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (SlotSize* slots = all.of(size)) slots->give(slot);
}

}  // namespace engine::physics
