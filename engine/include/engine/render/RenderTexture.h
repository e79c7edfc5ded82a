#pragma once
// A node with a texture you draw into: begin (or beginWithClear), visit nodes into it with
// drawNode, end. The drawing happens at end, at once, and stays in the texture until it is
// cleared or drawn over. The texture is shown by a sprite child covering the node, so the node
// (anchor 0.5, 0.5; content size = the texture's) is placed by its centre.
//
// Inside begin/end, nodes are drawn in the texture's own space: 1 point = 1 pixel, origin at the
// bottom left; a node's position is where it lands in the texture. Sizes in pixels, RGBA 8 bits.
// Drawing needs the director's renderer; without one, begin/end do nothing (one log line).

#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Visits the node (its subtree) into the texture: call between begin and end. Outside them
    // it is a begin, the visit and an end.
    void drawNode(Node* node);
    void end();
    // Clears the texture to a colour now.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }

    // The sprite showing the texture (kept even when taken off the node's children).
    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }

protected:
    RenderTexture() = default;
    Renderer* renderer();
    void start(const Color4F* clearColor);

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;  // a child
    Renderer* drawingOn_ = nullptr;
    bool drawing_ = false;
    bool warnedNoRenderer_ = false;
};

}  // namespace engine
