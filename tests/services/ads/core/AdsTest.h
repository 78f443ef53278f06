#pragma once
// Fixture of the ads tests: a launch without the built-in mediation service
// and analytics back-ends, a recording service and recording analytics in
// their place, an inventory that knows the no-ads item, and the start-up
// order the chain uses (consent, remote settings, inventory, then ads).

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "foundation/storage/Item.h"
#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"
#include "services/ServicesTest.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"
#include "services/ads/core/RecordingMediationService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace ads_test {

using QuorvaleGames::PackrillModule::Packrill;
using services_test::Answer;

inline constexpr const char* kNoAdsId = "tq-NoAds";

class AdsTest : public services_test::ServicesTest {
protected:
    /// Launches with a fresh recording service (the full one serves app-open
    /// and medium-rectangle ads too), registered unless `registerService` is false.
    void LaunchAds(bool fullService = false, bool registerService = true) {
        LaunchServices(false);
        if (fullService) {
            auto full = std::make_unique<FullMediationService>();
            fullServicePtr = full.get();
            service = std::move(full);
        } else {
            service = std::make_unique<RecordingMediationService>();
            fullServicePtr = nullptr;
        }
        analytics = std::make_unique<RecordingAnalytics>();
        QuorvaleGames::CountwiseModule::Countwise::RegisterService(*analytics);
        auto packrill = std::make_shared<QuorvaleGames::PackrillModule::PackrillConfig>();
        packrill->itemDatabase.Set(kNoAdsId, noAdsItem);
        engine::Resources::Add("Config/PackrillConfig", packrill);
        if (registerService) Adhaven::RegisterService(*service);
    }

    /// Consent, remote settings and the inventory answered, then the ads
    /// module started; the service answers `serviceAnswer`.
    Answer StartAds(InitializationResult serviceAnswer = InitializationResult::Initialized) {
        Start<QuorvaleGames::DataUsageConsent::DataUsageConsentManager>();
        Start<QuorvaleGames::SkyvaneModule::Skyvane>();
        Start<Packrill>();
        auto answer = Start<Adhaven>();
        service->Answer(serviceAnswer);
        return answer;
    }

    [[nodiscard]] FullMediationService& Full() { return *fullServicePtr; }

    std::shared_ptr<QuorvaleGames::PackrillModule::Models::Item> noAdsItem =
        QuorvaleGames::PackrillModule::Models::Item::Create(kNoAdsId, "No Ads", 1);
    std::unique_ptr<RecordingMediationService> service;
    FullMediationService* fullServicePtr = nullptr;
    std::unique_ptr<RecordingAnalytics> analytics;
};

}  // namespace ads_test
