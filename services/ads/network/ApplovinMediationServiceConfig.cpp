/*
 * Binds the adapter's stored settings to their asset names and remote keys, and turns the stored
 * unit ids into the lists the ad units work from. Describe is the one place where a field gets its
 * name and, if it has one, its remote key. The id lists are built anew at each call from the
 * Android fields, so a changed field shows in the next call. They share one shape, an optional
 * fast id followed by the default id, and the banner list alone also removes a duplicate.
 */
#include "services/ads/network/ApplovinMediationServiceConfig.h"

#include <cctype>
#include <string_view>

#include "services/liveops/remoteconfig/RemoteSetting.h"

#ifndef SCOPELINE_MEDIATION_SDK_KEY
#error "SCOPELINE_MEDIATION_SDK_KEY must be defined by the build (see the CMake cache variable)"
#endif

namespace QuorvaleGames::AdhavenModule {

namespace {

// Bound through remote settings, never as a default, with no parser.
engine::FieldAttributes Remote(std::string key) {
    return SkyvaneModule::RemoteSetting(std::move(key));
}

/// [trimmed fast id, when set], then `defaultId` as given.
ApplovinMediationServiceConfig::Ids FastThenDefault(const std::string& fastId,
                                                    const std::string& defaultId) {
    // The default id is added even when empty, so the list has one or two entries and is never
    // empty. For example, fast " f1 " with default "d1" gives "f1", "d1", while a fast id of
    // spaces gives only "d1".
    ApplovinMediationServiceConfig::Ids ids;
    if (auto fast = TrimmedId(fastId); !fast.empty()) ids.push_back(std::move(fast));
    ids.push_back(defaultId);
    return ids;
}

}  // namespace

// Narrows the view from both ends and leaves inner white space alone: " ab c " becomes "ab c".
// Input of nothing but white space ends as an empty string, which callers take as no id.
std::string TrimmedId(std::string_view id) {
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!id.empty() && space(id.front())) id.remove_prefix(1);
    while (!id.empty() && space(id.back())) id.remove_suffix(1);
    // Copied into a string of its own, so the result stays valid after the viewed text is gone.
    return std::string(id);
}

std::string ApplovinMediationServiceConfig::BuildSdkKey() {
    // The macro has to expand to a string; the check at the top stops the build when it is not
    // defined at all.
    return SCOPELINE_MEDIATION_SDK_KEY;
}

