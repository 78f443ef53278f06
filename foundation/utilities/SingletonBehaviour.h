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

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeName.h"
#include "foundation/framework/SingleComponentLookup.h"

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
    struct TypeState {
        engine::Ref<T> lazyInstance;
        bool computed = false;
        bool shuttingDown = false;
        bool creating = false;
    };
    /// Per type; reset with the statics for every launch.
    static TypeState& Statics() { return engine::ResetOnce::Static<TypeState>(); }
    static void MarkShuttingDown() { Statics().shuttingDown = true; }
};

// ---------------------------------------------------------------------------

template <class T>
const engine::Ref<T>& SingletonBehaviour<T>::Instance() {
    auto& s = Statics();
    if (s.computed) return s.lazyInstance;
    static const engine::Ref<T> none;
    if (s.creating) return none;
    const std::string name = engine::TypeName<T>();
    s.lazyInstance = QuorvaleGames::Rigwright::FindOrCreateSingleComponent<T>(
        s.shuttingDown, "[Singleton] Instance '" + name + "' already destroyed. Returning null.",
        name + " (singleton)", &s.creating);
    s.computed = true;
    return s.lazyInstance;
}

}  // namespace Utilities
