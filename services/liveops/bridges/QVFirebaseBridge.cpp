#include "services/liveops/bridges/QVFirebaseBridge.h"

#include "engine/core/Log.h"
#include "foundation/runtime/LogManager.h"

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
    Start(std::move(setResult));
}

engine::Task<> QVFirebaseBridge::Start(ResultSetter setResult) {
    try {
        const auto status = co_await platform::CloudSdk::CheckAndFixDependenciesAsync();
        if (status == platform::DependencyStatus::Available) {
            firebaseApp_ = &platform::CloudSdk::DefaultInstance();
            logger_->Info("Firebase app initialization completed.");
            setResult(InitializationResult::Initialized);
            // The crash reporter's user id comes from the attribution back-end,
            // which is not part of this build yet.
            logger_->Debug("The attribution id is not handed to the crash reporter yet.");
        } else {
            logger_->Error("Firebase app init result: " + engine::EnumToString(status));
            setResult(InitializationResult::FailedToInitialize);
        }
    } catch (const std::exception& e) {
        engine::LogException(e);
        logger_->Error("Couldn't initialized.");
        setResult(InitializationResult::FailedToInitialize);
    }
}

}  // namespace QuorvaleGames::Rigwright
