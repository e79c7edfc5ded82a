/*
 * Builds a monster from a definition and runs its motion, dresses, touches and reactions. Each
 * frame update() places the face parts and dresses: they follow a target, glide back to rest, or
 * ride on the breathing body. Reactions set the shared state, start sounds and part animations,
 * and queue their ending with after() on the monster's own node. Most reactions start only from
 * Idle, and their endings check for Asleep so that a monster put to sleep meanwhile is not woken.
 * Because the endings are actions of this node, reset() cancels them and must itself undo what
 * they would have undone.
 */
#include "game/monster/Monster.h"

#include <algorithm>
#include <random>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/Shake.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterCheek.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterHorn.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/Dress.h"
#include "game/objects/FollowableObject.h"

using namespace engine;

namespace {

// --- What the monster reads of the rest of the game -------------------------------------------
// The stage and its current activity, the in-game bar, the monster menu and the day plan, and the
// props it follows. Every such read is here.

GameLayer* stage() {
    // Null until the game scene exists, so each helper built on this checks for it and answers
    // "not active" instead of failing.
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->gameLayer : nullptr;
}

// The stage's activity of a kind is active.
bool activityActive(int type) {
    GameLayer* layer = stage();
    Activity* activity = layer ? layer->activityOfType(type) : nullptr;
    return activity && activity->isActive();
}

// The monster menu is on screen and takes the touches.
bool monsterMenuActive() {
    GameScene* scene = GameScene::sharedInstance();
    return scene && scene->menuMonstersLayer && scene->menuMonstersLayer->isActive();
}
// The wake-up or the going-to-sleep activity is active (the monster ignores its own touches then).
bool wakeUpActivityActive() { return activityActive(Activity::WakeUp); }
bool goToSleepActivityActive() { return activityActive(Activity::GoToSleep); }
// The stage's current activity when it is active, else null.
Node* activeCurrentActivity() {
    GameLayer* layer = stage();
    Activity* activity = layer ? layer->getCurrentActivity() : nullptr;
    return activity && activity->isActive() ? activity : nullptr;
}
// The in-game bar's next and photo buttons (null when there is no bar).
Node* inGameNextButton() {
    MenuGameLayer* bar = MenuGameLayer::ofStage();
    return bar ? bar->nextButton : nullptr;
}
Node* inGamePhotoButton() {
    MenuGameLayer* bar = MenuGameLayer::ofStage();
    return bar ? bar->photoButton : nullptr;
}
// The selected kind of day: 0 school, 1 farm, 2 museum.
int selectedDay() { return ContextManager::selectedDay; }
// A followed prop's lean direction: 1 toward it, -1 away from it.
int leanDirectionOf(Node* target) {
    // A target that is no FollowableObject counts as attractive, so the monster leans toward it.
    auto* followable = dynamic_cast<FollowableObject*>(target);
    return followable ? followable->leanDirection : 1;
}
// Whether a followed prop is being dragged by the player.
bool isBeingDragged(Node* target) {
    auto* draggable = dynamic_cast<DraggableObject*>(target);
    return draggable && draggable->isDragging;
}

// --- Randomness -------------------------------------------------------------------------------

uint32_t randomDraw() { return platformRandom(); }

// The idle glance shuffles with the standard library's default generator, default-constructed
// once, so the sequence of glances repeats from run to run.
std::default_random_engine& glanceRandom() {
    static std::default_random_engine generator;
    return generator;
}

// Rejection draws give up after this many tries (a broken random source must not hang the game).
constexpr int maxRedraws = 1000;

constexpr float partMoveTime = 0.2f;
const Color3B white{255, 255, 255};

}  // namespace

std::vector<int> Monster::colorList;
std::vector<int> Monster::bodyList;

// --- Definitions ------------------------------------------------------------------------------

Color3B Monster::getMonsterColorFromIndex(int index) {
    // Index 6 is the same white as the fallback, but an index outside 0 to 8 also writes a log
    // line.
    switch (index) {
        case 0: return {118, 65, 135};
        case 1: return {242, 95, 70};
        case 2: return {126, 181, 70};
        case 3: return {233, 182, 0};
        case 4: return {216, 57, 114};
        case 5: return {235, 33, 46};
        case 6: return {255, 255, 255};
        case 7: return {0, 160, 177};
        case 8: return {155, 97, 186};
        default: break;
    }
    log("SWITCH CASE DEFAULT: BODY COLOR NOT DEFINED");
    return white;
}

namespace {

// The last element of a pool, removed; an empty pool gives a random draw in [0, k) + offset
// instead (one log line) so that an extra generation never ends the game.
int takeFromPool(std::vector<int>& pool, const char* what, uint32_t k, int offset) {
    // Values are taken from the end, so the pool's order decides who gets what. For an empty pool
    // with k = 5 and offset = 1, a draw of 13 gives 13 % 5 + 1 = 4, which keeps the result within
    // 1 to 5.
    if (!pool.empty()) {
        int value = pool.back();
        pool.pop_back();
        return value;
    }
    logTagged(LogLevel::Warning, "monster", "the %s pool is empty; drawing one at random", what);
    return static_cast<int>(randomDraw() % k) + offset;
}

}  // namespace

