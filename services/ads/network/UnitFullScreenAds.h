#pragma once
// Units of the ad-mediation SDK's full-screen ads: one object drives one SDK
// unit, named by its (trimmed) unit id, as an ad of the mediation contract.
// The unit keeps its own loading and showing flags; whether it is loaded is
// the SDK's answer at the moment of asking. Each load makes new records,
// which the SDK's notifications fill; the events hand out the unit's own
// record objects. While loads are blocked, a load is only remembered and the
// unblocking replays one.
//
// Threads: Initialize, Load, Show and the blocking calls are main-thread
// calls. The SDK's notifications may come on any thread: there the unit only
// compares the unit id (other units' notifications are ignored) and posts
// the handler to the main thread, where every flag change and event happens,
// in the order posted. A unit that holds no record yet (a second unit of the
// same id) still runs the flag steps of a notification and skips its record
// steps and the events that carry a record.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/ads/MediationSdk.h"
#include "services/ads/core/AdRecordFill.h"
#include "services/ads/core/AdUnits.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

namespace Abstraction {
/// The adapter's load blocking, on every ad class of the adapter but the app-open unit.
class IApplovinAd {
public:
    virtual ~IApplovinAd() = default;
    virtual void BlockLoad() = 0;
    virtual void UnblockLoad() = 0;
};
}  // namespace Abstraction

/// The log texts, SDK kind and rules that tell the unit classes apart.
struct UnitFullScreenTexts {
    platform::FullScreenKind kind;
    const char* format;         ///< Format of the record at Load
    const char* initializeTag;  ///< before "Attempt to initialize ad"
    bool initializeLinesWithId;
    const char* lineTag;  ///< before each notification line and SDK text
    const char* invalidIdError;
    bool logsLoadShowAndBlock;  ///< the load, show and blocking Debug lines
    /// Takes the notifications of every unit id of its kind (the configured classes).
    bool takesEveryUnitId;
    bool keepsRevenue;     ///< Revenue follows each successful load
    const char* textForm;  ///< ToString; null for none of its own
    const char* loaded;
    const char* loadFailed;
    const char* displayed;
    const char* displayFailed;
    const char* clicked;
    const char* hidden;
    const char* revenuePaid;
    const char* rewardReceived;  ///< rewarded kinds only
};

/// The cycle shared by the interstitial and rewarded units. A rewarded kind
/// closes with true exactly when the SDK reported a reward after the last show.
class UnitFullScreenAd : public IAdFullScreen,
                         public Abstraction::IApplovinAd,
                         public std::enable_shared_from_this<UnitFullScreenAd> {
public:
    // ---- contract ----
    [[nodiscard]] bool Enabled() const override { return !UnitId().empty(); }
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] bool IsLoading() const override { return isLoading_; }
    [[nodiscard]] bool IsShowing() const override { return isShowing_; }
    [[nodiscard]] AdDTOPtr Data() const override { return data_; }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return revenueData_; }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return errorData_; }
    /// Subscribes to the SDK's notifications of the kind, once.
    void Initialize() override;
    void Load() override;
    void Show(const AdTag& adTag) override;

    // ---- load blocking ----
    void BlockLoad() override;
    void UnblockLoad() override;

    // ---- unit ----
    /// The id given at construction, trimmed (empty for the configured classes).
    [[nodiscard]] const std::string& AdUnitId() const { return adUnitId_; }
    [[nodiscard]] bool Initialized() const { return initialized_; }
    /// Revenue the SDK reported with the last successful load (US dollars).
    [[nodiscard]] double Revenue() const { return revenue_; }
    /// The custom data of every show: the application version, device model
    /// and OS texts the engine reports, fixed at construction.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& ExtraParameters() const {
        return extraParameters_;
    }
    /// ExtraParameters as a compact JSON object, in entry order.
    [[nodiscard]] std::string CustomData() const;
    /// The class's text form, as the rewarded log lines print it; empty for none.
    [[nodiscard]] std::string ToString() const { return texts_.textForm ? texts_.textForm : ""; }
    /// A loaded report fills Data with the network placement too.
    static constexpr AdRecordFill kRecordFill{.networkPlacement = true};

protected:
    UnitFullScreenAd(const std::string& adUnitId, const UnitFullScreenTexts& texts);

    /// The id the SDK is asked about; the configured classes read it at each use.
    [[nodiscard]] virtual std::string UnitId() const { return adUnitId_; }

private:
    using AdInfo = platform::MediationAdInfo;
    using ErrorInfo = platform::MediationErrorInfo;

    /// Posts `handler` to the main thread when the notification is this
    /// unit's. Any thread.
    template <class Handler>
    void Intake(const std::string& unitId, Handler handler);
    [[nodiscard]] platform::FullScreenListeners MakeListeners();
    [[nodiscard]] bool Rewarded() const { return texts_.rewardReceived != nullptr; }

    void OnLoaded(const std::string& unitId, const AdInfo& info);
    void OnLoadFailed(const std::string& unitId, const ErrorInfo& error);
    void OnDisplayed(const std::string& unitId);
    void OnDisplayFailed(const std::string& unitId, const ErrorInfo& error);
    void OnClicked(const std::string& unitId);
    void OnHidden(const std::string& unitId);
    void OnRevenuePaid(const std::string& unitId, const AdInfo& info);
    void OnRewardReceived(const std::string& unitId, const platform::MediationReward& reward);
    /// A new error record of `op` and the event, when a load record exists.
    void ReportError(AdOpError op, const ErrorInfo& error);

    void Debug(const std::string& text) const;
    void Error(const std::string& text) const;

    const UnitFullScreenTexts& texts_;
    bool watched_ = false;  ///< rewarded kinds: a reward came after the last show
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    std::string adUnitId_;
    bool initialized_ = false;
    bool isLoading_ = false;
    bool isShowing_ = false;
    double revenue_ = 0;
    AdDTOPtr data_;
    AdRevenueDTOPtr revenueData_;
    AdErrorDTOPtr errorData_;
    std::vector<std::pair<std::string, std::string>> extraParameters_;
    engine::Ref<Rigwright::MainThreadDispatcher> dispatcher_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials {

/// The interstitial unit the business and multi-unit interstitial ads hold.
class UnitInterstitialAd : public UnitFullScreenAd {
public:
    [[nodiscard]] static std::shared_ptr<UnitInterstitialAd> Create(const std::string& adUnitId);

protected:
    explicit UnitInterstitialAd(const std::string& adUnitId);
};

/// A single-unit interstitial over the configuration's default id, read at
/// each use and untrimmed; it takes the notifications of every interstitial
/// unit and keeps no revenue. The adapter service does not create one.
class InterstitialAd : public UnitFullScreenAd {
public:
    [[nodiscard]] static std::shared_ptr<InterstitialAd> Create();

protected:
    InterstitialAd();
    [[nodiscard]] std::string UnitId() const override;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Interstitials

namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos {

/// The rewarded unit the business and multi-unit rewarded ads hold.
class UnitRewardedVideoAd : public UnitFullScreenAd {
public:
    [[nodiscard]] static std::shared_ptr<UnitRewardedVideoAd> Create(const std::string& adUnitId);

protected:
    explicit UnitRewardedVideoAd(const std::string& adUnitId);
};

/// As InterstitialAd, for the configuration's default rewarded id.
class RewardedVideoAd : public UnitFullScreenAd {
public:
    [[nodiscard]] static std::shared_ptr<RewardedVideoAd> Create();

protected:
    RewardedVideoAd();
    [[nodiscard]] std::string UnitId() const override;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::RewardedVideos
