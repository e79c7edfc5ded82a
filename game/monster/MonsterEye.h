#pragma once
// One eye of the monster: a clipping node whose stencil is the eye's own bulb picture, so the white
// of the eye, the iris, the pupil and the two eyelids inside it are cut to the eye's shape. The
// blink animates the stencil, so the visible shape closes and opens while the bulb stays.
//
// Anchor (0, 0) and a content size of 200 x 200: the children at (0, 0) sit at the eye's centre
// and the love pulse scales about it. h below is the bulb's height: the lower lid hides at -0.5 h
// or -0.6 h and half-closes the eye at -0.1 h; the upper lid hides at 0.5 h or 0.6 h and
// half-closes it at 0.1 h.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

class MonsterEye : public engine::ClippingNode {
public:
    static constexpr int blinkActionTag = 1;

    static MonsterEye* create(int eyeType, int pupil, const engine::Color3B& iris, const engine::Color3B& body);

    // Blinks forever: 2 s, a blink, 3 s, a blink (5.5 s a cycle).
    void blink();
    // One blink; the loop is not restarted.
    void singleBlink();
    // A closed, sleeping eye; no blink loop.
    void close();
    // The open eye again (the blink loop is not restarted).
    void open();
    // A special look (frame, mirrored when asked) with iris, pupil and lids hidden, or with
    // restore the normal look back (frame ignored) and, with restartBlink, the blink loop.
    void changeFrame(bool mirrored, bool restore, const std::string& frame, bool restartBlink);
    // Lower lid: open moves it out of sight, otherwise it covers the lower part of the eye.
    void halfClose(bool open);
    // Upper lid, the same from above.
    void halfCloseEyelidTop(bool open);
    // Love eyes with a pulse, or the normal look back.
    void love(bool restore);

    // The gaze toward a point in stage coordinates, and the eye's own place (see the monster).
    void followUpdate(const engine::Vec2& target, const engine::Vec2& rest, const engine::Vec2& squash, float shiftX,
                      const engine::Vec2& holderSquash);
    void idleUpdate(const engine::Vec2& rest, const engine::Vec2& squash, float shiftX, const engine::Vec2& holderSquash);
    // Iris and pupil to the centre and the eye to rest, in 0.2 s.
    void resetPosition(const engine::Vec2& rest);
    // At once: at rest, looking straight, lids out of sight, the normal unmirrored bulb.
    void reset(const engine::Vec2& rest);

    std::string normalFrameName() const { return bulbFrameName(1); }

    engine::Sprite* bulb = nullptr;
    engine::Sprite* iris = nullptr;
    engine::Sprite* pupil = nullptr;
    engine::Sprite* lowerLid = nullptr;
    engine::Sprite* upperLid = nullptr;
    int eyeType = 3;
    engine::Size bulbSize;
    engine::RefPtr<engine::Animation> blinkAnimation;

protected:
    MonsterEye() = default;

private:
    bool initEye(int eyeType, int pupilNumber, const engine::Color3B& irisColour, const engine::Color3B& bodyColour);
    std::string bulbFrameName(int n) const;
    engine::Sprite* stencilSprite() const;
    void showFrame(const std::string& frame);
    void stopLookActions();
    void setInnerPartsVisible(bool visible);
};
