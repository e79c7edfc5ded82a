/*
 * Scatters fireflies over the sky, counts catches and starts a new round whenever the score
 * reaches a multiple of roundSize. addToScore() drives the rounds: it updates the label, restarts
 * the confetti and calls respawnFireflies(), which fades the fireflies out and in at new spots.
 * reset() does the same job at once, without fading. The fireflies vector holds plain pointers to
 * children, so it is valid between load() and unload().
 */
#include "game/day/activities/ActivityFarmFireFlies.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Fireflie.h"

namespace {

// A normalized spot of the sky: each coordinate one of 0.2, 0.3 ... 0.8.
engine::Vec2 randomSkySpot() {
    const uint32_t a = engine::platformRandom();
    const uint32_t b = engine::platformRandom();
    // The remainder is 0 to 6 and the added 2 makes it 2 to 8: a draw of 9 gives 4, hence 0.4. The
    // margins keep fireflies away from the screen's edges.
    return {static_cast<float>(a % 7 + 2) * 0.1f, static_cast<float>(b % 7 + 2) * 0.1f};
}

}  // namespace

ActivityFarmFireFlies* ActivityFarmFireFlies::create() {
    auto* activity = new ActivityFarmFireFlies();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityFarmFireFlies::init() { return initActivity(FarmFireFlies, outingSky); }

void ActivityFarmFireFlies::load() {
    Activity::load();
    // lockDrag is static and so outlives any one firefly; load() and unload() both clear it, so a
    // lock left over from an earlier visit does not carry on.
    Fireflie::lockDrag = false;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(CustomGlobals::getProfiledResourceName("fireflies_background", ""));

    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("fireflies_label.png");
    // Anchor and normalized position are both {1, 0}, which pins the plate's bottom-right corner
    // to that of the screen at any size.
    plate->setAnchorPoint({1, 0});
    plate->setGlobalZOrder(-1);
    plate->setNormalizedPosition({1, 0});
    addChild(plate);
    scoreLabel = engine::Label::createWithSystemFont("0", "CarterOne.ttf", 150 * dsf, engine::Size{},
                                                     engine::TextHAlignment::Center);
    scoreLabel->setNormalizedPosition({0.45f, 0.65f});
    scoreLabel->setGlobalZOrder(-1);
    plate->addChild(scoreLabel);

    lantern = engine::Sprite::createWithSpriteFrameName("fireflies_lantern.png");
    lantern->setPosition(0.55f * lantern->getContentSize().width, 0.42f * CustomGlobals::canvasSize.height);
    addChild(lantern);

    // Pointers from an earlier load must not mix with the new fireflies.
    fireflies.clear();
    for (int k = 0; k < fireflyCount; ++k) {
        const engine::Vec2 spot = randomSkySpot();
        Fireflie* firefly = Fireflie::create();
        addChild(firefly);
        firefly->setNormalizedPosition(spot);
        fireflies.push_back(firefly);
    }

    confettiBig = addStoppedConfetti("confettiBig.plist");
    confettiSmall = addStoppedConfetti("confettiSmall.plist");
}

void ActivityFarmFireFlies::addToScore(int n) {
    // At the top score catches still fill the lantern, but nothing counts and no round follows:
    // the lantern stays full until the activity is reset.
    if (score >= maxScore) return;
    // A round ends on an exact multiple, so this relies on catches adding up to it: steps of 1 go
    // from 9 to 10, while a step of 2 from 9 would pass it by. The catch that makes 1000 still
    // ends its round, since the limit is tested before adding.
    score += n;
    showScore();
    if (score % roundSize != 0) return;
    if (confettiBig) confettiBig->resetSystem();
    if (confettiSmall) confettiSmall->resetSystem();
    respawnFireflies();
}

// Sends all fireflies to new spots, each through its own sequence. The jump sits between the two
// fades, where it cannot be seen, and the catch state and the touch listener come back last, when
// the firefly is visible again.
void ActivityFarmFireFlies::respawnFireflies() {
    for (Fireflie* firefly : fireflies) {
        // The catch that ended the round may still be fading into the lantern.
        firefly->stopActionByTag(Fireflie::lanternMoveTag);
        const engine::Vec2 spot = randomSkySpot();
        firefly->runAction(engine::Sequence::create(engine::FadeOut::create(fadeTime),
                                                    engine::CallFunc::create([firefly, spot] {
                                                        firefly->setNormalizedPosition(spot);
                                                    }),
                                                    engine::FadeIn::create(fadeTime),
                                                    engine::CallFunc::create([firefly] {
                                                        firefly->isCaught = false;
                                                        firefly->setGlobalZOrder(0);
                                                        firefly->activeTouchListener();
                                                    })));
    }
}

void ActivityFarmFireFlies::resetFireflies() {
    for (Fireflie* firefly : fireflies) {
        firefly->setNormalizedPosition(randomSkySpot());
        // Remembered before the flag is cleared, because the listener is activated again just for
        // fireflies that had been caught.
        const bool wasCaught = firefly->isCaught;
        firefly->isCaught = false;
        firefly->setGlobalZOrder(0);
        // Makes a firefly fully visible again if a fade had left it dimmed.
        firefly->setOpacity(255);
        if (wasCaught) firefly->activeTouchListener();
    }
}

// Activates the listener whatever the catch state is, and leaves isCaught as it was. Null is
// ignored.
void ActivityFarmFireFlies::randomizeFirefliePosition(Fireflie* firefly) {
    if (!firefly) return;
    firefly->setNormalizedPosition(randomSkySpot());
    firefly->activeTouchListener();
}

void ActivityFarmFireFlies::turnOff() {
    // Clears the count alone; the label shows its old number until showScore() runs, as it does in
    // reset().
    score = 0;
    Activity::turnOff();
}

void ActivityFarmFireFlies::reset() {
    Activity::reset();
    resetFireflies();
    score = 0;
    showScore();
}

void ActivityFarmFireFlies::unload() {
    Activity::unload();
    // The vector does not own its fireflies, so it is emptied along with the scene.
    fireflies.clear();
    lantern = nullptr;
    confettiBig = confettiSmall = nullptr;
    scoreLabel = nullptr;
    Fireflie::lockDrag = false;
}

// Does nothing while there is no label, before load() or after unload().
void ActivityFarmFireFlies::showScore() {
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}
