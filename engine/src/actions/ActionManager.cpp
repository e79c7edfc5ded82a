/*
 * Keeps the running actions of each node and advances them once per tick, in the order the nodes
 * got their first action and, within a node, the order of adding. Actions may add, remove or pause
 * others while they run, so removal happens in two stages: the slot is cleared at once, and the
 * tables are compacted when no user code is on the stack. The manager holds a reference to both
 * actions and targets. Node cleanups requested during a step wait until that step has returned.
 */
#include "engine/actions/ActionManager.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Set only for the duration of tick(), per thread, so that an action can find the manager that is
// running it.
thread_local ActionManager* tickingManager = nullptr;
}

// Removal only clears a slot while user code may be running (`busy` > 0); slots and targets are
// erased afterwards, so indexes held by the tick loop stay valid.
struct ActionManager::Impl {
    struct Slot {
        Action* action;    // retained; null once removed
        uint64_t addedIn;  // the tick during which it was added
    };
    // Entries live behind unique_ptr, so an Entry pointer stays valid while the outer vector grows
    // or is compacted around it.
    struct Entry {
        Node* target;  // retained while the entry exists
        std::vector<Slot> slots;
        bool paused = false;
    };

    std::vector<std::unique_ptr<Entry>> entries;  // order of the first action
    // Points into entries without owning; compact() must erase the key before its entry is
    // destroyed.
    std::unordered_map<const Node*, Entry*> byTarget;
    std::vector<Node*> pendingCleanups;  // retained
    uint64_t tickSerial = 0;
    int busy = 0;
    // Counts action steps in progress. It is narrower than busy, which also covers start and stop
    // calls.
    int stepping = 0;
    // Set when a slot has been cleared since the last compaction.
    bool dirty = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Entry* findOrCreate(Node* target) {
        if (Entry* entry = find(target)) return entry;
        // Balanced by the autorelease in compact() or the release in the destructor.
        target->retain();
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        Entry* raw = entry.get();
        entries.push_back(std::move(entry));
        byTarget.emplace(target, raw);
        return raw;
    }

    // Clears the slot, then stops and releases its action.
    void removeSlot(Entry& entry, size_t index) {
        Action* action = entry.slots[index].action;
        if (!action) return;
        // Cleared before stop() runs, so nested calls see the action as gone and cannot remove it
        // twice.
        entry.slots[index].action = nullptr;
        dirty = true;
        // Blocks compaction during stop() and release(), which may call back into the manager. The
        // caller has to call compactIfIdle() afterwards.
        ++busy;
        action->stop();
        action->release();
        --busy;
    }

    template <class Pred>
    void removeMatching(Node* target, Pred pred) {
        Entry* entry = find(target);
        if (!entry) return;
        ++busy;
        // Index loop: stop() may run code that adds actions to this target.
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            Action* action = entry->slots[i].action;
            if (action && pred(action)) removeSlot(*entry, i);
        }
        --busy;
        compactIfIdle();
    }

    void runPendingCleanups() {
        while (!pendingCleanups.empty()) {
            Node* node = pendingCleanups.front();
            // Taken off the queue before cleanup() runs, since that call may queue further nodes
            // or reach this loop again.
            pendingCleanups.erase(pendingCleanups.begin());
            // A node that was given a parent again since the request is back in use and keeps its
            // actions.
            if (!node->getParent()) node->cleanup();
            node->release();
        }
    }

    void compactIfIdle() {
        if (busy == 0 && dirty) compact();
    }

    // Erases cleared slots and targets without actions; the targets go to the autorelease pool.
    void compact() {
        // Reset before the work, so a removal made later marks the tables again.
        dirty = false;
        std::vector<Node*> released;
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& entry = *entries[i];
            std::erase_if(entry.slots, [](const Slot& slot) { return slot.action == nullptr; });
            if (entry.slots.empty()) {
                // Dropping the entry also drops its paused flag; the next action added to this
                // node sets it anew.
                byTarget.erase(entry.target);
                released.push_back(entry.target);
                continue;
            }
            // Closes gaps while keeping the order. With entries A, B, C and B empty, C moves from
            // index 2 to 1 and the list is cut to 2.
            if (kept != i) entries[kept] = std::move(entries[i]);
            ++kept;
        }
        entries.resize(kept);
        // The manager's references go to the pool rather than being released here, so a caller can
        // still use the node it has just removed actions from.
        for (Node* target : released) target->autorelease();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Everything goes at once; the actions are not stopped (the world they act on is going away).
    // Calls made by destructors on the way find empty tables.
    std::vector<std::unique_ptr<Impl::Entry>> entries;
    entries.swap(impl_->entries);
    impl_->byTarget.clear();
    std::vector<Node*> pending;
    pending.swap(impl_->pendingCleanups);
    // Keeps removals made by destructors from starting a compaction during the teardown.
    ++impl_->busy;
    for (auto& entry : entries) {
        // Actions go before their targets, so the nodes still exist while the actions are
        // destroyed.
        for (auto& slot : entry->slots) {
            if (slot.action) std::exchange(slot.action, nullptr)->release();
        }
    }
    for (Node* node : pending) node->release();
    for (auto& entry : entries) entry->target->release();
    --impl_->busy;
}

