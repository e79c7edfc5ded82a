#pragma once
// The platform random source: a fresh uniform 32-bit value per draw, never seeded by the game
// (every single random choice of the game uses it: monster generation, sound variants, reactions).
//
// In a window it is the system's arc4random. A headless run seeds it (the runner's --seed): it is
// then a std::mt19937 started from that seed, whose sequence the C++ standard fixes, so the same
// seed draws the same values on every machine. Tests can substitute a scripted source.
// Callable from any thread (draws are serialised).
//
// The other random sources the game uses are the standard library's own and need nothing here:
// rand()/srand() for the shake, std::minstd_rand seeded from wallClockTicks() for list shuffles, a
// default-constructed std::default_random_engine for the idle glance.

#include <cstdint>
#include <functional>

namespace engine {

// The runner's seed when --seed is not given.
inline constexpr uint32_t DefaultRandomSeed = 1;

// One uniform value in [0, 2^32).
uint32_t platformRandom();

// The seeded generator from now on, started from this seed.
void seedPlatformRandom(uint32_t seed);
// Back to the system source (arc4random).
void useSystemRandom();
// Draws come from this function from now on (an empty function goes back to the system source).
void setPlatformRandomSource(std::function<uint32_t()> source);
// Whether draws come from the seeded generator or a substituted source rather than the system.
bool isPlatformRandomReproducible();

}  // namespace engine
