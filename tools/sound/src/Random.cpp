/*
 * Turns a name into a seed and steps a 64-bit state from it, using integer arithmetic that wraps
 * on overflow. Every draw goes through next(), so adding, removing or reordering draws changes all
 * later values from that source.
 */
#include "Random.h"

#include <cmath>

namespace soundgen {

std::uint64_t hashName(std::string_view name) {
    std::uint64_t hash = 1469598103934665603ull;
    // Unsigned bytes keep the hash the same whether plain char is signed or not.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

Random::Random(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}

Random Random::fromName(std::string_view name, std::uint64_t salt) {
    return Random(hashName(name) + salt * 0xD1B54A32D192ED03ull);
}

// splitmix64
std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, and scales by 2^-53, so 1.0 is never
// reached.
double Random::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::range(double low, double high) { return low + (high - low) * uniform(); }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

int Random::below(int count) {
    if (count <= 0) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

bool Random::chance(double probability) { return uniform() < probability; }

double Random::gaussian() {
    const double u1 = 1.0 - uniform();  // (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// Costs the parent one draw.
Random Random::split() { return Random(next()); }

}  // namespace soundgen
