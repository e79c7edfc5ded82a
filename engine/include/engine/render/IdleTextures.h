#pragma once
// Letting idle textures give their pixels up.
//
// The caches keep what was loaded: a sheet's frames stay in the SpriteFrameCache and its page in
// the TextureCache until they are removed, so a later sprite finds them at once. While no node
// shows a page, its pixels need not stay in memory or on the GPU: unloadIdleTextures() lets them go
// for every texture loaded from a file that nothing but the caches holds (the TextureCache's keys
// and the cached frames on it). The texture keeps its size, its frames and its place; its pixels
// decode again in the background when a sprite takes it or its sheet is added again, or from the
// file at its first draw should nothing have asked before.
//
// A game calls it where it changes what is on screen wholesale, behind a loading step, once the
// new scene's sprites exist.

#include <cstddef>

namespace engine {

struct IdleTextures {
    size_t count = 0;  // textures that gave their pixels up
    size_t bytes = 0;  // their RGBA bytes
};

IdleTextures unloadIdleTextures();

}  // namespace engine
