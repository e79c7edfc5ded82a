/*
 * Builds an overlay that asks for a product, checks two key presses against it and tells a
 * delegate the outcome. turnOnWithDelegateActionUrl resets the state and opens it,
 * calculatorButtonPressed collects the digits, and the second digit reaches handleSecondDigit
 * after a short bounce, which closes with success or shakes the panel first. Each ending sets
 * result and then calls turnOff, where the reported flag lets one outcome through. The opening
 * counter ties delayed callbacks to the opening that started them, and the active flag blocks
 * input while they wait.
 */
#include "game/menus/ParentGateLayer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/foundation/AppSettings.h"
#include "game/foundation/CustomGlobals.h"

namespace {

const engine::Color3B restKey{255, 255, 255};
const engine::Color3B orange{221, 113, 40};
const engine::Color3B shadowColour{223, 151, 39};

void playClick() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("button.mp3", false, 1.0f);
}

// The cast relies on makeKey having stored the digit's label as user data, so pass only keys made
// there.
engine::Label* digitOf(engine::MenuItem* key) { return static_cast<engine::Label*>(key->getUserData()); }

// The key's tint goes to its face only, not to its digit (the key passes no colour on to its
// children), so a white digit stays white on an orange key.
void paintKey(engine::MenuItem* key, const engine::Color3B& face, const engine::Color3B& digit) {
    key->setColor(face);
    // With colour cading off, the key's own colour does not reach its image node, so the image is
    // tinted directly.
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(key)) {
        if (engine::Node* image = item->getNormalImage()) image->setColor(face);
    }
    digitOf(key)->setColor(digit);
}

}  // namespace

ParentGateLayer* ParentGateLayer::parentGateLayer = nullptr;

// (A, B); the question reads "B x A = ?". Index 3 never comes up.
const std::array<std::pair<int, int>, 8> ParentGateLayer::operands{{
    {7, 3}, {4, 6}, {8, 4}, {5, 5}, {9, 3}, {6, 7}, {8, 7}, {9, 6},
}};

// The remainder 0..6 becomes 4, 5, 6, 7, 0, 1, 2 after the XOR, and the mask keeps it inside the
// eight entries. A draw of 10 leaves 3, which becomes 7, the pair {9, 6}, shown as "6 x 9 = ?".
int ParentGateLayer::operandIndexFor(unsigned int draw) { return static_cast<int>(((draw % 7u) ^ 4u) & 7u); }

std::string ParentGateLayer::questionText(int a, int b) {
    return std::to_string(b) + " x " + std::to_string(a) + " = ?";
}

