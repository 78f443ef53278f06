#pragma once
// The partial-screen wrappers: the banner and the medium rectangle. Neither
// is paced. Show and Hide pass the module's gates; Destroy does not test
// Enabled, so the no-ads state can still remove a banner. The banner shows
// itself after each load while AutoShowBannerAfterLoad is set. The no-ads
// item switches both off.

#include <memory>

#include "services/ads/core/AdWrapper.h"

namespace QuorvaleGames::AdhavenModule {

class PartialScreenAd : public AdWrapper<IAdPartialScreen> {
public:
    /// Refused while disabled or already showing.
    void Show(const AdTag& adTag) override;
    /// Refused while disabled or not showing.
    void Hide() override;
    /// Refused when already destroyed; nothing without a unit.
    void Destroy() override;
    [[nodiscard]] bool IsDestroyed() const override;

protected:
    using AdWrapper::AdWrapper;
    void Subscribe(IAdPartialScreen& unit) override;

private:
    void HandleHidden();
    void HandleDestroyed();
};

class BannerAd final : public PartialScreenAd {
public:
    BannerAd() : PartialScreenAd({"Banner", "BannerAd"}) {}

protected:
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Unit() const override;
    [[nodiscard]] RevenueEventLists RevenueLists(const AdhavenConfig& config) const override;
    void HandleLoaded() override;
};

class MrecAd final : public PartialScreenAd {
public:
    MrecAd() : PartialScreenAd({"Mrec", "MrecAd"}) {}

protected:
    /// Only from a service that also serves medium rectangles.
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Unit() const override;
    [[nodiscard]] RevenueEventLists RevenueLists(const AdhavenConfig& config) const override;
};

}  // namespace QuorvaleGames::AdhavenModule
