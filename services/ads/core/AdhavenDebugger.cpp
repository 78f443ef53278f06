/*
 * Builds the rows and buttons of the ads debug page and feeds them from three live sources: the
 * mediation service, the ad wrappers and the configuration. The required part also subscribes to
 * the wrappers' record events, whose handlers keep the latest record of each kind in a member; the
 * optional part adds views that read those members by address. Values are fetched through lambdas
 * instead of being stored when a row is added. Each ad kind owns a block of one hundred
 * priorities, 100 for the banner up to 500 for the medium rectangle, and 600 holds the general
 * entries.
 */
#include "services/ads/core/AdhavenDebugger.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Delegate.h"
#include "engine/core/TypeName.h"
#include "foundation/text/Format.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"

namespace QuorvaleGames::AdhavenModule {

namespace {

constexpr int kMin = AdhavenDebugger::kMinimumPriority;

/// Invariant text of a number, as the record views show it.
std::string Invariant(double value) {
    return foundation::Format("{0}", value);
}

// Turns {100, 500, 1000} into "100,500,1000" and an empty list into empty text. The text is empty
// only before the first number, so that test alone decides where a comma goes.
std::string Joined(const AdhavenConfig::Thresholds& values) {
    std::string text;
    for (const int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

std::shared_ptr<AdhavenConfig> Config() {
    return Adhaven::Config();
}

// Reads one configuration member, chosen by a member pointer, at the moment of the call, so a view
// built on it follows later changes to the configuration. Without a configuration it gives false,
// 0 or an empty list, which on the page looks the same as a setting with that value.
template <class T>
T FromConfig(T AdhavenConfig::*field) {
    // The local shared pointer keeps the configuration alive until the member has been copied into
    // the result.
    const auto config = Config();
    return config ? (*config).*field : T{};
}

}  // namespace

// ---- required ------------------------------------------------------------------------

void AdhavenDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // The page labels the view with the registered service's type; with none
    // registered there is nothing to report, so it reads "None" and empty.
    if (auto* service = Adhaven::Service()) {
        // typeid gives the type of the actual service only when applied to the object; applied to
        // the pointer it would name the pointer type.
        const IMediationService& registered = *service;
        // The label is fixed now, but the value looks the service up again on each read, so it
        // turns false, without touching a null pointer, if the service is gone by then.
        AddRequiredView(
            engine::DynamicTypeName(typeid(registered)),
            [] { return Adhaven::Service() && Adhaven::Service()->Ready(); }, nullptr, kMin + 5);
    } else {
        // Takes the same priority as the service row, so either one fills the same place. The
        // choice is made once: a service registered later does not change this row.
        AddRequiredView(
            "None", [] { return std::string(); }, nullptr, kMin + 5);
    }
    AddRequiredView(
        "NoAds", [] { return Adhaven::NoAds(); }, nullptr, kMin + 6);

    using Data = AdDataEvent::Handler;
    // The handlers write members that exist as long as the page object, so it does not matter
    // whether the optional views are added before or after this. Each new record replaces the one
    // before it; no history is kept.
    Adhaven::Banner().AdDataObtained += Data(this, &AdhavenDebugger::OnBannerDataInitialized);
    Adhaven::Interstitial().AdDataObtained +=
        Data(this, &AdhavenDebugger::OnInterstitialDataInitialized);
    Adhaven::RewardedVideo().AdDataObtained +=
        Data(this, &AdhavenDebugger::OnRewardedVideoDataInitialized);
    Adhaven::AppOpen().AdDataObtained += Data(this, &AdhavenDebugger::OnAppOpenDataInitialized);
    Adhaven::Mrec().AdDataObtained += Data(this, &AdhavenDebugger::OnMrecDataInitialized);
    using Revenue = AdRevenueEvent::Handler;
    // These handlers receive the ad as well but store only the revenue record. A kind's two
    // records can therefore describe different ads: if a second ad is reported before its revenue
    // is, the source shown is the second ad's and the revenue still the first's.
    Adhaven::Banner().RevenueDataObtained +=
        Revenue(this, &AdhavenDebugger::OnBannerRevenueDataInitialized);
    Adhaven::Interstitial().RevenueDataObtained +=
        Revenue(this, &AdhavenDebugger::OnInterstitialRevenueDataInitialized);
    Adhaven::RewardedVideo().RevenueDataObtained +=
        Revenue(this, &AdhavenDebugger::OnRewardedVideoRevenueDataInitialized);
    Adhaven::AppOpen().RevenueDataObtained +=
        Revenue(this, &AdhavenDebugger::OnAppOpenRevenueDataInitialized);
    Adhaven::Mrec().RevenueDataObtained +=
        Revenue(this, &AdhavenDebugger::OnMrecRevenueDataInitialized);
}

// ---- optional ------------------------------------------------------------------------

void AdhavenDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "OpenDebugMenu", [] { Adhaven::OpenDebugMenu(); }, 1);
    // Reads the tag when a button is pressed, so a tag typed in after the page was built is still
    // used. With none set, the show call receives an empty optional.
    const auto tag = [this] { return _testTag; };