// Draws a random monster whose iris and horns never share the body's colour index. The two flags
// choose whether body and colour come from the shared pools, which shrink by one entry per call,
// or from a free draw that may repeat.
MonsterDefinition Monster::generateMonsterDefinition(bool useColorList, bool useBodyList) {
    MonsterDefinition d;
    d.body = useBodyList ? takeFromPool(bodyList, "body", 5, 1) : static_cast<int>(randomDraw() % 5) + 1;
    const int c = useColorList ? takeFromPool(colorList, "colour", 5, 0) : static_cast<int>(randomDraw() % 5);
    d.bodyColor = getMonsterColorFromIndex(c);

    d.eyeType = (randomDraw() & 1) ? 4 : 3;
    // One draw in four gives four eyes, and these always use eye type 4, whatever the line above
    // chose.
    d.hasFourEyes = (randomDraw() & 3) == 0;
    if (d.hasFourEyes) d.eyeType = 4;

    int iris = 1;
    for (int tries = 0; tries < maxRedraws; ++tries) {
        // The iris index is 1 to 4, so body colour 0 can never clash and the first draw stands.
        // Other body colours redraw until the two differ.
        iris = static_cast<int>(randomDraw() & 3) + 1;
        if (iris != c) break;
    }
    // Reached only when every redraw clashed. The formula picks a different index in the same
    // range: c = 2 gives 3, and c = 4 wraps round to 1.
    if (iris == c) iris = c % 4 + 1;
    d.irisColor = getMonsterColorFromIndex(iris);

    d.pupil = 1;
    d.nose = static_cast<int>(randomDraw() % 5) + 1;
    d.horn = static_cast<int>(randomDraw() % 5) + 1;

    int horn = 0;
    for (int tries = 0; tries < maxRedraws; ++tries) {
        horn = static_cast<int>(randomDraw() % 5);
        if (horn != c) break;
    }
    // The same fallback for horns, whose range starts at 0: c = 4 gives 0.
    if (horn == c) horn = (c + 1) % 5;
    d.hornColor = getMonsterColorFromIndex(horn);

    d.mouth = static_cast<int>(randomDraw() % 3) + 1;
    d.isTwin = false;
    return d;
}

// The twins share everything but body and colour. n = 0 gives body 7 with colour index 7, and n =
// 1 gives body 8 with index 8. A larger n has no colour of its own and falls back to white.
MonsterDefinition Monster::generateTwinDefinition(int n) {
    MonsterDefinition d;
    d.body = 7 + n;
    d.bodyColor = getMonsterColorFromIndex(7 + n);
    d.eyeType = 4;
    d.hasFourEyes = false;
    d.pupil = 1;
    d.nose = 7;
    d.horn = 7;
    d.mouth = 2;
    d.hornColor = white;
    d.irisColor = {242, 95, 70};
    d.isTwin = true;
    return d;
}

MonsterDefinition Monster::generateMonsterKingDefinition() {
    MonsterDefinition d;
    d.body = 6;
    d.bodyColor = {235, 33, 46};
    d.eyeType = 4;
    d.hasFourEyes = false;
    d.pupil = 1;
    d.nose = 6;
    d.horn = 6;
    d.mouth = 2;
    d.hornColor = white;
    d.irisColor = {242, 95, 70};
    d.isTwin = false;
    return d;
}

// --- Construction -----------------------------------------------------------------------------

Monster::Monster() {
    // Rest positions are offsets from the monster's origin, as fractions of the canvas, so the
    // face keeps its layout at any canvas size. On a canvas 1000 wide the outer eyes sit at x =
    // -110 and 110 and the inner ones at -60 and 60.
    const float W = CustomGlobals::canvasSize.width, H = CustomGlobals::canvasSize.height;
    leftEyeRest = {-0.11f * W, 0.07f * H};
    rightEyeRest = {0.11f * W, 0.07f * H};
    noseRest = {0, 0.09f * H};
    leftInnerEyeRest = {-0.06f * W, 0.07f * H};
    rightInnerEyeRest = {0.06f * W, 0.07f * H};
    mouthRest = {0, -0.1f * H};
    leftHornRest = {-0.175f * W, 0.04f * H};
    rightHornRest = {0.175f * W, 0.04f * H};
    hatAnchor = {0, 0.15f * H};
    scarfAnchor = {0, -0.39f * H};
    glassAnchor = {0, 0.06f * H};
    leftCheekRest = {-0.11f * W, -0.01f * H};
    rightCheekRest = {0.11f * W, -0.01f * H};
}

// Makes a monster without parts. It has no touch listener and no per-frame update until init() is
// called with a definition.
Monster* Monster::create() {
    auto* monster = new Monster();
    monster->init();
    monster->autorelease();
    return monster;
}

Monster* Monster::create(const MonsterDefinition& definition) {
    auto* monster = new Monster();
    // The two-argument init() does not initialise the node itself, so that has to happen first
    // here.
    monster->Node::init();
    monster->init(definition, true);
    monster->autorelease();
    return monster;
}

bool Monster::init() { return Node::init(); }

// Gives the monster a new look, and may be called again on a living monster. With rebuild,
// everything on it goes, dresses included. Without it, children named "dress" stay and only the
// parts are replaced. The list of saved dresses survives both ways.
bool Monster::init(const MonsterDefinition& newDefinition, bool rebuild) {
    savedDressesFor(0);

    if (rebuild) {
        removeAllChildrenWithCleanup(true);
        dresses.clear();
    } else {
        // The parts are collected first and removed afterwards, because removing a child while
        // walking getChildren() would change the list under the loop.
        std::vector<Node*> parts;
        for (Node* child : getChildren())
            if (child->getName() != "dress") parts.push_back(child);
        for (Node* part : parts) removeChild(part, true);
    }
    eyeCount_ = 0;
    // The removed children may be gone by now, so no pointer to them may stay behind. buildParts()
    // fills these again, except the inner eyes of a monster with two eyes, which stay null.
    leftEye = rightEye = leftInnerEye = rightInnerEye = nullptr;
    mouth = nullptr;
    body = nullptr;
    bodyHolder_ = nullptr;
    leftHorn = rightHorn = nullptr;
    nose = nullptr;
    leftCheek = rightCheek = nullptr;
    shineParticles_.reset();

    unscheduleUpdate();
    definition = newDefinition;
    buildParts();

    // The new parts were added after the dresses that were kept, and at equal order they would
    // draw over them. Order 10 keeps the dresses in front.
    for (Node* child : getChildren())
        if (child->getName() == "dress") child->setLocalZOrder(10);

    scheduleUpdate();

    // One listener whatever the number of rebuilds: the old one goes before the new one comes.
    EventDispatcher& dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchListener_) dispatcher.removeEventListener(touchListener_.get());
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    return true;
}

