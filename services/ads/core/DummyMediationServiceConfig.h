#pragma once
// The simulated mediation service's settings ("Config/DummyMediationServiceConfig"):
// whether its start succeeds, and per ad kind whether loads and shows
// succeed and how many real seconds a load takes (below 0 counts as 0).
// No field follows remote settings; the ids the contract asks for are not
// stored and read by nothing.

#include <string>

#include "engine/core/Asset.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

class DummyMediationServiceConfig : public engine::Asset,
                                    public IMediationServiceConfig,
                                    public AdConfigs::IAppOpenAdConfig,
                                    public AdConfigs::IMrecAdConfig {
public:
    void Describe(engine::Describer& d) override;

    [[nodiscard]] std::string ApplicationID() const override { return {}; }
    [[nodiscard]] std::string BannerID() const override { return {}; }
    [[nodiscard]] std::string InterstitialID() const override { return {}; }
    [[nodiscard]] std::string RewardedVideoID() const override { return {}; }
    [[nodiscard]] std::string AppOpenID() const override { return {}; }
    [[nodiscard]] std::string MrecID() const override { return {}; }
    [[nodiscard]] bool IsChildApp() const override { return false; }

    bool InitializeSuccessfully = true;
    bool LoadBannerSuccessfully = true;
    bool LoadInterstitialSuccessfully = true;
    bool LoadRewardedVideoSuccessfully = true;
    bool LoadAppOpenSuccessfully = true;
    bool LoadMrecSuccessfully = true;
    bool ShowBannerSuccessfully = true;
    bool ShowInterstitialSuccessfully = true;
    bool ShowRewardedVideoSuccessfully = true;
    bool ShowAppOpenSuccessfully = true;
    bool ShowMrecSuccessfully = true;
    /// What the rewarded video's close carries (true: reward earned).
    bool GiveRewardAfterRewardedVideo = true;
    int LoadBannerDelay = 3;
    int LoadInterstitialDelay = 3;
    int LoadRewardedVideoDelay = 3;
    int LoadAppOpenDelay = 3;
    int LoadMrecDelay = 3;
};

}  // namespace QuorvaleGames::AdhavenModule
