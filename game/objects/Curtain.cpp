#include "game/objects/Curtain.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Sprite.h"

Curtain* Curtain::create() {
    auto* curtain = new Curtain();
    curtain->init();
    curtain->autorelease();
    return curtain;
}

bool Curtain::init() {
    engine::Node::init();
    leftHalf = engine::Sprite::createWithSpriteFrameName("curtain1.png");
    leftHalf->setPosition(-0.5f * leftHalf->getContentSize().width, 0);
    leftHalf->setGlobalZOrder(-1);
    addChild(leftHalf);
    rightHalf = engine::Sprite::createWithSpriteFrameName("curtain1.png");
    rightHalf->setFlippedX(true);
    rightHalf->setPosition(0.5f * leftHalf->getContentSize().width, 0);
    rightHalf->setGlobalZOrder(-1);
    addChild(rightHalf);

    std::vector<std::string> frames;
    for (int n = 1; n <= 7; ++n) frames.push_back("curtain" + std::to_string(n) + ".png");
    animation = engine::Animation::createWithFrameNames(frames, 0.05f);
    return true;
}

void Curtain::play(bool backwards) {
    for (engine::Sprite* half : {leftHalf, rightHalf}) {
        engine::Animate* animate = engine::Animate::create(animation.get());
        half->runAction(backwards ? animate->reverse() : animate);
    }
}

void Curtain::open() {
    if (isOpen) return;
    play(false);
    isOpen = true;
}

void Curtain::close() {
    if (!isOpen) return;
    play(true);
    isOpen = false;
}

void Curtain::toggleWithSound(bool withSound) {
    if (withSound) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("curtains.mp3");
    }
    if (isOpen)
        close();
    else
        open();
}
