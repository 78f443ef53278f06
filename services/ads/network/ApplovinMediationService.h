#pragma once
// The mediation service the ads module holds, over the outside ad-mediation
// SDK (platform::MediationSdk). Its load hook registers its configuration
// with remote settings and itself with the ads module, ahead of any other
// service. Its start hands the SDK its key and switches, waits for the
// consent manager to finish (whatever its result) and initialises the SDK;
// the SDK's initialised notification then sets the privacy and debugging
// switches and reports the start result to the ads module.
//
// Threads: everything runs on the main thread. The SDK may raise its
// initialised notification on another thread; the handler is then posted to
// the main thread and runs there at the next drain, its steps unchanged
// (arriving on the main thread it runs at once), because it drives the
// main-thread-only ads module.
//
// The banner, interstitial and rewarded ads are the business ads, made and
// initialised when the SDK reports ready; until then their getters are null.
// The app-open and medium-rectangle units are made with the service and
// initialised with the others.

#include <memory>
#include <string>
#include <thread>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "platform/ads/MediationSdk.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/IMediationService.h"
#include "services/ads/network/ApplovinMediationServiceConfig.h"

namespace QuorvaleGames::AdhavenModule {

class ApplovinMediationService
    : public Rigwright::Service<ApplovinMediationService, Adhaven, AdhavenConfig, AdhavenDebugger>,
      public IMediationService,
      public IAppOpenAdHandler,
      public IMrecAdHandler {
public:
    static constexpr const char* ConfigPath = "Config/ApplovinMediationServiceConfig";

    ApplovinMediationService();

    // ---- load hook ----
    /// Adds "ApplovinMediationService" (Inject) before the first scene.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    /// Before the first scene: registers the configuration with remote
    /// settings (when the asset exists), then the service with the ads module.
    static void Inject();
    void RegisterToModule() override;

    // ---- mediation contract ----
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    [[nodiscard]] std::string SDKVersion() const override;
    [[nodiscard]] std::shared_ptr<const IMediationServiceConfig> ServiceConfig() const override {
        return Config();
    }
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Banner() const override { return banner_; }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Interstitial() const override {
        return interstitial_;
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> RewardedVideo() const override {
        return rewardedVideo_;
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> AppOpen() const override { return appOpen_; }
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Mrec() const override { return mrec_; }
    void Initialize() override { Service::Initialize(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    void OpenDebugMenu() override;

    /// The configuration asset, loaded on first use and kept; null while the
    /// packaged resources have none.
    [[nodiscard]] std::shared_ptr<ApplovinMediationServiceConfig> Config() const;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// The SDK's initialised notification, on whichever thread it arrives.
    void OnSdkInitializedNotification(const platform::MediationSdkConfiguration& configuration);
    /// The SDK-ready handler proper. Main thread.
    void OnSdkInitializedEvent(const platform::MediationSdkConfiguration& configuration);
    /// The attribution id becomes the SDK's user id, when so configured and known.
    void SetUserId() const;
    void LogMissingConfig() const;

    Utilities::Logger* logger_;
    mutable std::shared_ptr<ApplovinMediationServiceConfig> config_;
    /// The start-result setter, kept until the SDK answers.
    Rigwright::ResultSetter initEvent_;
    std::thread::id mainThread_;
    std::shared_ptr<IAdPartialScreen> banner_;
    std::shared_ptr<IAdFullScreen> interstitial_;
    std::shared_ptr<IAdFullScreen> rewardedVideo_;
    std::shared_ptr<IAdFullScreen> appOpen_;
    std::shared_ptr<IAdPartialScreen> mrec_;
};

}  // namespace QuorvaleGames::AdhavenModule