    // The lambdas below refer to the wrapper itself and not to this local name, so they stay
    // usable after the method returns for as long as the wrapper lives. The same holds for the
    // other four kinds.
    auto& banner = Adhaven::Banner();
    AddSwitchViews(
        100, "BannerRetryAttempt", [&banner] { return banner.RetryAttempt(); },
        "AutoLoadBannerAfterInit", 101, &AdhavenConfig::AutoLoadBannerAfterInit,
        "AutoShowBannerAfterLoad", 102, &AdhavenConfig::AutoShowBannerAfterLoad);
    // With no cap rows in the banner block, the state rows follow the switches directly, at 103 to
    // 105.
    AddStateViews("Banner", 103, banner);
    AddRecordViews("Banner", 100, &_bannerDto, &_bannerRevenueDto);
    AddThresholdViews("Banner", 100, &AdhavenConfig::BannerEcpmEventThresholds,
                      &AdhavenConfig::BannerCumulativeRevenueEventThresholds);
    AddOptionalButton(
        "BannerLoad", [&banner] { banner.Load(); }, 160);
    AddOptionalButton(
        "BannerShow", [&banner, tag] { banner.Show(tag()); }, 161);
    AddOptionalButton(
        "BannerHide", [&banner] { banner.Hide(); }, 162);
    AddOptionalButton(
        "BannerDestroy", [&banner] { banner.Destroy(); }, 163);

    auto& interstitial = Adhaven::Interstitial();
    AddSwitchViews(
        200, "InterstitialRetryAttempt", [&interstitial] { return interstitial.RetryAttempt(); },
        "AutoLoadInterstitialAfterInit", 201, &AdhavenConfig::AutoLoadInterstitialAfterInit,
        "AutoLoadInterstitialAfterClose", 202, &AdhavenConfig::AutoLoadInterstitialAfterClose);
    // Cap settings take 203 and 204, and the values worked out from the cooldown take 209 to 211.
    // The state rows must therefore start at 206 to fill 206 to 208 without a clash.
    AddCapViews("Interstitial", "FirstInterstitialShowCap", 203,
                &AdhavenConfig::FirstInterstitialShowCap, "InterstitialShowCap", 204,
                &AdhavenConfig::InterstitialShowCap, 200, interstitial);
    AddStateViews("Interstitial", 206, interstitial);
    AddRecordViews("Interstitial", 200, &_interstitialDto, &_interstitialRevenueDto);
    AddThresholdViews("Interstitial", 200, &AdhavenConfig::InterstitialEcpmEventThresholds,
                      &AdhavenConfig::InterstitialCumulativeRevenueEventThresholds);
    AddOptionalButton(
        "InterstitialLoad", [&interstitial] { interstitial.Load(); }, 260);
    AddOptionalButton(
        "InterstitialShow", [&interstitial, tag] { interstitial.Show(tag()); }, 261);

