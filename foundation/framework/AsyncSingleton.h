#pragma once
// A plain single instance with an asynchronous start. Initialize() runs the
// start work every time it is called (there is no guard); the first result
// makes the type ready for the rest of the run and is passed to the waiting
// listeners; later results are ignored. Main thread only.

#include <utility>

#include "foundation/framework/IAsyncInitialize.h"
#include "foundation/framework/LazyInstance.h"
#include "foundation/framework/StartState.h"
#include "foundation/framework/Subject.h"

namespace QuorvaleGames::Rigwright {

template <class T>
class AsyncSingleton : public IAsyncInitialize {
public:
    /// Made on first use by T's (public) default constructor.
    [[nodiscard]] static T& Instance() { return LazyInstance<T>(); }
    [[nodiscard]] static bool IsReady() { return StartFlagsOf<T>().completed; }

    /// Runs the start work with this base's result setter.
    void Initialize() {
        start_.Run([this](ResultSetter setResult) { Initialize(std::move(setResult)); });
    }
    /// At once with the stored result when ready, else once with the first result.
    void WhenReady(ResultCallback callback) override { start_.WhenReady(std::move(callback)); }

    AsyncSingleton(const AsyncSingleton&) = delete;
    AsyncSingleton& operator=(const AsyncSingleton&) = delete;

protected:
    AsyncSingleton() = default;
    /// The start work; reports through `setResult`.
    virtual void Initialize(ResultSetter setResult) = 0;
    /// The stored result (FailedToInitialize until the first report).
    [[nodiscard]] const ::Utilities::Subject<InitializationResult>& InitResult() const {
        return start_.Subject();
    }

private:
    StartState start_{StartFlagsOf<T>(), StartClock::None,
                      [this](InitializationResult result) { start_.Report(result); }};
};

}  // namespace QuorvaleGames::Rigwright
