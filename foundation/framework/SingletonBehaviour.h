#pragma once
// A single-instance engine component. The first access of Instance looks the
// instance up once and keeps the outcome for the rest of the run (a later
// access returns the same object even after it was destroyed):
//   1. after the application quit or an instance was destroyed: the engine
//      warning "<T> has already destroyed, returning null." and null;
//   2. else the first active T in the loaded scenes (left where it is);
//   3. else a new object "[" + T + "]" with a T, kept across scene changes.
// Subclasses override OnQuit / OnDestroyed (doing their own work, then the
// base's) rather than OnApplicationQuit / OnDestroy. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeName.h"
#include "foundation/framework/SingleComponentLookup.h"

namespace QuorvaleGames::Rigwright {

namespace detail {

/// Per-type state of a component single instance.
template <class T>
struct SingleComponentState {
    engine::Ref<T> _lazyInstance;
    bool lookedUp = false;
    bool _shuttingDown = false;

    static SingleComponentState& Get() { return engine::ResetOnce::Static<SingleComponentState>(); }
    static engine::Ref<T> Instance() {
        auto& s = Get();
        if (!s.lookedUp) {
            const std::string name = engine::TypeName<T>();
            s._lazyInstance = FindOrCreateSingleComponent<T>(
                s._shuttingDown, name + " has already destroyed, returning null.",
                "[" + name + "]");
            s.lookedUp = true;
        }
        return s._lazyInstance;
    }
};

}  // namespace detail

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    [[nodiscard]] static engine::Ref<T> Instance() {
        return detail::SingleComponentState<T>::Instance();
    }

    void OnApplicationQuit() override { OnQuit(); }
    void OnDestroy() override { OnDestroyed(); }

protected:
    /// The application is quitting.
    virtual void OnQuit() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }
    /// This component's object is being destroyed.
    virtual void OnDestroyed() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }
};

}  // namespace QuorvaleGames::Rigwright
