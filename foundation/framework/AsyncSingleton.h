#pragma once
// A plain single instance with an asynchronous start. Initialize() runs the
// start work every time it is called (there is no guard); the first result
// makes the type ready for the rest of the run and is passed to the waiting
// listeners; later results are ignored. Main thread only.

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/Subject.h"

namespace QuorvaleGames::Rigwright {

template <class T>
class AsyncSingleton : public IAsyncInitialize {
public:
    /// Made on first use by T's (public) default constructor.
    [[nodiscard]] static T& Instance() {
        auto& s = Statics();
        if (!s._lazyInstance) s._lazyInstance = std::make_unique<T>();
        return *s._lazyInstance;
    }
    [[nodiscard]] static bool IsReady() { return Statics()._ready; }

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

    AsyncSingleton(const AsyncSingleton&) = delete;
    AsyncSingleton& operator=(const AsyncSingleton&) = delete;

protected:
    AsyncSingleton() = default;
    /// The start work; reports through `setResult`.
    virtual void Initialize(ResultSetter setResult) = 0;
    /// The stored result (FailedToInitialize until the first report).
    [[nodiscard]] const ::Utilities::Subject<InitializationResult>& InitResult() const {
        return _initResult;
    }

private:
    struct TypeState {
        std::unique_ptr<T> _lazyInstance;
        bool _ready = false;
        bool resetRegistered = false;
    };
    static TypeState& Statics() {
        if (!state_.resetRegistered) {
            state_.resetRegistered = true;
            engine::StaticRegistry::Register([] { state_ = TypeState{}; });
        }
        return state_;
    }
    void SetResult(InitializationResult result) {
        auto& s = Statics();
        if (s._ready) return;
        s._ready = true;
        _initResult.SetValue(result);
        _initStateEvent.Invoke(result);
    }

    inline static TypeState state_;

    ::Utilities::Subject<InitializationResult> _initResult{
        InitializationResult::FailedToInitialize};
    InitStateEvent _initStateEvent;
};

}  // namespace QuorvaleGames::Rigwright
