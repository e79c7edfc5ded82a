#pragma once
// The scene graph as JSON, for tests that drive the game from outside. Each node is an object:
//
//   type          the node's class ("Sprite", "Label", "Scene", the game's own class names)
//   name, tag     as set on the node (tag -1 when unset)
//   frame         a sprite's frame name, when its frame came from an atlas
//   file          otherwise the image file it was made from, relative to the asset directory
//   placeholder   true when a sprite shows the missing-picture placeholder
//   text          a label's text
//   position      [x, y]: where its anchor point is, in canvas points
//   contentSize   [w, h]
//   boundingBox   [x, y, w, h]: its content box in canvas points (the axis-aligned box)
//   visible, opacity, zOrder (local), globalZOrder, actions (running action count)
//   stencil       a clipping node's stencil node (same form)
//   children      the children in insertion order
//
// The root is the running scene (null when none runs).

#include <string>

namespace engine {
class Node;
}

namespace runner {

std::string dumpSceneGraph(engine::Node* root);
// The node's class name without namespaces ("Sprite", "Monster").
std::string nodeTypeName(const engine::Node* node);

}  // namespace runner
