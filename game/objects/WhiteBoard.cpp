/*
 * Lets a finger paint into a transparent render texture that lies over the background picture. The
 * touch handlers convert world points with canvasPoint and pass them to useBrushes, which draws
 * tinted dabs straight into the texture, so the paint stays there without any dab becoming a
 * child. The parent must be the painting activity: it decides whether a touch may start and
 * supplies the colour.
 */
#include "game/objects/WhiteBoard.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"

namespace {

// Only the direct parent counts; a board without a parent, or under another kind of node, gives
// null.
ActivityMuseumPaint* paintActivityOf(const engine::Node* node) {
    return dynamic_cast<ActivityMuseumPaint*>(node->getParent());
}

engine::Color3B brushColour(const engine::Node* board) {
    const ActivityMuseumPaint* activity = paintActivityOf(board);
    const engine::Color4F c = activity ? activity->currentColor : engine::Color4F{};
    // Clamped before the conversion, since a value outside 0 to 255 would not fit the byte: 1.2
    // gives 255, 0.5 gives 128, -0.1 gives 0.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    return engine::Color3B{channel(c.r), channel(c.g), channel(c.b)};
}

}  // namespace

WhiteBoard* WhiteBoard::create() {
    auto* board = new WhiteBoard();
    board->init();
    board->autorelease();
    return board;
}

bool WhiteBoard::init() {
    engine::Texture2D* texture =
        engine::TextureCache::shared().addImage(CustomGlobals::getProfiledResourceName("paint_background", ""));
    // The plain initialiser is used and the texture set by hand, because the sprite initialisers
    // that take a picture call init themselves.
    engine::Sprite::init();
    setTexture(texture);
    setTextureRect(engine::Rect{engine::Vec2{}, texture->getContentSize()});

    const float vw = CustomGlobals::visibleSize.width;
    const float vh = CustomGlobals::visibleSize.height;
    renderTexture = engine::RenderTexture::create(static_cast<int>(vw), static_cast<int>(vh));
    renderTexture->setPosition(0.5f * vw, 0.5f * vh);
    renderTexture->clear(0, 0, 0, 0);
    addChild(renderTexture);

    addPropTouchListener(this, Swallow::no, &WhiteBoard::onTouchBegan, &WhiteBoard::onTouchMoved,
                                            &WhiteBoard::onTouchEnded);
    return true;
}

engine::Sprite* WhiteBoard::makeDab() const {
    return engine::Sprite::createWithSpriteFrameName("paint_circle1.png");
}

void WhiteBoard::useBrushes(const engine::Vec2& from, const engine::Vec2& to) {
    if (!renderTexture) return;
    renderTexture->begin();
    const float d = from.distance(to);
    const engine::Color3B colour = brushColour(this);
    if (d > 1) {
        // The fraction is cut off, and the dabs lie one point apart from `from`: for a distance of
        // 4.5 there are 4, at 0, 1, 2 and 3.
        const size_t n = static_cast<size_t>(d);
        while (dabPool_.size() < n) dabPool_.emplace_back(makeDab());
        // The pool only grows, up to the longest segment so far: after 40 dabs, a segment of 25
        // reuses the first 25.
        brushes.assign(dabPool_.begin(), dabPool_.begin() + static_cast<std::ptrdiff_t>(n));
        for (size_t i = 0; i < n; ++i) {
            engine::Sprite* dab = brushes[i].get();
            dab->setColor(colour);
            dab->setPosition(from + (to - from) * (static_cast<float>(i) / d));
            renderTexture->drawNode(dab);
        }
    } else if (d == 0) {
        // Made outside the pool, so `brushes` keeps the last segment.
        engine::Sprite* dab = makeDab();
        dab->setColor(colour);
        dab->setPosition(from);
        renderTexture->drawNode(dab);
    }
    renderTexture->end();
}

engine::Vec2 WhiteBoard::canvasPoint(const engine::Vec2& worldPoint) const {
    return renderTexture->convertToNodeSpace(worldPoint);
}

bool WhiteBoard::onTouchBegan(engine::Touch* touch) {
    const ActivityMuseumPaint* activity = paintActivityOf(this);
    if (!touch || !activity || !activity->isActive() || !renderTexture) return false;
    // The bounding box is in the parent's space, so the parent's transform brings it to the world
    // space of the touch.
    const engine::Rect box = getParent()->getNodeToWorldTransform().apply(getBoundingBox());
    if (!box.containsPoint(touch->getLocation())) return false;
    isPainting = true;
    const engine::Vec2 p = canvasPoint(touch->getLocation());
    // Passing the same point twice gives a distance of exactly 0, which selects the single dab.
    useBrushes(p, p);
    return true;
}

void WhiteBoard::onTouchMoved(engine::Touch* touch) {
    if (!touch || !renderTexture) return;
    // Runs backwards, from the new point to the previous one: the excluded end is then the point
    // where the last segment began, and the finger's present position gets its dab.
    useBrushes(canvasPoint(touch->getLocation()), canvasPoint(touch->getPreviousLocation()));
}

void WhiteBoard::onTouchEnded(engine::Touch*) {
    // Cleared before the monster is looked up, so the flag also falls when the stage has none.
    isPainting = false;
    Monster* monster = FollowableObject::stageMonster();
    if (!monster) return;
    switch (engine::platformRandom() & 3) {
        case 0: monster->lol(); break;
        case 1: monster->wow(); break;
        case 2: monster->ohh(); break;
        default: monster->surprise(); break;
    }
}
