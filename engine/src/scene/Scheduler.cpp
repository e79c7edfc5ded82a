/*
 * Runs per-frame updates and keyed timers for nodes each time tick is called. Entries are owned by
 * three vectors, while the records map, keyed by target, holds plain pointers to a target's live
 * entries along with its pause flag. Unscheduling takes an entry out of its record at once but
 * only marks it dead; tick frees it after its loops. Entries scheduled during a tick wait in a
 * separate list and first run on a later tick.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Slack in the due test, so that summed frame times falling a hair short still count: with an
// interval of 0.5, an elapsed time of 0.4999995 runs.
constexpr double TimerEpsilon = 1e-6;

// One per-frame update or one timer.
struct Entry {
    // Not retained; Node's destructor calls forgetTarget, which kills the entries.
    Node* target = nullptr;
    bool isUpdate = false;
    int priority = 0;
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned runs = 0;
    // True until the first run of a timer scheduled with a delay; up to then the delay, not the
    // interval, sets the due time.
    bool useDelay = false;
    bool alive = true;
    bool paused = false;
};

// Keeps a target alive while its own callback runs.
class TargetGuard {
public:
    explicit TargetGuard(Node* target) : target_(target) {
        if (target_) target_->retain();
    }
    ~TargetGuard() {
        if (target_) target_->release();
    }
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;

private:
    Node* target_;
};

}  // namespace

struct Scheduler::Impl {
    struct Record {
        // A paused record is kept even with nothing scheduled, so that entries added later start
        // paused.
        bool paused = false;
        Entry* update = nullptr;
        std::vector<Entry*> timers;
    };

    // Entries are owned here; dead ones stay until the end of the next tick (a callback that
    // unschedules itself is still running).
    std::vector<std::unique_ptr<Entry>> updates;  // by priority, then registration
    std::vector<std::unique_ptr<Entry>> timers;   // in scheduling order
    std::vector<std::unique_ptr<Entry>> added;    // scheduled during a tick
    std::unordered_map<const Node*, Record> records;
    bool ticking = false;
    bool anyDead = false;

    void kill(Entry* entry) {
        if (!entry->alive) return;
        entry->alive = false;
        anyDead = true;
    }

    void eraseRecordIfEmpty(const Node* target) {
        auto it = records.find(target);
        if (it == records.end()) return;
        const Record& record = it->second;
        if (!record.paused && !record.update && record.timers.empty()) records.erase(it);
    }

    void insertUpdate(std::unique_ptr<Entry> entry) {
        // upper_bound places equal priorities after those already there: into 0, 0, 5 a new 0 goes
        // third.
        auto at = std::upper_bound(updates.begin(), updates.end(), entry->priority,
                                   [](int priority, const std::unique_ptr<Entry>& e) { return priority < e->priority; });
        updates.insert(at, std::move(entry));
    }

    void add(std::unique_ptr<Entry> entry) {
        if (ticking) {
            added.push_back(std::move(entry));
        } else if (entry->isUpdate) {
            insertUpdate(std::move(entry));
        } else {
            timers.push_back(std::move(entry));
        }
    }

    void mergeAdded() {
        for (auto& entry : added) {
            // An entry scheduled and then unscheduled within the same tick ends here without
            // having run.
            if (!entry->alive) continue;
            if (entry->isUpdate) {
                insertUpdate(std::move(entry));
            } else {
                timers.push_back(std::move(entry));
            }
        }
        added.clear();
    }

    void removeDead() {
        if (!anyDead) return;
        // Destroying a callback can release objects whose destructors unschedule more.
        anyDead = false;
        auto dead = [](const std::unique_ptr<Entry>& e) { return !e->alive; };
        updates.erase(std::remove_if(updates.begin(), updates.end(), dead), updates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), dead), timers.end());
    }

    void setPaused(Record& record, bool paused) {
        record.paused = paused;
        if (record.update) record.update->paused = paused;
        for (Entry* timer : record.timers) timer->paused = paused;
    }

    void runTimer(Entry* timer, float dt) {
        timer->elapsed += dt;
        double due = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed + TimerEpsilon < due) return;
        float passed = static_cast<float>(timer->elapsed);
        // Keep the remainder so that the next run stays on the exact frame; at most one run is
        // carried over after a long frame.
        timer->elapsed = std::clamp(timer->elapsed - due, 0.0, timer->interval);
        timer->useDelay = false;
        // repeat counts the runs after the first: 0 gives one run, and 2 gives three, the last
        // when runs is 2 here.
        bool last = timer->repeat != Node::RepeatForever && timer->runs >= timer->repeat;
        ++timer->runs;
        if (last) {
            // Unscheduled before it runs, so that the callback may schedule the same key again.
            auto it = records.find(timer->target);
            if (it != records.end()) {
                auto& list = it->second.timers;
                list.erase(std::remove(list.begin(), list.end(), timer), list.end());
            }
            kill(timer);
            // The timer stays readable after leaving its record, as the entry itself is freed only
            // in removeDead.
            eraseRecordIfEmpty(timer->target);
        }
        TargetGuard guard(timer->target);
        timer->callback(passed);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::tick(float dt) {
    // A nested tick would run entries twice and free ones the outer loops still use.
    if (impl_->ticking) {
        logTagged(LogLevel::Warning, "scene", "Scheduler::tick: called from inside a tick; ignored");
        return;
    }
    impl_->ticking = true;
    // Entries added during the tick go to `added`, so these loops see stable vectors.
    for (size_t i = 0; i < impl_->updates.size(); ++i) {
        Entry* entry = impl_->updates[i].get();
        if (!entry->alive || entry->paused) continue;
        TargetGuard guard(entry->target);
        entry->target->update(dt);
    }
    for (size_t i = 0; i < impl_->timers.size(); ++i) {
        Entry* entry = impl_->timers[i].get();
        if (!entry->alive || entry->paused) continue;
        impl_->runTimer(entry, dt);
    }
    // Runs with ticking still set, so whatever the destructor of a freed callback schedules goes
    // to `added` rather than into the vector being compacted.
    impl_->removeDead();
    impl_->mergeAdded();
    impl_->ticking = false;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) {
        logTagged(LogLevel::Warning, "scene", "Scheduler::scheduleUpdate: a null target is refused");
        return;
    }
    Impl::Record& record = impl_->records[target];
    if (record.update) {
        // With the same priority the existing entry stays, along with its place in the order.
        // Another priority needs a new entry, since updates are kept sorted.
        if (record.update->priority == priority) return;
        impl_->kill(record.update);
        record.update = nullptr;
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->isUpdate = true;
    entry->priority = priority;
    entry->paused = record.paused;
    record.update = entry.get();
    impl_->add(std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end() || !it->second.update) return;
    impl_->kill(it->second.update);
    it->second.update = nullptr;
    impl_->eraseRecordIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    auto it = impl_->records.find(target);
    return it != impl_->records.end() && it->second.update != nullptr;
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (!callback) {
        logTagged(LogLevel::Warning, "scene",
                  "Scheduler::schedule: an empty callback for key '%s' is refused", key.c_str());
        return;
    }
    Impl::Record& record = impl_->records[target];
    // One timer per key and target: scheduling the key again replaces the old timer and starts its
    // runs and elapsed time afresh.
    for (auto it = record.timers.begin(); it != record.timers.end(); ++it) {
        if ((*it)->key == key) {
            impl_->kill(*it);
            record.timers.erase(it);
            break;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = interval > 0 ? interval : 0;
    entry->delay = delay > 0 ? delay : 0;
    // Without a positive delay the first run waits for one interval, and an interval of 0 is due
    // on every tick.
    entry->useDelay = delay > 0;
    entry->repeat = repeat;
    entry->paused = record.paused;
    record.timers.push_back(entry.get());
    impl_->add(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end()) return;
    auto& timers = it->second.timers;
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->key == key) {
            impl_->kill(*t);
            timers.erase(t);
            break;
        }
    }
    impl_->eraseRecordIfEmpty(target);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end()) return false;
    for (const Entry* timer : it->second.timers) {
        if (timer->key == key) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end()) return;
    Impl::Record& record = it->second;
    if (record.update) impl_->kill(record.update);
    for (Entry* timer : record.timers) impl_->kill(timer);
    record.update = nullptr;
    record.timers.clear();
    // The record survives if the target is paused, unlike in forgetTarget.
    impl_->eraseRecordIfEmpty(target);
}

// operator[] creates the record if needed, so a target with nothing scheduled can be paused ahead
// of time.
void Scheduler::pauseTarget(Node* target) { impl_->setPaused(impl_->records[target], true); }

void Scheduler::resumeTarget(Node* target) {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end()) return;
    impl_->setPaused(it->second, false);
    // With the pause gone, a record without entries has nothing left to hold.
    impl_->eraseRecordIfEmpty(target);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    auto it = impl_->records.find(target);
    return it != impl_->records.end() && it->second.paused;
}

// Drops the pause flag along with the entries: the map is keyed by address, and a later node at
// the same address must not start out paused.
void Scheduler::forgetTarget(const Node* target) {
    auto it = impl_->records.find(target);
    if (it == impl_->records.end()) return;
    if (it->second.update) impl_->kill(it->second.update);
    for (Entry* timer : it->second.timers) impl_->kill(timer);
    impl_->records.erase(it);
}

}  // namespace engine
