/*
 * Runs a stall where moles pop out of holes, and plays a celebration on a win. load() stacks the
 * scenery with the moles between its layers; turnOn() raises the table and then starts the
 * per-frame update(), which keeps up to molesUp moles jumping. Each mole's isJumping is the shared
 * state: update() picks among moles where it is false, and startWinSequence() sets it on all of
 * them to hold update() off. prepare() and the win both return the moles to the home positions
 * recorded in load().
 */
#include "game/day/activities/ActivityAfterSchoolFair.h"

#include <random>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Mole.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.5f};
const engine::Color4B scoreColour{120, 120, 60, 255};
constexpr float scoreFontSize = 150.0f;

}  // namespace

ActivityAfterSchoolFair* ActivityAfterSchoolFair::create() {
    auto* activity = new ActivityAfterSchoolFair();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityAfterSchoolFair::init() { return initActivity(AfterSchoolFair, outingSky); }

// The parent node owns the mole; the moles vector just refers to it. A mole placed behind gets the
// same global order as the back scenery, so that it is drawn between background2 and
// background2Over.
Mole* ActivityAfterSchoolFair::addMole(engine::Node* parent, Vec2 at, bool behind) {
    Mole* mole = Mole::create();
    if (behind) mole->setGlobalZOrder(-1);
    mole->setPosition(at);
    parent->addChild(mole);
    moles.push_back(mole);
    return mole;
}

void ActivityAfterSchoolFair::load() {
    loadWithBox();
    // The list is filled afresh below, so pointers from an earlier load must not stay in it.
    moles.clear();
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;

    addBackground(CustomGlobals::getProfiledResourceName("fair_background", ""));

    background2 = engine::Sprite::createWithSpriteFrameName("fair_background2.png");
    background2->setGlobalZOrder(-1);
    background2->setAnchorPoint({0.5f, 0.0f});
    background2->setPosition(0.5f * vw, 0);
    addChild(background2);
    const float b = background2->getContentSize().width;
    addMole(background2, {0.11f * b, 0.11f * h}, true);
    addMole(background2, {0.88f * b, 0.11f * h}, true);

    // Added after background2 and its two moles at the same global order, so it covers whatever
    // part of them lies beneath its artwork.
    background2Over = engine::Sprite::create(CustomGlobals::getProfiledResourceName("fair_background2over", ""));
    background2Over->setGlobalZOrder(-1);
    background2Over->setAnchorPoint({0.5f, 0.0f});
    background2Over->setPosition(0.5f * vw, 0);
    addChild(background2Over);

    table = engine::Sprite::createWithSpriteFrameName("fair_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    table->setPosition(0.5f * vw, -0.8f * h);
    const engine::Size tableSize = table->getContentSize();
    engine::PhysicsBody* edge =
        engine::PhysicsBody::createEdgeBox(engine::Size{tableSize.width, 0.4f * tableSize.height}, tableMaterial, 1);
    edge->setDynamic(false);
    table->setPhysicsBody(edge);
    addChild(table);

    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("basket_point.png");
    board->setScale(0.8f);
    board->setAnchorPoint({1.0f, 0.5f});
    board->setGlobalZOrder(-1);
    addChild(board);
    board->setNormalizedPosition({1.0f, 0.7f});
    scoreLabel = engine::Label::createWithTTF("0", "CarterOne.ttf", scoreFontSize * CustomGlobals::deviceScaleFactor,
                                              engine::Size{}, engine::TextHAlignment::Center);
    scoreLabel->setTextColor(scoreColour);
    scoreLabel->setGlobalZOrder(-1);
    board->addChild(scoreLabel);
    scoreLabel->setNormalizedPosition({0.45f, 0.4f});

    // The x positions use the width of background2, not of the table, so the outer two share their
    // factors 0.11 and 0.88 with the moles at the back. As children of the table, these four rise
    // with it.
    for (float x : {0.11f, 0.37f, 0.62f, 0.88f}) addMole(table, {x * b, -0.14f * h}, false);

    tableOver = engine::Sprite::create(CustomGlobals::getProfiledResourceName("fair_tableover", ""));
    tableOver->setAnchorPoint({0.5f, 0.0f});
    tableOver->setPosition(0.5f * vw, -0.8f * h);
    addChild(tableOver);

    confettiBig = addStoppedConfetti("confettiBig.plist");
    confettiSmall = addStoppedConfetti("confettiSmall.plist");

    // Taken once all six moles are placed. The positions are relative to each mole's parent, so
    // they stay valid while the table slides.
    for (Mole* mole : moles) mole->homePosition = mole->getPosition();
    // update() refills this list every frame; reserving room for every mole spares it allocations
    // there.
    idleMoles_.reserve(moles.size());
}

void ActivityAfterSchoolFair::sendMolesHome() {
    for (Mole* mole : moles) {
        // A pop-up still under way would carry the mole out of its hole after it is put home.
        mole->stopAllActions();
        mole->isHittable = false;
        mole->isJumping = false;
        mole->setPosition(mole->homePosition);
    }
}

void ActivityAfterSchoolFair::prepare() {
    Activity::prepare();
    isWinning = false;
    score = 0;
    if (scoreLabel) scoreLabel->setString("0");
    sendMolesHome();
}

void ActivityAfterSchoolFair::turnOn() {
    // Without the table there is nothing to slide in, so the activity is on at once and update()
    // is not scheduled.
    if (!table || !tableOver) {
        Activity::turnOn();
        return;
    }
    const float rise = 0.8f * CustomGlobals::canvasSize.height;
    tableOver->runAction(engine::MoveBy::create(slideTime, {0, rise}));
    // Both table parts rise by the same distance in the same time and so stay aligned: from -0.8
    // canvas heights to 0. The callback waits for the arrival, so no mole is started by update()
    // while the table moves.
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideTime, {0, rise}),
                                              engine::CallFunc::create([this] {
                                                  Activity::turnOn();
                                                  scheduleUpdate();
                                                  confettiSmall->setVisible(true);
                                                  confettiBig->setVisible(true);
                                              })));
}

