#pragma once
// The painting outing's canvas: a sprite carrying a render texture of the visible size into which
// the finger paints. Every touch stamps round dabs of the activity's brush colour ("paint_circle1.png"
// tinted), one dab per point of distance along the finger's path: a tap leaves one dab, a move of
// 40 points stamps 40 dabs, a move of one point or less stamps nothing. Every painting touch ends
// with a reaction of the monster (random & 3: lol, wow, ohh, surprise).

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class RenderTexture;
class Touch;
}  // namespace engine

class WhiteBoard : public engine::Sprite {
public:
    static WhiteBoard* create();
    bool init() override;

    // Stamps dabs from `from` towards `to` (render-texture points), `to` itself excluded; one dab
    // at `from` when the two are the same point.
    void useBrushes(const engine::Vec2& from, const engine::Vec2& to);

    // The canvas (a child), cleared to transparent.
    engine::RenderTexture* renderTexture = nullptr;
    // True while a touch that began on the board lasts.
    bool isPainting = false;
    // The dabs of the last segment longer than one point.
    std::vector<engine::RefPtr<engine::Sprite>> brushes;

protected:
    WhiteBoard() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    engine::Sprite* makeDab() const;
    engine::Vec2 canvasPoint(const engine::Vec2& worldPoint) const;

    // Dabs made once and reused for every segment: `brushes` shows the ones of the last segment.
    std::vector<engine::RefPtr<engine::Sprite>> dabPool_;
};