// Parts with equal order draw in the order they are added: horns behind the body, then nose,
// mouth, eyes and cheeks in front of it. Moving a block here changes what covers what.
void Monster::buildParts() {
    leftHorn = MonsterHorn::create(definition.horn, definition.hornColor);
    leftHorn->setPosition(leftHornRest);
    leftHorn->setFlippedX(true);
    addChild(leftHorn);
    rightHorn = MonsterHorn::create(definition.horn, definition.hornColor);
    rightHorn->setPosition(rightHornRest);
    addChild(rightHorn);

    // Horn 6 cycles through six tints of 0.6 s each, so one round takes 3.6 s. The action repeats
    // for as long as the horns live, and reset() does not touch it.
    if (definition.horn == 6) {
        for (MonsterHorn* horn : {leftHorn, rightHorn}) {
            horn->runAction(RepeatForever::create(Sequence::create(
                TintTo::create(0.6f, 126, 181, 70), TintTo::create(0.6f, 242, 187, 10), TintTo::create(0.6f, 242, 76, 54),
                TintTo::create(0.6f, 216, 57, 114), TintTo::create(0.6f, 136, 45, 170),
                TintTo::create(0.6f, 28, 168, 211))));
        }
    }

    bodyHolder_ = Node::create();
    addChild(bodyHolder_);
    body = MonsterBody::create(definition.body, definition.bodyColor);
    // The body is anchored at its foot, so scaling squashes it toward the ground. The holder is
    // lowered by 0.7 of the body's height: with a height of 400, the foot is at y = -280 and the
    // top at 120.
    body->setAnchorPoint(Vec2{0.5f, 0.0f});
    bodyHolder_->addChild(body);
    bodyHolder_->setPosition(0, -0.7f * body->getContentSize().height);

    nose = Sprite::createWithSpriteFrameName("nose" + std::to_string(definition.nose) + ".png");
    nose->setPosition(noseRest);
    addChild(nose);

    mouth = MonsterMouth::create(definition.mouth);
    mouth->setPosition(mouthRest);
    addChild(mouth);

    auto makeEye = [this](const Vec2& rest) {
        MonsterEye* eye =
            MonsterEye::create(definition.eyeType, definition.pupil, definition.irisColor, definition.bodyColor);
        eye->setPosition(rest);
        addChild(eye);
        return eye;
    };
    leftEye = makeEye(leftEyeRest);
    rightEye = makeEye(rightEyeRest);
    // Only a monster with four eyes has inner eyes. collectEyes() must run after this point, since
    // it records the eyes that exist.
    if (definition.hasFourEyes) {
        leftInnerEye = makeEye(leftInnerEyeRest);
        rightInnerEye = makeEye(rightInnerEyeRest);
    }
    collectEyes();

    leftCheek = MonsterCheek::create();
    leftCheek->setPosition(leftCheekRest);
    // The cheeks are always present but fully transparent. Only the burp fades them in and out
    // again.
    leftCheek->setOpacity(0);
    addChild(leftCheek);
    rightCheek = MonsterCheek::create();
    rightCheek->setPosition(rightCheekRest);
    rightCheek->setOpacity(0);
    addChild(rightCheek);

    // Breathing scales the holder and not the body, so it combines with the scaling and skewing
    // that reactions apply to the body. It also goes on through reset(), which stops the actions
    // of the monster node only.
    bodyHolder_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.2f, 1.01f, 0.99f), ScaleTo::create(1.2f, 0.99f, 1.01f))));
}

// Packs the existing eyes into the front of eyes_, each with its rest position and side, so the
// loops up to eyeCount_ need no null checks and treat two and four eyes alike.
void Monster::collectEyes() {
    eyeCount_ = 0;
    auto add = [this](MonsterEye* eye, const Vec2& rest, bool rightHand) {
        if (eye) eyes_[eyeCount_++] = EyeSlot{eye, rest, rightHand};
    };
    add(leftEye, leftEyeRest, false);
    add(rightEye, rightEyeRest, true);
    add(leftInnerEye, leftInnerEyeRest, false);
    add(rightInnerEye, rightInnerEyeRest, true);
}

Rect Monster::getBoundingBox() const { return body ? body->getBoundingBox() : Rect{}; }

// Returns the monster to a quiet Idle from any state. biteCount, wakeUpTapCount, stopYawning and
// loveEyesOnOpen keep their values.
void Monster::reset() {
    state = MonsterState::Idle;
    // Stopping the actions stops a shake too, which puts the monster back where it stood.
    stopAllActions();
    if (mouth) mouth->reset(mouthRest);
    if (body) body->reset();
    for (size_t i = 0; i < eyeCount_; ++i) {
        eyes_[i].eye->reset(eyes_[i].rest);
        // A quiet monster blinks, whatever look the reset interrupted.
        eyes_[i].eye->blink();
    }
    for (Dress* dress : dresses) dress->setPosition(dressAnchor(dress->type));
    followTarget.reset();
    hadFollowTarget_ = false;

    // What the cancelled steps would have undone: the mouth is closed, so the lean no longer aims
    // above the target; the disgust sound may sound again; the drinking loop and the shine end.
    followOffset = Vec2{};
    disgustAudioId = AudioEngine::InvalidId;
    stopSound(drinkAudioId);
    if (Node* shine = shineParticles_.get()) shine->removeFromParent();
    shineParticles_.reset();
}

// --- Per-frame motion -------------------------------------------------------------------------

Node* Monster::currentFollowTarget() const {
    // A target that has left the running scene counts as none, even if the object still exists.
    // Read the target through this method and not from followTarget directly.
    Node* target = followTarget.get();
    return target && target->isRunning() ? target : nullptr;
}

// Measures how far the body is from its unscaled shape, so the face can move with it. Shrinking
// gives positive values. With a height of 400, a body scale of 1.05 gives body.y = -20 and a
// holder scale of 0.99 gives holder.y = 2, so the nose ends 18 above its rest.
Monster::Squash Monster::currentSquash() const {
    Squash s;
    const float height = body->getContentSize().height;
    s.body = {1 - body->getScaleX(), (1 - body->getScaleY()) * height};
    s.holder = {1 - bodyHolder_->getScaleX(), (1 - bodyHolder_->getScaleY()) * height * 0.5f};
    s.shiftX = body->getSkewX() * 10 * CustomGlobals::deviceScaleFactor;
    return s;
}

