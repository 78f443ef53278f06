#pragma once
// The lazily made single instance behind the plain single-instance bases
// (Singleton, AsyncSingleton, Module, Service, SDKBridge, ModuleDebugger):
// one per concrete type, made on first use by that type's public default
// constructor and dropped with the statics for every launch. Main thread only.

#include <memory>

#include "engine/core/StaticRegistry.h"

namespace QuorvaleGames::Rigwright {

template <class T>
[[nodiscard]] T& LazyInstance() {
    struct Held {
        std::unique_ptr<T> instance;
    };
    auto& held = engine::ResetOnce::Static<Held>();
    if (!held.instance) held.instance = std::make_unique<T>();
    return *held.instance;
}

}  // namespace QuorvaleGames::Rigwright
