#include "services/ads/core/PartialScreenAds.h"

#include "engine/core/Delegate.h"
#include "services/ads/core/Adhaven.h"

namespace QuorvaleGames::AdhavenModule {

void PartialScreenAd::Show(const AdTag& adTag) {
    if (!Enabled()) return Refuse(" is disabled");
    if (IsShowing()) return Refuse(" is already showing");
    Unit()->Show(adTag);
}

void PartialScreenAd::Hide() {
    if (!Enabled()) return Refuse(" is disabled");
    if (!IsShowing()) return Refuse(" is already hidden");
    Unit()->Hide();
}

void PartialScreenAd::Destroy() {
    const auto unit = Unit();
    if (!unit) return;
    if (unit->IsDestroyed()) return Refuse(" is already destroyed");
    unit->Destroy();
}

bool PartialScreenAd::IsDestroyed() const {
    const auto unit = Unit();
    return unit && unit->IsDestroyed();
}

void PartialScreenAd::Subscribe(IAdPartialScreen& unit) {
    AdWrapper::Subscribe(unit);
    using Plain = engine::Delegate<void()>;
    unit.Hidden += Plain(this, &PartialScreenAd::HandleHidden);
    unit.Destroyed += Plain(this, &PartialScreenAd::HandleDestroyed);
}

void PartialScreenAd::HandleHidden() {
    Hidden.Invoke();
}

void PartialScreenAd::HandleDestroyed() {
    Destroyed.Invoke();
}

std::shared_ptr<IAdPartialScreen> BannerAd::Unit() const {
    auto* service = Adhaven::Service();
    return service ? service->Banner() : nullptr;
}

RevenueEventLists BannerAd::RevenueLists(const AdhavenConfig& c) const {
    return {&c.BannerEcpmEventThresholds, &c.BannerCumulativeRevenueEventThresholds,
            &c.CustomBannerRevenueEventsToFirebase};
}

void BannerAd::HandleLoaded() {
    PartialScreenAd::HandleLoaded();
    const auto config = Adhaven::Config();
    if (config && config->AutoShowBannerAfterLoad) Show(std::nullopt);
}

std::shared_ptr<IAdPartialScreen> MrecAd::Unit() const {
    const auto* handler = dynamic_cast<const IMrecAdHandler*>(Adhaven::Service());
    return handler ? handler->Mrec() : nullptr;
}

RevenueEventLists MrecAd::RevenueLists(const AdhavenConfig& c) const {
    return {&c.MrecEcpmEventThresholds, &c.MrecCumulativeRevenueEventThresholds,
            &c.CustomMrecRevenueEventsToFirebase};
}

}  // namespace QuorvaleGames::AdhavenModule