// Chooses one of three placements per frame. Following comes first, except during Eating, when the
// face stays on the body and ignores the target. A pending return to rest is handled once, and
// otherwise the parts ride on the breathing.
void Monster::update(float) {
    if (!body || !bodyHolder_) return;
    const Squash squash = currentSquash();

    Node* target = currentFollowTarget();
    // followTarget still being set covers a target that left the scene. hadFollowTarget_ covers
    // one whose reference has already emptied itself since the last frame.
    if (!target && (followTarget || hadFollowTarget_)) {
        // The followed prop went away (destroyed, or out of the scene) without ending the follow:
        // it is no target any more, and the parts ease back to rest.
        followTarget.reset();
        resetPositionPending = true;
    }
    hadFollowTarget_ = target != nullptr;

    if (target && state != MonsterState::Eating) {
        followPlacement(target, squash);
    } else if (resetPositionPending) {
        resetPositionPending = false;
        returnToRest();
    } else if (nose->getNumberOfRunningActions() == 0) {
        idlePlacement(squash);
    }
    startIdleLoopIfQuiet();
}

void Monster::followPlacement(Node* target, const Squash& squash) {
    const Vec2 targetPosition = target->getPosition();
    // Only the body's lean uses followOffset, while the eyes look at the target itself. With the
    // offset of 500 and a target at y = 200, the body aims at 700 and the eyes at 200.
    body->followUpdate(targetPosition + followOffset, leanDirectionOf(target));
    for (size_t i = 0; i < eyeCount_; ++i)
        eyes_[i].eye->followUpdate(targetPosition, eyes_[i].rest, squash.body, squash.shiftX, squash.holder);
    mouth->followUpdate(mouthRest, squash.body, squash.shiftX, squash.holder);
    leftHorn->followUpdate(leftHornRest, squash.body, squash.shiftX, squash.holder);
    rightHorn->followUpdate(rightHornRest, squash.body, squash.shiftX, squash.holder);
    leftCheek->followUpdate(leftCheekRest, squash.body, squash.shiftX, squash.holder);
    rightCheek->followUpdate(rightCheekRest, squash.body, squash.shiftX, squash.holder);
    nose->setPosition(squash.shiftX, noseRest.y - squash.body.y - squash.holder.y);
    placeDressesFollowing(squash);
}

void Monster::returnToRest() {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->resetPosition(eyes_[i].rest);
    body->resetPosition();
    mouth->resetPosition(mouthRest);
    leftHorn->resetPosition(leftHornRest);
    rightHorn->resetPosition(rightHornRest);
    leftCheek->resetPosition(leftCheekRest);
    rightCheek->resetPosition(rightCheekRest);
    // This move is also what update() watches to know that the return is still under way, so the
    // nose must always get an action here.
    nose->runAction(MoveTo::create(partMoveTime, noseRest));
    for (Dress* dress : dresses) dress->resetPosition(dressAnchor(dress->type));
}

void Monster::idlePlacement(const Squash& squash) {
    for (size_t i = 0; i < eyeCount_; ++i)
        eyes_[i].eye->idleUpdate(eyes_[i].rest, squash.body, squash.shiftX, squash.holder);
    mouth->idleUpdate(mouthRest, squash.body, squash.shiftX, squash.holder);
    leftHorn->idleUpdate(leftHornRest, squash.body, squash.shiftX, squash.holder);
    rightHorn->idleUpdate(rightHornRest, squash.body, squash.shiftX, squash.holder);
    leftCheek->idleUpdate(leftCheekRest, squash.body, squash.shiftX, squash.holder);
    rightCheek->idleUpdate(rightCheekRest, squash.body, squash.shiftX, squash.holder);
    nose->setPosition(squash.shiftX, noseRest.y - squash.body.y - squash.holder.y);
    placeDressesIdle(squash);
}

void Monster::startIdleLoopIfQuiet() {
    // Any action on the monster node blocks the loop: a reaction's pending ending, a shake, the
    // yawning loop, or the idle loop itself, which is why it is never started twice.
    if (state != MonsterState::Idle || !idleAnimationsEnabled || getNumberOfRunningActions() != 0) return;
    // The step comes 3 s after the start and then every 10 s, at 3, 13, 23 and so on.
    auto* loop = RepeatForever::create(
        Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { idleStep(); }), DelayTime::create(7.0f)));
    loop->setTag(idleActionTag);
    runAction(loop);
}

// One idle moment: glance at a random prop tagged for it, then smile. If something is already
// being followed, neither happens.
void Monster::idleStep() {
    Node* activity = activeCurrentActivity();
    if (!activity) return;

    // Shuffles a copy, so the activity's own child order, and with it the drawing order, stays as
    // it is.
    std::vector<Node*> children = activity->getChildren();
    std::shuffle(children.begin(), children.end(), glanceRandom());
    if (currentFollowTarget()) return;

    for (Node* child : children) {
        if (child->getTag() != idleFollowTag) continue;
        followTarget = child;
        // The delayed step holds the prop weakly, since the prop may be destroyed within the 3 s.
        WeakRef<Node> glanced(child);
        after(3.0f, [this, glanced] { endGlance(glanced); }, stopFollowActionTag);
        break;
    }
    idleSmile();
}

void Monster::endGlance(const WeakRef<Node>& glanced) {
    // Ending the glance moves the parts back to rest, which must not happen in the middle of a
    // reaction.
    if (state == MonsterState::Idle) {
        followTarget.reset();
        resetPositionPending = true;
        return;
    }
    // Busy (eating, reacting): the glance ends once the monster is quiet again, so that it does
    // not keep staring at the glanced prop for good.
    if (glanced.get() && followTarget.get() == glanced.get())
        after(0.5f, [this, glanced] { endGlance(glanced); }, stopFollowActionTag);
}

