#pragma once
// The readiness contract: anything whose start can be awaited. WhenReady
// answers at once with the stored result when the start has already finished
// (either result), else once when it finishes. Main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "foundation/framework/InitializationResult.h"

namespace QuorvaleGames::Rigwright {

using ResultCallback = std::function<void(InitializationResult)>;
/// The setter a start's work calls to report its result.
using ResultSetter = std::function<void(InitializationResult)>;

class IAsyncInitialize {
public:
    virtual ~IAsyncInitialize() = default;
    virtual void WhenReady(ResultCallback callback) = 0;
};

/// The listeners waiting for the end of a start, invoked in the order added
/// over a snapshot (a listener added by a callback waits for the next result).
/// Each listener removes itself once it has run.
class InitStateEvent {
public:
    /// Runs `callback` with the next result, whatever it is, then leaves.
    void AddOneShot(ResultCallback callback) {
        Add([cb = std::move(callback)](InitializationResult result) {
            cb(result);
            return true;
        });
    }
    /// Runs `callback` on the first result equal to `wanted`, then leaves; stays otherwise.
    void AddWhen(InitializationResult wanted, std::function<void()> callback) {
        Add([wanted, cb = std::move(callback)](InitializationResult result) {
            if (result != wanted) return false;
            cb();
            return true;
        });
    }
    void Invoke(InitializationResult result) const { event_.Invoke(result); }
    [[nodiscard]] std::size_t Count() const { return event_.Count(); }

private:
    /// One waiting callback; removes its own entry (a member handler, so a
    /// fresh handler of the same listener matches) when `run` says it is done.
    class Listener : public std::enable_shared_from_this<Listener> {
    public:
        Listener(engine::Event<void(InitializationResult)>& owner,
                 std::function<bool(InitializationResult)> run)
            : owner_(owner), run_(std::move(run)) {}
        void Invoke(InitializationResult result) {
            auto self = shared_from_this();  // alive until the call ends
            if (run_(result))
                owner_.Remove(
                    engine::Delegate<void(InitializationResult)>(this, &Listener::Invoke));
        }

    private:
        engine::Event<void(InitializationResult)>& owner_;
        std::function<bool(InitializationResult)> run_;
    };

    void Add(std::function<bool(InitializationResult)> run) {
        auto listener = std::make_shared<Listener>(event_, std::move(run));
        event_.Add(engine::Delegate<void(InitializationResult)>(listener.get(), &Listener::Invoke));
    }

    engine::Event<void(InitializationResult)> event_;
};

}  // namespace QuorvaleGames::Rigwright
