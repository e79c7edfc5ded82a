/*
 * Lets nodes be drawn into a texture, which a child sprite then shows. Drawing happens between
 * begin and end: begin opens a render target on the Director's renderer and end closes it, which
 * is when the recorded commands run.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* node = new RenderTexture();
    return autoreleasedIfInit(node, node->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    texture_ = Texture2D::createRenderTarget(width, height);
    Size size = texture_->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2{0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(texture_.get());
    // GL rows run bottom-up in a drawn texture.
    sprite_->setFlippedY(true);
    sprite_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(sprite_.get());
    return true;
}

// The warning is given once per object, so drawing every frame without a renderer does not flood
// the log.
Renderer* RenderTexture::renderer() {
    Director* director = Director::peekInstance();
    Renderer* r = director ? director->getRenderer() : nullptr;
    if (!r && !warnedNoRenderer_) {
        logTagged(LogLevel::Warning, "render", "render texture: no renderer, nothing is drawn");
        warnedNoRenderer_ = true;
    }
    return r;
}

// The renderer is remembered so that end closes the target on the same one. Drawing counts as
// begun even without a renderer, which keeps begin and end paired.
void RenderTexture::start(const Color4F* clearColor) {
    if (drawing_) {
        logTagged(LogLevel::Warning, "render", "render texture: begin while drawing; ignored");
        return;
    }
    drawingOn_ = renderer();
    drawing_ = true;
    if (drawingOn_) drawingOn_->pushRenderTarget(texture_.get(), clearColor);
}

void RenderTexture::begin() { start(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    Color4F color{r, g, b, a};
    start(&color);
}

// Opens and closes the target itself when no begin is active; that way nothing is cleared, so
// repeated calls add to the picture.
void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    bool own = !drawing_;
    if (own) begin();
    if (drawingOn_) node->visit(*drawingOn_, AffineTransform::identity(), Node::FlagTransformDirty);
    if (own) end();
}

void RenderTexture::end() {
    if (!drawing_) {
        logTagged(LogLevel::Warning, "render", "render texture: end without begin; ignored");
        return;
    }
    drawing_ = false;
    if (drawingOn_) drawingOn_->popRenderTarget();
    drawingOn_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        logTagged(LogLevel::Warning, "render", "render texture: clear while drawing; ignored");
        return;
    }
    // An empty pass is enough, as the clear colour is applied when the target is bound.
    beginWithClear(r, g, b, a);
    end();
}

}  // namespace engine
