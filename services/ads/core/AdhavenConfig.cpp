/*
 * Ties the members of the ads configuration to their field names and, through two small helpers,
 * to their remote-setting keys. Describe passes the base fields first, then one chained group per
 * ad kind, then the settings that the kinds share and the tester settings. In each entry the first
 * string is the field name and the string inside Remote or RemoteJson is the remote key. Nothing
 * links the two, so renaming one leaves the other as it was.
 */
#include "services/ads/core/AdhavenConfig.h"

#include "services/liveops/remoteconfig/RemoteSetting.h"

namespace QuorvaleGames::AdhavenModule {

namespace {
// Bound through remote settings, never as a default; lists travel as JSON text.
engine::FieldAttributes Remote(std::string key) {
    return SkyvaneModule::RemoteSetting(std::move(key));
}
// For the vector fields, whose remote value is one piece of text that must be parsed, such as
// [100,500,1000] for thresholds or ["ad_revenue_total"] for event names. Bools and ints go through
// Remote, which names no parser.
engine::FieldAttributes RemoteJson(std::string key) {
    // Arguments are positional, so the flag has to be written out to reach the parser.
    return SkyvaneModule::RemoteSetting(std::move(key), false, SkyvaneModule::Parser::JSON);
}
}  // namespace

void AdhavenConfig::Describe(engine::Describer& d) {
    // AutoInitialize, then Enabled: the base stores Enabled under its own
    // field; its remote key is given here with the others.
    ModuleConfig::Describe(d);
    // The member is inherited, which is why AdhavenConfig does not declare it among its own
    // switches.
    d.Field("Enabled", enabled, Remote("adsEnabled"));
    // No attributes are passed, so no remote key can replace the item; it comes from the asset or
    // from SetNoAdsItem, and stays null otherwise.
    d.Field("_noAdsItem", _noAdsItem);

    // Only the banner has a switch for showing straight after a load. It has no show caps, and its
    // list of custom Firebase events starts empty.
    d.Field("AutoLoadBannerAfterInit", AutoLoadBannerAfterInit, Remote("autoLoadBannerAfterInit"))
        .Field("AutoShowBannerAfterLoad", AutoShowBannerAfterLoad,
               Remote("autoShowBannerAfterLoad"))
        .Field("BannerEcpmEventThresholds", BannerEcpmEventThresholds,
               RemoteJson("bannerEcpmEventThresholds"))
        .Field("BannerCumulativeRevenueEventThresholds", BannerCumulativeRevenueEventThresholds,
               RemoteJson("bannerCumulativeRevenueEventThresholds"))
        .Field("CustomBannerRevenueEventsToFirebase", CustomBannerRevenueEventsToFirebase,
               RemoteJson("customBannerRevenueEventsToFirebase"));

    // The three caps are single ints, so they use Remote and not the JSON form.
    // RewardedVideoInterstitialCap belongs to this group despite the start of its name.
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
               RemoteJson("interstitialEcpmEventThresholds"))
        .Field("InterstitialCumulativeRevenueEventThresholds",
               InterstitialCumulativeRevenueEventThresholds,
               RemoteJson("interstitialCumulativeRevenueEventThresholds"))
        .Field("CustomInterstitialRevenueEventsToFirebase",
               CustomInterstitialRevenueEventsToFirebase,
               RemoteJson("customInterstitialRevenueEventsToFirebase"));

    // The other four kinds have "EcpmEventThresholds" in their eCPM key, so a key built from that
    // pattern would miss this one.
    d.Field("AutoLoadRewardedVideoAfterInit", AutoLoadRewardedVideoAfterInit,
            Remote("autoLoadRewardedVideoAfterInit"))
        .Field("AutoLoadRewardedVideoAfterClose", AutoLoadRewardedVideoAfterClose,
               Remote("autoLoadRewardedVideoAfterClose"))
        .Field("RewardedVideoEcpmEventThresholds", RewardedVideoEcpmEventThresholds,
               RemoteJson("rewardedVideoEcpmThresholds"))
        .Field("RewardedVideoCumulativeRevenueEventThresholds",
               RewardedVideoCumulativeRevenueEventThresholds,
               RemoteJson("rewardedVideoCumulativeRevenueEventThresholds"))
        .Field("CustomRewardedVideoRevenueEventsToFirebase",
               CustomRewardedVideoRevenueEventsToFirebase,
               RemoteJson("customRewardedVideoRevenueEventsToFirebase"));

    // App open is the one kind whose load after init is off by default; the asset or the remote
    // key has to turn it on.
    d.Field("AutoLoadAppOpenAfterInit", AutoLoadAppOpenAfterInit,
            Remote("autoLoadAppOpenAfterInit"))
        .Field("AutoLoadAppOpenAfterClose", AutoLoadAppOpenAfterClose,
               Remote("autoLoadAppOpenAfterClose"))
        .Field("FirstAppOpenShowCap", FirstAppOpenShowCap, Remote("firstAppOpenShowCap"))
        .Field("AppOpenShowCap", AppOpenShowCap, Remote("appOpenShowCap"))
        .Field("AppOpenEcpmEventThresholds", AppOpenEcpmEventThresholds,
               RemoteJson("appOpenEcpmEventThresholds"))
        .Field("AppOpenCumulativeRevenueEventThresholds", AppOpenCumulativeRevenueEventThresholds,
               RemoteJson("appOpenCumulativeRevenueEventThresholds"))
        .Field("CustomAppOpenRevenueEventsToFirebase", CustomAppOpenRevenueEventsToFirebase,
               RemoteJson("customAppOpenRevenueEventsToFirebase"));

    d.Field("AutoLoadMrecAfterInit", AutoLoadMrecAfterInit, Remote("autoLoadMrecAfterInit"))
        .Field("MrecEcpmEventThresholds", MrecEcpmEventThresholds,
               RemoteJson("mrecEcpmEventThresholds"))
        .Field("MrecCumulativeRevenueEventThresholds", MrecCumulativeRevenueEventThresholds,
               RemoteJson("mrecCumulativeRevenueEventThresholds"))
        .Field("CustomMrecRevenueEventsToFirebase", CustomMrecRevenueEventsToFirebase,
               RemoteJson("customMrecRevenueEventsToFirebase"));

    // These entries carry no kind in their names and apply across the kinds. Three event streams
    // (eCPM, ad revenue, cumulative revenue) each have one switch for Adjust and one for Firebase,
    // so a stream can go to either, both or neither. By default only ad revenue to Adjust is off.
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

    // The ids are a list of strings, so the remote value must be a JSON array even for a single
    // device.
    d.Field("OpenMediationDebuggerOnTestDevices", OpenMediationDebuggerOnTestDevices,
            Remote("openMediationDebuggerOnTestDevices"))
        .Field("TestDeviceIds", TestDeviceIds, RemoteJson("adsTestDevices"));
}

}  // namespace QuorvaleGames::AdhavenModule