    auto& rewarded = Adhaven::RewardedVideo();
    AddSwitchViews(
        300, "RewardedVideoRetryAttempt", [&rewarded] { return rewarded.RetryAttempt(); },
        "AutoLoadRewardedVideoAfterInit", 301, &AdhavenConfig::AutoLoadRewardedVideoAfterInit,
        "AutoLoadRewardedVideoAfterClose", 302, &AdhavenConfig::AutoLoadRewardedVideoAfterClose);
    AddStateViews("RewardedVideo", 303, rewarded);
    AddRecordViews("RewardedVideo", 300, &_rewardedVideoDto, &_rewardedVideoRevenueDto);
    AddThresholdViews("RewardedVideo", 300, &AdhavenConfig::RewardedVideoEcpmEventThresholds,
                      &AdhavenConfig::RewardedVideoCumulativeRevenueEventThresholds);
    AddOptionalButton(
        "RewardedVideoLoad", [&rewarded] { rewarded.Load(); }, 360);
    // The two callbacks only write a log line, so they grant no reward.
    AddOptionalButton(
        "RewardedVideoShow",
        [&rewarded, tag] {
            // Each press replaces the callbacks of a show still waiting.
            rewarded.Show([] { Adhaven::Instance().Logger().Info("Rewarded Video watched"); },
                          [] { Adhaven::Instance().Logger().Info("Rewarded Video aborted"); },
                          tag());
        },
        361);

    // The switches sit at 402 and 403 here, one step later than in the interstitial block, so the
    // caps follow at 404 and 405.
    auto& appOpen = Adhaven::AppOpen();
    AddSwitchViews(
        400, "AppOpenRetryAttempt", [&appOpen] { return appOpen.RetryAttempt(); },
        "AutoLoadAppOpenAfterInit", 402, &AdhavenConfig::AutoLoadAppOpenAfterInit,
        "AutoLoadAppOpenAfterClose", 403, &AdhavenConfig::AutoLoadAppOpenAfterClose);
    AddCapViews("", "FirstAppOpenShowCap", 404, &AdhavenConfig::FirstAppOpenShowCap,
                "AppOpenShowCap", 405, &AdhavenConfig::AppOpenShowCap, 400, appOpen);
    AddStateViews("", 406, appOpen);
    AddRecordViews("", 400, &_appOpenDto, &_appOpenRevenueDto);
    AddThresholdViews("AppOpen", 400, &AdhavenConfig::AppOpenEcpmEventThresholds,
                      &AdhavenConfig::AppOpenCumulativeRevenueEventThresholds);
    // The two buttons are labelled plainly "Load" and "Show", while the threshold rows above start
    // with "AppOpen"; the priorities, 400 to 461, identify the block more reliably than the
    // labels.
    AddOptionalButton(
        "Load", [&appOpen] { appOpen.Load(); }, 460);
    AddOptionalButton(
        "Show", [&appOpen, tag] { appOpen.Show(tag()); }, 461);

    auto& mrec = Adhaven::Mrec();
    // The medium rectangle has one switch only. The null label drops the third row, and the 0 and
    // null member pointer after it are then unused.
    AddSwitchViews(
        500, "MrecRetryAttempt", [&mrec] { return mrec.RetryAttempt(); }, "AutoLoadMrecAfterInit",
        501, &AdhavenConfig::AutoLoadMrecAfterInit, nullptr, 0, nullptr);
    AddStateViews("Mrec", 503, mrec);
    AddRecordViews("Mrec", 500, &_mrecDto, &_mrecRevenueDto);
    AddThresholdViews("Mrec", 500, &AdhavenConfig::MrecEcpmEventThresholds,
                      &AdhavenConfig::MrecCumulativeRevenueEventThresholds);
    AddOptionalButton(
        "MrecLoad", [&mrec] { mrec.Load(); }, 560);
    AddOptionalButton(
        "MrecShow", [&mrec, tag] { mrec.Show(tag()); }, 561);
    AddOptionalButton(
        "MrecHide", [&mrec] { mrec.Hide(); }, 562);
    AddOptionalButton(
        "MrecDestroy", [&mrec] { mrec.Destroy(); }, 563);

