#pragma once
// Letting idle textures give their pixels up.
//
// The caches keep what was loaded: a sheet's frames stay in the SpriteFrameCache and its page in
// the TextureCache until they are removed, so a later sprite finds them at once. While no node
// shows a page, its pixels need not stay in memory or on the GPU: unloadIdleTextures() lets them go
// for every texture loaded from a file that nothing shows. A texture counts as idle when no visible
// node of the running scene holds it (a node is visible when it and all its ancestors are) and its
// only holders are the caches (the TextureCache's keys and the cached frames on it) and hidden
// nodes of that scene (Node::forEachHeldTexture): a menu hidden while the game plays keeps its
// sprites, not their pixels. Anything else that holds a texture (a node outside the scene, a frame
// kept by an animation) keeps it loaded. The texture keeps its size, its frames and its place; its
// pixels decode again in the background when a sprite takes it, its sheet is added again or a node
// that holds it is shown again (reloadTexturesShownBy, from Node::setVisible), or from the file at
// its first draw should nothing have asked before, so no frame ever draws it without its pixels.
//
// A game calls it where it changes what is on screen wholesale, behind a loading step, once the
// new scene's sprites exist.

#include <cstddef>

namespace engine {

class Node;

struct IdleTextures {
    size_t count = 0;  // textures that gave their pixels up
    size_t bytes = 0;  // their RGBA bytes
};

IdleTextures unloadIdleTextures();

// Starts decoding again, in the background, the textures that `node` and its visible descendants
// hold and that gave their pixels up; nothing while one of its ancestors is hidden. Node::setVisible
// calls it when a node is shown; a game may call it ahead, for a node it is about to show.
void reloadTexturesShownBy(const Node& node);

}  // namespace engine
