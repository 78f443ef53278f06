#pragma once
// The game's single-instance base for scene components. The first read of
// Instance() finds the first active T in the loaded scenes, or makes an
// object "<T> (singleton)" that survives scene loads, and stores the answer
// for the rest of the run: later reads return it without searching, even once
// it has been destroyed (it then compares as absent). Once the application
// quits or any T is destroyed before that first read, the first read warns
// and stores "none" for good.
//
// Subclasses that override OnDestroy or OnApplicationQuit call the base, so
// that the shutting-down flag is still set. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeName.h"

namespace Utilities {

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    /// The stored instance. A read made while the instance is being created
    /// (from its own Awake or OnEnable) yields none.
    [[nodiscard]] static const engine::Ref<T>& Instance();

    /// The application-quit hook: later first reads yield none.
    void OnApplicationQuit() override { MarkShuttingDown(); }
    /// The destroy hook of this component: later first reads yield none.
    void OnDestroy() override { MarkShuttingDown(); }

private:
    static engine::Ref<T> CreateSingleton();
    static void MarkShuttingDown();
    static void RegisterReset();

    inline static engine::Ref<T> lazyInstance_;
    inline static bool computed_ = false;
    inline static bool shuttingDown_ = false;
    inline static bool creating_ = false;
    inline static bool resetRegistered_ = false;
};

// ---------------------------------------------------------------------------

template <class T>
const engine::Ref<T>& SingletonBehaviour<T>::Instance() {
    if (computed_) return lazyInstance_;
    static const engine::Ref<T> none;
    if (creating_) return none;
    RegisterReset();
    lazyInstance_ = CreateSingleton();
    computed_ = true;
    return lazyInstance_;
}

template <class T>
engine::Ref<T> SingletonBehaviour<T>::CreateSingleton() {
    if (shuttingDown_) {
        engine::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() +
                           "' already destroyed. Returning null.");
        return {};
    }
    if (auto found = engine::FindObjectOfType<T>()) return found;
    auto go = engine::GameObject::Create(engine::TypeName<T>() + " (singleton)");
    struct CreatingScope {
        CreatingScope() { creating_ = true; }
        ~CreatingScope() { creating_ = false; }
    } scope;
    auto component = go->template AddComponent<T>();
    engine::DontDestroyOnLoad(go);
    return component;
}

template <class T>
void SingletonBehaviour<T>::MarkShuttingDown() {
    RegisterReset();
    shuttingDown_ = true;
}

template <class T>
void SingletonBehaviour<T>::RegisterReset() {
    if (resetRegistered_) return;
    resetRegistered_ = true;
    engine::StaticRegistry::Register([] {
        lazyInstance_.Reset();
        computed_ = shuttingDown_ = creating_ = false;
        resetRegistered_ = false;
    });
}

}  // namespace Utilities
