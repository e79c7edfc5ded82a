/*
 * Supplies 32-bit random numbers from the system generator, a seeded Mersenne Twister or a
 * caller's function. The setters change the chosen source and its data together under one mutex,
 * so a draw never sees a half-made switch.
 */
#include "engine/base/Random.h"

#include <cstdlib>
#include <mutex>
#include <random>

namespace engine {
namespace {

enum class Source { System, Seeded, Substituted };

struct RandomState {
    std::mutex mutex;
    Source source = Source::System;
    std::mt19937 seeded{DefaultRandomSeed};
    std::function<uint32_t()> substitute;
};

RandomState& state() {
    static RandomState instance;
    return instance;
}

}  // namespace

uint32_t platformRandom() {
    RandomState& random = state();
    std::function<uint32_t()> substitute;
    {
        std::lock_guard lock(random.mutex);
        // Drawing advances the generator's state, so it stays under the lock.
        if (random.source == Source::Seeded) return static_cast<uint32_t>(random.seeded());
        if (random.source == Source::System) return ::arc4random();
        substitute = random.substitute;
    }
    // Called outside the lock, so a source may itself use the engine.
    return substitute();
}

void seedPlatformRandom(uint32_t seed) {
    RandomState& random = state();
    std::lock_guard lock(random.mutex);
    // Seeding restarts the sequence: the same seed gives the same numbers again.
    random.seeded.seed(seed);
    random.source = Source::Seeded;
    random.substitute = nullptr;
}

void useSystemRandom() {
    RandomState& random = state();
    std::lock_guard lock(random.mutex);
    random.source = Source::System;
    random.substitute = nullptr;
}

void setPlatformRandomSource(std::function<uint32_t()> source) {
    RandomState& random = state();
    std::lock_guard lock(random.mutex);
    random.substitute = std::move(source);
    // An empty function falls back to the system generator, so Substituted implies that there is
    // something to call.
    random.source = random.substitute ? Source::Substituted : Source::System;
}

bool isPlatformRandomReproducible() {
    RandomState& random = state();
    std::lock_guard lock(random.mutex);
    return random.source != Source::System;
}

}  // namespace engine
