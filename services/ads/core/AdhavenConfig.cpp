#include "services/ads/core/AdhavenConfig.h"

namespace QuorvaleGames::AdhavenModule {

namespace {
engine::FieldAttributes Remote(std::string key) {
    return engine::FieldAttributes{.remoteKey = std::move(key)};
}
}  // namespace

void AdhavenConfig::Describe(engine::Describer& d) {
    // AutoInitialize, then Enabled: the base stores Enabled under its own
    // field; its remote key is given here with the others.
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled, Remote("adsEnabled"));
    d.Field("_noAdsItem", _noAdsItem);

    d.Field("AutoLoadBannerAfterInit", AutoLoadBannerAfterInit, Remote("autoLoadBannerAfterInit"))
        .Field("AutoShowBannerAfterLoad", AutoShowBannerAfterLoad,
               Remote("autoShowBannerAfterLoad"))
        .Field("BannerEcpmEventThresholds", BannerEcpmEventThresholds,
               Remote("bannerEcpmEventThresholds"))
        .Field("BannerCumulativeRevenueEventThresholds", BannerCumulativeRevenueEventThresholds,
               Remote("bannerCumulativeRevenueEventThresholds"))
        .Field("CustomBannerRevenueEventsToFirebase", CustomBannerRevenueEventsToFirebase,
               Remote("customBannerRevenueEventsToFirebase"));

    d.Field("AutoLoadInterstitialAfterInit", AutoLoadInterstitialAfterInit,
            Remote("autoLoadInterstitialAfterInit"))
        .Field("AutoLoadInterstitialAfterClose", AutoLoadInterstitialAfterClose,
               Remote("autoLoadInterstitialAfterClose"))
        .Field("FirstInterstitialShowCap", FirstInterstitialShowCap,
               Remote("firstInterstitialShowCap"))
        .Field("RewardedVideoInterstitialCap", RewardedVideoInterstitialCap,
               Remote("rewardedVideoInterstitialCap"))
        .Field("InterstitialShowCap", InterstitialShowCap, Remote("interstitialShowCap"))
        .Field("InterstitialEcpmEventThresholds", InterstitialEcpmEventThresholds,
               Remote("interstitialEcpmEventThresholds"))
        .Field("InterstitialCumulativeRevenueEventThresholds",
               InterstitialCumulativeRevenueEventThresholds,
               Remote("interstitialCumulativeRevenueEventThresholds"))
        .Field("CustomInterstitialRevenueEventsToFirebase",
               CustomInterstitialRevenueEventsToFirebase,
               Remote("customInterstitialRevenueEventsToFirebase"));

    d.Field("AutoLoadRewardedVideoAfterInit", AutoLoadRewardedVideoAfterInit,
            Remote("autoLoadRewardedVideoAfterInit"))
        .Field("AutoLoadRewardedVideoAfterClose", AutoLoadRewardedVideoAfterClose,
               Remote("autoLoadRewardedVideoAfterClose"))
        .Field("RewardedVideoEcpmEventThresholds", RewardedVideoEcpmEventThresholds,
               Remote("rewardedVideoEcpmThresholds"))
        .Field("RewardedVideoCumulativeRevenueEventThresholds",
               RewardedVideoCumulativeRevenueEventThresholds,
               Remote("rewardedVideoCumulativeRevenueEventThresholds"))
        .Field("CustomRewardedVideoRevenueEventsToFirebase",
               CustomRewardedVideoRevenueEventsToFirebase,
               Remote("customRewardedVideoRevenueEventsToFirebase"));

    d.Field("AutoLoadAppOpenAfterInit", AutoLoadAppOpenAfterInit,
            Remote("autoLoadAppOpenAfterInit"))
        .Field("AutoLoadAppOpenAfterClose", AutoLoadAppOpenAfterClose,
               Remote("autoLoadAppOpenAfterClose"))
        .Field("FirstAppOpenShowCap", FirstAppOpenShowCap, Remote("firstAppOpenShowCap"))
        .Field("AppOpenShowCap", AppOpenShowCap, Remote("appOpenShowCap"))
        .Field("AppOpenEcpmEventThresholds", AppOpenEcpmEventThresholds,
               Remote("appOpenEcpmEventThresholds"))
        .Field("AppOpenCumulativeRevenueEventThresholds", AppOpenCumulativeRevenueEventThresholds,
               Remote("appOpenCumulativeRevenueEventThresholds"))
        .Field("CustomAppOpenRevenueEventsToFirebase", CustomAppOpenRevenueEventsToFirebase,
               Remote("customAppOpenRevenueEventsToFirebase"));

    d.Field("AutoLoadMrecAfterInit", AutoLoadMrecAfterInit, Remote("autoLoadMrecAfterInit"))
        .Field("MrecEcpmEventThresholds", MrecEcpmEventThresholds,
               Remote("mrecEcpmEventThresholds"))
        .Field("MrecCumulativeRevenueEventThresholds", MrecCumulativeRevenueEventThresholds,
               Remote("mrecCumulativeRevenueEventThresholds"))
        .Field("CustomMrecRevenueEventsToFirebase", CustomMrecRevenueEventsToFirebase,
               Remote("customMrecRevenueEventsToFirebase"));

    d.Field("CumulativeEcpmEvents", CumulativeEcpmEvents, Remote("cumulativeEcpmEvents"))
        .Field("MaxEcpmThreshold", MaxEcpmThreshold, Remote("maxEcpmThreshold"))
        .Field("SendEcpmEventsToAdjust", SendEcpmEventsToAdjust, Remote("sendEcpmEventsToAdjust"))
        .Field("SendAdRevenueEventsToAdjust", SendAdRevenueEventsToAdjust,
               Remote("sendAdRevenueEventsToAdjust"))
        .Field("SendCumulativeRevenueEventsToAdjust", SendCumulativeRevenueEventsToAdjust,
               Remote("sendCumulativeRevenueEventsToAdjust"))
        .Field("SendEcpmEventsToFirebase", SendEcpmEventsToFirebase,
               Remote("sendEcpmEventsToFirebase"))
        .Field("SendAdRevenueEventsToFirebase", SendAdRevenueEventsToFirebase,
               Remote("sendAdRevenueEventsToFirebase"))
        .Field("SendCumulativeRevenueEventsToFirebase", SendCumulativeRevenueEventsToFirebase,
               Remote("sendCumulativeRevenueEventsToFirebase"));

    d.Field("OpenMediationDebuggerOnTestDevices", OpenMediationDebuggerOnTestDevices,
            Remote("openMediationDebuggerOnTestDevices"))
        .Field("TestDeviceIds", TestDeviceIds, Remote("adsTestDevices"));
}

}  // namespace QuorvaleGames::AdhavenModule