void ActivityAfterSchoolFair::update(float dt) {
    Activity::update(dt);
    size_t jumping = 0;
    idleMoles_.clear();
    for (Mole* mole : moles) {
        if (mole->isJumping) ++jumping;
        else idleMoles_.push_back(mole);
    }
    // Also protects the unsigned subtraction below, which would wrap round to a huge number if
    // more than molesUp moles were jumping.
    if (jumping >= molesUp) return;
    if (idleMoles_.size() > 1) {
        std::minstd_rand engine = ContextManager::makeShuffleEngine();
        // With the idle moles in random order, taking the first few amounts to a random choice
        // without repeats.
        ContextManager::shuffle(idleMoles_, engine);
    }
    // Capped by the idle moles at hand: if three places are free but two moles are idle, two are
    // started.
    const size_t wanted = std::min(molesUp - jumping, idleMoles_.size());
    for (size_t k = 0; k < wanted; ++k) idleMoles_[k]->startJumping();
}

void ActivityAfterSchoolFair::startWinSequence() {
    for (Mole* mole : moles) {
        mole->stopAllActions();
        // With every mole marked as jumping, update() finds none idle and starts no pop-up during
        // the celebration.
        mole->isJumping = true;
        // Gives 0.1, 0.2 or 0.3 s, drawn separately for each mole, so they do not all drop back in
        // step.
        const float time = static_cast<float>(engine::platformRandom() % 3 + 1) / 10.0f;
        mole->runAction(
            engine::EaseElasticIn::create(engine::MoveTo::create(time, mole->homePosition), Mole::easePeriod));
    }
    isWinning = true;
    confettiBig->resetSystem();
    confettiSmall->resetSystem();
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
        audio->play("crowdcheers.mp3", false, 1.0f);
        audio->play("score.mp3", false, 1.0f);
    }
    if (Monster* monster = FollowableObject::stageMonster()) monster->lol();
    // Clearing isJumping after winTime hands the moles back to update(), which can then start new
    // pop-ups.
    runAction(engine::Sequence::create(engine::DelayTime::create(winTime), engine::CallFunc::create([this] {
                                           isWinning = false;
                                           for (Mole* mole : moles) {
                                               mole->isHittable = false;
                                               mole->isJumping = false;
                                           }
                                       })));
}

void ActivityAfterSchoolFair::turnOff() {
    Activity::turnOff();
    unscheduleUpdate();
}

void ActivityAfterSchoolFair::reset() {
    Activity::reset();
    // load() sets the table together with the other nodes used below, so this one check stands for
    // them all.
    if (!table) return;
    const float h = CustomGlobals::canvasSize.height;
    const float vw = CustomGlobals::visibleSize.width;
    background2->setPosition(0.5f * vw, 0);
    background2Over->setPosition(0.5f * vw, 0);
    // The rise in turnOn() is relative, so both table parts must be back at -0.8 for the next one
    // to end at 0.
    table->setPosition(0.5f * vw, -0.8f * h);
    tableOver->setPosition(0.5f * vw, -0.8f * h);
    for (engine::ParticleSystem* confetti : {confettiBig, confettiSmall}) {
        confetti->stopSystem();
        // Stopping ends the emission, but particles already in the air live on; hiding the system
        // removes them from view as well. turnOn() shows it again.
        confetti->setVisible(false);
    }
    scoreLabel->setString("0");
    score = 0;
    isWinning = false;
}

void ActivityAfterSchoolFair::unload() {
    // Stopped before the nodes go, so that update() does not run on moles that are being taken
    // down.
    unscheduleUpdate();
    Activity::unload();
    moles.clear();
    idleMoles_.clear();
    // A null table also makes a later reset() return early and turnOn() take its short path.
    table = tableOver = background2 = background2Over = nullptr;
    confettiBig = confettiSmall = nullptr;
    scoreLabel = nullptr;
}
