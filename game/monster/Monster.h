#pragma once
// The monster: one node carrying the parts built from a MonsterDefinition (horns, the breathing
// body holder with the body, nose, mouth, two or four eyes, cheeks; worn dresses in front), its
// state, its touch reaction, its per-frame gaze and lean toward a followed prop, its idle loop,
// its worn dresses and its repertoire of reactions with their sounds.
//
// Timed behaviour runs as actions on the monster node, so reset() (which stops them all) cancels
// every pending step. Tags on the monster node: stopFollowActionTag (the delayed end of a follow),
// wakeUpActionTag, yawnActionTag, idleActionTag. Props that the idle monster may glance at carry
// the node tag idleFollowTag.
//
// Following: a prop sets `followTarget` (stopping any stopFollowActionTag action first) and ends
// with stopFollow(), at once or from a 2 s delayed action tagged stopFollowActionTag. The target is
// held weakly: a target that is destroyed or no longer in the running scene is no target, and the
// monster eases back to rest as after stopFollow().
//
// Positions are relative to the monster's origin, in canvas points (W, H: the canvas size).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/monster/DressInfo.h"
#include "game/monster/MonsterDefinition.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class Dress;
class MonsterBody;
class MonsterCheek;
class MonsterEye;
class MonsterHorn;
class MonsterMouth;

// Values 1 and 4 are not used.
enum class MonsterState : int {
    Asleep = 0,
    Eating = 2,
    Reacting = 3,
    Disgusted = 5,
    Idle = 6,
    TeethShining = 7,
    Smiling = 8,
    Shaken = 9,
    Touched = 10,
    MouthOpen = 11,
};

class Monster : public engine::Node {
public:
    static constexpr int stopFollowActionTag = 1;
    static constexpr int idleFollowTag = 200;
    static constexpr int wakeUpActionTag = 100;
    static constexpr int yawnActionTag = 101;
    static constexpr int idleActionTag = 200;

    // --- Definitions --------------------------------------------------------------------------
    // Colour-table indices and body numbers for the menu's ordinary monsters; a generator that
    // uses a pool takes its last element. Empty at start; the monster menu fills and shuffles them.
    static std::vector<int> colorList;
    static std::vector<int> bodyList;

    // A random ordinary monster (draws from the platform random source in a fixed order).
    static MonsterDefinition generateMonsterDefinition(bool useColorList, bool useBodyList);
    // Twin 0 or 1, and the king: fixed definitions.
    static MonsterDefinition generateTwinDefinition(int n);
    static MonsterDefinition generateMonsterKingDefinition();
    // The monster colour table (0..8); another index logs
    // "SWITCH CASE DEFAULT: BODY COLOR NOT DEFINED" and gives white.
    static engine::Color3B getMonsterColorFromIndex(int index);

    // --- Construction -------------------------------------------------------------------------
    // No parts yet (the stage's monster, built later by init).
    static Monster* create();
    // Built from the definition; always returns the monster.
    static Monster* create(const MonsterDefinition& definition);
    bool init() override;
    // Builds (rebuild) or rebuilds every part; without rebuild the worn dresses stay. Returns true.
    bool init(const MonsterDefinition& definition, bool rebuild);
    // A quiet Idle monster: every pending step stopped, parts at rest, no follow target.
    void reset();
    // The body's bounding box in the body holder's coordinates (empty before the first init).
    engine::Rect getBoundingBox() const override;
    // The per-frame gaze, lean and idle motion.
    void update(float dt) override;

    // --- Following ----------------------------------------------------------------------------
    void stopFollow();

    // --- Reactions ----------------------------------------------------------------------------
    // Boolean parameters whose true value ends or undoes: openMouth(true) closes, disgust(true)
    // ends the disgust, brushTeeth(true, ...) and drink(true) stop, halfCloseEyelidTop(true) opens.
    void openMouth(bool close);
    void eat();
    void burp();
    void lick();
    void brushTeeth(bool stop, bool cleaned);
    void drink(bool stop);
    void sleep(bool stopYawning);
    void openEyes();
    void blink();
    void wakeUp();
    void yawn();
    void lol();
    void wow();
    void ohh();
    void surprise();
    void smile();
    void idleSmile();
    void disgust(bool undo);
    void disappointment();
    void shake();
    void halfCloseEyelidTop(bool open);

    // --- Worn dresses -------------------------------------------------------------------------
    void addDress(Dress* dress);
    void undress(bool animated);
    void hideDress();
    void showDress();
    // Remembers the worn set for the selected kind of day, and puts it on again.
    void saveDressInfo();
    void reloadOldDresses();
    // The anchor of a dress type (logs "monster wrong dress type" and gives (0, 0) for another).
    engine::Vec2 dressAnchor(DressType type) const;

