#pragma once
// Small helpers the widgets share.

#include <string>

namespace engine {

class Node;
class Sprite;

// Whether the node and every one of its ancestors are visible (widgets take no touches otherwise).
bool isShownWithAncestors(const Node& node);

// A sprite for a name: the SpriteFrameCache's frame of that name when one is loaded, otherwise the
// image file (a missing file shows the placeholder picture).
Sprite* spriteForName(const std::string& name);

}  // namespace engine
