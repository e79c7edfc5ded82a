/*
 * Drives the rock round one cycle: the touch handler counts accepted taps, changeState moves the
 * stage on and redraws, and the last stage hands over to releaseFossil, which adds the fossil to
 * the parent activity and starts the timed renewal. The renewal leads back into changeState, which
 * closes the cycle. The picture depends on both kind and stage, so showStage has to run after
 * either changes. The rift must be a direct child of ActivityMuseumFossil; under another parent it
 * refuses taps.
 */
#include "game/objects/Rift.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivityMuseumFossil.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Fossil.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"

namespace {

// The remainder is 0 to 2, so adding 1 gives 1 to 3, the numbers used in the picture names.
int randomKind() { return static_cast<int>(engine::platformRandom() % 3) + 1; }

void playOnce(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file, false, 1.0f);
}

}  // namespace

Rift* Rift::create() {
    auto* rift = new Rift();
    rift->init();
    rift->autorelease();
    return rift;
}

bool Rift::init() {
    kind = randomKind();
    engine::Sprite::init();
    showStage();
    addPropTouchListener(this, Swallow::no, &Rift::onTouchBegan);
    return true;
}

void Rift::showStage() {
    setSpriteFrame("fossil_" + std::to_string(kind) + "_" + std::to_string(stage) + ".png");
}

bool Rift::onTouchBegan(engine::Touch* touch) {
    auto* activity = dynamic_cast<ActivityMuseumFossil*>(getParent());
    if (!touch || !activity || !activity->isActive()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted into the
    // activity's space before the test.
    if (!getBoundingBox().containsPoint(activity->convertToNodeSpace(touch->getLocation()))) return false;
    if (stage >= lastStage) return false;

    playOnce("rocktap.mp3");
    engine::ParticleSystem* dirt = engine::ParticleSystem::create("dirt.plist");
    dirt->setScale(CustomGlobals::deviceScaleFactor);
    dirt->setAutoRemoveOnFinish(true);
    dirt->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    dirt->setNormalizedPosition({0.5f, 0.5f});
    addChild(dirt);

    // The old count decides: the first tap sees 0 and just puffs dirt, the second sees 1 and
    // changes the stage, which sets the count back to 0. Stage 1 to stage 4 thus takes six taps.
    const int before = tapCount++;
    if (before % 2 == 1) changeState();
    return true;
}

void Rift::changeState() {
    ++stage;
    showStage();
    tapCount = 0;
    if (stage >= lastStage) releaseFossil();
}

void Rift::releaseFossil() {
    auto* activity = dynamic_cast<ActivityMuseumFossil*>(getParent());
    if (activity) {
        activity->checkNumberOfFossil();
        Fossil* fossil = Fossil::create(kind);
        fossil->setPosition(getPosition());
        activity->addChild(fossil);
    }
    if (Monster* monster = FollowableObject::stageMonster()) {
        switch (engine::platformRandom() % 3) {
            case 0: monster->surprise(); break;
            case 1: monster->wow(); break;
            default: monster->ohh(); break;
        }
    }
    playOnce("gemappears.mp3");

    engine::Action* renew = engine::Sequence::create(engine::DelayTime::create(openRockWait),
                                                     engine::FadeOut::create(fadeTime),
                                                     engine::CallFunc::create([this] {
                                                         tapCount = 0;
                                                         kind = randomKind();
                                                         // changeState adds one, so 0 here brings the rock
                                                         // back at stage 1. The picture is swapped while the
                                                         // rock is faded out.
                                                         stage = 0;
                                                         changeState();
                                                     }),
                                                     engine::FadeIn::create(fadeTime));
    renew->setTag(renewActionTag);
    runAction(renew);
}

void Rift::reset() {
    // A renewal still under way would fade the new rock out and redraw its kind afterwards.
    stopActionByTag(renewActionTag);
    // A renewal stopped in mid-fade leaves the rock partly transparent.
    setOpacity(255);
    tapCount = 0;
    kind = randomKind();
    stage = 0;
    changeState();
}
