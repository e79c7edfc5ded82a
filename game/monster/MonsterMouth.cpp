/*
 * Plays the mouth's expressions from animations that init builds once, and tints the teeth through
 * a shader uniform. Expressions go through play or playThereAndBack, or run their own sequence
 * after stopping all actions, so the newest one wins. Chewing also fires crumb bursts from a small
 * ring of particle systems. The teeth colour is kept apart from the animations: bites darken it,
 * brushing brightens it, and reset leaves it alone.
 */
#include "game/monster/MonsterMouth.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"

using namespace engine;

namespace {

constexpr const char* teethShaderFile = "teethColor.fsh";
constexpr const char* teethUniform = "color";
constexpr int chompBursts = 3;
constexpr float frameTime = 0.05f;

// One program for every mouth; each mouth has its own program state (its own teeth colour).
ShaderProgram* teethProgram() {
    ProgramCache& cache = ProgramCache::shared();
    ShaderProgram* program = cache.getProgram(teethShaderFile);
    // The file name is the cache key: the first mouth loads the program and later ones find it
    // there.
    if (!program) {
        program = ShaderProgram::createWithFragmentFile(teethShaderFile);
        cache.addProgram(teethShaderFile, program);
    }
    return program;
}

}  // namespace

MonsterMouth* MonsterMouth::create(int mouthType) {
    auto* mouth = new MonsterMouth();
    mouth->init(mouthType);
    mouth->autorelease();
    return mouth;
}

// For mouth type 2, ("eat", 1) gives "2eat1.png"; for type 1 it gives "eat1.png".
std::string MonsterMouth::frameName(const std::string& word, int number) const {
    return framePrefix + word + std::to_string(number) + ".png";
}

// Both ends are included: ("brushteeth", 5, 6) gives two names. With from above to the list is
// empty.
std::vector<std::string> MonsterMouth::run(const std::string& word, int from, int to) const {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) names.push_back(frameName(word, n));
    return names;
}

Animation* MonsterMouth::makeAnimation(const std::vector<std::string>& frames, float delay) const {
    return Animation::createWithFrameNames(frames, delay);
}

bool MonsterMouth::init(int mouthType) {
    // The prefix comes first, since the idle frame and every frameName call below are built from
    // it.
    framePrefix = mouthType == 1 ? std::string() : std::to_string(mouthType);
    idleFrameName = framePrefix + "idle1.png";
    initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(idleFrameName));

    const std::string idle = idleFrameName;
    // head is taken by value, so the tail is appended to a copy and the caller's list stays as it
    // was.
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Starts at the idle frame, as the other animations played in reverse do, so that playing it
    // backwards ends on a closed mouth.
    openAnimation = makeAnimation({idle, frameName("eat", 1), frameName("eat", 2)}, frameTime);
    // Starts at eat3, carrying on from the eat2 that ends the opening, and closes on idle.
    chewAnimation = makeAnimation({frameName("eat", 3), frameName("eat", 4), frameName("eat", 1), frameName("eat", 2), idle},
                                  0.1f);
    brushAnimation = makeAnimation(with({idle}, run("brushteeth", 1, 4)), frameTime);
    shineAnimation = makeAnimation(run("brushteeth", 5, 6), frameTime);
    shineEndAnimation = makeAnimation({frameName("brushteeth", 7), idle}, frameTime);
    lolAnimation = makeAnimation(with({idle}, run("lol", 1, 5)), frameTime);
    yawnAnimation = makeAnimation(with({idle}, run("yawn", 1, 6)), frameTime);
    yawnEndAnimation = makeAnimation(
        {frameName("yawn", 7), frameName("yawn", 8), frameName("yawn", 9), frameName("yawn", 2), idle}, frameTime);
    // Carries its own way back to idle, so burp plays it once forwards: 9 frames, 0.45 s.
    burpAnimation =
        makeAnimation(with(with({idle}, run("burp", 1, 5)), {frameName("burp", 2), frameName("burp", 1), idle}), frameTime);
    wowAnimation = makeAnimation(with({idle}, run("wow", 1, 4)), frameTime);
    ohhAnimation = makeAnimation(with({idle}, run("ohh", 1, 7)), frameTime);
    drinkAnimation = makeAnimation(with({idle}, run("drink", 1, 5)), frameTime);
    disgustAnimation = makeAnimation(with({idle}, run("disgust", 1, 4)), frameTime);
    disappointmentAnimation = makeAnimation(with({idle}, run("disappointment", 1, 3)), 0.07f);
    idleSmileAnimation = makeAnimation(with({idle}, run("idlesmile", 1, 2)), frameTime);
    idleSmile2Animation = makeAnimation({idle, frameName("lol", 1), frameName("lol", 4)}, frameTime);
    lickAnimation = makeAnimation(with(with({idle}, run("lick", 1, 8)), {frameName("lick", 1)}), frameTime);
    surpriseAnimation = makeAnimation(with({idle}, run("sur", 1, 5)), frameTime);
    sleepyAnimation = makeAnimation(with({idle}, run("sleepy", 1, 3)), frameTime);
    closeFromHalfOpenAnimation = makeAnimation({frameName("eat", 1), idle}, frameTime);

    const float dsf = CustomGlobals::deviceScaleFactor;
    for (int i = 0; i < chompBursts; ++i) {
        // Several systems let a new burst start while crumbs of the one before are still flying;
        // restarting a single system would clear them.
        ParticleSystem* chomp = ParticleSystem::create("foodChomp.plist");
        chomp->setScale(dsf);
        addChild(chomp);
        chomp->setPositionType(ParticleSystem::PositionType::Relative);
        // Keeps the system silent until fireChomp restarts it.
        chomp->stopSystem();
        // Relative to the mouth's size, so the burst stays centred when a frame of another size is
        // shown.
        chomp->setNormalizedPosition(Vec2{0.5f, 0.5f});
        chomp->setGlobalZOrder(5);
        // Plain pointers: the mouth owns the systems as its children, so removing one means taking
        // it out of this list too.
        chompParticles.push_back(chomp);
    }

    // The program has to be in place before the colour, which is written to one of its uniforms.
    setProgram(teethProgram());
    setTeethColor(Color3B{255, 255, 255});
    return true;
}

