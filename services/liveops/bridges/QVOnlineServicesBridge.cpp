/*
 * Starts the online services from a routine and turns the state they end in into the bridge's
 * result. Initialize only schedules the work: the routine is normally launched from the
 * dispatcher's queue, then awaits the SDK and reports through the setter.
 */
#include "services/liveops/bridges/QVOnlineServicesBridge.h"

#include <exception>
#include <utility>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "foundation/runtime/RoutineManager.h"
#include "platform/online/OnlineServices.h"
#include "services/liveops/bridges/AttributionUserId.h"

namespace QuorvaleGames::Rigwright {

using platform::OnlineServices;

QVOnlineServicesBridge::QVOnlineServicesBridge()
    : logger_(&Utilities::LogManager::GetLogger("OnlineServicesBridge")) {}

void QVOnlineServicesBridge::Init() {
    Instance().Initialize();
}

void QVOnlineServicesBridge::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "QVOnlineServicesBridge",
              &QVOnlineServicesBridge::Init);
}

void QVOnlineServicesBridge::Initialize(ResultSetter setResult) {
    auto dispatcher = MainThreadDispatcher::Instance();
    // Without a dispatcher there is no queue to wait for, so the routine is launched within this
    // call.
    if (!dispatcher) {
        Routines::Extensions::Start(Start(std::move(setResult)));
        return;
    }
    // The start itself runs from the queue, at a later frame.
    (void)dispatcher->EnqueueAsync([this, setResult = std::move(setResult)] {
        // The lambda is not mutable, which makes its captured setter const, so it is copied into
        // Start and not moved.
        Routines::Extensions::Start(Start(setResult));
    });
}

engine::Routine QVOnlineServicesBridge::Start(ResultSetter setResult) {
    try {
        OnlineServices::InitializationOptions options;
        options.SetEnvironmentName(EnvironmentName);
        auto start = OnlineServices::InitializeAsync(options);
        co_await start;
        // The await ending without an exception does not prove success, so the state decides:
        // anything but Initialized is logged and reported as a failure.
        const auto state = OnlineServices::CurrentState();
        if (state != OnlineServices::State::Initialized) {
            logger_->Error("Online services initialization failed with state: " +
                           engine::EnumToString(state));
            setResult(Result::FailedToInitialize);
            co_return;
        }
        logger_->Info("Online services initialization completed.");
        setResult(Result::Initialized);
        // Comes after the state check, so the id is handed over only to services that did start.
        WhenAttributionIdKnown(
            [](const std::string& id) { OnlineServices::SetExternalUserId(id); });
    } catch (const std::exception& e) {
        // An exception from the options or the awaited start becomes a failed result too.
        engine::LogException(e);
        logger_->Error("Couldn't initialized.");
        setResult(Result::FailedToInitialize);
    }
}

}  // namespace QuorvaleGames::Rigwright
