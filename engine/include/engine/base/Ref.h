#pragma once
// Intrusive reference counting.
//
// Every node and action derives from Ref. A new object starts with a count of 1; `create`
// functions hand that reference to the current frame's autorelease pool, so the object dies at the
// end of the frame unless a parent, a running action or the code retains it. Parents retain their
// children; fields that point to children do not own them. Use RefPtr<T> for owning fields and
// WeakRef<T> for a pointer to something that may go away.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref;

// Shared by a Ref and its weak handles; outlives the Ref while handles exist.
struct WeakControl {
    Ref* object = nullptr;
    uint32_t handles = 0;
};

// Drops one weak handle; frees the control block when it was the last and the object is gone.
void releaseWeakControl(WeakControl* control);

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

    // Used by WeakRef; creates the control block on first use.
    WeakControl* weakControl();

protected:
    Ref() = default;

private:
    uint32_t referenceCount_ = 1;
    WeakControl* weak_ = nullptr;
};

// For `create` functions: hands a new object's first reference to the autorelease pool and
// returns it with its own type.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// For `create` functions with an init step: the new object is handed to the autorelease pool and
// returned when its init succeeded, and freed (null returned) when it failed.
//     auto* node = new MyNode();
//     return autoreleasedIfInit(node, node->init());
template <class T>
T* autoreleasedIfInit(T* object, bool initialised) {
    if (initialised) return autoreleased(object);
    object->release();
    return nullptr;
}

// Objects released at the end of the frame. The director drains the pool after every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases every object added so far (objects added while draining are released too).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> releasing_;  // the batch being released
    bool draining_ = false;
};

// Owning pointer: retains on assignment, releases on reset or destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.object_); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) { reset(); object_ = std::exchange(other.object_, nullptr); }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

// Non-owning handle that reads as null once the object is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { assign(object); }
    WeakRef(const WeakRef& other) { share(other.control_); }
    WeakRef& operator=(const WeakRef& other) {
        if (this != &other) { drop(); share(other.control_); }
        return *this;
    }
    WeakRef& operator=(T* object) { drop(); assign(object); return *this; }
    ~WeakRef() { drop(); }

    T* get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    void reset() { drop(); }

private:
    void assign(T* object) {
        if (object) share(static_cast<Ref*>(object)->weakControl());
    }
    void share(WeakControl* control) {
        control_ = control;
        if (control_) ++control_->handles;
    }
    void drop() {
        if (WeakControl* control = std::exchange(control_, nullptr)) releaseWeakControl(control);
    }
    WeakControl* control_ = nullptr;
};

}  // namespace engine
