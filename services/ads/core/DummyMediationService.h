#pragma once
// A mediation service without any SDK, for builds and tests that run the ads
// module with no network: its five units finish a load after the configured
// real seconds (with the configured outcome), a show succeeds or fails at
// once, and a full-screen ad opens and closes inside its Show. It serves no
// medium rectangle, so under it the module's MREC wrapper stays disabled. No
// unit fills a record: no revenue or ad-data analytics are sent.
//
// Nothing registers it by default: it serves only a build that calls its
// RegisterToModule before any other service registers (the game's
// development builds offer a launch switch for that). Its start fails with
// "Config is not found!" when the asset is missing. Log lines go to
// "Adhaven-Dummy". Main thread only; a delayed completion is a real-time
// delayed call on the main thread.

#include <memory>
#include <string>

#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/DummyMediationServiceConfig.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

/// How one simulated kind behaves: its switches and log texts.
struct DummyAdTexts {
    bool DummyMediationServiceConfig::*loadSucceeds;
    bool DummyMediationServiceConfig::*showSucceeds;
    int DummyMediationServiceConfig::*delay;
    const char* loaded;
    const char* loadFailed;
    const char* shown;
    const char* closed;  ///< full-screen kinds
    const char* showFailed;
    const char* hidden;     ///< partial-screen kinds
    const char* destroyed;  ///< partial-screen kinds
};

class DummyMediationService
    : public Rigwright::Service<DummyMediationService, Adhaven, AdhavenConfig, AdhavenDebugger>,
      public IMediationService,
      public IAppOpenAdHandler {
public:
    DummyMediationService();
    ~DummyMediationService() override;

    /// Hands the single instance to the ads module (the first registration wins).
    void RegisterToModule() override;

    // ---- mediation contract ----
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    [[nodiscard]] std::string SDKVersion() const override { return "1.0.0"; }
    [[nodiscard]] std::shared_ptr<const IMediationServiceConfig> ServiceConfig() const override {
        return Config();
    }
    void Initialize() override { Service::Initialize(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    /// There is no SDK screen to open.
    void OpenDebugMenu() override {}
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Banner() const override { return banner_; }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Interstitial() const override {
        return interstitial_;
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> RewardedVideo() const override {
        return rewardedVideo_;
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> AppOpen() const override { return appOpen_; }
    /// Made and initialised, but no handler hands it out.
    [[nodiscard]] const std::shared_ptr<IAdPartialScreen>& Mrec() const { return mrec_; }

    /// The asset, loaded on first use and kept; null while none is packaged.
    [[nodiscard]] std::shared_ptr<DummyMediationServiceConfig> Config() const;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
    std::shared_ptr<IAdPartialScreen> banner_;
    std::shared_ptr<IAdFullScreen> interstitial_;
    std::shared_ptr<IAdFullScreen> rewardedVideo_;
    std::shared_ptr<IAdFullScreen> appOpen_;
    std::shared_ptr<IAdPartialScreen> mrec_;
    mutable std::shared_ptr<DummyMediationServiceConfig> config_;
};

}  // namespace QuorvaleGames::AdhavenModule
