#include "services/liveops/analytics/AnalyticsConsent.h"

#include "services/liveops/consent/DataUsageConsentManager.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

using DataUsageConsent::DataUsageConsentManager;
constexpr int Unknown = 0;
constexpr int Yes = 1;

}  // namespace

bool AnalyticsConsent::AllowsSending() {
    const int stored = DataUsageConsentManager::StoredUserConsent();
    if (stored == Yes) return true;
    return stored == Unknown && DataUsageConsentManager::Instance().Ready();
}

bool AnalyticsConsent::AllowsAdPersonalization() {
    return DataUsageConsentManager::StoredUserConsent() == Yes;
}

}  // namespace QuorvaleGames::CountwiseModule
