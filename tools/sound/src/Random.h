#pragma once
// A small deterministic random source. Every sound is seeded from its file name, so the same
// manifest gives the same samples on every machine and every run (no std distributions, whose
// output differs between standard libraries).

#include <cstdint>
#include <string_view>

namespace soundgen {

// FNV-1a, 64 bit.
std::uint64_t hashName(std::string_view name);

class Random {
public:
    explicit Random(std::uint64_t seed);
    static Random fromName(std::string_view name, std::uint64_t salt = 0);

    std::uint64_t next();
    double uniform();                      // [0, 1)
    double range(double low, double high);  // [low, high)
    double bipolar();                      // [-1, 1)
    int below(int count);                  // 0 .. count-1; 0 when count <= 0
    bool chance(double probability);
    double gaussian();                     // mean 0, deviation 1
    // A new independent source derived from this one (for a sub-part of a sound).
    Random split();

private:
    std::uint64_t state_;
};

}  // namespace soundgen