void Monster::stopFollow() {
    followTarget.reset();
    resetPositionPending = true;
}

// --- Dresses ----------------------------------------------------------------------------------

Vec2 Monster::dressAnchor(DressType type) const {
    switch (type) {
        case DressType::Hat: return hatAnchor;
        case DressType::Scarf: return scarfAnchor;
        case DressType::Glass: return glassAnchor;
    }
    log("monster wrong dress type");
    return Vec2{};
}

void Monster::placeDressesFollowing(const Squash& squash) {
    for (Dress* dress : dresses) dress->followUpdate(dressAnchor(dress->type), squash.body, squash.shiftX, squash.holder);
}

void Monster::placeDressesIdle(const Squash& squash) {
    for (Dress* dress : dresses) dress->idleUpdate(dressAnchor(dress->type), squash.body, squash.holder);
}

std::vector<DressInfo>& Monster::savedDressesFor(int dayKind) {
    // One list per kind of day, made on first use (before the first init too).
    if (savedDresses.size() < 3) savedDresses.resize(3);
    if (dayKind < 0 || dayKind > 2) {
        logTagged(LogLevel::Warning, "monster", "no dress list for day kind %d; using the school day's", dayKind);
        dayKind = 0;
    }
    return savedDresses[static_cast<size_t>(dayKind)];
}

// Puts a dress on, or takes over one that already hangs elsewhere. Adding a dress that is already
// worn only places it again.
void Monster::addDress(Dress* dress) {
    if (!dress) return;
    if (dress->getParent() != this) {
        if (dress->getParent()) dress->moveToParent(this);
        else addChild(dress);
    }
    if (dress->type != DressType::Hat) dress->setAnchorPoint(Vec2{0.5f, 0.5f});
    // Placed with the current squash right away, so the dress does not jump on the next frame.
    // Before the body exists, the plain anchor has to do.
    if (body && bodyHolder_) {
        const Squash squash = currentSquash();
        dress->followUpdate(dressAnchor(dress->type), squash.body, squash.shiftX, squash.holder);
    } else {
        dress->setPosition(dressAnchor(dress->type));
    }

    // A dress of the same type is replaced in its slot, which keeps at most one per type. The list
    // already holds the new dress when the old one is discarded.
    auto same = std::find_if(dresses.begin(), dresses.end(),
                             [dress](Dress* worn) { return worn != dress && worn->type == dress->type; });
    if (same != dresses.end()) {
        Dress* old = *same;
        *same = dress;
        old->discard(false);
    } else if (std::find(dresses.begin(), dresses.end(), dress) == dresses.end()) {
        dresses.push_back(dress);
    }
}

void Monster::undress(bool animated) {
    std::vector<Dress*> worn;
    // The list is emptied before any dress is discarded, so the monster already counts as
    // undressed while they go.
    worn.swap(dresses);
    for (Dress* dress : worn) dress->discard(animated);
}

void Monster::hideDress() {
    for (Dress* dress : dresses) dress->setVisible(false);
}

void Monster::showDress() {
    for (Dress* dress : dresses) dress->setVisible(true);
}

void Monster::saveDressInfo() {
    std::vector<DressInfo>& saved = savedDressesFor(selectedDay());
    // Replaces the day's list completely: saving with nothing worn leaves it empty, and
    // reloadOldDresses() then adds nothing.
    saved.clear();
    for (Dress* dress : dresses) saved.push_back(dress->info());
}

void Monster::reloadOldDresses() {
    const std::vector<DressInfo> saved = savedDressesFor(selectedDay());
    for (const DressInfo& info : saved) {
        Dress* dress = Dress::create(info.type, info.index);
        dress->isWorn = true;
        addDress(dress);
        // Hats hang from the middle of their lower edge. addDress() leaves a hat's anchor alone,
        // so it is set here.
        if (info.type == DressType::Hat) dress->setAnchorPoint(Vec2{0.5f, 0.0f});
    }
}

// --- Touch ------------------------------------------------------------------------------------

bool Monster::onTouchBegan(Touch* touch) {
    if (!touchEnabled) return false;
    if (!body || !body->hitTest(touch)) return false;
    if (monsterMenuActive()) return false;
    if (state != MonsterState::Idle) return false;
    if (wakeUpActivityActive() || goToSleepActivityActive()) return false;

    state = MonsterState::Touched;
    eyesShow("eyesqueeze.png");
    body->squeezeEyes();
    after(0.5f, [this] { endTouch(); });
    return true;
}

void Monster::endTouch() {
    // The squeezed frame has replaced the closed eyes, so a monster that should be asleep is put
    // back to sleep, which also sets its tap count to 0.
    if (state == MonsterState::Asleep || wakeUpActivityActive() || goToSleepActivityActive()) {
        sleep(false);
        return;
    }
    eyesNormalLook(true);
    state = MonsterState::Idle;
}

// --- Eyes, all at once ------------------------------------------------------------------------

void Monster::eyesShow(const std::string& frame) {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->changeFrame(eyes_[i].rightHand, false, frame, true);
}

void Monster::eyesNormalLook(bool restartBlink) {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->changeFrame(false, true, std::string(), restartBlink);
}

void Monster::eyesLowerLids(bool open) {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->halfClose(open);
}

void Monster::eyesUpperLids(bool open) {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->halfCloseEyelidTop(open);
}

void Monster::eyesClose() {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->close();
}

// --- Sounds and steps -------------------------------------------------------------------------

int Monster::playSound(const std::string& file, bool loop) {
    AudioEngine* audio = AudioEngine::current();
    return audio ? audio->play(file, loop, 1.0f) : AudioEngine::InvalidId;
}

// Takes the id by reference and clears it, so that stopping twice has no effect and a stale id
// cannot stop a later sound.
void Monster::stopSound(int& audioId) {
    if (audioId != AudioEngine::InvalidId)
        if (AudioEngine* audio = AudioEngine::current()) audio->stop(audioId);
    audioId = AudioEngine::InvalidId;
}

