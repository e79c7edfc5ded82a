#include "physics/ChipmunkSlots.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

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

// The slots of one size: slabs carved into slots, and a list of the free ones threaded through them.
struct SlotSize {
    std::size_t size = 0;
    std::vector<std::unique_ptr<unsigned char[]>> slabs;
    void* free = nullptr;

    void* take() {
        if (!free) addSlab();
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
    void addSlab() {
        // new[] of unsigned char is aligned for any fundamental type; every stride keeps that.
        slabs.emplace_back(new unsigned char[size * SlotsPerSlab]);
        unsigned char* slab = slabs.back().get();
        // Threaded so that slots are taken in address order.
        for (std::size_t i = SlotsPerSlab; i-- > 0;) give(slab + i * size);
    }
};

struct Slots {
    std::mutex mutex;
    std::vector<SlotSize> sizes;

    SlotSize& of(std::size_t size) {
        std::size_t stride = (size + SlotAlignment - 1) / SlotAlignment * SlotAlignment;
        for (SlotSize& s : sizes) {
            if (s.size == stride) return s;
        }
        sizes.emplace_back();
        sizes.back().size = stride;
        return sizes.back();
    }
};

Slots& slots() {
    static Slots* all = new Slots();  // never destroyed: bodies may outlive static destruction
    return *all;
}

}  // namespace

void* takeSlot(std::size_t size) {
    Slots& all = slots();
    std::lock_guard<std::mutex> lock(all.mutex);
    return all.of(size).take();
}

void giveSlot(void* slot, std::size_t size) {
    if (!slot) return;
    Slots& all = slots();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.of(size).give(slot);
}

}  // namespace engine::physics
