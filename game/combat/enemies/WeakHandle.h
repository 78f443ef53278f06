#pragma once
// A handle that does not keep its engine object alive: for listeners an
// object stores on itself or on objects it owns (waypoint events of a path
// mover), where a Ref would make a cycle that is never freed.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Controller {

template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(T* object)
        : weak_(object ? object->weak_from_this() : std::weak_ptr<engine::Object>()) {}
    explicit WeakHandle(const engine::Ref<T>& object) : WeakHandle(object.get()) {}

    /// The object while it lives; an empty Ref once it is gone.
    [[nodiscard]] engine::Ref<T> Lock() const {
        return engine::Ref<T>(std::dynamic_pointer_cast<T>(weak_.lock()));
    }

private:
    std::weak_ptr<engine::Object> weak_;
};

}  // namespace Controller
