/*
 * Checks the idle sound id at compile time and defines the mix-in's virtual destructor.
 */
#include "game/objects/ContactObject.h"

#include "engine/audio/AudioEngine.h"

static_assert(ContactObject::noSound == engine::AudioEngine::InvalidId,
              "a prop's idle impact slot is the audio engine's invalid id");

ContactObject::~ContactObject() = default;
