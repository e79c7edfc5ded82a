/*
 * Builds the sprite for a dress on the monster and moves it as the monster squashes and shifts.
 * create turns slot, design and day into a frame name; after that the caller drives the position
 * through followUpdate, idleUpdate and resetPosition, which all give way while isChasing is set.
 * discard ends the dress's life under its parent.
 */
#include "game/monster/WornDress.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

const char* daySuffix(int dayKind) {
    switch (dayKind) {
        case 1: return "_farm";
        case 2: return "_museum";
        default: return "";
    }
}

}  // namespace

WornDress* WornDress::create(DressType type, int index, int dayKind) {
    auto* dress = new WornDress();
    // Scarf, index 3 and day kind 1 give "dress_scarf3_farm.png"; an unlisted day kind adds no
    // suffix.
    const std::string frame = "dress_" + getTypeString(type) + std::to_string(index) + daySuffix(dayKind) + ".png";
    dress->initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frame));
    dress->type = type;
    dress->index = index;
    dress->setName("dress");
    if (type == DressType::Hat) dress->setAnchorPoint(Vec2{0.5f, 0.0f});
    dress->autorelease();
    return dress;
}

std::string WornDress::getTypeString(DressType type) {
    switch (type) {
        case DressType::Hat: return "hat";
        case DressType::Scarf: return "scarf";
        case DressType::Glass: return "glass";
    }
    log("dress wrong dress type");
    return "";
}

void WornDress::discard(bool animated) {
    isTouchable = false;
    if (!animated) {
        setScale(0.0f);
        removeFromParent();
        return;
    }
    if (AudioEngine* audio = AudioEngine::current()) audio->play("woosh.mp3");
    // The removal must come last in the sequence, or the shrinking would not be seen.
    runAction(Sequence::create(ScaleTo::create(0.2f, 0.0f), RemoveSelf::create()));
}

void WornDress::followUpdate(const Vec2& anchor, const Vec2& squash, float shiftX, const Vec2& offset) {
    if (isChasing) return;
    // With anchor (100, 200), squash (0.1, 5), shiftX 3 and offset (2, 4) the dress lands at (91,
    // 191).
    setPosition(anchor.x * (1 - squash.x) + shiftX - offset.x, anchor.y - squash.y - offset.y);
}

void WornDress::idleUpdate(const Vec2& anchor, const Vec2& squash, const Vec2& offset) {
    if (isChasing) return;
    setPositionY(anchor.y - squash.y - offset.y);
}

void WornDress::resetPosition(const Vec2& anchor) {
    if (isChasing) return;
    runAction(MoveTo::create(0.2f, anchor));
}
