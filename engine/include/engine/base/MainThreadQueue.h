#pragma once
// A thread-safe queue of functions to run on the main thread. Any thread may post; the director
// drains it at the start of every frame (and on every main-loop call while stopped), running the
// functions in the order they were posted.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted so far. Work posted while draining runs on the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
