/*
 * Draws a rectangle of a texture as one quad, either by itself or through a batch node. The
 * setters record region, rotation, offset and flips and mark the quad dirty; its corners and
 * texture coordinates are worked out again when it is next needed, then moved by the world
 * transform. The region comes either from a sprite frame or from a bare texture and rectangle, and
 * setting one replaces the other. A null texture or frame at creation turns into a placeholder.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() = default;

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleasedIfInit(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::shared().addImage(file);
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::shared().addImage(file);
    // The rectangle was meant for the real image and need not fit the placeholder, so the whole
    // placeholder is shown.
    if (texture->isPlaceholder()) return createWithTexture(texture);
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // A null texture passes on with an empty rectangle; initWithTexture then swaps in the
    // placeholder and its size.
    Rect rect = texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{};
    return createWithTexture(texture, rect, false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return autoreleasedIfInit(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return autoreleasedIfInit(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    if (!texture) {
        logTagged(LogLevel::Error, "render", "sprite from a null texture; showing a placeholder");
        texture = TextureCache::shared().getPlaceholder();
        texture_ = texture;
        setTextureRect(Rect{Vec2{}, texture->getContentSize()});
        return true;
    }
    texture_ = texture;
    // A texture that gave its pixels up starts loading them again once a sprite takes it;
    // setSpriteFrame and setTexture do the same.
    TextureCache::shared().reload(texture);
    Size untrimmed = rect.size;
    setTextureRect(rect, rotated, untrimmed);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    if (!frame) {
        logTagged(LogLevel::Error, "render", "sprite from a null frame; showing a placeholder");
        frame = SpriteFrameCache::shared().getPlaceholderFrame();
    }
    setSpriteFrame(frame);
    return true;
}

// Takes region, rotation, offset and size from the frame. It does not go through setTextureRect,
// which would clear frame_ and the offset. A null frame leaves the present picture as it is,
// whereas initWithSpriteFrame replaces null with the placeholder frame first.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logTagged(LogLevel::Error, "render", "setSpriteFrame: null frame ignored");
        return;
    }
    frame_ = frame;
    madeFrame_ = nullptr;
    texture_ = frame->getTexture();
    TextureCache::shared().reload(texture_.get());
    unflippedOffset_ = frame->getOffset();
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    Node::setContentSize(frame->getOriginalSize());
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

// Without a frame set, the sprite makes one from its texture and region on the first request and
// keeps it in madeFrame_, so repeated calls give the same object until the texture or region is
// set again. The result is null when there is no texture either.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_.get();
    if (!madeFrame_ && texture_)
        madeFrame_ = SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, getContentSize());
    return madeFrame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == frame_.get()) return true;
    // A different frame object with the same region counts as displayed; offset and original size
    // are not compared.
    return frame->getTexture() == texture_.get() && frame->getRect() == rect_ && frame->isRotated() == rectRotated_;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) texture = TextureCache::shared().getPlaceholder();
    texture_ = texture;
    TextureCache::shared().reload(texture);
    frame_ = nullptr;
    madeFrame_ = nullptr;
    setTextureRect(Rect{Vec2{}, texture->getContentSize()});
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::shared().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Drops the frame, since the region no longer comes from it. The content takes the untrimmed size,
// which may differ from the region's, and the offset returns to zero, so the region sits centred.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    unflippedOffset_ = Vec2{};
    frame_ = nullptr;
    madeFrame_ = nullptr;
    Node::setContentSize(untrimmedSize);
    quadDirty_ = true;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    quadDirty_ = true;
}

// A new state starts without uniforms, so values set earlier do not carry over to the new program.
void Sprite::setProgram(ShaderProgram* program) {
    programState_ = program ? ProgramState::create(program) : nullptr;
}

void Sprite::setUniform4f(const std::string& name, float x, float y, float z, float w) {
    // Uniforms need a state to live in, so the first one set on a plain sprite gives it the
    // built-in program.
    if (!programState_)
        programState_ = ProgramState::create(ProgramCache::shared().getBuiltin(BuiltinProgram::PositionTextureColor));
    programState_->setUniform4f(name, x, y, z, w);
}

void Sprite::setBatchNode(SpriteBatchNode* batch) { batchNode_ = batch; }

SpriteBatchNode* Sprite::getBatchNode() const { return batchNode_.get(); }

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    quadDirty_ = true;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // Colour is kept out of the local quad and added by placeQuad, so a fade does not recompute
    // the corners.
    vertexColor_ = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    vertexColor_ = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
}

// Centres the region in the content and shifts it by the offset: content 100x100, region 60x40 and
// offset (5, -10) give x 25 to 85 and y 20 to 60. Flipping X negates the shift and gives x 15 to
// 75, the mirror image about the centre.
void Sprite::updateLocalQuad() const {
    quadDirty_ = false;
    const Size& content = getContentSize();
    Vec2 offset{flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y};
    float x0 = (content.width - rect_.size.width) * 0.5f + offset.x;
    float y0 = (content.height - rect_.size.height) * 0.5f + offset.y;
    LocalQuad& q = localQuad_;
    q.x0 = x0, q.y0 = y0;
    q.x1 = x0 + rect_.size.width, q.y1 = y0 + rect_.size.height;

    float w = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1.f;
    float h = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1.f;
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    float left = rect_.origin.x / w, top = rect_.origin.y / h;
    // Corners: bottom left, bottom right, top left, top right.
    auto corners = [&q](float blU, float blV, float brU, float brV, float tlU, float tlV, float trU, float trV) {
        q.u[0] = blU, q.v[0] = blV, q.u[1] = brU, q.v[1] = brV;
        q.u[2] = tlU, q.v[2] = tlV, q.u[3] = trU, q.v[3] = trV;
    };
    // rect_ holds the unturned size, so width and height trade places in the texture: origin (10,
    // 20) with size 30x40 covers x 10 to 50 and y 20 to 50. The picture's horizontal axis runs
    // down the texture, which is why flipping X swaps top and bottom here.
    if (rectRotated_) {
        // Packed turned 90 degrees clockwise: the picture's left edge runs along the region's top.
        float right = (rect_.origin.x + rect_.size.height) / w, bottom = (rect_.origin.y + rect_.size.width) / h;
        if (flippedX_) std::swap(top, bottom);
        if (flippedY_) std::swap(left, right);
        corners(left, top, left, bottom, right, top, right, bottom);
    } else {
        float right = (rect_.origin.x + rect_.size.width) / w, bottom = (rect_.origin.y + rect_.size.height) / h;
        if (flippedX_) std::swap(left, right);
        if (flippedY_) std::swap(top, bottom);
        corners(left, bottom, right, bottom, left, top, right, top);
    }
}

Quad Sprite::makeWorldQuad(const AffineTransform& world) const { return placeQuad(world); }

inline Quad Sprite::placeQuad(const AffineTransform& world) const {
    if (quadDirty_) updateLocalQuad();
    const LocalQuad& q = localQuad_;
    // Each corner is world.apply(corner), with the products the corners share taken once.
    const float ax0 = world.a * q.x0, ax1 = world.a * q.x1, bx0 = world.b * q.x0, bx1 = world.b * q.x1;
    const float cy0 = world.c * q.y0, cy1 = world.c * q.y1, dy0 = world.d * q.y0, dy1 = world.d * q.y1;
    const Color4B color = vertexColor_;
    return Quad{Vertex{ax0 + cy0 + world.tx, bx0 + dy0 + world.ty, color, q.u[0], q.v[0]},
                Vertex{ax1 + cy0 + world.tx, bx1 + dy0 + world.ty, color, q.u[1], q.v[1]},
                Vertex{ax0 + cy1 + world.tx, bx0 + dy1 + world.ty, color, q.u[2], q.v[2]},
                Vertex{ax1 + cy1 + world.tx, bx1 + dy1 + world.ty, color, q.u[3], q.v[3]}};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_) return;
    // With a program state the sprite is submitted even at zero opacity, since its shader need not
    // follow the vertex alpha.
    if (getDisplayedOpacity() == 0 && !programState_) return;
    Quad quad = placeQuad(transform);
    renderer.submitQuads(texture_.get(), programState_.get(), blend_, &quad, 1, getGlobalZOrder());
}

// The texture, and the frames only this sprite holds (a cached frame's hold counts as the cache's).
void Sprite::forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const {
    if (texture_) visit(texture_.get());
    for (const SpriteFrame* frame : {frame_.get(), madeFrame_.get()}) {
        if (frame && frame->getTexture() && frame->getReferenceCount() == 1) visit(frame->getTexture());
    }
}

}  // namespace engine
