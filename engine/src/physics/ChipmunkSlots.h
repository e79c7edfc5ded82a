#pragma once
// Memory for Chipmunk's bodies and shapes. Each kind of structure (a body, a circle, a segment, a
// polygon) comes from slabs of equal slots rather than from one heap block apiece, so the bodies a
// scene creates one after another lie next to each other, as do their shapes, however many engine
// objects are made between them: a step then reads a few memory pages instead of one per body.
// Freed slots are reused; the slabs themselves are kept until the program ends.
//
//     cpBody* body = cpBodyInit(physics::takeSlot<cpBody>(), mass, moment);
//     ...
//     cpBodyDestroy(body);
//     physics::giveSlot(reinterpret_cast<cpBody*>(body));

#include <chipmunk/chipmunk_structs.h>

#include <cstddef>

namespace engine::physics {

// A slot of `size` bytes, zeroed (Chipmunk's initialisers expect that) and aligned for any
// Chipmunk structure. Any thread.
void* takeSlot(std::size_t size);
// Gives back a slot taken with the same size.
void giveSlot(void* slot, std::size_t size);

template <class T>
T* takeSlot() {
    return static_cast<T*>(takeSlot(sizeof(T)));
}

template <class T>
void giveSlot(T* slot) {
    giveSlot(static_cast<void*>(slot), sizeof(T));
}

}  // namespace engine::physics
