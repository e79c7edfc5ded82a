#pragma once
// A picture inside a texture: the rectangle it occupies, whether the packer turned it, and how it
// sits in the original (untrimmed) image.
//
//   rect          in texture pixels, origin top left of the texture; its size is the trimmed
//                 picture's size upright (a rotated frame covers rect.height x rect.width pixels
//                 of the texture, turned 90 degrees clockwise)
//   offset        the trimmed picture's centre minus the original image's centre, in points (y up)
//   originalSize  the untrimmed size: the content size of a sprite showing the frame

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole rectangle, untrimmed and upright.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // A stand-in for a frame that does not exist (see SpriteFrameCache).
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }
    // The name the SpriteFrameCache first registered the frame under (empty for unnamed frames);
    // scene dumps show it.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool placeholder_ = false;
    std::string name_;
};

}  // namespace engine