void MonsterMouth::setTeethColor(const Color3B& colour) {
    teethColor = colour;
    // The shader takes channels from 0 to 1: 155 becomes about 0.61.
    setUniform4f(teethUniform, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
}

// The first bite takes white to (250, 245, 235). Blue reaches its floor first: 115 after seven
// bites, and the eighth would give 95 but stops at 108.
void MonsterMouth::darkenTeeth() {
    auto lower = [](uint8_t channel, uint8_t step, uint8_t floor) {
        return static_cast<uint8_t>(std::max<int>(channel - step, floor));
    };
    setTeethColor(Color3B{lower(teethColor.r, teethDarkenStep.r, teethFloor.r),
                          lower(teethColor.g, teethDarkenStep.g, teethFloor.g),
                          lower(teethColor.b, teethDarkenStep.b, teethFloor.b)});
}

void MonsterMouth::brightenTeeth() {
    auto raise = [](uint8_t channel) {
        // The sum is held in an int because 254 + 2 would wrap round to 0 in a uint8_t; here it
        // becomes 255.
        int value = channel + teethBrightenStep;
        return static_cast<uint8_t>(value > 254 ? 255 : value);
    };
    setTeethColor(Color3B{raise(teethColor.r), raise(teethColor.g), raise(teethColor.b)});
}

void MonsterMouth::play(Animation* animation, bool backwards) {
    // This also ends a slide from resetPosition and crumb bursts still waiting in eat's sequence,
    // since they run on the same node.
    stopAllActions();
    Animate* animate = Animate::create(animation);
    runAction(backwards ? animate->reverse() : animate);
}

void MonsterMouth::playThereAndBack(Animation* animation, float pause) {
    stopAllActions();
    Animate* there = Animate::create(animation);
    runAction(Sequence::create(there, pause > 0 ? DelayTime::create(pause) : nullptr, there->reverse()));
}

void MonsterMouth::open(bool close) {
    if (!close) {
        play(openAnimation.get(), false);
        return;
    }
    // Closing goes back from wherever the opening got to: from the half-open frame only through
    // the idle frame, from the closed frame nowhere.
    stopAllActions();
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    if (isFrameDisplayed(frames.getSpriteFrameByName(idleFrameName))) return;
    if (isFrameDisplayed(frames.getSpriteFrameByName(frameName("eat", 1)))) {
        runAction(Animate::create(closeFromHalfOpenAnimation.get()));
        return;
    }
    // Reached for any frame other than idle and eat1; runs eat2, eat1, idle in 0.15 s.
    runAction(Animate::create(openAnimation.get())->reverse());
}

void MonsterMouth::eat() {
    stopAllActions();
    // Three rounds of 5 frames at 0.1 s take 1.5 s; the crumb sequence below runs beside them.
    runAction(Repeat::create(Animate::create(chewAnimation.get()), 3));
    // Two chew frames, 0.2 s, so the bursts come at 0, 0.2 and 0.4 s. The spacing follows the
    // animation if its delay is changed.
    const float spacing = 2 * chewAnimation->getDelayPerUnit();
    // Builds a new action for each place in the sequence. Capturing this is sound because the
    // mouth itself runs the action.
    auto burst = [this] { return CallFunc::create([this] { fireChomp(); }); };
    runAction(Sequence::create(burst(), DelayTime::create(spacing), burst(), DelayTime::create(spacing), burst()));
}

void MonsterMouth::fireChomp() {
    // With no systems the index below would be out of range and the modulo would divide by zero.
    if (chompParticles.empty()) return;
    chompParticles[static_cast<size_t>(chompIndex)]->resetSystem();
    // Takes the systems in turn, 0, 1, 2, 0, so the one restarted is the one idle longest.
    chompIndex = (chompIndex + 1) % static_cast<int>(chompParticles.size());
}

void MonsterMouth::yawn() {
    stopAllActions();
    // Closing has its own frames, so this is not a reversed playback. 0.35 + 1.0 + 0.25 gives 1.6
    // s, as long as the body's yawn.
    runAction(Sequence::create(Animate::create(yawnAnimation.get()), DelayTime::create(1.0f),
                               Animate::create(yawnEndAnimation.get())));
}

// stop plays the same frames backwards, from the last drinking frame to idle; brushTeeth and
// disgust undo themselves the same way.
void MonsterMouth::drink(bool stop) { play(drinkAnimation.get(), stop); }
void MonsterMouth::burp() { play(burpAnimation.get(), false); }
void MonsterMouth::lol() { playThereAndBack(lolAnimation.get(), 1.0f); }
void MonsterMouth::wow() { playThereAndBack(wowAnimation.get(), 1.0f); }
void MonsterMouth::ohh() { playThereAndBack(ohhAnimation.get(), 1.0f); }
void MonsterMouth::surprise() { playThereAndBack(surpriseAnimation.get(), 1.0f); }
void MonsterMouth::smile() { playThereAndBack(idleSmileAnimation.get(), 1.0f); }
void MonsterMouth::idleSmile() { playThereAndBack(idleSmileAnimation.get(), 3.0f); }
void MonsterMouth::idleSmile2() { playThereAndBack(idleSmile2Animation.get(), 3.0f); }
void MonsterMouth::brushTeeth(bool stop) { play(brushAnimation.get(), stop); }
// Continues from brushTeeth: its frames end at 4, shine shows 5 and 6, and the end shows 7 and
// idle.
void MonsterMouth::shine(bool end) { play(end ? shineEndAnimation.get() : shineAnimation.get(), false); }
void MonsterMouth::disgust(bool undo) { play(disgustAnimation.get(), undo); }
void MonsterMouth::disappointment() { playThereAndBack(disappointmentAnimation.get(), 1.2f); }
void MonsterMouth::lick() { play(lickAnimation.get(), false); }
void MonsterMouth::sleepy(bool hold) { playThereAndBack(sleepyAnimation.get(), hold ? 1.0f : 0.0f); }

// Stops nothing, so the slide runs beside a current expression; the next expression cuts it short.
void MonsterMouth::resetPosition(const Vec2& rest) { runAction(MoveTo::create(0.2f, rest)); }

void MonsterMouth::reset(const Vec2& rest) {
    setPosition(rest);
    // Stopped before the idle frame is set, as a running animation would replace that frame at its
    // next step.
    stopAllActions();
    setSpriteFrame(idleFrameName);
    for (ParticleSystem* chomp : chompParticles) {
        // Restarting clears the crumbs in flight but also starts emission, so stopSystem has to
        // follow.
        chomp->resetSystem();
        chomp->stopSystem();
    }
}

void MonsterMouth::idleUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(shiftX, rest.y - squash.y - holderSquash.y);
}

// Same placement as idleUpdate: x comes from shiftX alone, so neither rest.x nor the horizontal
// squash moves the mouth.
void MonsterMouth::followUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(shiftX, rest.y - squash.y - holderSquash.y);
}
