#pragma once
// Single-instance bases of the framework. Every base keeps its state per
// concrete type T (made on first use of Instance, reset with the statics for
// every launch):
//   Singleton<T>               plain class, made by T's default constructor
//   AsyncSingleton<T>          plain class with an asynchronous start (AsyncSingleton.h)
//   SingletonBehaviour<T>      engine component found in the loaded scenes or made on
//                              its own object "[T]" (SingletonBehaviour.h)
//   AsyncSingletonBehaviour<T> component with an asynchronous start (AsyncSingletonBehaviour.h)
// Main thread only.

#include "foundation/framework/LazyInstance.h"

namespace QuorvaleGames::Rigwright {

template <class T>
class Singleton {
public:
    /// Made on first use by T's (public) default constructor.
    [[nodiscard]] static T& Instance() { return LazyInstance<T>(); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace QuorvaleGames::Rigwright