    AddGeneralBlock();
}

void AdhavenDebugger::AddSwitchViews(int retryPriority, const std::string& retryLabel,
                                     const std::function<int()>& retry, const char* autoLoad,
                                     int autoLoadAt, bool AdhavenConfig::*autoLoadField,
                                     const char* third, int thirdAt,
                                     bool AdhavenConfig::*thirdField) {
    // The null argument stands where an editable entry passes its setter, as "TestTag" does, so
    // this row is read-only.
    AddOptionalView(retryLabel, retry, nullptr, retryPriority);
    AddOptionalView(
        autoLoad, [autoLoadField] { return FromConfig(autoLoadField); }, nullptr, autoLoadAt);
    // Besides skipping the row, this check keeps a null member pointer from reaching FromConfig,
    // which would apply it to the configuration.
    if (third)
        AddOptionalView(
            third, [thirdField] { return FromConfig(thirdField); }, nullptr, thirdAt);
}

// The template body is in this source file, so only code here can instantiate it. A wrapper needs
// just the three state queries to be usable.
template <class TWrapper>
void AdhavenDebugger::AddStateViews(const std::string& prefix, int first, TWrapper& wrapper) {
    AddOptionalView(
        prefix + "IsLoading", [&wrapper] { return wrapper.IsLoading(); }, nullptr, first);
    AddOptionalView(
        prefix + "IsLoaded", [&wrapper] { return wrapper.IsLoaded(); }, nullptr, first + 1);
    AddOptionalView(
        prefix + "IsShowing", [&wrapper] { return wrapper.IsShowing(); }, nullptr, first + 2);
}

// Needs a wrapper that also offers Cooldown and NextShowTime. The two setting rows take explicit
// priorities, while the other three are counted from the block's base: 200 gives 209, 210 and 211.
template <class TWrapper>
void AdhavenDebugger::AddCapViews(const std::string& prefix, const char* firstCap, int firstCapAt,
                                  int AdhavenConfig::*firstCapField, const char* showCap,
                                  int showCapAt, int AdhavenConfig::*showCapField, int base,
                                  TWrapper& wrapper) {
    AddOptionalView(
        firstCap, [firstCapField] { return FromConfig(firstCapField); }, nullptr, firstCapAt);
    AddOptionalView(
        showCap, [showCapField] { return FromConfig(showCapField); }, nullptr, showCapAt);
    // Capped means that some cooldown is left: 12.5 reads as capped, while 0 or -3 does not.
    AddOptionalView(
        prefix + "IsCapped", [&wrapper] { return wrapper.Cooldown() > 0; }, nullptr, base + 9);
    // A cooldown that has passed reads 0, not how long ago it passed.
    AddOptionalView(
        prefix + "Cooldown",
        [&wrapper] { return static_cast<float>(std::max(wrapper.Cooldown(), 0.0)); }, nullptr,
        base + 10);
    AddOptionalView(
        prefix + "NextShowTime",
        [&wrapper] { return foundation::Format("{0}", wrapper.NextShowTime()); }, nullptr,
        base + 11);
}

