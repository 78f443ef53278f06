#pragma once
// An observable value: a value plus subscribers that are told the current
// value when they subscribe (init = true) and every later change to a
// different value (init = false), in subscription order over the list as it
// was at the change. Values compare as boxed values do: numbers by value with
// NaN equal to NaN and +0 equal to -0, strings by characters, shared objects
// by identity unless their class defines ==, structures by their ==.
// Subscribers are delegates, so a freshly made member handler of the same
// object and method unsubscribes an earlier one. Main thread only.

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace Utilities {

/// The equality a subject uses to decide whether a value changed.
template <class T>
[[nodiscard]] bool ValueEquals(const T& a, const T& b);

template <class T>
class Subject {
public:
    using SubscriptionCallback = engine::Delegate<void(bool, T)>;

    Subject() : value_{} {}
    /// Stores the value; nobody is told.
    explicit Subject(T initialValue) : value_(std::move(initialValue)) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    [[nodiscard]] const T& Value() const { return value_; }
    operator T() const { return value_; }
    /// Stores `value` and tells every subscriber, unless it equals the current value.
    void SetValue(T value) {
        if (ValueEquals(value_, value)) return;
        value_ = value;
        subscribers_.Invoke(false, std::move(value));
    }

    /// Adds `callback`, then calls it alone with (true, current value). A null callback is ignored.
    void Subscribe(SubscriptionCallback callback) {
        if (!callback) return;
        subscribers_.Add(callback);
        callback(true, value_);
    }
    /// Removes one entry equal to `callback`; nothing when none is listed.
    void Unsubscribe(const SubscriptionCallback& callback) { subscribers_.Remove(callback); }

    [[nodiscard]] std::size_t SubscriberCount() const { return subscribers_.Count(); }

private:
    T value_;
    engine::Event<void(bool, T)> subscribers_;
};

// ---------------------------------------------------------------------------------------

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <class T>
bool ValueEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::is_same_v<T, engine::Value>) {
        return a.Equals(b);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        // A reference: the same object (or both null), else the class's own equality.
        if (a == b) return true;
        if (!a || !b) return false;
        if constexpr (std::equality_comparable<typename T::element_type>)
            return *a == *b;
        else
            return false;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (!a || !b) return !a && !b;
        return ValueEquals(*a, *b);
    } else {
        static_assert(std::equality_comparable<T>, "a subject's value needs ==");
        return a == b;
    }
}

}  // namespace Utilities