    // --- State --------------------------------------------------------------------------------
    MonsterState state = MonsterState::Idle;
    engine::WeakRef<engine::Node> followTarget;
    bool resetPositionPending = false;
    MonsterDefinition definition;

    MonsterEye* leftEye = nullptr;
    MonsterEye* rightEye = nullptr;
    MonsterEye* leftInnerEye = nullptr;
    MonsterEye* rightInnerEye = nullptr;
    MonsterMouth* mouth = nullptr;
    MonsterBody* body = nullptr;
    MonsterHorn* leftHorn = nullptr;
    MonsterHorn* rightHorn = nullptr;
    engine::Sprite* nose = nullptr;
    MonsterCheek* leftCheek = nullptr;
    MonsterCheek* rightCheek = nullptr;

    std::vector<Dress*> dresses;
    std::vector<std::vector<DressInfo>> savedDresses;

    int wakeUpTapCount = 0;
    int biteCount = 0;
    bool touchEnabled = true;
    bool loveEyesOnOpen = false;
    bool stopYawning = false;
    bool idleAnimationsEnabled = false;

    int drinkAudioId = -1;
    int disgustAudioId = -1;
    int openMouthAudioId = -1;
    int disappointmentAudioId = -1;

    // Added to the target's position for the lean; (0, 500) while the mouth is open for food or
    // the teeth are brushed. Canvas points, not scaled.
    engine::Vec2 followOffset;

    // Rest positions, from the canvas size when the monster is made.
    engine::Vec2 leftEyeRest;
    engine::Vec2 rightEyeRest;
    engine::Vec2 noseRest;
    engine::Vec2 leftInnerEyeRest;
    engine::Vec2 rightInnerEyeRest;
    engine::Vec2 mouthRest;
    engine::Vec2 leftHornRest;
    engine::Vec2 rightHornRest;
    engine::Vec2 hatAnchor;
    engine::Vec2 scarfAnchor;
    engine::Vec2 glassAnchor;
    engine::Vec2 leftCheekRest;
    engine::Vec2 rightCheekRest;

    // The breathing node that holds the body.
    engine::Node* bodyHolder() const { return bodyHolder_; }
    // The target being followed now: null when there is none, or when it is destroyed or out of
    // the running scene.
    engine::Node* currentFollowTarget() const;

protected:
    Monster();

private:
    struct Squash {
        engine::Vec2 body;    // (u, e)
        engine::Vec2 holder;  // (v, m)
        float shiftX = 0;
    };
    struct EyeSlot {
        MonsterEye* eye = nullptr;
        engine::Vec2 rest;
        bool rightHand = false;
    };

    // Parts.
    void buildParts();
    void collectEyes();
    Squash currentSquash() const;
    void followPlacement(engine::Node* target, const Squash& squash);
    void returnToRest();
    void idlePlacement(const Squash& squash);
    void startIdleLoopIfQuiet();
    void idleStep();
    void endGlance(const engine::WeakRef<engine::Node>& glanced);

    // Eyes, all at once.
    void eyesShow(const std::string& frame);
    void eyesNormalLook(bool restartBlink);
    void eyesLowerLids(bool open);
    void eyesUpperLids(bool open);
    void eyesClose();

    // Touch.
    bool onTouchBegan(engine::Touch* touch);
    void endTouch();

    // Reaction steps.
    bool holdsFood() const;
    void endBite(bool thirdBite);
    void burpAfterSqueeze();
    void burpAfterCheeks();
    void endLick();
    void endShine();
    void yawnStep1();
    void yawnStep2();
    void yawnStep3();
    void yawnStep4();
    void endShake(MonsterState previous);
    // wow and ohh: the sound, the mouth's expression, the body's wow, lower lids half closed for
    // 1.25 s.
    void beAmazed(const std::string& sound, void (MonsterMouth::*expression)());
    void popInNextButton(engine::Node* nextButton);
    void after(float seconds, std::function<void()> step, int tag = engine::Action::InvalidTag);

    // Sounds.
    int playSound(const std::string& file, bool loop = false);
    void stopSound(int& audioId);

    // Dresses.
    void placeDressesFollowing(const Squash& squash);
    void placeDressesIdle(const Squash& squash);
    std::vector<DressInfo>& savedDressesFor(int dayKind);

    engine::Node* bodyHolder_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    std::array<EyeSlot, 4> eyes_{};
    size_t eyeCount_ = 0;
    // Whether a live target was followed in the previous frame.
    bool hadFollowTarget_ = false;
    // The shine particles on the mouth while the teeth shine.
    engine::WeakRef<engine::Node> shineParticles_;
};
