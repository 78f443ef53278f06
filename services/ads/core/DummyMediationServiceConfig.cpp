#include "services/ads/core/DummyMediationServiceConfig.h"

namespace QuorvaleGames::AdhavenModule {

void DummyMediationServiceConfig::Describe(engine::Describer& d) {
    d.Field("InitializeSuccessfully", InitializeSuccessfully)
        .Field("LoadBannerSuccessfully", LoadBannerSuccessfully)
        .Field("LoadInterstitialSuccessfully", LoadInterstitialSuccessfully)
        .Field("LoadRewardedVideoSuccessfully", LoadRewardedVideoSuccessfully)
        .Field("LoadAppOpenSuccessfully", LoadAppOpenSuccessfully)
        .Field("LoadMrecSuccessfully", LoadMrecSuccessfully)
        .Field("ShowBannerSuccessfully", ShowBannerSuccessfully)
        .Field("ShowInterstitialSuccessfully", ShowInterstitialSuccessfully)
        .Field("ShowRewardedVideoSuccessfully", ShowRewardedVideoSuccessfully)
        .Field("ShowAppOpenSuccessfully", ShowAppOpenSuccessfully)
        .Field("ShowMrecSuccessfully", ShowMrecSuccessfully)
        .Field("GiveRewardAfterRewardedVideo", GiveRewardAfterRewardedVideo)
        .Field("LoadBannerDelay", LoadBannerDelay)
        .Field("LoadInterstitialDelay", LoadInterstitialDelay)
        .Field("LoadRewardedVideoDelay", LoadRewardedVideoDelay)
        .Field("LoadAppOpenDelay", LoadAppOpenDelay)
        .Field("LoadMrecDelay", LoadMrecDelay);
}

}  // namespace QuorvaleGames::AdhavenModule
