#pragma once
// A node showing a picture: a sprite frame, or a rectangle of a texture.
//
// Anchor (0.5, 0.5). The content size is the frame's original (untrimmed) size; a trimmed frame is
// drawn where its offset puts it inside that box, and a rotated frame is drawn upright. Flipping
// mirrors the picture only (the anchor and children stay). Colour and opacity tint the quad
// (premultiplied); an opacity of 0 draws nothing.
//
// Failures give a visible placeholder, never null: a missing image file (TextureCache) or an
// unknown frame name (SpriteFrameCache) shows the magenta and white checkerboard, 64x64.
// Sprite::create() with no arguments is an empty sprite: no texture, nothing drawn, a content
// size only if one is set.

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- What it shows ---------------------------------------------------------------------
    // Frame changes take effect at the next draw. A null frame is ignored (one log line).
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown: the one set, or one made from the texture and rectangle in use.
    SpriteFrame* getSpriteFrame() const;
    // Whether this frame (or one with the same texture and rectangle) is showing.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    Texture2D* getTexture() const { return texture_.get(); }
    // Shows the whole texture (the rectangle becomes the texture's size).
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    // A rectangle of the texture (pixels, from the top left), untrimmed: the content size
    // becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // The trimmed picture's offset from the centre of the content box (points, y up).
    const Vec2& getOffsetPosition() const { return unflippedOffset_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // --- How it is drawn -------------------------------------------------------------------
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Draws with this program, through a program state of this sprite's own.
    void setProgram(ShaderProgram* program);
    void setProgramState(ProgramState* state) { programState_ = state; }
    ProgramState* getProgramState() const { return programState_.get(); }
    // Sets a uniform on the sprite's program state (made with the default program if it has none).
    void setUniform4f(const std::string& name, float x, float y, float z, float w);

    // A batch node draws its sprite children itself (see SpriteBatchNode). Not owned: null once
    // the batch node is gone.
    void setBatchNode(SpriteBatchNode* batch);
    SpriteBatchNode* getBatchNode() const;

    // The sprite's quad under a world transform (for batch nodes and tests).
    Quad makeWorldQuad(const AffineTransform& world) const;

    void setContentSize(const Size& size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    void forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const override;

protected:
    Sprite();
    void updateLocalQuad() const;
    Quad placeQuad(const AffineTransform& world) const;

    // What drawing reads comes first.
    RefPtr<Texture2D> texture_;
    RefPtr<ProgramState> programState_;
    BlendFunc blend_ = BlendFunc::AlphaPremultiplied;
    mutable bool quadDirty_ = true;
    // The displayed colour and opacity, premultiplied, as the vertices carry it.
    Color4B vertexColor_{255, 255, 255, 255};
    // The picture's rectangle in local space and the texture coordinates of its corners (bottom
    // left, bottom right, top left, top right), refreshed when the picture changes.
    struct LocalQuad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u[4] = {}, v[4] = {};
    };
    mutable LocalQuad localQuad_;

    RefPtr<SpriteFrame> frame_;
    mutable RefPtr<SpriteFrame> madeFrame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    bool flippedX_ = false, flippedY_ = false;
    WeakRef<SpriteBatchNode> batchNode_;
};

}  // namespace engine