// The first string names the field in the asset, and Remote gives the key it follows in remote
// settings. The two can differ: _androidFirstInterstitialTimeout follows a key without the leading
// underscore. A field with no Remote, such as a unit id, is not bound to remote settings.
void ApplovinMediationServiceConfig::Describe(engine::Describer& d) {
    // The SDK key is left out on purpose: it comes from the build.
    d.Field("_androidBannerAdUnitID", _androidBannerAdUnitID)
        .Field("androidFastBannerAdUnitId", androidFastBannerAdUnitId)
        .Field("androidFastBannerTimeout", androidFastBannerTimeout,
               Remote("androidFastBannerTimeout"))
        .Field("androidBannerPlacement", androidBannerPlacement, Remote("androidBannerPlacement"))
        .Field("androidBannerVerticalOffset", androidBannerVerticalOffset,
               Remote("androidBannerVerticalOffset"))
        .Field("_androidInterstitialAdUnitID", _androidInterstitialAdUnitID)
        .Field("_androidFastInterstitialAdUnitId", _androidFastInterstitialAdUnitId)
        .Field("_androidFirstInterstitialTimeout", _androidFirstInterstitialTimeout,
               Remote("androidFirstInterstitialTimeout"))
        .Field("_androidInterstitialForceSwitchInterval", _androidInterstitialForceSwitchInterval,
               Remote("androidInterstitialForceSwitchInterval"))
        .Field("_androidRewardedVideoAdUnitID", _androidRewardedVideoAdUnitID)
        .Field("_androidFastRewardedVideoAdUnitId", _androidFastRewardedVideoAdUnitId)
        .Field("_androidFirstRewardedVideoTimeout", _androidFirstRewardedVideoTimeout,
               Remote("androidFirstRewardedVideoTimeout"))
        .Field("_androidRewardedVideoForceSwitchInterval", _androidRewardedVideoForceSwitchInterval,
               Remote("androidRewardedVideoForceSwitchInterval"))
        .Field("_androidAppOpenAdUnitID", _androidAppOpenAdUnitID)
        .Field("_androidMrecAdUnitID", _androidMrecAdUnitID);

    // Mirrors the Android set field for field and is bound whatever the platform, so a setting
    // added to one set needs its twin in the other.
    d.Field("_iosBannerAdUnitID", _iosBannerAdUnitID)
        .Field("iosFastBannerAdUnitId", iosFastBannerAdUnitId)
        .Field("iosFastBannerTimeout", iosFastBannerTimeout, Remote("iosFastBannerTimeout"))
        .Field("iosBannerPlacement", iosBannerPlacement, Remote("iosBannerPlacement"))
        .Field("iosBannerVerticalOffset", iosBannerVerticalOffset,
               Remote("iosBannerVerticalOffset"))
        .Field("_iosInterstitialAdUnitID", _iosInterstitialAdUnitID)
        .Field("_iosFastInterstitialAdUnitId", _iosFastInterstitialAdUnitId)
        .Field("_iosFirstInterstitialTimeout", _iosFirstInterstitialTimeout,
               Remote("iosFirstInterstitialTimeout"))
        .Field("_iosInterstitialForceSwitchInterval", _iosInterstitialForceSwitchInterval,
               Remote("iosInterstitialForceSwitchInterval"))
        .Field("_iosRewardedVideoAdUnitID", _iosRewardedVideoAdUnitID)
        .Field("_iosFastRewardedVideoAdUnitId", _iosFastRewardedVideoAdUnitId)
        .Field("_iosFirstRewardedVideoTimeout", _iosFirstRewardedVideoTimeout,
               Remote("iosFirstRewardedVideoTimeout"))
        .Field("_iosRewardedVideoForceSwitchInterval", _iosRewardedVideoForceSwitchInterval,
               Remote("iosRewardedVideoForceSwitchInterval"))
        .Field("_iosAppOpenAdUnitID", _iosAppOpenAdUnitID)
        .Field("_iosMrecAdUnitID", _iosMrecAdUnitID);

    // These apply to both platforms, so their keys carry no platform prefix. Two keys are not the
    // field's name in another case: AdaptiveBanner follows adaptiveBannerEnabled, and
    // SetAdjustIdAsUserId follows setAdjustIdAsApplovinUserId. Renaming a key here would cut the
    // field off from values published under the old one.
    d.Field("bannerInitialPollDelay", bannerInitialPollDelay, Remote("bannerInitialPollDelay"))
        .Field("bannerRevenuePollInterval", bannerRevenuePollInterval,
               Remote("bannerRevenuePollInterval"))
        .Field("bannerForceSwitchInterval", bannerForceSwitchInterval,
               Remote("bannerForceSwitchInterval"))
        .Field("_isForChildren", _isForChildren)
        .Field("MuteAudio", MuteAudio)
        .Field("VerboseLogging", VerboseLogging)
        .Field("AdaptiveBanner", AdaptiveBanner, Remote("adaptiveBannerEnabled"))
        .Field("BannerBackgroundColor", BannerBackgroundColor)
        .Field("SetAdjustIdAsUserId", SetAdjustIdAsUserId, Remote("setAdjustIdAsApplovinUserId"));
}

// UseFastBanner tests this trimmed form, so an id of spaces leaves the fast banner off.
std::string ApplovinMediationServiceConfig::FastBannerId() const {
    return TrimmedId(androidFastBannerAdUnitId);
}

ApplovinMediationServiceConfig::Ids ApplovinMediationServiceConfig::BannerAdUnitIds() const {
    // The default id is trimmed here, unlike in the two lists below, so that the comparison sees
    // both ids in the same form.
    auto ids = FastThenDefault(androidFastBannerAdUnitId, TrimmedId(_androidBannerAdUnitID));
    // The size test comes first because a second entry exists only with a fast id. Fast " a1" and
    // default "a1 " both trim to "a1", and one entry is left.
    if (ids.size() == 2 && ids[0] == ids[1]) ids.pop_back();
    return ids;
}

// The same test FastThenDefault makes, so this is true exactly when InterstitialAdUnitIds returns
// two entries.
bool ApplovinMediationServiceConfig::UseInterstitialRevenueOptimization() const {
    return !TrimmedId(_androidFastInterstitialAdUnitId).empty();
}
ApplovinMediationServiceConfig::Ids ApplovinMediationServiceConfig::InterstitialAdUnitIds() const {
    // The default id keeps its white space and equal ids both stay: fast "x" with default "x "
    // gives two entries, "x" and "x ".
    return FastThenDefault(_androidFastInterstitialAdUnitId, _androidInterstitialAdUnitID);
}

// Looks at the fast id alone, so it is true even when the fast and default ids are the same.
bool ApplovinMediationServiceConfig::UseRewardedVideoRevenueOptimization() const {
    return !TrimmedId(_androidFastRewardedVideoAdUnitId).empty();
}
ApplovinMediationServiceConfig::Ids ApplovinMediationServiceConfig::RewardedVideoAdUnitIds() const {
    return FastThenDefault(_androidFastRewardedVideoAdUnitId, _androidRewardedVideoAdUnitID);
}

}  // namespace QuorvaleGames::AdhavenModule
