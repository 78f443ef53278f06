#pragma once
// One banner unit of the ad-mediation SDK, named by its trimmed unit id. The
// registry holds one unit per id for the run, so the business banner and the
// multi banner naming the same id share one object and its state.
//
// Every load creates the SDK banner again and places it: at the configured
// anchor when the vertical offset is 0, else at x = 0 and a height worked
// out from the safe area, the screen density and the adaptive banner height,
// with the safe-area width. The unit keeps its own flags (no SDK query);
// each payment makes a new revenue record, while Revenue keeps what the last
// load paid (the multi banner ranks its units by it). After each loaded
// report the load start is stamped again, so a refresh measures from there.
// Notifications of other units are dropped (see AdViewUnit for threads).

#include <memory>
#include <string>

#include "services/ads/network/AdViewUnit.h"

namespace QuorvaleGames::AdhavenModule {
class ApplovinMediationServiceConfig;
}

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

class UnitBannerAd : public AdViewUnit {
public:
    /// The registered unit of the trimmed id, made and registered when new.
    [[nodiscard]] static std::shared_ptr<UnitBannerAd> New(const std::string& bannerUnitId);

    // ---- contract ----
    [[nodiscard]] bool Enabled() const override { return !bannerUnitId_.empty(); }
    /// Subscribes the six SDK banner notifications, once.
    void Initialize() override;
    /// Creates and places the SDK banner; nothing while loading or loaded.
    void Load() override;
    /// Shows whatever the state; a tag becomes the SDK placement.
    void Show(const AdTag& adTag) override;
    void Hide() override;
    void Destroy() override;
    /// Hide, Destroy, then the SDK notifications are dropped (Initialized stays set).
    void Dispose();

    // ---- unit ----
    [[nodiscard]] const std::string& BannerUnitId() const { return bannerUnitId_; }
    [[nodiscard]] bool Initialized() const { return initialized_; }
    /// What the last successful load paid (US dollars); 0 before.
    [[nodiscard]] double Revenue() const { return revenue_; }

protected:
    void OnLoaded(const std::string& unitId, const AdInfo& info) override;
    void OnLoadFailed(const std::string& unitId, const ErrorInfo& error) override;
    void OnClicked(const std::string& unitId) override;
    void OnRevenuePaid(const std::string& unitId, const AdInfo& info) override;
    void OnExpanded(const std::string& unitId) override;
    void OnCollapsed(const std::string& unitId) override;
    [[nodiscard]] bool AcceptsOnWorker(const std::string& unitId) const override {
        return unitId == bannerUnitId_;
    }

private:
    explicit UnitBannerAd(std::string bannerUnitId);
    void Log(const std::string& text) const;

    std::string bannerUnitId_;
    bool initialized_ = false;
    double revenue_ = 0;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

/// The adapter's configuration, or its defaults while none is packaged.
[[nodiscard]] const ApplovinMediationServiceConfig& AdapterConfig();

/// Creates the SDK banner of `bannerUnitId` where `config` places it and
/// sets its adaptive switch, background colour and custom data. The single
/// banner units share it.
void CreateAndPlaceBanner(const std::string& bannerUnitId,
                          const ApplovinMediationServiceConfig& config,
                          const std::string& customData);

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