ParentGateLayer* ParentGateLayer::create() {
    auto* layer = new ParentGateLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

ParentGateLayer* ParentGateLayer::sharedInstance() { return parentGateLayer; }

ParentGateLayer::~ParentGateLayer() {
    // Clears the pointer only if it still names this gate, so a gate created later stays
    // reachable.
    if (parentGateLayer == this) parentGateLayer = nullptr;
}

bool ParentGateLayer::init() {
    if (!CustomLayer::init()) return false;
    parentGateLayer = this;
    const engine::Size visible = CustomGlobals::visibleSize;
    const float dsf = CustomGlobals::deviceScaleFactor;

    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(
        CustomGlobals::getProfiledResourceName("parentgate", "plist"));

    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, dimOpacity}, 2 * visible.width, 2 * visible.height));

    panel = engine::Sprite::createWithSpriteFrameName("parentgate.png");
    panel->setPosition(0.5f * visible.width, 0.5f * visible.height);
    addChild(panel);

    // Added before the question label, so it draws behind it, and set lower by a hundredth of the
    // panel's height. Both labels must be given the same text.
    questionShadowLabel = engine::Label::createWithTTF("", AppSettings::getSystemFontBold(), 140 * dsf);
    questionShadowLabel->setColor(shadowColour);
    panel->addChild(questionShadowLabel);
    questionShadowLabel->setNormalizedPosition({0.525f, 0.77f});

    questionLabel = engine::Label::createWithTTF("", AppSettings::getSystemFontBold(), 140 * dsf);
    panel->addChild(questionLabel);
    questionLabel->setNormalizedPosition({0.525f, 0.78f});

    keys.clear();
    std::vector<engine::MenuItem*> upper;
    std::vector<engine::MenuItem*> lower;
    for (int digit : {1, 2, 3, 4, 5}) upper.push_back(makeKey(digit));
    for (int digit : {6, 7, 8, 9, 0}) lower.push_back(makeKey(digit));
    // Both rows take their spacing from one key's width: keys 100 wide stand 45 apart.
    const float gap = 0.45f * upper.front()->getContentSize().width;
    engine::Menu* upperRow = engine::Menu::createWithArray(upper);
    upperRow->alignItemsHorizontallyWithPadding(gap);
    panel->addChild(upperRow);
    upperRow->setNormalizedPosition({0.5f, 0.5f});
    engine::Menu* lowerRow = engine::Menu::createWithArray(lower);
    lowerRow->alignItemsHorizontallyWithPadding(gap);
    panel->addChild(lowerRow);
    lowerRow->setNormalizedPosition({0.5f, 0.2f});

    const float side = 0.15f * panel->getContentSize().width;
    // A fully transparent square gives the exit item an area to hit without drawing anything. On a
    // panel 1000 wide it measures 150 by 150.
    engine::LayerColor* spot = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0}, side, side);
    exitItem = engine::MenuItemSprite::create(spot, nullptr, [this](engine::Ref* sender) { exitButtonCallback(sender); });
    exitItem->setPosition(0, 0);
    engine::Menu* exitMenu = engine::Menu::createWithItem(exitItem);
    panel->addChild(exitMenu);
    exitMenu->setNormalizedPosition({0.9f, 0.9f});

    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing affects only touches that onTouchBegan claims; its false return while the gate is
    // hidden lets them pass to the screen beneath.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    // Closed directly, without turnOff. The reported flag also starts as true, so no outcome can
    // be sent before the first opening.
    deactivate();
    setVisible(false);
    return true;
}

engine::MenuItem* ParentGateLayer::makeKey(int digit) {
    engine::MenuItem* key = engine::MenuItemImage::create(
        "parentbutton.png", {}, {}, [this](engine::Ref* sender) { calculatorButtonPressed(sender); });
    // The tag is the digit itself; calculatorButtonPressed reads the value back from it.
    key->setTag(digit);
    key->setCascadeColorEnabled(false);
    engine::Label* label = engine::Label::createWithSystemFont(std::to_string(digit), AppSettings::getSystemFont(),
                                                               125 * CustomGlobals::deviceScaleFactor);
    key->addChild(label);
    label->setNormalizedPosition({0.5f, 0.55f});
    key->setUserData(label);
    keys.emplace_back(key);
    return key;
}

void ParentGateLayer::restKeyColours() {
    for (engine::MenuItem* key : keys) {
        // A bounce cut short leaves the key partly enlarged, hence the scale reset below. Stopping
        // it also drops the digit check waiting at the end of a second key's bounce.
        key->stopActionByTag(keyBounceTag);
        key->setScale(1.0f);
        paintKey(key, restKey, orange);
    }
}

void ParentGateLayer::turnOnWithDelegateActionUrl(ParentGateLayerDelegate* newDelegate,
                                                  ParentGateLayerDelegate::Action action, const std::string& url) {
    if (!newDelegate) {
        engine::logTagged(engine::LogLevel::Warning, "menus", "parental gate: refused to open without a delegate");
        return;
    }
    delegate = newDelegate;
    delegate->action = action;
    delegate->url = url;
    // Callbacks left over from the previous opening compare their stored number with this one and
    // return.
    ++opening;
    reported = false;
    result = 1;
    digitsPressed = 0;
    firstDigit = -1;

    const auto& [a, b] = operands[static_cast<size_t>(operandIndexFor(engine::platformRandom()))];
    answer = a * b;
    const std::string question = questionText(a, b);
    questionLabel->setString(question);
    questionShadowLabel->setString(question);

    // A shake stopped halfway leaves the panel off centre, so its position is set again.
    panel->stopAllActions();
    panel->setPosition(0.5f * CustomGlobals::visibleSize.width, 0.5f * CustomGlobals::visibleSize.height);
    restKeyColours();
    turnOn();
}

