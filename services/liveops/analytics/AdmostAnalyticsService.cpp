/*
 * Turns whichever comes first, the bridge's start or the shared time-out, into this service's
 * start result. Initialize keeps the result setter that both handlers answer through, arms the
 * time-out and only then subscribes to the bridge. OnBridgeInitialized disarms the time-out before
 * it reports success.
 */
#include "services/liveops/analytics/AdmostAnalyticsService.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"

namespace QuorvaleGames::CountwiseModule {

using Rigwright::InitializationResult;
using Rigwright::TimeoutManager;

AdmostAnalyticsService::AdmostAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Admost")) {}

void AdmostAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    // Stored before anything else, because the editor check and both handlers report through the
    // member.
    setResult_ = std::move(setResult);
    if (engine::Application::isEditor()) {
        setResult_(InitializationResult::FailedToInitialize);
        return logger_->Error("Admost is not available in editor");
    }
    // Listening starts before the bridge is asked, so a callback that ran at once would still find
    // its registration to stop.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &AdmostAnalyticsService::OnTimeout));
    // A failed bridge never calls back: the time-out decides then.
    Rigwright::QVAdmostBridge::Instance().WhenInitialized([this] { OnBridgeInitialized(); });
}

void AdmostAnalyticsService::OnTimeout() {
    logger_->Info("Initialized with failure. Reason: Timeout");
    setResult_(InitializationResult::FailedToInitialize);
}

void AdmostAnalyticsService::OnBridgeInitialized() {
    // The delegate is built from the same object and method as in Initialize, so it names the same
    // listener.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &AdmostAnalyticsService::OnTimeout));
    setResult_(InitializationResult::Initialized);
}

void AdmostAnalyticsService::SendCustom(const std::string&, const OptionalParameters&) {
    WhenInitialized([this] { logger_->Warn("Sending custom events is not available"); },
                    "SendCustom");
}

}  // namespace QuorvaleGames::CountwiseModule
