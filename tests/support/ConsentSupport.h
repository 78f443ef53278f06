#pragma once
// Consent for tests that need it answered but do not test it: the region
// lookup reads a local file that answers "outside the consent region", so no
// test reaches the internet.

#include <filesystem>
#include <memory>
#include <string>

#include "services/liveops/consent/DataUsageConsentConfig.h"
#include "support/SourceTree.h"

namespace testing_support {

inline void UseLocalLookup(QuorvaleGames::DataUsageConsent::DataUsageConsentConfig& config) {
    const std::string host =
        "file://" +
        (std::filesystem::path(SCOPELINE_SOURCE_DIR) / "tests/data/consent/lookup").string();
    config.GoogleLookupHost = host;
    config.EngineVendorLookupHost = host;
}

inline std::shared_ptr<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig>
LocalLookupConsentConfig() {
    auto config = std::make_shared<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig>();
    UseLocalLookup(*config);
    return config;
}

}  // namespace testing_support
