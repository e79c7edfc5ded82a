#pragma once
// The one-drag-at-a-time lock (DraggableObject::draggingLock). A prop takes it with a successful
// grab and gives it back with its release; the main menu holds it while a finger is on its
// background. While it is set, every other grab is refused, and so are the in-game bar's back and
// next buttons and the main menu's parents and settings buttons.
//
// The lock remembers who set it, so that only that holder's release clears it: a prop whose
// release comes after another prop took the lock (or that never had it) leaves it alone. The home
// button, which must always give the player the game back, clears it whoever holds it. A holder
// that is destroyed no longer holds it; a prop that leaves the scene with a drag in progress gives
// it back (DraggableObject::cleanup).
//
//     if (!DraggableObject::draggingLock.take(this)) return false;   // a grab
//     DraggableObject::draggingLock.release(this);                   // its release
//     if (DraggableObject::draggingLock) return;                     // a button that waits
//     DraggableObject::draggingLock.clear();                         // the home button
//
// Main thread only; a plain flag, not a thread lock.

#include "engine/base/Ref.h"

class DraggingLock {
public:
    DraggingLock() = default;
    DraggingLock(const DraggingLock&) = delete;
    DraggingLock& operator=(const DraggingLock&) = delete;

    // Set by a holder that still exists.
    bool isSet() const;
    explicit operator bool() const { return isSet(); }
    bool isHeldBy(const engine::Ref* holder) const;

    // Sets the lock for the holder. False (nothing changes) while another holder has it; true when
    // this holder has it already. A null holder is refused.
    bool take(engine::Ref* holder);
    // Clears the lock when this holder has it; otherwise nothing.
    void release(const engine::Ref* holder);
    // Clears the lock whoever holds it (the home button).
    void clear();

private:
    engine::WeakRef<engine::Ref> holder_;
};