// Shows the gate and enables input, nothing more. The question, the digit count and the reported
// flag are prepared by turnOnWithDelegateActionUrl, so a new opening has to start there.
void ParentGateLayer::turnOn() {
    activate();
    setVisible(true);
}

void ParentGateLayer::turnOff() {
    deactivate();
    setVisible(false);
    if (reported) return;
    // Set before the delegate is called: a callback that opens the gate again resets the flag, and
    // setting it afterwards would silence that new opening.
    reported = true;
    if (result == 0) {
        if (delegate) delegate->onParentGateSuccess();
    } else {
        // The member is cleared before the call, so a delegate set by a reopening inside the
        // callback is not wiped out.
        ParentGateLayerDelegate* failed = delegate;
        delegate = nullptr;
        if (failed) failed->onParentGateFailure();
    }
}

void ParentGateLayer::calculatorButtonPressed(engine::Ref* sender) {
    // Two keys decide an opening; the gate takes nothing more until it opens again.
    if (!isActive() || digitsPressed >= 2) return;
    auto* key = dynamic_cast<engine::MenuItem*>(sender);
    if (!key) return;
    const int digit = key->getTag();

    // The resting colours are swapped, and the key stays like this until the next opening repaints
    // it.
    paintKey(key, orange, restKey);
    playClick();

    // The digits count in the order they were pressed; the second decides once its key has bounced.
    ++digitsPressed;
    std::vector<engine::FiniteTimeAction*> steps{engine::ScaleTo::create(keyBounceDuration, keyBounceScale),
                                                 engine::ScaleTo::create(keyBounceDuration, 1.0f)};
    if (digitsPressed == 1) {
        firstDigit = digit;
    } else {
        // Input stops now, although the digit is judged only when the bounce of 0.05 s up and 0.05
        // s down has ended.
        deactivate();
        // Captured by value, because the member may have moved on by the time the callback runs.
        const int thisOpening = opening;
        steps.push_back(engine::CallFunc::create([this, thisOpening, digit] { handleSecondDigit(thisOpening, digit); }));
    }
    engine::Action* bounce = engine::Sequence::create(steps);
    bounce->setTag(keyBounceTag);
    key->runAction(bounce);
}

void ParentGateLayer::handleSecondDigit(int thisOpening, int digit) {
    // If turnOff was called during the bounce, the outcome has already gone out and the digit no
    // longer counts.
    if (thisOpening != opening || reported) return;
    // Tens and units are compared separately: for "3 x 7 = ?" the answer is 21, so the first key
    // must be 2 and the second 1.
    if ((answer / 10) % 10 == firstDigit && answer % 10 == digit) {
        result = 0;
        turnOff();
    } else {
        shakeAndFail(thisOpening);
    }
}

// The three moves add up to zero, so the panel ends where it began: 1000 wide, it goes 100 right,
// 200 left and 100 right in 0.05, 0.1 and 0.05 s. The failure is reported only after that.
void ParentGateLayer::shakeAndFail(int thisOpening) {
    const float width = panel->getContentSize().width;
    panel->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.25f * shakeDuration, {0.1f * width, 0}),
        engine::MoveBy::create(0.5f * shakeDuration, {-0.2f * width, 0}),
        engine::MoveBy::create(0.25f * shakeDuration, {0.1f * width, 0}), engine::CallFunc::create([this, thisOpening] {
            if (thisOpening != opening) return;
            result = 1;
            turnOff();
        })));
}

void ParentGateLayer::exitButtonCallback(engine::Ref*) {
    if (!isActive()) return;
    playClick();
    result = 1;
    turnOff();
}

// The keys and the exit spot draw above the layer and take their touches first. Everything else
// that lands on the shown gate is claimed, so nothing beneath it is pressed; beside the panel it
// fails the gate.
bool ParentGateLayer::onTouchBegan(engine::Touch* touch) {
    if (!isVisible()) return false;
    // During a bounce or shake the gate is visible but inactive: touches are claimed and have no
    // effect.
    if (!isActive()) return true;
    // The touch is converted to the layer's space because the panel's bounding box is given in its
    // parent's coordinates.
    if (!panel->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        result = 1;
        turnOff();
    }
    return true;
}
