#pragma once
// What the adapter's ad-view units (the banner units, the MREC and the
// configured single-unit banner) share: the contract's state flags and
// records, load blocking, the device texts sent as custom data, and the
// SDK's ad-view notifications brought to the main thread.
//
// Threads: every operation is a main-thread call. The SDK raises its
// notifications on its worker: there a unit only asks AcceptsOnWorker (which
// may read only what never changes after construction) and posts the
// notification to the main thread, where the unit's handler runs, in the
// order the SDK raised them. A unit that has gone by then is skipped.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/ads/MediationSdk.h"
#include "services/ads/core/AdRecordFill.h"
#include "services/ads/core/AdUnits.h"
#include "services/ads/network/ExtraParameters.h"
#include "services/ads/network/UnitFullScreenAds.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

class AdViewUnit : public IAdPartialScreen,
                   public Abstraction::IApplovinAd,
                   public std::enable_shared_from_this<AdViewUnit> {
public:
    using AdInfo = platform::MediationAdInfo;
    using ErrorInfo = platform::MediationErrorInfo;

    // ---- contract state ----
    [[nodiscard]] bool IsLoaded() const override { return isLoaded_; }
    [[nodiscard]] bool IsLoading() const override { return isLoading_; }
    [[nodiscard]] bool IsShowing() const override { return isShowing_; }
    /// True from construction until the first load, and after Destroy.
    [[nodiscard]] bool IsDestroyed() const override { return isDestroyed_; }
    [[nodiscard]] AdDTOPtr Data() const override { return data_; }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return revenueData_; }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return errorData_; }

    // ---- load blocking: a load asked for while blocked runs at the unblocking ----
    void BlockLoad() override { blockLoad_ = true; }
    void UnblockLoad() override;

    /// Sent as JSON custom data with every creation.
    [[nodiscard]] const ExtraParameters& Extra() const { return extraParameters_; }
    /// A loaded report fills Data with the network placement too.
    static constexpr AdRecordFill kRecordFill{.networkPlacement = true};

    AdViewUnit(const AdViewUnit&) = delete;
    AdViewUnit& operator=(const AdViewUnit&) = delete;

protected:
    explicit AdViewUnit(platform::AdViewKind kind);

    /// The six handlers, on the main thread.
    virtual void OnLoaded(const std::string& unitId, const AdInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& unitId, const ErrorInfo& error) = 0;
    virtual void OnClicked(const std::string& unitId) = 0;
    virtual void OnRevenuePaid(const std::string& unitId, const AdInfo& info) = 0;
    virtual void OnExpanded(const std::string& unitId) = 0;
    virtual void OnCollapsed(const std::string& unitId) = 0;
    /// Whether a notification of `unitId` is this unit's. Any thread.
    [[nodiscard]] virtual bool AcceptsOnWorker(const std::string& unitId) const = 0;

    /// Subscribes the six SDK notifications (again, when called again).
    void SubscribeNotifications();
    /// Drops the SDK subscriptions made so far.
    void UnsubscribeNotifications();
    /// True (and the request remembered) while loads are blocked.
    [[nodiscard]] bool HoldLoad();
    /// Fresh records of a load of `id` in `format`.
    void StartRecords(const std::string& id, const char* format);
    /// The state of a started load, without the event.
    void MarkLoading();
    /// Fills Data (when a load made one) from a loaded ad.
    void FillData(const AdInfo& info);
    /// A new error record of a load failure and the error event (with a record only).
    void ReportLoadError(const ErrorInfo& error);

    [[nodiscard]] platform::AdViewKind Kind() const { return kind_; }
    [[nodiscard]] std::string CustomData() const { return ToJsonObject(extraParameters_); }

    bool isLoaded_ = false;
    bool isLoading_ = false;
    bool isShowing_ = false;
    bool isDestroyed_ = true;
    AdDTOPtr data_;
    AdRevenueDTOPtr revenueData_;
    AdErrorDTOPtr errorData_;

private:
    template <class Handler>
    void Intake(const std::string& unitId, Handler handler);

    platform::AdViewKind kind_;
    bool blockLoad_ = false;
    bool loadRequested_ = false;
    ExtraParameters extraParameters_;
    std::vector<int> subscriptions_;
    engine::Ref<Rigwright::MainThreadDispatcher> dispatcher_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
