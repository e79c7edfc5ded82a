/*
 * Builds an eye from layered sprites cut to the shape of a stencil, and moves or swaps them for
 * blinks, gazes and special looks. Blinks animate the stencil alone; other looks put one frame on
 * both stencil and bulb through showFrame. Lids slide by their own actions, and the gaze is eased
 * a step per followUpdate call. A look that changes the frame first stops a running blink loop,
 * which would otherwise overwrite it; blink starts the loop again.
 */
#include "game/monster/MonsterEye.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"

using namespace engine;

namespace {

constexpr float lidMoveTime = 0.2f;
constexpr float blinkFrameTime = 0.05f;

Sprite* frameSprite(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }

}  // namespace

MonsterEye* MonsterEye::create(int eyeType, int pupil, const Color3B& iris, const Color3B& body) {
    auto* eye = new MonsterEye();
    eye->initEye(eyeType, pupil, iris, body);
    eye->autorelease();
    return eye;
}

bool MonsterEye::initEye(int type, int pupilNumber, const Color3B& irisColour, const Color3B& bodyColour) {
    ClippingNode::init();
    // bulbFrameName reads eyeType, so it has to be set before the first bulb picture is fetched
    // below.
    eyeType = type;
    setContentSize(Size{200, 200});
    // Stencil pixels with hardly any alpha are cut away, so the eye takes the outline of the
    // picture and not its rectangle.
    setAlphaThreshold(0.05f);

    // The stencil only masks and is not drawn, hence a second sprite with the same frame as the
    // visible bulb. Children are added from back to front: bulb, iris, pupil, lids.
    setStencil(frameSprite(bulbFrameName(1)));
    bulb = frameSprite(bulbFrameName(1));
    addChild(bulb);
    bulbSize = bulb->getContentSize();
    const float h = bulbSize.height;

    iris = frameSprite("eyeiris1_1.png");
    iris->setColor(irisColour);
    addChild(iris);

    pupil = frameSprite("eyepupil" + std::to_string(pupilNumber) + ".png");
    addChild(pupil);

    lowerLid = frameSprite("eyelid.png");
    lowerLid->setColor(bodyColour);
    // Anchored by its top edge, so the y position is the lid's edge: with h = 100, y = -10 covers
    // the eye from 10 below the centre downwards. The upper lid mirrors this with its bottom edge.
    lowerLid->setAnchorPoint(Vec2{0.5f, 1.0f});
    lowerLid->setPosition(0, -0.5f * h);
    addChild(lowerLid);

    upperLid = frameSprite("eyelid2.png");
    upperLid->setColor(bodyColour);
    upperLid->setAnchorPoint(Vec2{0.5f, 0.0f});
    upperLid->setPosition(0, 0.5f * h);
    addChild(upperLid);

    std::vector<std::string> frames;
    // Ends on frame 1 so that the stencil is fully open again after a blink; five frames of 0.05 s
    // make 0.25 s.
    for (int n : {1, 2, 3, 4, 1}) frames.push_back(bulbFrameName(n));
    blinkAnimation = Animation::createWithFrameNames(frames, blinkFrameTime);
    return true;
}

std::string MonsterEye::bulbFrameName(int n) const {
    return "eyebulb" + std::to_string(eyeType) + "_" + std::to_string(n) + ".png";
}

// The cast holds because initEye puts a Sprite in as the stencil; replacing it with another node
// type would break this.
Sprite* MonsterEye::stencilSprite() const { return static_cast<Sprite*>(getStencil()); }

// Changes picture and mask together; a new bulb under the old stencil would be cut to the wrong
// shape.
void MonsterEye::showFrame(const std::string& frame) {
    SpriteFrame* picture = SpriteFrameCache::shared().getSpriteFrameByName(frame);
    bulb->setSpriteFrame(picture);
    stencilSprite()->setSpriteFrame(picture);
}

void MonsterEye::stopLookActions() {
    stencilSprite()->stopAllActions();
    bulb->stopAllActions();
}

void MonsterEye::setInnerPartsVisible(bool visible) {
    iris->setVisible(visible);
    pupil->setVisible(visible);
    lowerLid->setVisible(visible);
    upperLid->setVisible(visible);
}

void MonsterEye::blink() {
    // Stopping first keeps repeated calls from stacking several loops on the stencil.
    stopLookActions();
    auto* loop = RepeatForever::create(Sequence::create(DelayTime::create(2.0f), Animate::create(blinkAnimation.get()),
                                                        DelayTime::create(3.0f), Animate::create(blinkAnimation.get())));
    loop->setTag(blinkActionTag);
    stencilSprite()->runAction(loop);
}

void MonsterEye::singleBlink() {
    stopLookActions();
    stencilSprite()->runAction(Animate::create(blinkAnimation.get()));
}

void MonsterEye::close() {
    const float h = bulbSize.height;
    pupil->setVisible(false);
    iris->setVisible(false);
    lowerLid->setVisible(false);
    upperLid->setPosition(0, 0.6f * h);
    lowerLid->setPosition(0, -0.5f * h);
    // The loop must end here, or its next blink would replace the closed shape on the stencil and
    // finish on the open one.
    stencilSprite()->stopActionByTag(blinkActionTag);
    showFrame(bulbFrameName(3));
}

