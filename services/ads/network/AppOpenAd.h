#pragma once
// The adapter's app-open ad: one SDK app-open unit whose id is read from the
// configuration ("AppOpenID", as stored) at every use. It follows the SDK
// unit cycle with these differences: no start guard, every app-open
// notification is taken whatever unit id it carries, loads are never held
// back (it is no IApplovinAd), and whether it is loaded is the SDK's answer.
// A display failure before any load first makes a fresh record, as a load
// does, so its error event always carries one.
//
// Threads: operations on the main thread; the SDK's notifications are
// posted from its worker to the main thread, where every change happens.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/ads/MediationSdk.h"
#include "services/ads/core/AdRecordFill.h"
#include "services/ads/core/AdUnits.h"
#include "services/ads/network/ExtraParameters.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

class AppOpenAd : public IAdFullScreen, public std::enable_shared_from_this<AppOpenAd> {
public:
    [[nodiscard]] static std::shared_ptr<AppOpenAd> Create();

    // ---- contract ----
    /// The configured id is not empty.
    [[nodiscard]] bool Enabled() const override;
    /// Enabled, the SDK started, and its app-open ad of the id ready.
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] bool IsLoading() const override { return isLoading_; }
    [[nodiscard]] bool IsShowing() const override { return isShowing_; }
    [[nodiscard]] AdDTOPtr Data() const override { return data_; }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return revenueData_; }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return errorData_; }
    /// Subscribes the seven SDK app-open callbacks (again when called again).
    void Initialize() override;
    void Load() override;
    /// Straight to the SDK; the ads module gates it.
    void Show(const AdTag& adTag) override;

    [[nodiscard]] const ExtraParameters& Extra() const { return extraParameters_; }
    /// A loaded report leaves the network placement of Data at its default.
    static constexpr AdRecordFill kRecordFill{.networkPlacement = false};

protected:
    AppOpenAd();

private:
    using AdInfo = platform::MediationAdInfo;
    using ErrorInfo = platform::MediationErrorInfo;

    template <class Handler>
    void Intake(Handler handler);
    void OnLoaded(const std::string& unitId, const AdInfo& info);
    void OnLoadFailed(const std::string& unitId, const ErrorInfo& error);
    void OnDisplayed(const std::string& unitId);
    void OnDisplayFailed(const std::string& unitId, const ErrorInfo& error);
    void OnClicked(const std::string& unitId);
    void OnHidden(const std::string& unitId);
    void OnRevenuePaid(const std::string& unitId, const AdInfo& info);
    void NewRecords(const std::string& id);
    void ReportError(AdOpError op, const ErrorInfo& error);

    bool isLoading_ = false;
    bool isShowing_ = false;
    AdDTOPtr data_;
    AdRevenueDTOPtr revenueData_;
    AdErrorDTOPtr errorData_;
    ExtraParameters extraParameters_;
    engine::Ref<Rigwright::MainThreadDispatcher> dispatcher_;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
