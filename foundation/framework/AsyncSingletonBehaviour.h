#pragma once
// A single-instance engine component (found or made as SingletonBehaviour's
// is) with an asynchronous start. Initialize() runs the start work every time
// it is called. The first result makes the type ready and is passed to the
// waiting listeners; a later result only updates State (its subscribers hear
// of a change), no listener runs again. Main thread only.

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/framework/Subject.h"

namespace QuorvaleGames::Rigwright {

template <class T>
class AsyncSingletonBehaviour : public engine::Component, public IAsyncInitialize {
public:
    [[nodiscard]] static engine::Ref<T> Instance() {
        return detail::SingleComponentState<T>::Instance();
    }
    [[nodiscard]] static bool IsReady() { return detail::SingleComponentState<T>::Get()._ready; }

    /// The last result (FailedToInitialize until the first report).
    [[nodiscard]] ::Utilities::Subject<InitializationResult>& State() { return _initResult; }

    /// Runs the start work with this base's result setter.
    void Initialize() {
        try {
            Initialize([this](InitializationResult result) { SetResult(result); });
        } catch (const std::exception& e) {
            // A start that throws counts as failed, so waiting callers are answered.
            engine::LogException(e);
            SetResult(InitializationResult::FailedToInitialize);
        }
    }
    /// At once with the stored result when ready, else once with the first result.
    void WhenReady(ResultCallback callback) override {
        if (!callback) return;
        if (IsReady()) return callback(_initResult.Value());
        _initStateEvent.AddOneShot(std::move(callback));
    }
    /// At once when ready with Initialized; otherwise when the listeners are
    /// next told Initialized (a type that became ready with a failure never runs it).
    void WhenInitialized(std::function<void()> callback) {
        When(InitializationResult::Initialized, std::move(callback));
    }
    /// As WhenInitialized, for FailedToInitialize.
    void WhenFailedToInitialize(std::function<void()> callback) {
        When(InitializationResult::FailedToInitialize, std::move(callback));
    }

    void OnApplicationQuit() override { OnQuit(); }
    void OnDestroy() override { OnDestroyed(); }

protected:
    /// The start work; reports through `setResult`.
    virtual void Initialize(ResultSetter setResult) = 0;
    virtual void OnQuit() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }
    virtual void OnDestroyed() { detail::SingleComponentState<T>::Get()._shuttingDown = true; }

private:
    void When(InitializationResult wanted, std::function<void()> callback) {
        if (!callback) return;
        if (IsReady() && _initResult.Value() == wanted) return callback();
        _initStateEvent.AddWhen(wanted, std::move(callback));
    }
    void SetResult(InitializationResult result) {
        auto& s = detail::SingleComponentState<T>::Get();
        if (s._ready) {
            _initResult.SetValue(result);
            return;
        }
        s._ready = true;
        _initResult.SetValue(result);
        _initStateEvent.Invoke(_initResult.Value());
    }

    ::Utilities::Subject<InitializationResult> _initResult{
        InitializationResult::FailedToInitialize};
    InitStateEvent _initStateEvent;
};

}  // namespace QuorvaleGames::Rigwright