// Takes the addresses of the page's record pointers, not the pointers themselves. They may still
// be null when the rows are built, and a copy would stay null after a handler stored a record.
void AdhavenDebugger::AddRecordViews(const std::string& prefix, int base, const AdDTOPtr* ad,
                                     const AdRevenueDTOPtr* revenue) {
    // Each view shows nothing while its kind has no record.
    const auto text = [this, ad](const std::string& label, int at, std::string AdDTO::*field) {
        AddOptionalView(
            label, [ad, field] { return *ad ? (**ad).*field : std::string(); }, nullptr, at);
    };
    text(prefix + "Source", base + 40, &AdDTO::Source);
    // Empty text, not 0, marks a missing record, so an ad that earned nothing can be told from one
    // with no revenue report. This row and the two eCPM rows depend on the revenue record; the
    // other six depend on the ad record.
    AddOptionalView(
        prefix + "Revenue",
        [revenue] { return *revenue ? Invariant((*revenue)->Revenue()) : std::string(); }, nullptr,
        base + 41);
    AddOptionalView(
        prefix + "LoadingDuration",
        [ad] { return *ad ? Invariant((*ad)->LoadingDuration()) : std::string(); }, nullptr,
        base + 42);
    AddOptionalView(
        prefix + "WaterfallLatency",
        [ad] { return *ad ? std::to_string((*ad)->WaterfallLatency) : std::string(); }, nullptr,
        base + 43);
    text(prefix + "Id", base + 44, &AdDTO::Id);
    text(prefix + "Tag", base + 45, &AdDTO::Tag);
    text(prefix + "CreativeId", base + 46, &AdDTO::CreativeId);
    AddOptionalView(
        prefix + "Ecpm",
        [revenue] { return *revenue ? Invariant((*revenue)->Ecpm()) : std::string(); }, nullptr,
        base + 47);
    AddOptionalView(
        prefix + "EcpmInDollar",
        [revenue] { return *revenue ? Invariant((*revenue)->EcpmInDollar()) : std::string(); },
        nullptr, base + 48);
}

// Continues right after the record rows: for base 100 those end at 148 and these take 149 and 150,
// leaving a gap before the buttons at 160.
void AdhavenDebugger::AddThresholdViews(const std::string& prefix, int base,
                                        AdhavenConfig::Thresholds AdhavenConfig::*ecpm,
                                        AdhavenConfig::Thresholds AdhavenConfig::*cumulative) {
    AddOptionalView(
        prefix + "EcpmEventThresholds", [ecpm] { return Joined(FromConfig(ecpm)); }, nullptr,
        base + 49);
    AddOptionalView(
        prefix + "CumulativeRevenueEventThresholds",
        [cumulative] { return Joined(FromConfig(cumulative)); }, nullptr, base + 50);
}

void AdhavenDebugger::AddGeneralBlock() {
    // Whatever is entered becomes a present tag, even empty text. Only the clear button brings
    // back the state in which the show buttons pass no tag.
    AddOptionalView(
        "TestTag", [this] { return _testTag.value_or(""); },
        [this](const std::string& tag) { _testTag = tag; }, 600);
    AddOptionalButton(
        "ClearTestTag", [this] { _testTag.reset(); }, 601);
    AddOptionalView(
        "FirstSession", [] { return Adhaven::FirstSession(); }, nullptr, 602);
    AddOptionalView(
        "CumulativeEcpmEvents", [] { return FromConfig(&AdhavenConfig::CumulativeEcpmEvents); },
        nullptr, 608);
    // Reads 0 while there is no configuration; the configuration's own default is 2500.
    AddOptionalView(
        "MaxEcpmThreshold", [] { return FromConfig(&AdhavenConfig::MaxEcpmThreshold); }, nullptr,
        609);
    AddOptionalView(
        "SendEcpmEventsToAdjust", [] { return FromConfig(&AdhavenConfig::SendEcpmEventsToAdjust); },
        nullptr, 611);
    AddOptionalView(
        "SendAdRevenueEventsToAdjust",
        [] { return FromConfig(&AdhavenConfig::SendAdRevenueEventsToAdjust); }, nullptr, 612);
    AddOptionalView(
        "SendEcpmEventsToFirebase",
        [] { return FromConfig(&AdhavenConfig::SendEcpmEventsToFirebase); }, nullptr, 613);
    AddOptionalView(
        "SendAdRevenueEventsToFirebase",
        [] { return FromConfig(&AdhavenConfig::SendAdRevenueEventsToFirebase); }, nullptr, 614);
    AddOptionalView(
        "OpenMediationDebuggerOnTestDevices",
        [] { return FromConfig(&AdhavenConfig::OpenMediationDebuggerOnTestDevices); }, nullptr,
        617);
}

}  // namespace QuorvaleGames::AdhavenModule
