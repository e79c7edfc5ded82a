#pragma once
// The monster's mouth: one sprite that plays a short frame animation for every expression, fires
// crumb bursts while chewing, and draws through the teeth shader ("teethColor.fsh"), whose uniform
// "color" tints the teeth with the current teeth colour. It knows nothing of states or sounds; the
// monster decides what plays. Every expression first stops what the mouth is running.
//
// Frame names are framePrefix + word + number + ".png"; the prefix is empty for mouth type 1 and
// the type's number otherwise. Every animation is built once and kept for the mouth's lifetime.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

class MonsterMouth : public engine::Sprite {
public:
    // Teeth colour bounds: a bite lowers (r, g, b) by these steps down to the floors; a brushing
    // stroke raises each channel by brightenStep, up to white.
    static constexpr engine::Color3B teethDarkenStep{5, 10, 20};
    static constexpr engine::Color3B teethFloor{162, 155, 108};
    static constexpr int teethBrightenStep = 2;

    static MonsterMouth* create(int mouthType);
    using engine::Sprite::init;
    bool init(int mouthType);

    // Expressions.
    void open(bool close);
    void eat();
    void yawn();
    void drink(bool stop);
    void burp();
    void lol();
    void wow();
    void ohh();
    void surprise();
    void smile();
    void idleSmile();
    void idleSmile2();
    void brushTeeth(bool stop);
    void shine(bool end);
    void disgust(bool undo);
    void disappointment();
    void lick();
    void sleepy(bool hold);

    void resetPosition(const engine::Vec2& rest);
    // At rest at once, nothing running, the idle frame, every crumb burst cleared and stopped.
    void reset(const engine::Vec2& rest);
    // Placement every frame: (shiftX, rest.y - e - m), following or not.
    void idleUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX, const engine::Vec2& holderSquash);
    void followUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                      const engine::Vec2& holderSquash);

    // The teeth colour and the shader uniform together.
    void setTeethColor(const engine::Color3B& colour);
    // One bite's darkening and one brushing stroke's brightening, within the bounds above.
    void darkenTeeth();
    void brightenTeeth();

    std::string frameName(const std::string& word, int number) const;

    engine::Color3B teethColor{255, 255, 255};
    std::vector<engine::ParticleSystem*> chompParticles;
    int chompIndex = 0;
    std::string idleFrameName;
    std::string framePrefix;

    engine::RefPtr<engine::Animation> openAnimation;
    engine::RefPtr<engine::Animation> chewAnimation;
    engine::RefPtr<engine::Animation> brushAnimation;
    engine::RefPtr<engine::Animation> shineAnimation;
    engine::RefPtr<engine::Animation> shineEndAnimation;
    engine::RefPtr<engine::Animation> lolAnimation;
    engine::RefPtr<engine::Animation> yawnAnimation;
    engine::RefPtr<engine::Animation> yawnEndAnimation;
    engine::RefPtr<engine::Animation> burpAnimation;
    engine::RefPtr<engine::Animation> wowAnimation;
    engine::RefPtr<engine::Animation> ohhAnimation;
    engine::RefPtr<engine::Animation> drinkAnimation;
    engine::RefPtr<engine::Animation> disgustAnimation;
    engine::RefPtr<engine::Animation> disappointmentAnimation;
    engine::RefPtr<engine::Animation> idleSmileAnimation;
    engine::RefPtr<engine::Animation> idleSmile2Animation;
    engine::RefPtr<engine::Animation> lickAnimation;
    engine::RefPtr<engine::Animation> surpriseAnimation;
    engine::RefPtr<engine::Animation> sleepyAnimation;

protected:
    MonsterMouth() = default;

private:
    engine::Animation* makeAnimation(const std::vector<std::string>& frames, float delay) const;
    std::vector<std::string> run(const std::string& word, int from, int to) const;
    void fireChomp();
    // Forwards, a pause, backwards.
    void playThereAndBack(engine::Animation* animation, float pause);
    void play(engine::Animation* animation, bool backwards);

    // Closing from part-way through the opening: (eat1, idle).
    engine::RefPtr<engine::Animation> closeFromHalfOpenAnimation;
};
