#pragma once
// A handle that does not keep its engine object alive: for listeners an
// object stores on itself or on objects it owns (waypoint events of a path
// mover), where a Ref would make a cycle that is never freed.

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

private:
    std::weak_ptr<Object> weak_;
};

}  // namespace engine