ActionManager* ActionManager::current() { return tickingManager; }

void ActionManager::tick(float dt) {
    // A negative, infinite or NaN step counts as 0: actions are still stepped, but no time passes.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    Impl& m = *impl_;
    // Saved and restored so that a tick started from inside an action does not lose the outer
    // manager.
    ActionManager* outer = tickingManager;
    tickingManager = this;
    ++m.tickSerial;
    ++m.busy;
    // Index loops throughout: entries and slots may be appended to while actions run.
    for (size_t e = 0; e < m.entries.size(); ++e) {
        Impl::Entry* entry = m.entries[e].get();
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            // Tested before each action, so a pause made by one action holds back the rest of this
            // node's actions in the same tick.
            if (entry->paused) break;
            Action* action = entry->slots[i].action;
            // An action added during this tick has the current serial and waits for the next one.
            // One added between ticks has the previous serial and runs now.
            if (!action || entry->slots[i].addedIn == m.tickSerial) continue;
            // The step may remove the action and drop the slot's reference; this one keeps it
            // alive for the isDone() call below.
            action->retain();
            ++m.stepping;
            action->step(dt);
            --m.stepping;
            m.runPendingCleanups();
            // The slot is null if the step or a cleanup already removed the action, and then it
            // must not be stopped again.
            if (entry->slots[i].action == action && action->isDone()) m.removeSlot(*entry, i);
            action->release();
        }
    }
    --m.busy;
    tickingManager = outer;
    m.compactIfIdle();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logTagged(LogLevel::Warning, "actions", "addAction without %s ignored", action ? "a target" : "an action");
        return;
    }
    Impl& m = *impl_;
    // The lookup uses the action's own target, not the one passed in, so an action running on one
    // node cannot be added to another either.
    if (Impl::Entry* running = m.find(action->getOriginalTarget())) {
        for (const auto& slot : running->slots) {
            if (slot.action == action) {
                logTagged(LogLevel::Warning, "actions", "action is already running; not started again");
                return;
            }
        }
    }
    Impl::Entry* entry = m.findOrCreate(target);
    action->retain();
    // Registered before it starts, so code run by startWithTarget() can already find or remove it.
    entry->slots.push_back({action, m.tickSerial});
    // The flag belongs to the target, so it also applies to the actions already running there.
    entry->paused = paused;
    ++m.busy;
    action->startWithTarget(target);
    --m.busy;
    // Needed in case actions were removed while this one started.
    m.compactIfIdle();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl& m = *impl_;
    Impl::Entry* entry = m.find(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            ++m.busy;
            m.removeSlot(*entry, i);
            --m.busy;
            m.compactIfIdle();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    impl_->removeMatching(target, [](Action*) { return true; });
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    // InvalidTag marks no particular action, so it must not select the ones that carry it.
    if (tag == Action::InvalidTag) return;
    impl_->removeMatching(target, [tag](Action* action) { return action->getTag() == tag; });
}

// Returns the first match in order of adding. The pointer is not retained for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::InvalidTag) return nullptr;
    const Impl::Entry* entry = impl_->find(target);
    if (!entry) return nullptr;
    for (const auto& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Impl::Entry* entry = impl_->find(target);
    if (!entry) return 0;
    size_t count = 0;
    // Cleared slots linger until compaction, so slots.size() could be too high during a tick.
    for (const auto& slot : entry->slots) count += slot.action ? 1 : 0;
    return count;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    const Impl::Entry* entry = impl_->find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (const auto& slot : entry->slots) count += slot.action && slot.action->getTag() == tag ? 1 : 0;
    return count;
}

// Has no effect on a node without an entry; the pause is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Impl::Entry* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Entry* entry = impl_->find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Impl::Entry* entry = impl_->find(target);
    return entry && entry->paused;
}

size_t ActionManager::getNumberOfTargets() const {
    size_t count = 0;
    // Entries whose slots are all cleared still await compaction and are not counted.
    for (const auto& entry : impl_->entries) {
        for (const auto& slot : entry->slots) {
            if (slot.action) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void ActionManager::cleanupAfterStep(Node* target) {
    if (!target) return;
    // The reference taken here is released by runPendingCleanups(), which tick() calls right after
    // the step.
    if (impl_->stepping > 0) {
        target->retain();
        impl_->pendingCleanups.push_back(target);
        return;
    }
    if (target->getParent()) return;
    // Kept alive to the end of the frame: the caller may still be using it.
    target->retain();
    target->cleanup();
    target->autorelease();
}

}  // namespace engine