// Steps run as actions of the monster node: stopAllActions() cancels them, and a tag lets a single
// one be found or stopped. While one is pending, the idle loop cannot start.
void Monster::after(float seconds, std::function<void()> step, int tag) {
    auto* action = Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(step)));
    action->setTag(tag);
    runAction(action);
}

bool Monster::holdsFood() const {
    Node* target = currentFollowTarget();
    if (!target) return false;
    const std::string& name = target->getName();
    // A pending step with stopFollowActionTag means the food is only being glanced at, so it does
    // not count as offered.
    return (name == "food" || name == "bagle") && getActionByTag(stopFollowActionTag) == nullptr;
}

// --- Reactions --------------------------------------------------------------------------------

void Monster::openMouth(bool close) {
    if (!mouth) return;
    state = close ? MonsterState::Idle : MonsterState::MouthOpen;
    followOffset = close ? Vec2{} : Vec2{0, 500};
    if (!close) {
        stopSound(disappointmentAudioId);
        openMouthAudioId = playSound("openMouth.mp3");
    }
    mouth->open(close);
    if (!close && loveEyesOnOpen) {
        eyesShow("eyelove1.png");
        // The love eyes show for one opening only, and the flag has to be set again for another.
        loveEyesOnOpen = false;
    } else {
        eyesNormalLook(true);
    }
    eyesLowerLids(close);
}

void Monster::eat() {
    if (!mouth) return;
    // A sleeping monster chews but stays Asleep, and endBite() then leaves it alone.
    if (state != MonsterState::Asleep) state = MonsterState::Eating;
    playSound("crunch.mp3");
    mouth->eat();
    body->eat();
    // Tested before the counter moves on: biteCount runs 0, 1, 2, 0, so the third, sixth and ninth
    // bites end in a burp and the others in a lick.
    const bool thirdBite = biteCount == 2;
    biteCount = (biteCount + 1) % 3;
    after(1.8f, [this, thirdBite] { endBite(thirdBite); });
}

void Monster::endBite(bool thirdBite) {
    if (state != MonsterState::Eating) return;
    // More food is already waiting, so the burp or lick is skipped. The bite has still been
    // counted.
    if (holdsFood()) {
        openMouth(false);
        state = MonsterState::Idle;
        return;
    }
    eyesLowerLids(true);
    // The mouth is closed again: the lean aims at the target itself, not above it.
    followOffset = Vec2{};
    if (thirdBite) burp();
    else lick();
}

// Takes 2 s in two steps: squeezed eyes for 1 s, then happy eyes and blushing cheeks for 1 s. With
// the 1.8 s of chewing before it, a third bite keeps the monster busy for 3.8 s.
void Monster::burp() {
    if (!mouth) return;
    playSound("burp.mp3");
    mouth->burp();
    eyesShow("eyesqueeze.png");
    after(1.0f, [this] { burpAfterSqueeze(); });
}

void Monster::burpAfterSqueeze() {
    if (state == MonsterState::Asleep) return;
    eyesShow("eyehappy.png");
    if (holdsFood()) {
        state = MonsterState::Idle;
        openMouth(false);
        return;
    }
    for (MonsterCheek* cheek : {leftCheek, rightCheek})
        cheek->runAction(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f)));
    // The last step waits on the monster node (not on the cheek), so that a reset cancels it.
    after(1.0f, [this] { burpAfterCheeks(); });
}

void Monster::burpAfterCheeks() {
    if (state == MonsterState::Asleep) return;
    eyesNormalLook(true);
    state = MonsterState::Idle;
    if (holdsFood()) openMouth(false);
}

void Monster::lick() {
    if (!mouth) return;
    playSound("slurp.mp3");
    mouth->lick();
    eyesShow("eyehappy.png");
    after(1.0f, [this] { endLick(); });
}

void Monster::endLick() {
    if (state == MonsterState::Asleep) return;
    eyesNormalLook(true);
    if (holdsFood()) openMouth(false);
    state = MonsterState::Idle;
}

void Monster::brushTeeth(bool stop, bool cleaned) {
    // Calls during the 2 s of shining are ignored, so letting go of the brush and picking it up
    // again cannot cut the shine short.
    if (!mouth || state == MonsterState::TeethShining) return;
    // The shine needs all three: brushing stops, the caller reports the teeth as cleaned, and the
    // mouth's teeth are really white. Otherwise the call only starts or stops the brushing.
    if (stop && cleaned && mouth->teethColor == white) {
        state = MonsterState::TeethShining;
        eyesShow("eyehappy.png");
        ParticleSystem* shine = ParticleSystem::create("shine.plist");
        shine->setScale(2 * CustomGlobals::deviceScaleFactor);
        // The particles stay until endShine() or reset() removes them.
        shine->setAutoRemoveOnFinish(false);
        shine->setName("shine");
        mouth->addChild(shine);
        shine->setNormalizedPosition(Vec2{0.5f, 0.5f});
        shineParticles_ = shine;
        mouth->shine(false);
        playSound("gemappears.mp3");
        after(2.0f, [this] { endShine(); });
        return;
    }
    followOffset = stop ? Vec2{} : Vec2{0, 500};
    mouth->brushTeeth(stop);
}

void Monster::endShine() {
    followOffset = Vec2{};
    if (Node* shine = shineParticles_.get()) shine->removeFromParent();
    shineParticles_.reset();
    if (state == MonsterState::Asleep) {
        mouth->shine(true);
        return;
    }
    eyesNormalLook(true);
    state = MonsterState::Idle;
    Node* target = currentFollowTarget();
    // Brushing goes on if the player still drags the toothbrush, since the calls made during the
    // shine were ignored.
    if (target && target->getName() == "toothbrush" && isBeingDragged(target)) mouth->brushTeeth(false);
    else mouth->shine(true);
}

