#pragma once
// The mediation service the ads module holds, over the outside ad-mediation
// SDK. In this build it does not reach the SDK: its start answers Initialized
// at once and it serves no ad units yet, so every ad kind reports itself
// disabled.

#include <memory>
#include <string>

#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

class ApplovinMediationService
    : public Rigwright::Service<ApplovinMediationService, Adhaven, AdhavenConfig, AdhavenDebugger>,
      public IMediationService {
public:
    ApplovinMediationService();

    // ---- mediation contract ----
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    [[nodiscard]] std::string SDKVersion() const override { return {}; }
    [[nodiscard]] std::shared_ptr<const IMediationServiceConfig> ServiceConfig() const override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Banner() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Interstitial() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> RewardedVideo() const override { return nullptr; }
    void Initialize() override { Service::Initialize(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    void OpenDebugMenu() override;

    /// The load hook (before the first scene): registers with the ads module.
    static void Inject();
    void RegisterToModule() override;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::AdhavenModule
