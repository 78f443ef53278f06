#pragma once
// A single-instance engine component (found or made as SingletonBehaviour's
// is) with an asynchronous start. Initialize() runs the start work every time
// it is called. The first result makes the type ready and is passed to the
// waiting listeners; a later result only updates State (its subscribers hear
// of a change), no listener runs again. Main thread only.

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/framework/StartState.h"
#include "foundation/framework/Subject.h"

namespace QuorvaleGames::Rigwright {

template <class T>
class AsyncSingletonBehaviour : public engine::Component, public IAsyncInitialize {
public:
    [[nodiscard]] static engine::Ref<T> Instance() {
        return detail::SingleComponentState<T>::Instance();
    }
    [[nodiscard]] static bool IsReady() { return StartFlagsOf<T>().completed; }

    /// The last result (FailedToInitialize until the first report).
    [[nodiscard]] ::Utilities::Subject<InitializationResult>& State() { return start_.Subject(); }

    /// Runs the start work with this base's result setter.
    void Initialize() {
        start_.Run([this](ResultSetter setResult) { Initialize(std::move(setResult)); });
    }
    /// At once with the stored result when ready, else once with the first result.
    void WhenReady(ResultCallback callback) override { start_.WhenReady(std::move(callback)); }
    /// At once when ready with Initialized; otherwise when the listeners are
    /// next told Initialized (a type that became ready with a failure never runs it).
    void WhenInitialized(std::function<void()> callback) {
        start_.When(InitializationResult::Initialized, std::move(callback));
    }
    /// As WhenInitialized, for FailedToInitialize.
    void WhenFailedToInitialize(std::function<void()> callback) {
        start_.When(InitializationResult::FailedToInitialize, std::move(callback));
    }

    void OnApplicationQuit() override { OnQuit(); }
    void OnDestroy() override { OnDestroyed(); }

protected:
    /// The start work; reports through `setResult`.
    virtual void Initialize(ResultSetter setResult) = 0;
    virtual void OnQuit() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }
    virtual void OnDestroyed() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }

private:
    /// A report after the first only updates State (its subscribers hear of a change).
    void SetResult(InitializationResult result) {
        if (!start_.Report(result)) start_.Subject().SetValue(result);
    }

    StartState start_{StartFlagsOf<T>(), StartClock::None,
                      [this](InitializationResult result) { SetResult(result); }};
};

}  // namespace QuorvaleGames::Rigwright
