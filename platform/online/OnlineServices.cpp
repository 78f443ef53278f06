/*
 * Runs a simulated service start and derives the services' state from its task. InitializeAsync
 * keeps the task on the main thread and hands its completion to WorkerAnswers; CurrentState later
 * inspects that task instead of a separate status flag. The user id, environment name and call
 * count are recorded beside it for reading back.
 */
#include "platform/online/OnlineServices.h"

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

// Main-thread state of this launch; the worker only completes the task.
struct Data {
    // Empty until the first start is asked for; a retry after a failure replaces it.
    std::optional<engine::Task<>> start;
    std::string externalUserId;
    std::string environmentName;
    OnlineServices::State endState = OnlineServices::State::Initialized;
    int calls = 0;
};

Data& TheState() {
    return engine::ResetOnce::Static<Data>();
}

/// Whether the start task has completed, and whether it failed.
std::pair<bool, bool> Outcome(const engine::Task<>& task) {
    auto& state = *task.StateRef();
    // The worker may be completing the task at this moment, so both values are read under one lock
    // and belong together.
    std::lock_guard lock(state.mutex);
    return {state.completed, state.error != nullptr};
}

}  // namespace

OnlineServices::Settings OnlineServices::ReadSettings() {
    Settings settings;
    const SdkSettings profile("onlineServices");
    // The defaults are passed in and the result assigned over them.
    settings.init =
        profile.ReadAnswer({.delay = "initDelaySeconds", .fails = "fails"}, settings.init);
    if (const auto* v = profile.Find("endState"); v && v->is_string()) {
        if (!engine::EnumTryParse(v->get<std::string>(), settings.endState))
            profile.Warn("endState",
                         "'" + v->get<std::string>() + "' is not a state; using Initialized.");
    }
    return settings;
}

engine::Task<> OnlineServices::InitializeAsync(const InitializationOptions& options) {
    auto& data = TheState();
    ++data.calls;
    // Runs before the early return, so a call that merely receives the existing task can still
    // supply the name if none was given yet.
    if (data.environmentName.empty()) data.environmentName = options.environmentName;
    // A failed start leaves the services asking to be started again.
    if (data.start && Outcome(*data.start) != std::pair{true, true}) return *data.start;
    const auto settings = ReadSettings();
    engine::TaskCompletionSource<> source;
    // Captured by value, since the callback runs after this function has returned.
    WorkerAnswers::ScheduleAfter(settings.init, [source, fails = settings.init.fails]() mutable {
        if (fails)
            source.TrySetException(std::make_exception_ptr(
                engine::InvalidOperationException("Online services failed to initialize.")));
        else
            source.TrySetResult();
    });
    data.endState = settings.endState;
    data.start = source.GetTask();
    return *data.start;
}

engine::Task<> OnlineServices::InitializeAsync() {
    return InitializeAsync(InitializationOptions{});
}

OnlineServices::State OnlineServices::CurrentState() {
    const auto& start = TheState().start;
    if (!start) return State::Uninitialized;
    const auto [completed, failed] = Outcome(*start);
    if (!completed) return State::Initializing;
    // A failed start reads as Uninitialized, matching InitializeAsync, which then begins a new
    // one. The configured end state shows only after success.
    return failed ? State::Uninitialized : TheState().endState;
}

void OnlineServices::SetExternalUserId(const std::string& id) {
    TheState().externalUserId = id;
}

const std::string& OnlineServices::ExternalUserId() {
    return TheState().externalUserId;
}

const std::string& OnlineServices::EnvironmentName() {
    return TheState().environmentName;
}

// Counts every request, including those answered with an existing task.
int OnlineServices::InitializeCalls() {
    return TheState().calls;
}

}  // namespace platform
