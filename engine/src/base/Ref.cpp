#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

Ref::~Ref() {
    if (weak_) {
        weak_->object = nullptr;
        if (weak_->handles == 0) delete weak_;
    }
}

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

void releaseWeakControl(WeakControl* control) {
    if (--control->handles == 0 && control->object == nullptr) delete control;
}

WeakControl* Ref::weakControl() {
    if (!weak_) weak_ = new WeakControl{this, 0};
    return weak_;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // A destructor that drains again (a director shut down from inside one) leaves it to this loop.
    if (draining_) return;
    draining_ = true;
    // Releasing can destroy objects whose destructors autorelease more; keep going until empty.
    // The two lists swap roles and keep their memory, so a frame's drain allocates nothing.
    while (!objects_.empty()) {
        releasing_.swap(objects_);
        for (Ref* object : releasing_) object->release();
        releasing_.clear();
    }
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