void Monster::drink(bool stop) {
    if (!mouth) return;
    mouth->drink(stop);
    body->drink(stop);
    if (!stop) {
        // A second start must not leave the first loop playing with nobody to stop it.
        stopSound(drinkAudioId);
        drinkAudioId = playSound("drink.mp3", true);
        return;
    }
    // The smile follows only if the monster is Idle, but the drinking loop is stopped in any case.
    smile();
    stopSound(drinkAudioId);
}

void Monster::sleep(bool stopYawningNow) {
    wakeUpTapCount = 0;
    // Only a flag: a running yawn loop reads it at its next step and ends itself there.
    stopYawning = stopYawningNow;
    eyesClose();
    state = MonsterState::Asleep;
}

void Monster::openEyes() {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->open();
    state = MonsterState::Idle;
}

void Monster::blink() {
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->blink();
}

void Monster::halfCloseEyelidTop(bool open) { eyesUpperLids(open); }

void Monster::popInNextButton(Node* nextButton) {
    if (!nextButton) return;
    nextButton->runAction(Sequence::create(DelayTime::create(0.5f),
                                           EaseElasticOut::create(ScaleTo::create(0.5f, 1.0f), 0.7f)));
}

// Handles one tap. A sleeping monster needs two: the first annoys it for 1 s, and the second
// starts the yawn that wakes it 1.3 s later. Taps during that first second are ignored through
// wakeUpActionTag.
void Monster::wakeUp() {
    if (!body || getActionByTag(wakeUpActionTag)) return;
    // The tag keeps a second squash from starting while the body is still in a reaction, as both
    // would fight over its scale.
    if (!body->getActionByTag(MonsterBody::reactionActionTag)) {
        auto* squash = Sequence::create(ScaleTo::create(0.2f, 0.95f, 1.05f), ScaleTo::create(0.2f, 1.0f, 1.0f));
        squash->setTag(MonsterBody::reactionActionTag);
        body->runAction(squash);
    }

    Node* next = inGameNextButton();
    Node* photo = inGamePhotoButton();
    const float W = CustomGlobals::canvasSize.width;
    // Slides the photo button left by a tenth of the canvas width as the next button appears. The
    // move is relative, so it may run only once per appearance.
    auto movePhoto = [photo, W] {
        if (photo) photo->runAction(MoveBy::create(0.5f, Vec2{-0.1f * W, 0}));
    };

    if (state == MonsterState::Idle) {
        // A scale of 0 means the next button is still hidden. The check for running actions covers
        // the 0.5 s delay before it grows, when its scale is still 0 but it is already on its way.
        if (!next || next->getScale() != 0) return;
        if (next->getNumberOfRunningActions() == 0) {
            movePhoto();
            popInNextButton(next);
        }
        return;
    }
    if (state != MonsterState::Asleep) return;

    if (wakeUpTapCount == 0) {
        playSound("annoy.mp3");
        eyesShow("eyesqueeze.png");
        body->squeezeEyes();
        mouth->sleepy(true);
        after(1.0f, [this] { eyesClose(); }, wakeUpActionTag);
    } else if (wakeUpTapCount == 1) {
        if (next && next->getScale() == 0) movePhoto();
        popInNextButton(next);
        // Stops whatever the eyes are still running, so that it does not play into the yawn.
        for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->stopAllActions();
        yawn();
    }
    ++wakeUpTapCount;
}

void Monster::yawn() {
    // One loop at a time. A round lasts 6.3 s, with steps at 0, 0.3, 1.3 and 4.3 s, and it repeats
    // until a step finds stopYawning set.
    if (!mouth || getActionByTag(yawnActionTag)) return;
    auto* loop = RepeatForever::create(Sequence::create(
        CallFunc::create([this] { yawnStep1(); }), DelayTime::create(0.3f), CallFunc::create([this] { yawnStep2(); }),
        DelayTime::create(1.0f), CallFunc::create([this] { yawnStep3(); }), DelayTime::create(3.0f),
        CallFunc::create([this] { yawnStep4(); }), DelayTime::create(2.0f)));
    loop->setTag(yawnActionTag);
    runAction(loop);
}

void Monster::yawnStep1() {
    if (stopYawning) {
        stopActionByTag(yawnActionTag);
        return;
    }
    playSound("yawn" + std::to_string(randomDraw() % 3 + 1) + ".mp3");
    mouth->yawn();
    body->yawn();
    // A sleeper's eyes are already closed, so its lids are left alone.
    if (state != MonsterState::Asleep) eyesLowerLids(false);
}

void Monster::yawnStep2() { eyesShow("eyesqueeze.png"); }

void Monster::yawnStep3() {
    // The end of a yawn means something different in each state, and for a sleeper it is the
    // moment of waking.
    switch (state) {
        case MonsterState::Shaken:
            if (stopYawning) stopActionByTag(yawnActionTag);
            else state = MonsterState::Idle;
            return;
        case MonsterState::Asleep:
            // This is how the monster wakes up; while the going-to-sleep activity is on it has just
            // been put to sleep and stays asleep.
            if (goToSleepActivityActive()) return;
            eyesNormalLook(false);
            // False half-lowers the upper lids, so the monster looks drowsy after waking.
            eyesUpperLids(false);
            state = MonsterState::Idle;
            return;
        default:
            eyesNormalLook(false);
            eyesLowerLids(true);
            if (stopYawning) {
                stopActionByTag(yawnActionTag);
                return;
            }
            eyesUpperLids(false);
            state = MonsterState::Idle;
            return;
    }
}

void Monster::yawnStep4() {
    if (stopYawning) {
        stopActionByTag(yawnActionTag);
        return;
    }
    if (state == MonsterState::Shaken) return;
    // One sleepy blink between yawns, skipped during a shake, which keeps the eyes squeezed.
    for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->singleBlink();
}

