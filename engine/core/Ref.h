#pragma once
// Ref<T>: the handle to an engine object kept across frames. It tests false
// when empty or when its object has been destroyed; dereferencing an empty
// Ref throws NullReferenceException. A destroyed object stays reachable
// through `->` (its plain members work; its engine members throw).

#include <memory>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> ptr) : ptr_(std::move(ptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.shared()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(std::shared_ptr<U> ptr) : ptr_(std::move(ptr)) {}

    /// Live: set and not destroyed.
    explicit operator bool() const { return ptr_ && !ptr_->IsDestroyed(); }
    [[nodiscard]] bool IsNull() const { return !static_cast<bool>(*this); }
    /// True when the Ref was set to an object that has since been destroyed.
    [[nodiscard]] bool IsDestroyed() const { return ptr_ && ptr_->IsDestroyed(); }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    /// The object even if destroyed; nullptr when never set.
    [[nodiscard]] T* get() const { return ptr_.get(); }
    [[nodiscard]] const std::shared_ptr<T>& shared() const { return ptr_; }

    template <class U>
    [[nodiscard]] Ref<U> As() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(ptr_));
    }
    void Reset() { ptr_.reset(); }

    /// Engine equality: two Refs are equal when both read as null (empty or
    /// destroyed) or both point to the same object.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const bool aNull = IsNull(), bNull = other.IsNull();
        if (aNull || bNull) return aNull && bNull;
        return static_cast<const Object*>(ptr_.get()) == static_cast<const Object*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return IsNull(); }
    /// Identity comparison that ignores destruction.
    [[nodiscard]] bool SameObject(const Object* other) const { return ptr_.get() == other; }

private:
    T& Deref() const {
        if (!ptr_)
            throw NullReferenceException("Object reference not set to an instance of an object.");
        return *ptr_;
    }
    std::shared_ptr<T> ptr_;
};

/// The Ref of an object from inside one of its members (empty if the object
/// is not owned by a shared_ptr).
template <class T>
Ref<T> RefTo(T* object) {
    if (!object) return {};
    auto owner = object->weak_from_this().lock();
    if (!owner) return {};
    return Ref<T>(std::shared_ptr<T>(owner, object));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const {
        return std::hash<const void*>{}(r.get());
    }
};
