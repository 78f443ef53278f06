#pragma once
// WeakHandle<T>: a handle to an engine object that does not keep it alive.
// For references an object keeps on itself or on objects it owns (listeners
// on its own parts), or a registry keeps on its members, where a Ref would
// make a cycle that is never freed or keep a finished member in memory.
// Handles compare by identity, also once the object is gone.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(T* object)
        : weak_(object ? object->weak_from_this() : std::weak_ptr<Object>()) {}
    explicit WeakHandle(const Ref<T>& object) : WeakHandle(object.get()) {}

    /// The object while it lives; an empty Ref once it is gone.
    [[nodiscard]] Ref<T> Lock() const { return Ref<T>(std::dynamic_pointer_cast<T>(weak_.lock())); }
    /// The object has been freed (a destroyed object some Ref still holds is not).
    [[nodiscard]] bool Expired() const { return weak_.expired(); }

    bool operator==(const WeakHandle& other) const {
        return !weak_.owner_before(other.weak_) && !other.weak_.owner_before(weak_);
    }

private:
    std::weak_ptr<Object> weak_;
};

}  // namespace engine
