#pragma once
// CachedComponent<T>: a component of the owner's own game object, looked up by
// type once and kept, for owners that ask for it every frame. It holds the
// one it found weakly and looks again once that one is destroyed or freed, so
// it answers as GetComponent<T>() would: the first live T, or null. A miss is
// not kept (a T added later is found); a copy starts empty, since it belongs
// to another object. Main thread only.

#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class CachedComponent {
public:
    CachedComponent() = default;
    // A copy (Instantiate copies its owner) finds its own object's T.
    CachedComponent(const CachedComponent&) {}
    CachedComponent& operator=(const CachedComponent&) {
        held_.reset();
        found_ = nullptr;
        return *this;
    }

    /// `self`'s T, as self.GetComponent<T>(); throws as that does once `self`
    /// is destroyed or detached. The pointer is for the caller's frame only.
    [[nodiscard]] T* Get(const Component& self) const {
        if (found_ && Live(self)) return found_;
        const Ref<T> component = self.GetComponent<T>();
        found_ = component.get();
        held_ = component.shared();
        return found_;
    }

private:
    [[nodiscard]] bool Live(const Component& self) const {
        return !held_.expired() && !found_->IsDestroyed() && !self.IsDestroyed() &&
               !self.Engine_().owner.expired();
    }

    mutable std::weak_ptr<T> held_;
    mutable T* found_ = nullptr;
};

}  // namespace engine
