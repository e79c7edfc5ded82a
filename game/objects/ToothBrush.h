#pragma once
// The toothbrush of the brushing-teeth activity (morning and evening). Held against the monster's
// mouth and rubbed back and forth, every stroke brightens the teeth by one step, keeps the looping
// "brushteeth.mp3" going (it stops 0.3 s after the last stroke), puts a little foam at the brush
// head (ten foam effects used in turn; one stroke in eleven shows none) and shows the foamy frame
// until the release. On release the monster finishes brushing, and when something was brushed and
// the teeth are white again its teeth shine.
//
// A stroke is a finger move that lies in the stroke area (the mouth's box without its left and
// bottom fifths), covers more than strokeMinimumMove points since the previous move, and is less
// than 0.1 vW from the brush (a finger running ahead of the brush does not count).
//
// The grab is its own: the brush's point 0.4 of its width right of its centre is pinned to a
// static body just beside the finger. Every point here is taken in world coordinates (the finger,
// the hit test, the mouth's area, the brush head), so the brush works wherever its activity stands
// on the stage; the base move and release carry the drag.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/ParticleSystem.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"

namespace engine {
class Touch;
}

class ToothBrush : public DraggableObject {
public:
    static constexpr engine::PhysicsMaterial material{5.0f, 0.5f, 5.0f};
    // x dsf: the velocity limit and the body's shift below the picture's centre.
    static constexpr float velocityLimit = 2000.0f;
    static constexpr float bodyDrop = 50.0f;
    static constexpr int foamCount = 10;
    // Points a finger must move between two touch events for a stroke.
    static constexpr float strokeMinimumMove = 10.0f;
    // A fraction of the visible width: how far ahead of the brush a finger may be.
    static constexpr float strokeReachFraction = 0.1f;
    // Seconds the brushing sound goes on after the last stroke.
    static constexpr float soundTail = 0.3f;
    static constexpr const char* restFrame = "bath_toothbrush1.png";
    static constexpr const char* foamyFrame = "bath_toothbrush2.png";

    static ToothBrush* create();
    // Once the brush is in its parent: ten stopped foam effects "toothBrush.plist" in the parent.
    void initParticleEffects();

    // The stroke area and the brush head, in world coordinates.
    engine::Rect strokeArea() const;
    engine::Rect brushHead() const;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    // Leaving the scene also silences the brushing sound.
    void cleanup() override;

    // The stage monster's mouth when the brush was made (the stage monster's present mouth when
    // that one has gone).
    engine::WeakRef<MonsterMouth> mouth;
    std::vector<engine::WeakRef<engine::ParticleSystem>> foamParticles;
    int nextFoam = 0;
    // At least one stroke since the grab.
    bool hasBrushed = false;
    int brushAudioId = ContactObject::noSound;
    // Tag of the delayed action that stops the sound.
    int soundStopTag = 200;

protected:
    ToothBrush() = default;

private:
    bool initToothBrush();
    MonsterMouth* brushingMouth() const;
    bool startPinnedDrag(engine::Touch* touch);
    void stroke();
    void stopBrushSound();
};
