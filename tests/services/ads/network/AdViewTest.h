#pragma once
// Fixture of the adapter's banner, app-open and MREC tests: the services
// launched on a device profile whose "units" say how the SDK stand-in
// answers, consent answered and the adapter's SDK started (its ready handler
// has built the business ads and the app-open and MREC units).

#include <string>

#include "platform/ads/MediationSdk.h"
#include "services/ServicesTest.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace adapter_test {

class AdViewTest : public services_test::ServicesTest {
protected:
    static constexpr const char* kTag = "Adhaven-Applovin";

    /// `device` adds members to the profile (before "sdk").
    void LaunchSdk(const std::string& units = "{}", const std::string& device = "") {
        SetDeviceProfile("{" + device +
                         R"("sdk": {"mediation": {"initDelaySeconds": 0.1, "units": )" + units +
                         "}}}");
        LaunchServices();
        StartConsentAndWait();
        Start<QuorvaleGames::AdhavenModule::ApplovinMediationService>();
        StepSeconds(0.5);
        ASSERT_TRUE(platform::MediationSdk::IsInitialized());
    }

    static QuorvaleGames::AdhavenModule::ApplovinMediationService& Service() {
        return QuorvaleGames::AdhavenModule::ApplovinMediationService::Instance();
    }
};

}  // namespace adapter_test
