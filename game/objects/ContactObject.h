#pragma once
// The impact-sound slot of a prop. The stage's contact handler finds it on a node by a dynamic
// cast, plays the node's name + ".mp3" only while `audioId` is the audio engine's invalid id,
// stores the id of the sound it started and sets it back to the invalid id 0.2 s later, so that a
// prop sounds at most once every 0.2 s.
//
// A plain mix-in: a prop class derives from its node type first and from this second
// (DraggableObject and all its kinds, the pot, the hot-air balloon and tank, the radio, the
// toaster, the volcano wheel).

class ContactObject {
public:
    // The audio engine's invalid id: no impact sound is guarding the prop.
    static constexpr int noSound = -1;
    // Seconds after an impact sound starts before the prop may sound again.
    static constexpr float soundGuardTime = 0.2f;

    // The impact sound now playing, or noSound.
    int audioId = noSound;

    // Whether an impact sound may start now.
    bool canSound() const { return audioId == noSound; }

    virtual ~ContactObject();

protected:
    ContactObject() = default;
    ContactObject(const ContactObject&) = default;
    ContactObject& operator=(const ContactObject&) = default;
};
