/*
 * Answers both consent questions by reading the stored response on each call and keeps no copy of
 * it.
 */
#include "services/liveops/analytics/AnalyticsConsent.h"

#include "services/liveops/consent/DataUsageConsentManager.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;

}  // namespace

bool AnalyticsConsent::AllowsSending() {
    const auto stored = DataUsageConsentManager::UserConsent();
    if (stored == UserResponse::Yes) return true;
    // Unknown is enough only once the manager is ready; before that, an answer may still be on its
    // way.
    return stored == UserResponse::Unknown && DataUsageConsentManager::Instance().Ready();
}

bool AnalyticsConsent::AllowsAdPersonalization() {
    return DataUsageConsentManager::UserConsent() == UserResponse::Yes;
}

}  // namespace QuorvaleGames::CountwiseModule
