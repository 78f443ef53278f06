#pragma once
// Fixture of the adapter's ad tests: the ad-mediation SDK stand-in started
// on its own, as the adapter starts it, with the units' behaviour from the
// device profile. The adapter's own ads are not made, so the SDK's counts
// and shows are those of the ads under test.

#include <string>
#include <vector>

#include "platform/ads/MediationSdk.h"
#include "services/ServicesTest.h"

namespace adapter_test {

inline constexpr const char* kTag = "Adhaven-Applovin";

class AdapterTest : public services_test::ServicesTest {
protected:
    /// Launches with `units` as the SDK's "units" (and `device`, members of
    /// the profile ending in a comma), starts the SDK and clears the log.
    void LaunchSdk(const std::string& units = "{}", const std::string& device = "") {
        SetDeviceProfile("{" + device +
                         R"("sdk": {"mediation": {"initDelaySeconds": 0.1, "units": )" + units +
                         "}}}");
        LaunchServices();
        platform::MediationSdk::SetSdkKey("test-key");
        platform::MediationSdk::Initialize();
        StepSeconds(0.5);
        ASSERT_TRUE(platform::MediationSdk::IsInitialized());
        logs.Clear();
    }
    static int Loads(const std::string& id,
                     platform::FullScreenKind kind = platform::FullScreenKind::Interstitial) {
        return platform::MediationSdk::LoadCount(kind, id);
    }
    /// The unit ids the SDK was asked to show, in order.
    static std::vector<std::string> ShownIds() {
        std::vector<std::string> ids;
        for (const auto& show : platform::MediationSdk::Shows()) ids.push_back(show.adUnitId);
        return ids;
    }
};

}  // namespace adapter_test