void MonsterEye::open() {
    const float h = bulbSize.height;
    setInnerPartsVisible(true);
    upperLid->setPosition(0, 0.6f * h);
    lowerLid->setPosition(0, -0.5f * h);
    showFrame(bulbFrameName(1));
}

// Mirroring applies to the special look only; restore clears the flip whatever mirrored says. With
// restore but no restartBlink the eye stays open without a loop until blink is called.
void MonsterEye::changeFrame(bool mirrored, bool restore, const std::string& frame, bool restartBlink) {
    stopLookActions();
    setInnerPartsVisible(restore);
    const bool flip = mirrored && !restore;
    bulb->setFlippedX(flip);
    stencilSprite()->setFlippedX(flip);
    showFrame(restore ? bulbFrameName(1) : frame);
    if (restore && restartBlink) blink();
}

void MonsterEye::halfClose(bool open) {
    const float h = bulbSize.height;
    // A lid move still running is dropped, and the new one starts from wherever the lid has got
    // to. For h = 100 the lid ends at -60 when open and at -10 when half closed.
    lowerLid->stopAllActions();
    lowerLid->setVisible(true);
    lowerLid->runAction(MoveTo::create(lidMoveTime, Vec2{0, open ? -0.6f * h : -0.1f * h}));
}

void MonsterEye::halfCloseEyelidTop(bool open) {
    const float h = bulbSize.height;
    upperLid->stopAllActions();
    upperLid->setVisible(true);
    upperLid->runAction(MoveTo::create(lidMoveTime, Vec2{0, open ? 0.6f * h : 0.1f * h}));
}

void MonsterEye::love(bool restore) {
    changeFrame(false, restore, "eyelove2.png", true);
    if (restore) return;
    // The pulse scales the whole eye, so stencil and contents grow together; it lasts 0.8 s and
    // ends at scale 1.
    runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 1.1f),
                               ScaleTo::create(0.2f, 1.0f)));
}

void MonsterEye::followUpdate(const Vec2& target, const Vec2& rest, const Vec2& squash, float shiftX,
                              const Vec2& holderSquash) {
    const float W = CustomGlobals::canvasSize.width, H = CustomGlobals::canvasSize.height;
    const float s = CustomGlobals::deviceScaleFactor;
    const float cw = getContentSize().width, ch = getContentSize().height;
    if (W > 0 && H > 0) {
        const float x = target.x / W;
        // The vertical centre of the gaze lies at 0.6 of the canvas height: a target there gives y
        // = 0.5 and no vertical offset.
        const float y = (target.y - 0.1f * H) / H;
        // The clamp limits the iris to a tenth of the content size each way: 0.1 * 200 = 20, times
        // the device scale.
        const Vec2 irisGoal{(std::clamp(x, 0.4f, 0.6f) - 0.5f) * cw * s, (std::clamp(y, 0.4f, 0.6f) - 0.5f) * ch * s};
        iris->setPosition(iris->getPosition() + (irisGoal - iris->getPosition()) * 0.5f);
        // The pupil may go further than the iris, up to 30 sideways and from -22 to 30 vertically
        // before the device scale. It also closes 0.7 of its gap per call against the iris's 0.5,
        // so it leads the movement.
        const Vec2 pupilGoal{(std::clamp(x, 0.35f, 0.65f) - 0.5f) * cw * s,
                             (std::clamp(y, 0.39f, 0.65f) - 0.5f) * ch * s};
        pupil->setPosition(pupil->getPosition() + (pupilGoal - pupil->getPosition()) * 0.7f);
    }
    setPosition(rest.x * (1 - squash.x) + shiftX - holderSquash.x, rest.y - squash.y - holderSquash.y);
}

// Moves the eye only; iris and pupil keep their last gaze. With rest.x 50, squash.x 0.02 and
// holderSquash.x 0.01, x is 48.5 plus shiftX.
void MonsterEye::idleUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(rest.x * (1 - squash.x - holderSquash.x) + shiftX, rest.y - squash.y - holderSquash.y);
}

void MonsterEye::resetPosition(const Vec2& rest) {
    iris->runAction(MoveTo::create(0.2f, Vec2{}));
    pupil->runAction(MoveTo::create(0.2f, Vec2{}));
    runAction(MoveTo::create(0.2f, rest));
}

void MonsterEye::reset(const Vec2& rest) {
    const float h = bulbSize.height;
    // A lid or gaze move left running would pull the parts away again after they are placed below.
    // The blink loop on the stencil is not stopped here.
    for (Sprite* part : {iris, pupil, lowerLid, upperLid}) part->stopAllActions();
    setPosition(rest);
    iris->setPosition(Vec2{});
    pupil->setPosition(Vec2{});
    lowerLid->setPosition(0, -0.5f * h);
    upperLid->setPosition(0, 0.6f * h);
    // The normal bulb is never shown mirrored; a reset during a mirrored special look would
    // otherwise leave the right-hand eyes' normal bulb turned round.
    bulb->setFlippedX(false);
    stencilSprite()->setFlippedX(false);
    showFrame(bulbFrameName(1));
    setInnerPartsVisible(true);
}
