#pragma once
// The parental gate: every way out of the game to a page for grown-ups passes through it. An
// overlay asks a multiplication question "B x A = ?" (two single digits) and takes the product as
// exactly two digits, tens first (a product below 10 with a leading 0), on ten digit keys.
//
//   right answer          the delegate's onParentGateSuccess (the delegate stays set)
//   wrong answer          the panel shakes for 0.2 s, then onParentGateFailure
//   exit spot             "button.mp3", then onParentGateFailure
//   touch beside panel    onParentGateFailure, no sound
//
// The gate is a lock, so it fails closed:
// - the outcome of an opening is failure unless the right two digits decided it;
// - the two digits are the first two keys pressed in the opening, in press order; once the second
//   key is down the gate takes no further input (keys, exit spot, touches), so quick presses
//   during the key's bounce or the shake change nothing;
// - every opening reports exactly one outcome, success or failure, never both, and never to a
//   null delegate; a key's pending bounce from an earlier opening acts on nothing.
// While the gate is shown it claims every touch on the screen, so nothing beneath it is pressed.
//
// The game scene creates one gate; every screen reaches it through sharedInstance().

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/ParentGateLayerDelegate.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
class Touch;
}  // namespace engine

class ParentGateLayer : public CustomLayer {
public:
    static ParentGateLayer* create();
    // The one gate (null before the game scene made it and after it is gone).
    static ParentGateLayer* sharedInstance();

    // Opens the gate for a delegate, which has deactivated itself: writes the action and the
    // address into the delegate, draws a new question, clears the typed digit and the keys'
    // colours. A null delegate is refused (one log line): nobody could hear the outcome.
    void turnOnWithDelegateActionUrl(ParentGateLayerDelegate* delegate, ParentGateLayerDelegate::Action action,
                                     const std::string& url);
    // Activates and shows the gate.
    void turnOn() override;
    // Closes the gate and reports `result` (0 success, 1 failure) once for the opening.
    void turnOff() override;

    void calculatorButtonPressed(engine::Ref* sender);
    void exitButtonCallback(engine::Ref* sender);

    ~ParentGateLayer() override;

    ParentGateLayerDelegate* delegate = nullptr;
    int result = 1;
    engine::Sprite* panel = nullptr;
    std::vector<engine::RefPtr<engine::MenuItem>> keys;
    engine::Label* questionLabel = nullptr;
    engine::Label* questionShadowLabel = nullptr;
    int answer = 0;
    int firstDigit = -1;

    // The exit spot, for tests.
    engine::MenuItem* exitItem = nullptr;

    static ParentGateLayer* parentGateLayer;

    // The operand pairs (A, B) of the questions; the question shows B first.
    static const std::array<std::pair<int, int>, 8> operands;
    // The pair a draw of the platform's random source picks: ((r mod 7) XOR 4) AND 7.
    static int operandIndexFor(unsigned int draw);
    // "B x A = ?"
    static std::string questionText(int a, int b);

    static constexpr unsigned char dimOpacity = 204;
    static constexpr float keyBounceScale = 1.1f;
    static constexpr float keyBounceDuration = 0.05f;
    static constexpr float shakeDuration = 0.2f;
    static constexpr int keyBounceTag = 5105;

protected:
    ParentGateLayer() = default;
    bool init() override;

private:
    engine::MenuItem* makeKey(int digit);
    void restKeyColours();
    void handleSecondDigit(int opening, int digit);
    void shakeAndFail(int opening);
    bool onTouchBegan(engine::Touch* touch);

    // Counts openings, so that a key's pending bounce knows whether its opening is still current.
    int opening = 0;
    // Keys pressed in this opening (0, 1 or 2).
    int digitsPressed = 0;
    // An outcome was reported for this opening.
    bool reported = true;
};
