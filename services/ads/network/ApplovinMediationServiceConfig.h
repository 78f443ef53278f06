#pragma once
// The ads network adapter's configuration asset
// ("Config/ApplovinMediationServiceConfig"): the ad unit ids per ad kind (a
// default id and an optional fast id that turns on the revenue-ranked
// multi-unit ads) and the timings and placement the unit objects read. Times
// are seconds. The timing and placement fields follow remote settings under
// the keys their Describe gives; ids stay values of the asset.
//
// The SDK key is not stored in the asset: it is a build setting
// (SCOPELINE_MEDIATION_SDK_KEY) that every asset starts from, so no key sits
// in packaged files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

/// `id` without leading and trailing white space, as unit ids are compared.
[[nodiscard]] std::string TrimmedId(std::string_view id);

class ApplovinMediationServiceConfig : public engine::Asset,
                                       public IMediationServiceConfig,
                                       public AdConfigs::IAppOpenAdConfig,
                                       public AdConfigs::IMrecAdConfig {
public:
    using Ids = std::vector<std::string>;

    /// The SDK key this build was configured with.
    [[nodiscard]] static std::string BuildSdkKey();

    void Describe(engine::Describer& d) override;

    // ---- contract ----
    [[nodiscard]] std::string ApplicationID() const override { return _mediationSdkKey; }
    [[nodiscard]] std::string BannerID() const override { return _androidBannerAdUnitID; }
    [[nodiscard]] std::string InterstitialID() const override {
        return _androidInterstitialAdUnitID;
    }
    [[nodiscard]] std::string RewardedVideoID() const override {
        return _androidRewardedVideoAdUnitID;
    }
    [[nodiscard]] std::string AppOpenID() const override { return _androidAppOpenAdUnitID; }
    [[nodiscard]] std::string MrecID() const override { return _androidMrecAdUnitID; }
    [[nodiscard]] bool IsChildApp() const override { return _isForChildren; }

    // ---- banner ----
    [[nodiscard]] std::string FastBannerId() const;
    [[nodiscard]] bool UseFastBanner() const { return !FastBannerId().empty(); }
    [[nodiscard]] bool UseBannerRevenueOptimization() const { return UseFastBanner(); }
    [[nodiscard]] bool FastBannerTimeoutEnabled() const { return androidFastBannerTimeout > 0; }
    [[nodiscard]] float FastBannerTimeout() const { return androidFastBannerTimeout; }
    [[nodiscard]] int BannerPlacement() const { return androidBannerPlacement; }
    [[nodiscard]] int BannerVerticalOffset() const { return androidBannerVerticalOffset; }
    /// [trimmed fast id, when used], trimmed default id; duplicates dropped.
    [[nodiscard]] Ids BannerAdUnitIds() const;
    [[nodiscard]] float BannerInitialPollDelay() const { return bannerInitialPollDelay; }
    [[nodiscard]] float BannerRevenuePollInterval() const { return bannerRevenuePollInterval; }
    [[nodiscard]] float BannerForceSwitchInterval() const { return bannerForceSwitchInterval; }

    // ---- interstitial ----
    [[nodiscard]] bool UseInterstitialRevenueOptimization() const;
    [[nodiscard]] bool UseFirstInterstitialTimeout() const {
        return _androidFirstInterstitialTimeout > 0;
    }
    [[nodiscard]] float FirstInterstitialTimeout() const {
        return _androidFirstInterstitialTimeout;
    }
    [[nodiscard]] bool InterstitialForceSwitchEnabled() const {
        return _androidInterstitialForceSwitchInterval > 0;
    }
    [[nodiscard]] float InterstitialForceSwitchInterval() const {
        return _androidInterstitialForceSwitchInterval;
    }
    /// [trimmed fast id, when used], the default id as stored; not de-duplicated
    /// (the units trim).
    [[nodiscard]] Ids InterstitialAdUnitIds() const;

    // ---- rewarded video ----
    [[nodiscard]] bool UseRewardedVideoRevenueOptimization() const;
    [[nodiscard]] bool UseFirstRewardedVideoTimeout() const {
        return _androidFirstRewardedVideoTimeout > 0;
    }
    [[nodiscard]] float FirstRewardedVideoTimeout() const {
        return _androidFirstRewardedVideoTimeout;
    }
    [[nodiscard]] bool RewardedVideoForceSwitchEnabled() const {
        return _androidRewardedVideoForceSwitchInterval > 0;
    }
    [[nodiscard]] float RewardedVideoForceSwitchInterval() const {
        return _androidRewardedVideoForceSwitchInterval;
    }
    /// As InterstitialAdUnitIds, for the rewarded ids.
    [[nodiscard]] Ids RewardedVideoAdUnitIds() const;

    // ---- stored fields, in the asset's order ----
    std::string _mediationSdkKey = BuildSdkKey();
    std::string _androidBannerAdUnitID;
    std::string androidFastBannerAdUnitId;
    float androidFastBannerTimeout = 5;
    /// One of the SDK's nine anchors as its integer (7: bottom centre).
    int androidBannerPlacement = 7;
    int androidBannerVerticalOffset = 0;
    std::string _androidInterstitialAdUnitID;
    std::string _androidFastInterstitialAdUnitId;
    float _androidFirstInterstitialTimeout = 10;
    float _androidInterstitialForceSwitchInterval = 60;
    std::string _androidRewardedVideoAdUnitID;
    std::string _androidFastRewardedVideoAdUnitId;
    float _androidFirstRewardedVideoTimeout = 10;
    float _androidRewardedVideoForceSwitchInterval = 120;
    std::string _androidAppOpenAdUnitID;
    std::string _androidMrecAdUnitID;

    /// The other phone platform's set; bound remotely, read by nothing here.
    std::string _iosBannerAdUnitID;
    std::string iosFastBannerAdUnitId;
    float iosFastBannerTimeout = 5;
    int iosBannerPlacement = 7;
    int iosBannerVerticalOffset = 0;
    std::string _iosInterstitialAdUnitID;
    std::string _iosFastInterstitialAdUnitId;
    float _iosFirstInterstitialTimeout = 10;
    float _iosInterstitialForceSwitchInterval = 60;
    std::string _iosRewardedVideoAdUnitID;
    std::string _iosFastRewardedVideoAdUnitId;
    float _iosFirstRewardedVideoTimeout = 10;
    float _iosRewardedVideoForceSwitchInterval = 120;
    std::string _iosAppOpenAdUnitID;
    std::string _iosMrecAdUnitID;

    float bannerInitialPollDelay = 5;
    float bannerRevenuePollInterval = 10;
    float bannerForceSwitchInterval = 20;
    bool _isForChildren = false;
    /// Start the mediated ads muted, for the networks that support it.
    bool MuteAudio = true;
    bool VerboseLogging = false;
    bool AdaptiveBanner = true;
    engine::Color BannerBackgroundColor{1, 1, 1, 1};
    /// The attribution id becomes the SDK's user id.
    bool SetAdjustIdAsUserId = true;
};

}  // namespace QuorvaleGames::AdhavenModule
