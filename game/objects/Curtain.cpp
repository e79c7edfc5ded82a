/*
 * Builds a curtain from two mirrored halves and moves both with one shared animation. open() and
 * close() check `isOpen` before they call play(), so a repeated call does not restart a move.
 * toggleWithSound() chooses between them by the same flag.
 */
#include "game/objects/Curtain.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Animate.h"

Curtain* Curtain::create() {
    auto* curtain = new Curtain();
    curtain->initCurtain();
    curtain->autorelease();
    return curtain;
}

bool Curtain::initCurtain() {
    init();
    leftHalf = engine::Sprite::createWithSpriteFrameName("curtain1.png");
    const float width = leftHalf->getContentSize().width;
    // Half a width to each side makes the halves meet at x = 0: with 200 wide frames the centres
    // are at -100 and 100.
    leftHalf->setPosition(-0.5f * width, 0);
    leftHalf->setGlobalZOrder(-1);
    addChild(leftHalf);

    rightHalf = engine::Sprite::createWithSpriteFrameName("curtain1.png");
    rightHalf->setFlippedX(true);
    rightHalf->setPosition(0.5f * width, 0);
    rightHalf->setGlobalZOrder(-1);
    addChild(rightHalf);

    std::vector<std::string> names;
    for (int n = 1; n <= frameCount; ++n) names.push_back("curtain" + std::to_string(n) + ".png");
    animation = engine::Animation::createWithFrameNames(names, frameDelay);
    isOpen = false;
    return true;
}

void Curtain::play(bool forwards) {
    for (engine::Sprite* half : {leftHalf, rightHalf}) {
        half->stopActionByTag(animationTag);
        // The frames are shared, but each half needs its own action, since an action runs on one
        // target.
        engine::Animate* animate = engine::Animate::create(animation.get());
        engine::Action* move = forwards ? static_cast<engine::Action*>(animate) : animate->reverse();
        // Tagged after the choice, so that the reversed action carries the tag too and the next
        // play() can find and stop it.
        move->setTag(animationTag);
        half->runAction(move);
    }
}

void Curtain::open() {
    if (isOpen) return;
    play(true);
    isOpen = true;
}

void Curtain::close() {
    if (!isOpen) return;
    play(false);
    isOpen = false;
}

void Curtain::toggleWithSound(bool withSound) {
    if (withSound) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("curtains.mp3");
    }
    if (isOpen) close();
    else open();
}
