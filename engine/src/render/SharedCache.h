#pragma once
// The one instance of a render cache (textures, frames, animations, programs, font atlases): made
// on first use, dropped by reset so that tests can start afresh.

#include <memory>

namespace engine {

template <class Cache>
class SharedCache {
public:
    static Cache& get() {
        std::unique_ptr<Cache>& cache = slot();
        if (!cache) cache = std::make_unique<Cache>();
        return *cache;
    }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<Cache>& slot() {
        static std::unique_ptr<Cache> cache;
        return cache;
    }
};

}  // namespace engine
