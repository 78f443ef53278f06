/*
 * Starts the cloud SDK through a routine that waits for the dependency check and answers through
 * the result setter. The load hook asks the singleton to initialize, and the Initialize override
 * launches that routine.
 */
#include "services/liveops/bridges/QVFirebaseBridge.h"

#include "engine/core/Log.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "services/liveops/bridges/AttributionUserId.h"

namespace QuorvaleGames::Rigwright {

QVFirebaseBridge::QVFirebaseBridge()
    : logger_(&Utilities::LogManager::GetLogger("Firebase Bridge")) {}

void QVFirebaseBridge::Init() {
    Instance().Initialize();
}

void QVFirebaseBridge::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "QVFirebaseBridge", &QVFirebaseBridge::Init);
}

void QVFirebaseBridge::Initialize(ResultSetter setResult) {
    Routines::Extensions::Start(Start(std::move(setResult)));
}

engine::Routine QVFirebaseBridge::Start(ResultSetter setResult) {
    try {
        auto check = platform::CloudSdk::CheckAndFixDependenciesAsync();
        const auto status = co_await check;
        if (status == platform::DependencyStatus::Available) {
            // Stored before the result is reported, so a listener reacting to Initialized can
            // already use FirebaseApp().
            firebaseApp_ = &platform::CloudSdk::DefaultInstance();
            logger_->Info("Firebase app initialization completed.");
            setResult(InitializationResult::Initialized);
            // Registered only after a successful start, because the id goes to the crash reporter
            // inside this SDK.
            WhenAttributionIdKnown(
                [](const std::string& id) { platform::CloudSdk::SetCrashReporterUserId(id); });
        } else {
            logger_->Error("Firebase app init result: " + engine::EnumToString(status));
            setResult(InitializationResult::FailedToInitialize);
        }
    } catch (const std::exception& e) {
        // An exception, such as one from the awaited check, also ends in a failed result, so the
        // caller is not left waiting.
        engine::LogException(e);
        logger_->Error("Couldn't initialized.");
        setResult(InitializationResult::FailedToInitialize);
    }
}

}  // namespace QuorvaleGames::Rigwright
