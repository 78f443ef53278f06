#pragma once
// Stand-in of the engine vendor's online services: their asynchronous start,
// their state and the external user id. Like the real service the start
// completes on a worker thread after a latency (see WorkerAnswers); awaiting
// the task resumes on the main thread. A start asked for again while one
// runs, or after it succeeded, gives the same task (the real service starts
// once per run). Behaviour comes from the device profile:
//   "sdk": {"onlineServices": {"initDelaySeconds": 0.2, "fails": false,
//     "endState": "Initialized"}}   the state a start that does not throw leaves

#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Task.h"
#include "platform/core/AnswerSettings.h"

namespace platform {

class OnlineServices {
public:
    enum class State { Uninitialized = 0, Initializing = 1, Initialized = 2 };

    struct Settings {
        AnswerSettings init{.delaySeconds = 0.2};  // fails: complete with an exception
        State endState = State::Initialized;       // the state a start without exception leaves
    };

    /// The start's options.
    struct InitializationOptions {
        std::string environmentName;
        InitializationOptions& SetEnvironmentName(std::string name) {
            environmentName = std::move(name);
            return *this;
        }
    };

    /// Main thread. Starts the services once; a failed start may be asked again.
    [[nodiscard]] static engine::Task<> InitializeAsync(const InitializationOptions& options);
    /// As above with no options. (Its own overload: a defaulted options
    /// temporary inside a caller's co_await trips g++ 12's coroutine frames.)
    [[nodiscard]] static engine::Task<> InitializeAsync();
    /// The services' state: Initialized once the start has succeeded.
    [[nodiscard]] static State CurrentState();
    static void SetExternalUserId(const std::string& id);

    // ---- what the services were told (this launch) ----
    [[nodiscard]] static const std::string& ExternalUserId();
    /// The environment of the first start that gave one; empty before.
    [[nodiscard]] static const std::string& EnvironmentName();
    [[nodiscard]] static int InitializeCalls();

    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

constexpr auto EnumNames(OnlineServices::State) {
    using S = OnlineServices::State;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Uninitialized, "Uninitialized"}, E{S::Initializing, "Initializing"},
                      E{S::Initialized, "Initialized"}};
}

}  // namespace platform