void Monster::lol() {
    if (!mouth || state != MonsterState::Idle) return;
    state = MonsterState::Reacting;
    playSound("laugh" + std::to_string(randomDraw() % 9 + 1) + ".mp3");
    mouth->lol();
    body->lol();
    // Drawn once and passed on to the ending, so that the same eye change that was made is also
    // undone.
    const bool loveEyes = (randomDraw() & 1) != 0;
    if (loveEyes) {
        for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->love(false);
    } else {
        eyesLowerLids(false);
    }
    after(1.25f, [this, loveEyes] {
        if (state == MonsterState::Asleep) return;
        if (loveEyes) {
            for (size_t i = 0; i < eyeCount_; ++i) eyes_[i].eye->love(true);
        } else {
            eyesLowerLids(true);
        }
        state = MonsterState::Idle;
    });
}

void Monster::wow() {
    if (mouth && state == MonsterState::Idle) beAmazed("surprise02.mp3", &MonsterMouth::wow);
}

void Monster::ohh() {
    if (!mouth || state != MonsterState::Idle) return;
    beAmazed("uh" + std::to_string(randomDraw() % 6 + 1) + ".mp3", &MonsterMouth::ohh);
}

// The shared course of wow() and ohh(), which differ only in sound and mouth. It does not check
// the state, so callers must make sure the monster is Idle.
void Monster::beAmazed(const std::string& sound, void (MonsterMouth::*expression)()) {
    state = MonsterState::Reacting;
    playSound(sound);
    (mouth->*expression)();
    body->wow();
    eyesLowerLids(false);
    after(1.25f, [this] {
        if (state == MonsterState::Asleep) return;
        eyesLowerLids(true);
        state = MonsterState::Idle;
    });
}

void Monster::surprise() {
    if (!mouth || state != MonsterState::Idle) return;
    state = MonsterState::Reacting;
    playSound("surprise03.mp3");
    mouth->surprise();
    body->wow();
    eyesShow("eyelove1.png");
    eyesLowerLids(false);
    after(1.25f, [this] {
        // A monster put to sleep meanwhile stays asleep.
        if (state == MonsterState::Asleep) return;
        eyesNormalLook(true);
        eyesLowerLids(true);
        state = MonsterState::Idle;
    });
}

void Monster::smile() {
    if (!mouth || state != MonsterState::Idle) return;
    state = MonsterState::Smiling;
    playSound("mh1_1.mp3");
    mouth->smile();
    eyesShow("eyehappy.png");
    // Like the other endings, this leaves a monster alone that fell asleep during the reaction.
    after(1.3f, [this] {
        if (state == MonsterState::Asleep) return;
        eyesNormalLook(true);
        state = MonsterState::Idle;
    });
}

void Monster::idleSmile() {
    if (!mouth || state != MonsterState::Idle) return;
    // Leaves the state at Idle, so a touch or reaction can follow at once. With a target in view,
    // half of the smiles use the second expression and its own sounds.
    if (currentFollowTarget() && (randomDraw() & 1) != 0) {
        const int variant = (randomDraw() & 1) != 0 ? 2 : 1;
        playSound("mh2_" + std::to_string(variant) + ".mp3");
        mouth->idleSmile2();
        return;
    }
    playSound("mh1_" + std::to_string(randomDraw() % 3 + 1) + ".mp3");
    mouth->idleSmile();
}

void Monster::disgust(bool undo) {
    if (!mouth) return;
    // Starts only from Idle and is undone only from Disgusted, so an undo that comes late cannot
    // break off another reaction.
    if (!undo) {
        if (state != MonsterState::Idle) return;
        // The id doubles as a lock: for 0.3 s after the sound starts, a prop moved in and out
        // quickly does not start it again.
        if (disgustAudioId == AudioEngine::InvalidId) {
            disgustAudioId = playSound("disgust.mp3");
            if (disgustAudioId != AudioEngine::InvalidId)
                after(0.3f, [this] { disgustAudioId = AudioEngine::InvalidId; });
        }
    } else if (state != MonsterState::Disgusted) {
        return;
    }
    state = undo ? MonsterState::Idle : MonsterState::Disgusted;
    mouth->disgust(undo);
    // Lean away from the side where the disgusting prop is (no prop: as if it were on the left).
    Node* target = currentFollowTarget();
    // On a screen 1000 wide, a prop at x = 700 gives -1 and one at x = 300 gives 1.
    const int direction = target && target->getPositionX() > 0.5f * CustomGlobals::visibleSize.width ? -1 : 1;
    body->disgust(undo, direction);
}

void Monster::disappointment() {
    // Plays over Idle without changing the state. It silences the mouth-opening sound first, and
    // openMouth() does the reverse.
    if (!mouth || state != MonsterState::Idle) return;
    stopSound(openMouthAudioId);
    stopSound(disappointmentAudioId);
    disappointmentAudioId = playSound((randomDraw() & 1) != 0 ? "disappointment2.mp3" : "disappointment1.mp3");
    mouth->disappointment();
}

void Monster::shake() {
    if (!mouth || (state != MonsterState::Idle && state != MonsterState::Asleep)) return;
    const MonsterState previous = state;
    state = MonsterState::Shaken;
    // The pending step of a first tap would close the eyes during the shake. Left running, it
    // would also make the wakeUp() call in endShake() return at once.
    stopActionByTag(wakeUpActionTag);
    // Sways sideways only, by up to 2 % of the canvas width: 20 on a canvas 1000 wide.
    runAction(Shake::create(2.0f, 0.02f * CustomGlobals::canvasSize.width, 0.0f));
    eyesShow("eyesqueeze.png");
    mouth->disgust(false);
    after(2.0f, [this, previous] { endShake(previous); });
}

void Monster::endShake(MonsterState previous) {
    if (state == MonsterState::Asleep && previous != MonsterState::Asleep) {
        // Put to sleep during the shake: it stays asleep.
        mouth->disgust(true);
        return;
    }
    state = previous;
    // Shaking a sleeper counts as a tap. The state is set back to Asleep first, because wakeUp()
    // would otherwise take the monster for an awake one.
    if (previous == MonsterState::Asleep && wakeUpTapCount <= 1) {
        wakeUp();
        return;
    }
    mouth->disgust(true);
    eyesNormalLook(true);
    eyesLowerLids(true);
    eyesUpperLids(false);
}
