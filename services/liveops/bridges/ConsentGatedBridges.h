#pragma once
// The bridges that start an outside SDK only once the consent manager has
// answered (whatever it answered), so the SDK starts with the stored answer
// and the detected region: the social SDK (advertiser tracking on exactly
// when consent is Yes) and the second ad platform (user consent, subject to
// GDPR and to CCPA as "1" or "0"). Each answers its SDK's start on the main
// thread; offline they fail at once and start again when the network returns
// (the bridge base's rules). facebokInit starts the social SDK on its own,
// from a scene, and reports to no one. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/LoadHooks.h"
#include "foundation/framework/SDKBridge.h"
#include "foundation/runtime/Logger.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "services/liveops/bridges/BridgeConfigs.h"

namespace QuorvaleGames::Rigwright {

class QVFacebookBridge : public SDKBridge<QVFacebookBridge> {
public:
    QVFacebookBridge();
    using SDKBridge::Initialize;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

    /// The load hook (right after the first scene): loads the settings and
    /// starts when they say so.
    static void Inject();
    static void AddLoadHooks(engine::LoadHooks& hooks);

    void InitializeInternal();
    void OnInitialized(bool isInitialized, const std::string& errorMessage);
    void FBInitCallback();

protected:
    void Initialize(ResultSetter setResult) override;

private:
    void Activate() const;

    Utilities::Logger* logger_;
    ResultSetter initEvent_;
    engine::Ref<MainThreadDispatcher> dispatcher_;
    std::shared_ptr<FacebookConfig> config_;
    engine::DateTime startTime_;
};

class QVAdmostBridge : public SDKBridge<QVAdmostBridge> {
public:
    QVAdmostBridge();
    using SDKBridge::Initialize;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

    static void Inject();
    static void AddLoadHooks(engine::LoadHooks& hooks);

    void InitializeInternal();
    void OnInitialized(bool isInitialized, const std::string& errorMessage);

    /// Marks the user as a child for the ad platform.
    static bool IsChildApp;

protected:
    void Initialize(ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
    ResultSetter initEvent_;
    engine::Ref<MainThreadDispatcher> dispatcher_;
    std::shared_ptr<AdmostConfig> config_;
};

/// Starts the social SDK when created, reporting to no one. While the SDK's
/// own screen hides the game the game is paused; showing the game again
/// restores the time scale that was in force (so a game the player had
/// paused stays paused).
class facebokInit : public engine::Component {
public:
    void Awake() override;

private:
    void OnHideGame(bool isGameShown);
    float hiddenTimeScale_ = -1;  ///< the scale before the SDK hid the game; <0 while shown
};

/// Posts the SDK's answer to the main thread and reports it there (shared by both bridges).
void ReportOnMainThread(const engine::Ref<MainThreadDispatcher>& dispatcher,
                        const Utilities::ILog& logger, const ResultSetter& report,
                        bool isInitialized, const std::string& errorMessage);

}  // namespace QuorvaleGames::Rigwright
