/*
 * Answers each question from one weak reference, so no separate flag can disagree with the holder.
 */
#include "game/objects/DraggingLock.h"

bool DraggingLock::isSet() const { return holder_.get() != nullptr; }

bool DraggingLock::isHeldBy(const engine::Ref* holder) const { return holder && holder_.get() == holder; }

bool DraggingLock::take(engine::Ref* holder) {
    if (!holder) return false;
    // Takes are not counted: one release undoes repeated takes by the same holder.
    if (engine::Ref* current = holder_.get()) return current == holder;
    holder_ = holder;
    return true;
}

void DraggingLock::release(const engine::Ref* holder) {
    if (isHeldBy(holder)) holder_.reset();
}

void DraggingLock::clear() { holder_.reset(); }
